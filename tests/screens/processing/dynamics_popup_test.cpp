// The dynamics parameter popup as its openers use it: the COMM IN gate page on Console Setup
// bytes out of range and its knob writes, the results of a channel and a library popup, and
// escape in every mode.
#include "screens/processing/dynamics/dynamics_parameter_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// Runs the popup under a host window that owns it and records the result code of each one that
// ends. A test opens the popup with OpenPopup, drives it with Send and finishes with End, which
// waits until the host has let the popup go. Console bytes are poked straight into the store
// through ConsoleA, so a popup that is already open has to be told of a change with an area
// message.
class DynamicsPopupTest : public ProcessingPageTest {
 protected:
  void SetUp() override {
    ProcessingPageTest::SetUp();
    Open(FUNCTION_INPUT_GATE_COMP, 2);
    host.Create(&view, {0, 0, 1, 1}, 0, ui::WS_CHILD);
  }
  void TearDown() override {
    // The popup was created with the host as its parent, so it goes first, then the host, and the
    // view of the base fixture last.
    host.popup.reset();
    host.Destroy();
    ProcessingPageTest::TearDown();
  }
  CPDynamicsParameter* OpenPopup(int mode, int variant, int channel) {
    CPDynamicsParameter* popup =
        host.Keep(std::make_unique<CPDynamicsParameter>("INPUT GATE PARAMETER", DYNA_POPUP_RECT, &host, mode, variant));
    if (!popup) return nullptr;
    // The channel is loaded before the popup runs; library variants pass -1 here.
    popup->Refresh(channel);
    popup->Run();
    Serve(20);
    return popup;
  }
  // A failed ASSERT leaves only this helper, not the calling test.
  void Send(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) {
    ASSERT_NE(host.popup, nullptr);
    host.popup->SendMessage(msg, w, l);
  }
  // After this returns, a pointer obtained from OpenPopup is dangling.
  void End(ui::UINT msg, ui::WPARAM w) {
    Send(msg, w, 0);
    ASSERT_TRUE(ServeUntil([&] { return host.popup == nullptr; }));
  }
  uint8_t& ConsoleA(int address) { return store->m_abyConsoleSetup[0][address]; }
  static std::string Text(CCKnob& knob) { return knob.NameLabel().GetText(); }
  ResultHost host;
};

TEST_F(DynamicsPopupTest, CommInPageShowsTheConsoleBytesAndWritesItsKnobs) {
  // 0xCA is 202 unsigned and 202 - 256 = -54 as a signed byte, the knob's position 0.
  ConsoleA(CS_COMM_IN_THRESHOLD) = 0xCA;   // -54
  ConsoleA(CS_COMM_IN_RANGE) = 0;
  ConsoleA(CS_COMM_IN_HPF) = 0x84;         // index 4, filter off
  ConsoleA(CS_COMM_IN_GATE) = 0x50;        // type 5: no such type
  CPDynamicsParameter* popup = OpenPopup(DYNA_POPUP_COMM_IN, 0, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->CommInKnob(GATE_THRESHOLD)), "-54");
  EXPECT_EQ(popup->CommInKnob(GATE_THRESHOLD).GetValue(), 0);
  EXPECT_EQ(Text(popup->CommInKnob(GATE_RANGE)), "0");
  EXPECT_EQ(popup->CommInKnob(GATE_RANGE).GetValue(), 70);
  EXPECT_EQ(Text(popup->CommInFilterKnob(0)), "  20 ");
  EXPECT_EQ(popup->CommInFilterKnob(0).GetValue(), 0);
  EXPECT_EQ(std::string(popup->CommInFilterButton(0).GetText()), "OFF");
  EXPECT_EQ(std::string(popup->CommInType().GetText()), "GATE");
  SaveImage(*popup, "comm_in_gate_popup.png");

  // Knob 120 is index 124 with the off bit kept; a larger value cannot reach the off bit.
  struct Turn {
    int value;
    int expected;
  };
  // Position 0 is index 4, so 120 gives 124 = 0x7C, and 0x80 on top makes 0xFC; 127 stops at the
  // same index.
  for (const Turn t : {Turn{120, 0xFC}, Turn{127, 0xFC}, Turn{0, 0x84}}) {
    Send(WMU_VALUE_CHANGED, GATE_FILTER_KNOB_FIRST_ID, t.value);
    EXPECT_EQ(ConsoleA(CS_COMM_IN_HPF), t.expected) << t.value;
  }
  Send(WMU_VALUE_CHANGED, GATE_KNOB_FIRST_ID + GATE_THRESHOLD, 10);
  // Position 10 lies ten steps above -54; the cast is needed because the store holds unsigned
  // bytes.
  EXPECT_EQ(static_cast<int8_t>(ConsoleA(CS_COMM_IN_THRESHOLD)), -44);
  Send(WMU_AREA_CONSOLE_SETUP_A, CS_COMM_IN_THRESHOLD, 1);
  EXPECT_EQ(Text(popup->CommInKnob(GATE_THRESHOLD)), "-44");
  // Out of range bytes show the nearest end.
  ConsoleA(CS_COMM_IN_DECAY) = 200;
  Send(WMU_AREA_CONSOLE_SETUP_A, CS_COMM_IN_DECAY, 1);
  EXPECT_EQ(popup->CommInKnob(GATE_DECAY).GetValue(), 159);
  End(WMU_KEY, KEY_ESC);
  EXPECT_EQ(host.results, (std::vector<int>{0}));
}

TEST_F(DynamicsPopupTest, OnlyALibraryPopupReportsAnEdit) {
  struct Case {
    int mode, variant;
    bool edit;
    int result;
  };
  // Result 1 takes both a nonzero variant and an edit; either one alone gives 0.
  const Case cases[] = {{DYNA_POPUP_GATE, 1, true, 1}, {DYNA_POPUP_GATE, 1, false, 0}, {DYNA_POPUP_COMP, 2, true, 1},
                        {DYNA_POPUP_GATE, 0, true, 0}, {DYNA_POPUP_COMP, 0, true, 0}};
  for (const Case& c : cases) {
    // One host serves all the cases, so earlier results must go before the exact comparison.
    host.results.clear();
    ASSERT_NE(OpenPopup(c.mode, c.variant, c.variant ? -1 : 3), nullptr);
    if (c.edit) Send(WMU_CONTROL_CLICKED, DYNA_ON_ID, 1);
    Serve(20);
    End(WMU_CONTROL_CLICKED, DYNA_POPUP_OK_ID);
    EXPECT_EQ(host.results, (std::vector<int>{c.result})) << c.mode << " " << c.variant << " " << c.edit;
  }
}

TEST_F(DynamicsPopupTest, EscapeEndsEveryMode) {
  for (int mode : {DYNA_POPUP_GATE, DYNA_POPUP_COMM_IN, DYNA_POPUP_COMP}) {
    ASSERT_NE(OpenPopup(mode, 0, 0), nullptr) << mode;
    Send(WMU_KEY, KEY_DOWN, 0);
    ASSERT_NE(host.popup, nullptr) << "a cursor key moves, it does not end";
    End(WMU_KEY, KEY_ESC);
  }
  EXPECT_EQ(host.results.size(), 3u);
}

}  // namespace

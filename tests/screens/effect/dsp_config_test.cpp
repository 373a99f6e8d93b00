// The DSP CONFIG page through the program's composition offline: the radio list of the nine
// allocations, the confirmation before a change, the echo that moves the list, the effect CUE
// switched off offline, and the keys.
#include "screens/effect/effect/dsp_config.h"

#include <gtest/gtest.h>

#include "controls/base/message_popup.h"
#include "tests/screens/effect/geq_page_fixture.h"

namespace {

constexpr int kDspTab = 9;

// The tests drive the page by messages and read the result from two sides: OnRow gives what the
// radio list shows, Allocation what the store holds. A new allocation reaches both only after the
// question is confirmed and the write has come back, so the tests wait with ServeUntil before they
// compare.
class DspConfigTest : public GeqPageTest {
 protected:
  CFDspConfig* OpenDspConfig() {
    Open(FUNCTION_EFFECT, kDspTab);
    return CurrentPage<CFDspConfig>();
  }
  int Allocation() const { return store->GetEngineSetupByte(ES_HMX_EFFECT_RACKS, -1); }
  // Answers -1 when no radio is on, the row when exactly one is, and 99 when several are: rows 2
  // and 5 on give 2 and then 99. Since 99 is no row, a list with two radios on fails every
  // comparison with a row.
  static int OnRow(CFDspConfig& page) {
    int on = -1;
    for (int n = 0; n < DSP_CONFIG_ROWS; ++n)
      if (page.Radio(n).GetState()) on = on < 0 ? n : 99;
    return on;
  }
  static void Press(CFDspConfig& page, int n) {
    page.SendMessage(WMU_CONTROL_CLICKED, DSP_CONFIG_RADIO_ID + static_cast<ui::UINT>(n), 1);
  }
};

TEST_F(DspConfigTest, TheListShowsTheNineAllocationsWithTheCurrentOneOn) {
  EngineByte(ES_HMX_EFFECT_RACKS, 3);
  CFDspConfig* page = OpenDspConfig();
  ASSERT_NE(page, nullptr);
  // Each rectangle in its parent: the page, the outer panel, the inner panel.
  const ui::Rect outer = page->OuterPanel().GetWindowRect();
  EXPECT_EQ(outer.left, 292);
  EXPECT_EQ(outer.top, 54);
  EXPECT_EQ(outer.Width(), 202);
  const char* captions[DSP_CONFIG_ROWS] = {"-", "1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7", "1-8"};
  const ui::Rect first = page->Radio(0).GetWindowRect();
  for (int n = 0; n < DSP_CONFIG_ROWS; ++n) {
    EXPECT_EQ(Text(page->Radio(n)), captions[n]);
    EXPECT_EQ(page->Radio(n).GetWindowRect().top - first.top, 17 * n);
  }
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.top, 36);
  EXPECT_EQ(Text(page->EffectLabel(8)), "-");
  // Each rack costs two GEQs: row 1 leaves 24 - 2 = 22 of them, just as row 8 takes 16 and its
  // question names 9-24.
  EXPECT_EQ(Text(page->GeqLabel(1)), "1-22");
  EXPECT_EQ(OnRow(*page), 3);
  SaveImage(*page, "dsp_config.png");

  Press(*page, 3);
  EXPECT_EQ(page->Popup(), nullptr) << "the current row asks nothing";
  EXPECT_FALSE(page->Confirming());

  // A change reported from below 167 over it (a whole-area transfer) moves the list too.
  store->m_abyEngineSetup[store->GetSelectedEngine()][ES_HMX_EFFECT_RACKS] = 9;
  // The byte was set straight in the image, so this message is what tells the page. Start 160 and
  // length 10 cover bytes 160 to 169, which takes in 167.
  page->SendMessage(WMU_AREA_ENGINE_SETUP, 160, 10);
  EXPECT_EQ(OnRow(*page), -1) << "past the last row selects none";
}

TEST_F(DspConfigTest, AChangeIsConfirmedAndTheListFollowsTheEcho) {
  CFDspConfig* page = OpenDspConfig();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(OnRow(*page), 0);
  Press(*page, 8);
  ASSERT_NE(page->Popup(), nullptr);
  EXPECT_EQ(Text(page->Popup()->Line1()), "9-24 of GEQ will not be available.");
  EXPECT_EQ(Text(page->Popup()->Line2()), "Are you sure ?");
  EXPECT_EQ(OnRow(*page), 0) << "the press alone changes nothing";
  // Button 2 confirms the change; button 1, used further down, is CANCEL.
  page->Popup()->SendMessage(WMU_CONTROL_CLICKED, MESSAGE_BUTTON2_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return OnRow(*page) == 8; }));
  EXPECT_EQ(Allocation(), 8);
  EXPECT_EQ(page->Popup(), nullptr);

  Press(*page, 0);
  ASSERT_NE(page->Popup(), nullptr);
  EXPECT_EQ(Text(page->Popup()->Line1()), "All GEQs will be available.");
  page->Popup()->SendMessage(WMU_CONTROL_CLICKED, MESSAGE_BUTTON1_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  // Serving on gives a wrongly sent write time to come back; without it the checks below could
  // pass too early.
  Serve(30);
  EXPECT_EQ(Allocation(), 8) << "CANCEL writes nothing";
  EXPECT_EQ(OnRow(*page), 8);
}

TEST_F(DspConfigTest, OfflineARefreshSwitchesTheEffectCueOff) {
  EngineByte(226, 0x11);
  // Cleared after the byte is set, so that message 12 has to come from opening the page. The value
  // 0x11 had two CUE bits on, 0 and 4.
  view.messages.clear();
  CFDspConfig* page = OpenDspConfig();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetEngineSetupByte(226, -1) == 0 && !view.messages.empty() && view.messages.back().first == 12;
  }));
  view.messages.clear();
  page->SendMessage(WMU_PAGE_REFRESH, kDspTab, 0);
  EXPECT_TRUE(view.messages.empty()) << "no CUE on: no message";
}

TEST_F(DspConfigTest, KeysMoveBetweenRowsAndReachAnOpenQuestion) {
  CFDspConfig* page = OpenDspConfig();
  ASSERT_NE(page, nullptr);
  GetSkinHost().SetFocusId(DSP_CONFIG_RADIO_ID);
  Key(KEY_UP);
  EXPECT_EQ(Focused(), DSP_CONFIG_RADIO_ID) << "Up on row 0";
  Key(KEY_DOWN);
  EXPECT_EQ(Focused(), DSP_CONFIG_RADIO_ID + 1);
  GetSkinHost().SetFocusId(DSP_CONFIG_RADIO_ID + 8);
  Key(KEY_DOWN);
  EXPECT_EQ(Focused(), DSP_CONFIG_RADIO_ID + 8) << "Down on row 8";

  Press(*page, 2);
  ASSERT_NE(page->Popup(), nullptr);
  // Taken after the question has opened, because opening it may itself move the focus.
  const ui::UINT focused = Focused();
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(Focused(), focused) << "no row moves while the question is open";
  page->SendMessage(WMU_KEY, KEY_PAGE_UP, 0);   // the popup's OK key
  ASSERT_TRUE(ServeUntil([&] { return OnRow(*page) == 2; }));
  EXPECT_EQ(Allocation(), 2);
}

}  // namespace

// The unit select panel over the real store and simulation: where a port's input stage lives,
// the gain texts of stored bytes, and what the panel shows of each kind of source.
#include "sections/unit/unit_sel_parm.h"

#include <gtest/gtest.h>

#include <cstring>

#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/patch_layout.h"
#include "platform/ui/input_simulation.h"
#include "screens/channel/in_ch_view.h"
#include "sections/unit/unit_parm.h"
#include "tests/screens/channel/channel_page_fixture.h"
#include "tests/support/scripted_console.h"
#include "tests/support/test_name_editor.h"

namespace {

std::string UnitText(const CSystemData& sd, int address, int length) {
  std::string text;
  for (int k = 0; k < length; ++k) text += static_cast<char>(sd.GetUnitByte(address + k));
  return text;
}


class UnitSelParmTest : public ChannelPageTest {
 protected:
  void Patch(int channel, int port) {
    store->SetPatchWord(PATCH_INPUT_SOURCES + 2 * channel, port);
    ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(PATCH_INPUT_SOURCES + 2 * channel) == port; }));
  }
  // Input unit 0 with `card` in its first slot.
  void CardInUnit0(int card) {
    SetInputUnitType(0, 0);
    SetInputUnitCardType(0, 0, card);
    ASSERT_TRUE(ServeUntil([&] { return GetPortCardType(0) == card; }));
  }
  // Waits for the echo of a write sent after whatever the test sent before: the link keeps
  // the order, so anything sent earlier has come back by then.
  void Settle() {
    constexpr int kSpareName = 912 + 128 * 9;   // the last unit's first port name
    const int mark = store->GetUnitByte(kSpareName) == 'Z' ? 'Y' : 'Z';
    store->SetUnitByte(kSpareName, mark);
    ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(kSpareName) == mark; }));
  }
};

TEST_F(UnitSelParmTest, PortsFindTheirInputStageAndStoredGainsTheirTexts) {
  CCUnitSelParm panel;
  panel.Create({0, 0}, &view, 5000);
  SetInputUnitType(0, 0);
  SetInputUnitCardType(0, 0, 125);
  ASSERT_TRUE(ServeUntil([] { return GetPortCardType(0) == 125; }));
  store->SetUnitBit(148, 0, 1);   // port 0 takes input B
  ASSERT_TRUE(ServeUntil([] { return GetPortInputB(0) == 1; }));
  int byte = 0;
  int bit = 0;
  EXPECT_EQ(PortGainAddress(0), 155);
  ASSERT_TRUE(PortPhantomBit(0, &byte, &bit));
  EXPECT_EQ(byte * 8 + bit, 150 * 8 + 1);
  ASSERT_TRUE(PortSwitch2Bit(0, 0, &byte, &bit));
  EXPECT_EQ(byte * 8 + bit, 528 * 8 + 1);
  std::memcpy(&store->m_abyUnit[916], "KICK", 4);
  panel.ShowPortAll(0);
  EXPECT_EQ(panel.Type(), UNIT_SEL_TWO_INPUT_CARD);
  EXPECT_STREQ(panel.ShortName().GetText(), "KICK") << "input B's name";
  EXPECT_TRUE(panel.Button(UNIT_SEL_B).GetState());

  // Port 323 keeps its gain in Console Setup A and its switch in bit 3 of byte 241; port 340
  // its gain in the Scene.
  store->m_abyConsoleSetup[0][47] = 0xF6;
  store->m_abyConsoleSetup[0][241] = 1 << 3;
  panel.ShowPortAll(323);
  EXPECT_EQ(panel.Type(), UNIT_SEL_DIGITAL_INPUT);
  EXPECT_FALSE(panel.ShortName().IsWindowVisible());
  EXPECT_EQ(panel.GainKnob().GetValue(), 0);
  EXPECT_STREQ(panel.GainKnob().NameLabel().GetText(), "+10");
  EXPECT_EQ(panel.Button(UNIT_SEL_SWITCH).GetState(), 1);
  struct Case {
    uint8_t stored;
    int step;
    const char* text;
  };
  for (const Case& c : {Case{0, 10, " \x08" "0"}, Case{68, 78, "-68"}, Case{100, 78, "-70"}}) {
    store->m_abyScene[12408] = c.stored;
    panel.ShowPortAll(340);
    EXPECT_EQ(panel.Type(), UNIT_SEL_RETURN);
    EXPECT_EQ(panel.GainKnob().GetValue(), c.step) << int{c.stored};
    EXPECT_STREQ(panel.GainKnob().NameLabel().GetText(), c.text) << int{c.stored};
  }
  panel.ShowPortAll(372);
  EXPECT_FALSE(panel.GainKnob().IsWindowVisible()) << "a talkback input has no gain";
}

TEST_F(UnitSelParmTest, CHViewShowsAPatchedDigitalInputAndAnUnpatchedChannel) {
  Patch(0, 330);
  Patch(2, 0xFFFF);
  Open(23, 0);
  CFInChView* page = CurrentPage<CFInChView>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->UnitPanel(0).Type(), UNIT_SEL_DIGITAL_INPUT);
  EXPECT_EQ(page->UnitPanel(0).Port(), 330);
  EXPECT_FALSE(page->UnitPanel(1).NoAssign().IsWindowVisible()) << "the unused second panel is hidden";
  SaveImage(view, "in_ch_view_port_330.png");

  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 2, 0);
  EXPECT_EQ(page->UnitPanel(0).Type(), UNIT_SEL_NONE);
  EXPECT_TRUE(page->UnitPanel(0).NoAssign().IsWindowVisible());

  // The knob's gain goes out for the patched port and comes back as the Console Setup byte.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 0, 0);
  page->SendMessage(WMU_VALUE_CHANGED, ID_UNIT_PANEL + static_cast<ui::UINT>(UNIT_SEL_GAIN), 30);
  ASSERT_TRUE(ServeUntil([&] { return page->UnitPanel(0).GainKnob().GetValue() == 30; }));
  EXPECT_EQ(store->GetConsoleSetupByte(330 - 276, 0), 20);
}

// A 2TR input's gain goes to the console's own setup; its image takes the value from the echo
// only. The simulation answers a Console Setup write at once, so the first write of each setter
// goes out while a connection is being made: to the line, where nothing answers it.
TEST_F(UnitSelParmTest, ADigitalInputsGainReachesItsImageOnlyWithTheEcho) {
  // Each setter writes a port of its own: the simulation can still be answering the previous
  // case when the next one starts. Loop-back is off for the first write, or the line would
  // answer it and the check would race the receive thread.
  struct Case {
    const char* setter;
    void (*set)(int port, int step);
    int port, byte, step, stored;
  };
  const Case cases[] = {
      {"unit select panel", [](int p, int step) { CCUnitSelParm::SetGain(p, step); }, 323, 47, 20, 10},
      {"unit panel", [](int p, int step) { CCUnitParm::SetGain(p, step, -1); }, 324, 48, 25, 15},
  };
  for (const Case& c : cases) {
    // The echoes come back in order: once this write's echo is in, no older write's echo can
    // still come over the byte the case sets by hand.
    ASSERT_TRUE(WriteEchoed(c.byte, [&] { store->SetConsoleSetupByte(c.byte, 0, 0); }, [] { return true; })) << c.setter;
    store->m_abyConsoleSetup[0][c.byte] = 0x33;
    const size_t before = library->Sent().size();
    gInterfaceEntryPoints.LoopBackModeChange(0);
    store->m_bConnecting = true;
    c.set(c.port, c.step);
    store->m_bConnecting = false;
    gInterfaceEntryPoints.LoopBackModeChange(1);
    EXPECT_EQ(store->GetConsoleSetupByte(c.byte, 0), 0x33) << c.setter << ": the setter leaves the image alone";
    const auto sent = library->Sent();
    ASSERT_EQ(sent.size(), before + 1) << c.setter;
    EXPECT_EQ(testsupport::AreaOf(sent.back()), AREA_CONSOLE_SETUP) << c.setter;
    EXPECT_EQ(testsupport::AddressOf(sent.back()), c.byte) << c.setter;
    EXPECT_EQ(testsupport::DataOf(sent.back()), (testsupport::Bytes{static_cast<uint8_t>(c.stored)})) << c.setter;
    c.set(c.port, c.step);
    EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(c.byte, 0) == c.stored; })) << c.setter;
  }
}

// Only models 112, 118 and 125 have +48V; the bit the other cards share reads 0 and is never
// written.
TEST_F(UnitSelParmTest, PhantomPowerOnlyOnCardsThatHaveIt) {
  constexpr int kPhantomByte = 150;   // unit 0, ports 0-7
  struct Case {
    int card, read;
  };
  for (const Case& c : {Case{CARD_VNR4_AD, 0}, Case{CARD_VNR4_MLF, 1}}) {
    CardInUnit0(c.card);
    store->m_abyUnit[kPhantomByte] = 0x01;
    EXPECT_EQ(CCUnitParm::Get48V(0), c.read) << c.card;
    if (c.read) continue;
    store->m_abyUnit[kPhantomByte] = 0x00;
    CCUnitParm::Set48V(0, 1);
    Settle();
    EXPECT_EQ(store->GetUnitByte(kPhantomByte), 0) << c.card << ": nothing sent";
  }
}

// The meters column: only the monitor layout has a level meter and its scale strip, shown for
// the types with a live level.
TEST_F(UnitSelParmTest, MonitorLayoutShowsItsMetersByType) {
  CCUnitSelParm monitor;
  monitor.CreateForMonitor({0, 0}, &view, 5000, false);
  ASSERT_NE(monitor.Meter(), nullptr);
  ASSERT_NE(monitor.Strip(), nullptr);
  EXPECT_EQ(monitor.Meter()->GetWindowRect().left, 4);
  EXPECT_EQ(monitor.Meter()->GetWindowRect().top, 26);
  EXPECT_EQ(monitor.Strip()->GetWindowRect().left, 17);
  EXPECT_EQ(monitor.Strip()->GetWindowRect().top, 26);
  constexpr bool kMeters[UNIT_SEL_TYPE_COUNT] = {false, true, true, true, true, false, false, true, true};
  for (int type = 0; type < UNIT_SEL_TYPE_COUNT; ++type) {
    monitor.SetUnitType(type, 255);
    EXPECT_EQ(monitor.Meter()->IsWindowVisible(), kMeters[type]) << type;
    EXPECT_EQ(monitor.Strip()->IsWindowVisible(), kMeters[type]) << type;
  }
  CCUnitSelParm chView;
  chView.Create({0, 0}, &view, 6000);
  EXPECT_EQ(chView.Meter(), nullptr) << "the CH VIEW layout has none";

  // A two-input card's port draws the strip's scale.
  CardInUnit0(CARD_VNR2_ML);
  monitor.ShowPortAll(0);
  const ui::Bitmap picture = monitor.Grab();
  const ui::Rect strip = monitor.Strip()->GetWindowRect();
  const ui::COLORREF back = picture.GetPixel(2, 60);
  int drawn = 0;
  for (int y = strip.top; y < strip.bottom; ++y)
    for (int x = strip.left; x < strip.right; ++x) drawn += picture.GetPixel(x, y) != back;
  EXPECT_GT(drawn, 0);
  SaveImage(monitor, "unit_sel_monitor_two_input_card.png");
}

// The de-emphasis label of a card port shows for cards of a digital format, with the port's
// state.
TEST_F(UnitSelParmTest, CHViewShowsDeEmphasisOfADigitalCard) {
  constexpr int kDeEmphasisStatus = 112;   // bit 1: port 0 (unit 0, slot 0)
  struct Case {
    int card;
    bool shown;
  };
  for (const Case& c : {Case{CARD_QL4_TD, true}, Case{CARD_QL4_AD, false}}) {
    CardInUnit0(c.card);
    // Online, the engine reports the card detected in unit 0's first slot and port 0 with
    // de-emphasis.
    uint8_t* status = store->m_abyEngineStatus[store->GetSelectedEngine()];
    status[STATUS_SLOT_STATE] = 0;
    status[STATUS_SLOT_RECORD + STATUS_SLOT_HEADER] = static_cast<uint8_t>(c.card);
    status[kDeEmphasisStatus] = 0x02;
    Patch(0, 0);
    Open(23, 0);
    CFInChView* page = CurrentPage<CFInChView>();
    ASSERT_NE(page, nullptr);
    store->m_bOffline = 0;   // a card's state counts only while online
    page->SendMessage(WMU_SEL_INPUT_CHANNEL, 0, 0);
    store->m_bOffline = 1;
    const CCLabel& label = page->UnitPanel(0).DeEmphasis();
    EXPECT_EQ(page->UnitPanel(0).Type(), UNIT_SEL_OTHER_CARD) << c.card;
    EXPECT_EQ(label.IsWindowVisible(), c.shown) << c.card;
    if (c.shown) {
      EXPECT_STREQ(label.GetText(), "De-\nEMP");
    }
    SaveImage(view, c.shown ? "in_ch_view_de_emphasis.png" : "in_ch_view_no_de_emphasis.png");
  }
}

// A click on a unit panel's short name on IN CH VIEW edits the port's name.
TEST_F(UnitSelParmTest, CHViewEditsThePortNameOfItsUnitPanel) {
  CardInUnit0(CARD_QL4_AD);
  const int address = PortToUnitAddress(0, -1);
  store->SetUnitStr(address, "KICK", 4);
  ASSERT_TRUE(ServeUntil([&] { return UnitText(*store, address, 4) == "KICK"; }));
  Patch(0, 0);
  TestNameEditor editor;
  SectionPopupHooks& before = SectionPopupSlot::Get();
  SectionPopupSlot::Set(&editor);
  Open(23, 0);
  CFInChView* page = CurrentPage<CFInChView>();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 0, 0);
  ui::Window* label = page->FindDescendant(ID_UNIT_PANEL + static_cast<ui::UINT>(UNIT_SEL_SHORT_NAME));
  ASSERT_NE(label, nullptr);
  ui::SimulateMouse(label, ui::WM_LBUTTONDOWN, {5, 5}, ui::MK_LBUTTON);
  ui::SimulateMouse(label, ui::WM_LBUTTONUP, {5, 5});
  EXPECT_EQ(editor.lastMode, 8);
  EXPECT_EQ(editor.lastShortName, "KICK");
  ASSERT_TRUE(page->UnitPanel(0).IsNameEditOpen());
  page->FindDescendant(ID_UNIT_PANEL)->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_TRUE(ServeUntil([&] { return UnitText(*store, address, 4) == "SNR "; }));
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->UnitPanel(0).ShortName().GetText()) == "SNR "; }));
  EXPECT_FALSE(page->UnitPanel(0).IsNameEditOpen());
  SectionPopupSlot::Set(&before);
}

}  // namespace

// The I/O unit parameter panel and the INSERT page through the real store and simulation: the
// panel's layouts and moves, the tabs' panel layouts, a +48V click and its echo, the Unit-area
// writes that redraw or not, and the console's selection on another tab.
#include "screens/processing/insert/insert_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/accessors/unit_port_accessors.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

class InsertPageTest : public ProcessingPageTest {
 protected:
  // Input unit 0 with the two-input card 125 in its first slot, CH 1 patched to port 0.
  void TwoInputCardOnCh1() {
    SetInputUnitType(0, 0);
    SetInputUnitCardType(0, 0, 125);
    ASSERT_TRUE(ServeUntil([] { return GetPortCardType(0) == 125; }));
    ASSERT_TRUE(WriteEchoed(
        PATCH_INPUT_SOURCES, [&] { store->SetPatchWord(PATCH_INPUT_SOURCES, 0); },
        [&] { return store->GetPatchWord(PATCH_INPUT_SOURCES) == 0; }));
  }
  CFInsert* OpenInsert(int function, int tab) {
    Open(function, tab);
    return CurrentPage<CFInsert>();
  }
  static ui::Point At(ui::Window& w) { return {w.GetWindowRect().left, w.GetWindowRect().top}; }
};

TEST_F(InsertPageTest, PanelShowsNoAssignForNoSourceAndMovesBetweenItsSides) {
  CCUnitParm panel;
  ASSERT_NE(panel.Create(0, 0, &view, CFInsert::PanelId(0), UNIT_PARM_STANDARD), nullptr);
  panel.SetSlot(UNIT_PANEL_NONE, 0, 255);
  EXPECT_TRUE(panel.NoLabel(0).IsWindowVisible());
  EXPECT_TRUE(panel.ChannelName(0).IsWindowVisible());
  EXPECT_FALSE(panel.Knob(0).IsWindowVisible());
  EXPECT_FALSE(panel.PortName(0).IsWindowVisible());
  EXPECT_FALSE(panel.Meter(0).IsWindowVisible());
  EXPECT_FALSE(panel.CentreStrip().IsWindowVisible());

  const int p = static_cast<int>(CFInsert::PanelId(0));
  panel.SetSlot(UNIT_PANEL_OTHER_CARD, 1, 1);
  panel.SetSlot(UNIT_PANEL_OTHER_CARD, 0, 1);
  EXPECT_EQ(panel.NextRight(0, p + 116), p + 216) << "knob to knob";
  panel.SetSlot(UNIT_PANEL_TALKBACK, 1, 255);   // side 1 without a knob or any button
  EXPECT_EQ(panel.NextRight(0, p + 116), -1);
  panel.SetSlot(UNIT_PANEL_RETURN, 1, 255);     // only a knob
  EXPECT_EQ(panel.NextRight(0, p + 115), p + 216) << "the first visible control of side 1";
  for (int r : {110, 115, 116, 117, 104}) EXPECT_EQ(panel.NextLeft(0, p + r), -1) << r;

  const ui::Rect before = panel.CentreStrip().GetWindowRect();
  panel.SetChannel(300);
  EXPECT_EQ(panel.CentreStrip().GetWindowRect().left, before.left);
  EXPECT_FALSE(panel.CentreStrip().IsWindowVisible());
}

TEST_F(InsertPageTest, PairFlagsOfTheStereoTabUseTheirOwnBits) {
  EXPECT_EQ(CCUnitParm::GainGangFlagAddress(98, 4), InputPairFlagAddress(432, 98));
  EXPECT_EQ(CCUnitParm::GainGangFlagBit(98, 4), 1);
  EXPECT_EQ(CCUnitParm::AbLinkFlagAddress(98, 4), InputPairFlagAddress(435, 98));
  EXPECT_EQ(CCUnitParm::AbLinkFlagBit(98, 4), 5);
  EXPECT_EQ(CCUnitParm::AbLinkFlagBit(298, 3), 3) << "STEREO B of the outputs";
  EXPECT_EQ(CCUnitParm::GainGangFlagBit(20, 0), 2);
}

TEST_F(InsertPageTest, TabsLayTheirPanelsOut) {
  TwoInputCardOnCh1();
  CFInsert* page = OpenInsert(FUNCTION_INPUT_INSERT, 0);
  ASSERT_NE(page, nullptr);
  SaveImage(view, "insert_page.png");
  for (int i = 0; i < INSERT_PANELS; ++i) EXPECT_TRUE(page->Panel(i).IsWindowVisible()) << i;
  EXPECT_EQ(At(page->Panel(0)).x, 3);
  EXPECT_EQ(At(page->Panel(0)).y, 222);
  EXPECT_EQ(page->Panel(0).SideType(0), UNIT_PANEL_TWO_INPUT_CARD);
  EXPECT_FALSE(page->UnitLibraryButton().IsWindowVisible());

  page->SendMessage(WMU_PAGE_REFRESH, 4, 0);
  EXPECT_TRUE(page->Panel(7).IsWindowVisible());
  EXPECT_FALSE(page->Panel(8).IsWindowVisible());
  EXPECT_EQ(At(page->Panel(0)).x, 63);
  int count = 0;
  int first = 0;
  page->PanelRange(&count, &first);
  EXPECT_EQ(first, 96);

  store->SetPatchWord(CCUnitParm::PatchSourceAddress(296), 340);   // STEREO A's insert return: an effect return
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(CCUnitParm::PatchSourceAddress(296)) == 340; }));
  page = OpenInsert(FUNCTION_OUTPUT_INSERT, 3);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(At(page->Panel(0)).x, 263);
  EXPECT_EQ(At(page->Panel(0)).y, 117);
  EXPECT_EQ(At(page->Panel(1)).x, 393);
  EXPECT_FALSE(page->Panel(2).IsWindowVisible());
  EXPECT_FALSE(page->Panel(0).PairButton().IsWindowVisible());
  EXPECT_TRUE(page->UnitLibraryButton().IsWindowVisible());
  // From a control without an Up move the one row goes up to UNIT LIBRARY.
  ASSERT_TRUE(FocusControl(*page, CFInsert::PanelId(0) + 116));
  Key(KEY_UP);
  EXPECT_EQ(Focused(), 1280u);
}

// A side with a source shows its meter strip beside the level meter however the page was
// reached: opened on its tab, by another tab and back, or by another function and back.
TEST_F(InsertPageTest, TheSideMeterStripShowsOnEveryRoadToThePage) {
  TwoInputCardOnCh1();
  auto stripShown = [&] {
    CFInsert* page = CurrentPage<CFInsert>();
    return page && page->Panel(0).Meter(0).IsWindowVisible() && page->Panel(0).Strip(0).IsWindowVisible();
  };
  OpenInsert(FUNCTION_INPUT_INSERT, 0);
  EXPECT_TRUE(stripShown()) << "opened on the tab";
  OpenInsert(FUNCTION_INPUT_INSERT, 1);
  OpenInsert(FUNCTION_INPUT_INSERT, 0);
  EXPECT_TRUE(stripShown()) << "another tab and back";
  Open(FUNCTION_OUTPUT_INSERT, 0);
  OpenInsert(FUNCTION_INPUT_INSERT, 0);
  EXPECT_TRUE(stripShown()) << "another function and back";
}

TEST_F(InsertPageTest, SwitchesWriteAndShowOnlyAfterTheEcho) {
  TwoInputCardOnCh1();
  CFInsert* page = OpenInsert(FUNCTION_INPUT_INSERT, 0);
  ASSERT_NE(page, nullptr);
  const ui::UINT base = CFInsert::PanelId(0);
  int byte = 0;
  int bit = 0;
  ASSERT_TRUE(PortPhantomBit(0, &byte, &bit));
  page->SendMessage(WMU_CONTROL_CLICKED, base + 114, 1);
  EXPECT_EQ(page->Panel(0).Button(114).GetState(), 0) << "not before the echo";
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitBit(byte, bit) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->Panel(0).Button(114).GetState() == 1; }));

  page->SendMessage(WMU_CONTROL_CLICKED, base + 113, 0);   // the release of B
  Serve(60);
  EXPECT_EQ(GetPortInputB(0), 0);

  // A 190-byte write from 148 carries nothing new; one at 338 redraws the switches.
  store->m_abyUnit[static_cast<size_t>(byte)] &= static_cast<uint8_t>(~(1u << bit));
  page->SendMessage(WMU_AREA_UNIT, 148, 190);
  EXPECT_EQ(page->Panel(0).Button(114).GetState(), 1);
  page->SendMessage(WMU_AREA_UNIT, 338, 1);
  EXPECT_EQ(page->Panel(0).Button(114).GetState(), 0);
}

// The INSERT pages name the input the port has selected, here input B.
TEST_F(InsertPageTest, EnterOnAPortNameEditsItsFourCharacters) {
  TwoInputCardOnCh1();
  store->SetUnitBit(148, 0, 1);   // port 0 takes input B
  ASSERT_TRUE(ServeUntil([] { return GetPortInputB(0) == 1; }));
  TestNameEditor editor;
  SectionPopupHooks& before = SectionPopupSlot::Get();
  SectionPopupSlot::Set(&editor);
  CFInsert* page = OpenInsert(FUNCTION_INPUT_INSERT, 0);
  ASSERT_NE(page, nullptr);
  const int address = PortToUnitAddress(0, 1);
  std::memcpy(&store->m_abyUnit[static_cast<size_t>(PortToUnitAddress(0, 0))], "AAAA", 4);
  std::memcpy(&store->m_abyUnit[static_cast<size_t>(address)], "KICK", 4);
  page->Panel(0).ShowPortShortName(0);
  ASSERT_TRUE(FocusControl(*page, CFInsert::PanelId(0) + 117));
  Key(KEY_ENTER);
  EXPECT_EQ(editor.lastMode, 8);
  EXPECT_EQ(editor.lastShortName, "KICK");
  ASSERT_NE(page->Panel(0).NamePopup(), nullptr);
  page->Panel(0).SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(address) == 'S' && store->GetUnitByte(address + 3) == ' '; }));
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->Panel(0).ShortName(0).GetText()) == "SNR "; }));
  EXPECT_EQ(page->Panel(0).NamePopup(), nullptr);
  EXPECT_EQ(store->GetUnitByte(PortToUnitAddress(0, 0)), 'A') << "input A keeps its name";
  SectionPopupSlot::Set(&before);
}

// Empty panels offer nothing but their pair buttons: the walk ends at UNIT LIBRARY on the last
// tab and where it began on the others.
TEST_F(InsertPageTest, RightFromTheRowEndReachesUnitLibraryOnlyOnTheLastTab) {
  CFInsert* page = OpenInsert(FUNCTION_INPUT_INSERT, 0);
  ASSERT_NE(page, nullptr);
  const ui::UINT rowEnd = CFInsert::PanelId(5) + UNIT_PARM_PAIR;
  ASSERT_TRUE(FocusControl(*page, rowEnd));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), rowEnd);

  page = OpenInsert(FUNCTION_INPUT_INSERT, 9);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(*page, CFInsert::PanelId(3) + UNIT_PARM_PAIR));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), INSERT_UNIT_LIBRARY_ID);
  Key(KEY_LEFT);
  EXPECT_EQ(Focused(), CFInsert::PanelId(7) + UNIT_PARM_PAIR) << "down from the last panel's A/B LINK";
}

TEST_F(InsertPageTest, SelectionOnAnotherTabAsksForItsTab) {
  struct Case {
    int tab;
    int expected;
  };
  for (const Case& c : {Case{2, 4}, Case{6, 9}}) {
    CFInsert* page = OpenInsert(FUNCTION_INPUT_INSERT, c.tab);
    ASSERT_NE(page, nullptr);
    page->SendMessage(WMU_SEL_INPUT_CHANNEL, 100, 0);
    ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_INPUT_INSERT, 0) == c.expected; }))
        << c.tab;
  }
}

// The focus follows the selection onto the new tab's panel, and keeps there once the tab
// comes back from the console.
TEST_F(InsertPageTest, SelectionOnAnotherTabMovesTheFocusToItsPanel) {
  CFInsert* page = OpenInsert(FUNCTION_INPUT_INSERT, 0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(*page, CFInsert::PanelId(0) + UNIT_PARM_PAIR));
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 30, 0);   // CH 31: tab 1, panel 3
  ASSERT_TRUE(ServeUntil([&] { return page->Tab() == 1; }));
  const ui::UINT pair3 = CFInsert::PanelId(3) + UNIT_PARM_PAIR;
  ASSERT_EQ(pair3, 20584u);
  EXPECT_EQ(Focused(), pair3);
  EXPECT_EQ(ui::Window::GetFocus(), page->FindDescendant(pair3));
}

}  // namespace

// The SURR PRM page through the real store and simulation: what each mode shows, the mode
// confirmation, the pattern wrap, the pan written from a drag, a speaker button and the edit
// mode's steps, and a mode byte beyond the last mode.
#include "screens/processing/ch_to_mix/surr_prm_page.h"

#include <gtest/gtest.h>

#include <string>

#include "data/accessors/lcr_surround_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/ch_to_mix/surround_focus_table.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// Drives the page with window messages and keys in the simulated console and checks what it shows
// and what reaches the store. Writes come back as echoes, so a test waits with ServeUntil for an
// expected change and serves a fixed time where nothing may change. The tests open the page in
// mode 3, which is 5.1. Bytes put straight into the Scene image have no echo and need a refresh
// message instead.
constexpr int kSurrTab = 2;

class SurrPrmPageTest : public ProcessingPageTest {
 protected:
  // May return null, and the callers assert on it themselves: ASSERT macros need a void function,
  // which this one is not.
  CFSurrPrm* OpenSurr(int mode) {
    Open(FUNCTION_CH_TO_MIX, kSurrTab);
    CFSurrPrm* page = CurrentPage<CFSurrPrm>();
    if (page) SetMode(page, mode);
    return page;
  }
  // The console answers a mode change with a refresh of the whole Scene.
  void SetMode(CFSurrPrm* page, int mode) {
    // The write is skipped when the store already holds the mode, but the wait below still runs,
    // so the page has caught up either way.
    if (store->GetSceneByte(SC_SURROUND_MODE) != mode) store->SetSceneByte(SC_SURROUND_MODE, mode);
    ASSERT_TRUE(ServeUntil([&] { return page->Mode() == mode; }));
    // Serves on after the mode has arrived, so that the rest of the refresh does not land in the
    // middle of the checks.
    Serve(20);
  }
  std::string Name(CFSurrPrm* page, int q) { return page->BusName(0, q).GetText(); }
  // Goes through SurroundPanValue, so the tests compare signed positions such as -63 and 63 and
  // not the stored form.
  static int PanX(int ch) { return SurroundPanValue(GetInputSurroundPanX(ch)); }
  static int PanY(int ch) { return SurroundPanValue(GetInputSurroundPanY(ch)); }
  // Both axes must match at the same moment. On a timeout the message prints the pan that was
  // reached.
  void WaitPan(int ch, int x, int y) {
    ASSERT_TRUE(ServeUntil([&] { return PanX(ch) == x && PanY(ch) == y; })) << PanX(ch) << "," << PanY(ch);
    Serve(20);
  }
};

TEST_F(SurrPrmPageTest, EachModeShowsItsBusesAndGroups) {
  CFSurrPrm* page = OpenSurr(3);
  ASSERT_NE(page, nullptr);
  const char* names[6] = {"L", "C", "R", "Ls", "---", "Rs"};
  for (int q = 0; q < 6; ++q) EXPECT_EQ(Name(page, q), names[q]) << q;
  // Index 4 is the "---" in the list above.
  EXPECT_FALSE(page->BusOn(0, 4).IsEnabled()) << "no bus behind it";
  EXPECT_TRUE(page->LfeGroup(0).IsWindowVisible());
  // The second index picks the divergence group. 5.1 has the first group and no link button; 6.1
  // below adds the second group and its link.
  EXPECT_TRUE(page->Divergence(1, 0).IsWindowVisible());
  EXPECT_FALSE(page->Divergence(1, 1).IsWindowVisible());
  EXPECT_FALSE(page->DivergenceLink(0).IsWindowVisible());
  EXPECT_FALSE(page->NotAvailableLabel().IsWindowVisible());
  // The bus meters show levels and end above their bus names.
  for (int m : {0, 7}) {
    EXPECT_NE(page->Meter(m).Kind(), METER_KIND_GAIN_REDUCTION) << m;
    // Equal edges pass: a meter may touch its name label but not overlap it.
    EXPECT_LE(page->Meter(m).GetWindowRect().bottom, page->MeterLabel(m).GetWindowRect().top) << m;
  }
  SaveImage(view, "surr_prm_51.png");

  SetMode(page, 4);
  EXPECT_EQ(Name(page, 4), "Bs");
  EXPECT_TRUE(page->Divergence(0, 1).IsWindowVisible());
  EXPECT_TRUE(page->DivergenceLink(1).IsWindowVisible());
  for (int k = 0; k < 2; ++k) {
    const ui::Rect name = page->Divergence(0, k).NameLabel().GetWindowRect();
    EXPECT_EQ(name.Width(), 34) << k;
    EXPECT_EQ(name.Height(), 16) << k;
    const ui::Rect side = page->FrontRearLabel(0, k).GetWindowRect();
    EXPECT_EQ(side.Width(), 7) << k;
    EXPECT_EQ(side.Height(), 10) << k;
    // The side label starts 3 pixels below the top of the name label; with the name at 100 it
    // would be at 103.
    EXPECT_EQ(name.top - side.top, -3) << k;
  }
  SaveImage(view, "surr_prm_61.png");

  SetMode(page, 2);
  EXPECT_FALSE(page->LfeGroup(1).IsWindowVisible()) << "3-1 has no LFE";

  // A byte from a file beyond the last mode counts as STEREO.
  for (const int mode : {7, 0}) {
    // Written straight into the image, past the setter, so the refresh message below is what makes
    // the page read it. 7 and the real STEREO value 0 must give the same screen.
    store->m_abyScene[SC_SURROUND_MODE] = static_cast<uint8_t>(mode);
    page->SendMessage(WMU_PAGE_REFRESH, kSurrTab, 0);
    EXPECT_EQ(page->Mode(), 0) << mode;
    EXPECT_TRUE(page->NotAvailableLabel().IsWindowVisible()) << mode;
    EXPECT_EQ(page->NotAvailableLabel().GetWindowRect(), (ui::Rect{192, 400, 592, 425}));
    EXPECT_FALSE(page->BusName(1, 0).IsEnabled());
    EXPECT_FALSE(page->PatternPicture().IsWindowVisible());
  }
  SaveImage(view, "surr_prm_stereo.png");
}

TEST_F(SurrPrmPageTest, ModeChangesOnlyAfterOk) {
  CFSurrPrm* page = OpenSurr(3);
  ASSERT_NE(page, nullptr);
  // Button ids count up from the first by mode, so +3 is the mode already set and there is nothing
  // to confirm.
  page->SendMessage(WMU_CONTROL_CLICKED, SURR_MODE_FIRST_ID + 3, 1);
  EXPECT_EQ(page->Confirmation(), nullptr) << "the mode it has";

  page->SendMessage(WMU_CONTROL_CLICKED, SURR_MODE_FIRST_ID + 2, 1);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_EQ(std::string(page->Confirmation()->Line1().GetText()), "Will change surround mode.");
  EXPECT_EQ(std::string(page->Confirmation()->Line2().GetText()), "Are you sure ?");
  // The last argument carries the answer: 0 is CANCEL, and 1 further down is OK.
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_EQ(page->Confirmation(), nullptr);
  // Gives a wrongly sent write time to reach the store; without it the next check could pass too
  // early.
  Serve(50);
  EXPECT_EQ(store->GetSceneByte(SC_SURROUND_MODE), 3) << "CANCEL writes nothing";

  page->SendMessage(WMU_CONTROL_CLICKED, SURR_MODE_FIRST_ID + 2, 1);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  // The store changes first and the page follows, so the two are awaited in that order.
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(SC_SURROUND_MODE) == 2; }));
  ASSERT_TRUE(ServeUntil([&] { return page->Mode() == 2; }));
  EXPECT_EQ(page->ModeButton(2).GetState(), 1);
}

TEST_F(SurrPrmPageTest, PatternWrapsAndPansComeFromDragsAndSpeakers) {
  CFSurrPrm* page = OpenSurr(3);
  ASSERT_NE(page, nullptr);
  // Starts at the last pattern, so one step up must wrap from 7 to 0 and one step down from 0 back
  // to 7.
  SetInputSurroundLinkPattern(0, 7);
  ASSERT_TRUE(ServeUntil([&] { return GetInputSurroundLinkPattern(0) == 7; }));
  page->SendMessage(WMU_CONTROL_CLICKED, SURR_PATTERN_UP_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return GetInputSurroundLinkPattern(0) == 0; }));
  page->SendMessage(WMU_CONTROL_CLICKED, SURR_PATTERN_DOWN_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return GetInputSurroundLinkPattern(0) == 7; }));

  CCCellLabel& graph = page->Graph(0);
  // Position 0 is the graph's top left corner. Left is negative and up is positive, so the pan
  // becomes -63, 63.
  graph.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, 0);
  graph.SendMessage(ui::WM_LBUTTONUP, 0, 0);
  WaitPan(0, -63, 63);
  EXPECT_EQ(graph.GetX(), -63) << "the graph follows the echo";
  // Six names belong to each channel: +6 skips those of channel 0, and +5 is "Rs", which puts
  // channel 1 at right rear, 63, -63.
  page->SendMessage(WMU_CONTROL_CLICKED, SURR_BUS_NAME_FIRST_ID + 6 + 5, 0);
  WaitPan(1, 63, -63);
}

TEST_F(SurrPrmPageTest, EditModeStepsThePan) {
  CFSurrPrm* page = OpenSurr(3);
  ASSERT_NE(page, nullptr);
  // 60 lies less than one step from the end. A plain step is 8, as the move to the left below
  // shows, so 60 + 8 = 68 is held at 63.
  SetInputSurroundPan(0, 0, 60);
  WaitPan(0, 0, 60);
  ASSERT_TRUE(FocusControl(*page, SURR_GRAPH_FIRST_ID));
  Key(KEY_ENTER);
  ASSERT_TRUE(page->IsEditing(0));
  Key(KEY_UP);
  WaitPan(0, 0, 63);
  Key(KEY_UP);
  // At the limit there is no new value to wait for, so a fixed time is served and the pan checked
  // again.
  Serve(50);
  EXPECT_EQ(PanY(0), 63);
  SetInputSurroundPan(0, 0, 0);
  WaitPan(0, 0, 0);
  // With Shift the step is 32, from 0 to 32.
  Key(KEY_UP, true);
  WaitPan(0, 0, 32);
  Key(KEY_LEFT);
  WaitPan(0, -8, 32);
  EXPECT_EQ(Focused(), SURR_GRAPH_FIRST_ID);
  // A second Enter leaves edit mode, after which the same Up key moves the focus and not the pan.
  Key(KEY_ENTER);
  Key(KEY_UP);
  EXPECT_EQ(Focused(), 1546u) << "out of edit mode the keys move the focus";
}

TEST_F(SurrPrmPageTest, CursorTableTargetsExistAndTheWalkSkipsDisabledControls) {
  CFSurrPrm* page = OpenSurr(3);
  ASSERT_NE(page, nullptr);
  // Checks the row's own id as well as its four targets, so an id in the table that the page does
  // not create is found. -1 stands for no target.
  for (const FocusRow& row : SurroundFocusTable) {
    for (const int t : {row.id, row.up, row.down, row.left, row.right})
      EXPECT_TRUE(t == -1 || page->FindDescendant(static_cast<ui::UINT>(t))) << row.id << " -> " << t;
  }
  // In 5.1 the bottom middle bus is "---": its ON button is disabled and the walk passes it.
  ASSERT_TRUE(FocusControl(*page, 1549));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), 1550u);
  Key(KEY_DOWN);
  EXPECT_EQ(Focused(), 1550u) << "-1 ends the walk";
}

}  // namespace

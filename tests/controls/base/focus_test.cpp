// The focus list the controls register in, and giving the focus back when a control hides.
#include <gtest/gtest.h>

#include <utility>

#include "controls/base/button.h"
#include "controls/base/control_messages.h"
#include "controls/base/message_popup.h"
#include "controls/lists/cell_grid.h"
#include "controls/text/label.h"
#include "tests/controls/skin_fixture.h"

namespace {

// These tests create real controls on the fixture's page and check which ones enter the host's
// focus list, which id the host remembers, and where the focus goes when a control hides or a
// popup ends. The first tests use the fixture's own host. The bookkeeping tests install a host
// whose current page they set, and call its remember and restore methods directly. Creating a
// control registers it, so creation order is list order, and that order decides which control is
// next. The remembered id is kept per level, one for the page and one for an open popup.
class FocusTest : public SkinTest {};

TEST_F(FocusTest, PageControlsRegisterButPopupControlsDoNot) {
  CCButton focusable, plain;
  CCLabel clickable, text;
  focusable.Create("F", ui::WS_VISIBLE, {0, 0, 30, 20}, &page_, 1, BUTTON_MOMENTARY, true, 0, 0);
  plain.Create("P", ui::WS_VISIBLE, {40, 0, 70, 20}, &page_, 2, BUTTON_MOMENTARY, false, 0, 0);
  // A label registers only once it is made focusable, while a button says so in its Create call.
  // The plain button and the plain label must therefore be missing from the list.
  clickable.Create("C", {80, 0, 110, 20}, &page_, 3)->SetFocusable(true, true);
  text.Create("T", {120, 0, 150, 20}, &page_, 4);
  EXPECT_EQ(host_.FocusList(), (std::vector<ui::Window*>{&focusable, &clickable}));

  // This popup has two buttons of its own. The list must still hold just the two page controls
  // while it is open.
  CPMessage popup({0, 0, 300, 150}, &page_, "TITLE", MESSAGE_CANCEL_OK);
  EXPECT_EQ(host_.FocusList().size(), 2u);
  popup.EndPopup(0);
  ui::Application::ProcessEvents();
}

TEST_F(FocusTest, HidingTheFocusedButtonPassesTheFocusOn) {
  CCButton a, b, c;
  a.Create("A", ui::WS_VISIBLE, {0, 0, 30, 20}, &page_, 11, BUTTON_MOMENTARY, true, 0, 0);
  b.Create("B", ui::WS_VISIBLE, {40, 0, 70, 20}, &page_, 12, BUTTON_MOMENTARY, true, 0, 0);
  c.Create("C", ui::WS_VISIBLE, {80, 0, 110, 20}, &page_, 13, BUTTON_MOMENTARY, true, 0, 0);
  // Disabling c before b hides shows that the search for the next control looks at visibility and
  // not at the enabled state.
  c.EnableWindow(false);
  b.TakeFocus();
  ASSERT_EQ(host_.GetFocusId(), 12u);
  b.Show(false);
  // The remembered control cannot take it; the next visible one does, disabled or not.
  EXPECT_EQ(ui::Window::GetFocus(), &c);
  EXPECT_EQ(host_.GetFocusId(), 13u);
  c.Show(false);
  EXPECT_EQ(ui::Window::GetFocus(), &a) << "the list wraps";
  EXPECT_EQ(host_.GetFocusId(), 11u);
}

TEST_F(FocusTest, EachPopupLevelKeepsItsOwnFocusId) {
  CCButton pageButton;
  pageButton.Create("P", ui::WS_VISIBLE, {0, 0, 30, 20}, &page_, 21, BUTTON_MOMENTARY, true, 0, 0);
  pageButton.TakeFocus();
  CPMessage popup({0, 0, 300, 150}, &page_, "TITLE", MESSAGE_NO_YES);
  popup.Run();
  // Running the popup focuses its first button and records that id on the popup's level. The
  // page's 21 is untouched underneath and shows again as soon as EndPopup removes the level.
  EXPECT_EQ(host_.GetFocusId(), MESSAGE_BUTTON1_ID);
  popup.SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(host_.GetFocusId(), MESSAGE_BUTTON2_ID);
  popup.EndPopup(0);
  EXPECT_EQ(host_.GetFocusId(), 21u);
  ui::Application::ProcessEvents();
}

// The bookkeeping per function and page: a host whose current page the test sets.
class PagedHost : public SkinHost {
 public:
  FocusPage CurrentPage() const override { return page; }
  // Controls created under this default value land in the list that a later test reads back as
  // page {2, 0, true}.
  FocusPage page{};
};

class FocusBookkeepingTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    // Installed after the base set-up, so that the controls a test creates register with paged_
    // and not with host_.
    SkinHostSlot::Set(&paged_);
  }
  // The button is created focusable, so this call also appends it to the current page's list. The
  // order of the Add calls is the order in which focus is passed on.
  CCButton* Add(CCButton& b, ui::UINT id, int x) {
    return b.Create("B", ui::WS_VISIBLE, {x, 0, x + 20, 20}, &page_, id, BUTTON_MOMENTARY, true, 0, 0);
  }
  PagedHost paged_;
};

TEST_F(FocusBookkeepingTest, APopupLevelKeepsThePagesRememberedId) {
  CCButton a, b;
  Add(a, 31, 0);
  Add(b, 32, 30);
  b.TakeFocus();
  CPMessage popup({0, 0, 300, 150}, &page_, "T", MESSAGE_NO_YES);
  // The popup has been created but not run, and already owns a level. The id 999 is stored there,
  // so the page's remembered 32 comes back unchanged when the popup ends.
  paged_.SetFocusId(999);
  EXPECT_EQ(paged_.GetFocusId(), 999u);
  popup.EndPopup(0);
  ui::Application::ProcessEvents();
  EXPECT_EQ(paged_.GetPageFocusId(), 32u);
}

TEST_F(FocusBookkeepingTest, APinnedHomeControlAlwaysGetsTheFocusBack) {
  CCButton a, b;
  Add(a, 41, 0);
  Add(b, 42, 30);
  // With a pinned, focusing b does not replace the page's remembered id. It stays 41, and the
  // restore goes to a.
  paged_.RegisterPageFocus(&a, 1);
  b.TakeFocus();
  EXPECT_EQ(paged_.GetPageFocusId(), 41u);
  EXPECT_TRUE(paged_.RestoreFocus());
  EXPECT_EQ(ui::Window::GetFocus(), &a);
}

TEST_F(FocusBookkeepingTest, ConsecutiveEntriesOfOneControlCountOnItsId) {
  CCButton grid, other;
  Add(other, 50, 0);
  Add(grid, 60, 30);   // registered once by Create, seven more times as its cells
  for (int cell = 1; cell < 8; ++cell) paged_.AddFocusControl(&grid);
  // The grid's eight entries in a row stand for ids 60 to 67, so 65 is 60 + 5, its sixth entry.
  // The window focused is the grid, but the id kept is 65 and not the grid's own 60.
  paged_.SetNextFocusId(65);
  EXPECT_TRUE(paged_.RestoreFocus());
  EXPECT_EQ(ui::Window::GetFocus(), &grid);
  EXPECT_EQ(paged_.GetFocusId(), 65u);
}

TEST_F(FocusBookkeepingTest, AHiddenRememberedControlPassesTheFocusOnOrNowhere) {
  CCButton a, b, c;
  Add(a, 71, 0);
  Add(b, 72, 30);
  Add(c, 73, 60);
  c.TakeFocus();
  c.Show(false);   // wraps to the first
  EXPECT_EQ(ui::Window::GetFocus(), &a);
  a.Show(false);
  b.Show(false);
  // All three controls are hidden by now, so the search from 72 finds no taker and the restore
  // reports false.
  paged_.SetNextFocusId(72);
  EXPECT_FALSE(paged_.RestoreFocus());
}

TEST_F(FocusBookkeepingTest, ADisabledRememberedControlTakesTheFocusBack) {
  CCButton a, b;
  Add(a, 91, 0);
  Add(b, 92, 30);
  b.EnableWindow(false);
  a.TakeFocus();
  paged_.SetNextFocusId(92);
  EXPECT_TRUE(paged_.RestoreFocus());
  EXPECT_EQ(ui::Window::GetFocus(), &b);
  EXPECT_EQ(paged_.GetFocusId(), 92u);
}

TEST_F(FocusBookkeepingTest, AnIdCountedOnAGoneControlMatchesNothing) {
  CCButton a, gone, b;
  Add(a, 93, 0);
  Add(gone, 94, 30);
  Add(b, 97, 60);
  gone.Destroy();   // its entry stays and counts on from 93
  a.TakeFocus();
  // The id 94 resolves to the entry of the destroyed button. Unlike a hidden control, a gone one
  // does not pass the focus on to b: the restore fails, and both the focus and the remembered 93
  // stay with a.
  paged_.SetNextFocusId(94);
  EXPECT_FALSE(paged_.RestoreFocus());
  EXPECT_EQ(ui::Window::GetFocus(), &a);
  EXPECT_EQ(paged_.GetFocusId(), 93u);
}

TEST_F(FocusBookkeepingTest, ListsAreKeptPerPageAndFull) {
  // The vector is sized once and never grows, because the list holds the buttons' addresses.
  std::vector<CCButton> buttons(FOCUS_LIST_MAX + 1);
  for (size_t i = 0; i < buttons.size(); ++i) Add(buttons[i], static_cast<ui::UINT>(100 + i), 0);
  EXPECT_EQ(paged_.FocusList().size(), FOCUS_LIST_MAX);   // the 1001st is not in it
  // The ids run from 100 to 100 + FOCUS_LIST_MAX. This is the last one, whose button found the
  // list full, so nothing matches it.
  paged_.SetNextFocusId(static_cast<int>(100 + FOCUS_LIST_MAX));
  EXPECT_FALSE(paged_.RestoreFocus());

  paged_.page = {2, 3, true};
  EXPECT_TRUE(paged_.FocusList().empty());
  paged_.SetFocusListAlias(3, 0);
  paged_.page = {2, 0, true};
  EXPECT_EQ(paged_.FocusList().size(), FOCUS_LIST_MAX);
  paged_.page = {2, 3, true};
  EXPECT_EQ(paged_.FocusList().size(), FOCUS_LIST_MAX);   // page 3 uses page 0's list
  paged_.ClearFocusList(3);
  EXPECT_TRUE(paged_.FocusList().empty());
  paged_.page = {0, 0, false};   // the console's bytes name no page
  CCButton late;
  Add(late, 5000, 0);
  EXPECT_TRUE(paged_.FocusList().empty());
}

TEST_F(FocusBookkeepingTest, NothingIsRestoredWhileTheScreenIsBuilt) {
  CCButton a;
  Add(a, 81, 0);
  paged_.SetFocusId(81);
  ui::gbScreenChanging = 1;
  EXPECT_FALSE(paged_.RestoreFocus());
  // This write must be dropped because the screen flag is still set, which the 81 read back after
  // clearing the flag proves.
  paged_.SetFocusId(0);   // not remembered while building
  ui::gbScreenChanging = 0;
  EXPECT_EQ(paged_.GetPageFocusId(), 81u);
  paged_.DisableFocusRestore();
  EXPECT_FALSE(paged_.RestoreFocus());
  EXPECT_TRUE(paged_.EnableFocusRestore());
  paged_.ResetFocusBookkeeping();
  EXPECT_EQ(paged_.GetPageFocusId(), 0u);
  EXPECT_TRUE(paged_.FocusList().empty());
}

// A grid placing its cursor when it takes the focus finds the restored cell's id already in
// place, not the id another page or tab left on the level.
TEST_F(FocusBookkeepingTest, AGridGivenTheFocusBackShowsTheRestoredCell) {
  CCButton other;
  Add(other, 50, 0);
  CCCellGrid grid;
  grid.Create({40, 0}, &page_, 3, 3, 60, 0);
  other.TakeFocus();
  // Leaves a different cell's id on the level. If the grid placed its cursor before the restored
  // id was stored, it would show cell 1, at column 1 of row 0.
  paged_.SetFocusId(61);
  paged_.SetNextFocusId(65);
  EXPECT_TRUE(paged_.RestoreFocus());
  EXPECT_EQ(ui::Window::GetFocus(), &grid);
  EXPECT_EQ(paged_.GetFocusId(), 65u);
  int column = -1, row = -1;
  grid.GetCursor(column, row);
  // The grid's ids start at 60, so 65 is cell 5. Counted along rows of three, that is column 5 % 3
  // = 2 and row 5 / 3 = 1.
  EXPECT_EQ(std::make_pair(column, row), std::make_pair(2, 1)) << "cell 5 of a 3 x 3 grid";
}

}  // namespace

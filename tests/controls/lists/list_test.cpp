// The general list: limits, row hits, single and range selection by mouse, keys and jog.
#include <gtest/gtest.h>

#include <string>

#include "controls/base/control_messages.h"
#include "controls/lists/list.h"
#include "controls/lists/list_keys.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::UINT kListId = 2000;
constexpr int kVisible = 5;

class ListTest : public SkinTest {
 protected:
  void Build(int rows) {
    list.Create({0, 0, 300, 20 + 20 * kVisible + 1}, kVisible, &page_, kListId, true, false);
    list.AddColumn("No.", 40, 1);
    list.AddColumn("TITLE", 200, 0);
    for (int i = 0; i < rows; ++i) list.AddRow(std::to_string(i).c_str(), "ROW");
    page_.notices.clear();
  }
  // A client point in visible row i (the header is row height 20).
  static ui::LPARAM InRow(int i) { return At(50, 20 + 20 * i + 10); }
  std::vector<ui::LPARAM> Selections() const {
    std::vector<ui::LPARAM> out;
    for (const Notice& n : page_.Of(WMU_LIST_SELECT)) out.push_back(n.lParam);
    return out;
  }

  CCList list;
};

TEST_F(ListTest, RefusesAFifthColumnAndRow2177AndCutsLongTexts) {
  Build(0);
  EXPECT_EQ(list.AddColumn("C", 10, 0), 1);
  EXPECT_EQ(list.AddColumn("D", 10, 0), 1);
  EXPECT_EQ(list.AddColumn("E", 10, 0), 0);
  for (int i = 0; i < LIST_MAX_ROWS; ++i) ASSERT_EQ(list.AddRow("x"), 1);
  EXPECT_EQ(list.AddRow("x"), 0);
  EXPECT_EQ(list.GetRowCount(), LIST_MAX_ROWS);
  const std::string longText(80, 'A');
  list.SetRowText(0, longText.c_str());
  EXPECT_EQ(std::string(list.GetRowText(0, 0)), std::string(63, 'A'));
}

TEST_F(ListTest, AColumnNeverReachesPastTheContent) {
  Build(0);
  list.AddColumn("WIDE", 500, 0);   // content 287 wide: 40 + 200 used
  list.AddRow("a", "b", "c");
  // The third column ends at the content's right edge, left of the scroll bar.
  EXPECT_EQ(list.Surface().GetPixel(286, 20), ui::kBlack);
}

TEST_F(ListTest, ABoundaryLineSelectsTheUpperRow) {
  Build(10);
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(50, 20 + 20 * 2));   // between rows 1 and 2
  EXPECT_EQ(list.GetSelRow(), 1);
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(50, 10));   // the header
  EXPECT_EQ(list.GetSelRow(), 1);
}

TEST_F(ListTest, SelectionNotifiesEvenWhenNothingChangesAndAnEmptyListKeepsRowZero) {
  Build(3);
  list.SetSelection(9, LIST_TOP_AUTO, true, true);
  list.SetSelection(2, LIST_TOP_AUTO, true, true);
  EXPECT_EQ(Selections(), (std::vector<ui::LPARAM>{2, 2}));
  list.Clear();
  page_.notices.clear();
  list.SetSelection(0, LIST_TOP_AUTO, true, true);
  EXPECT_EQ(list.GetSelRow(), 0);
  EXPECT_EQ(Selections(), (std::vector<ui::LPARAM>{0}));
}

TEST_F(ListTest, KeysMoveTheSelectionOrLeaveAtTheEnds) {
  Build(8);
  list.SetSelection(0, LIST_TOP_AUTO, false, true);
  EXPECT_EQ(list.SelectPrev(kListId, false), LIST_LEAVE_UP);
  EXPECT_EQ(list.SelectNext(kListId, true), LIST_LEAVE_DOWN);
  EXPECT_EQ(list.SelectNext(kListId + 1, false), LIST_LEAVE_DOWN);   // from the scroll bar
  EXPECT_EQ(list.SelectNext(999, false), LIST_KEY_HANDLED);
  for (int i = 0; i < 7; ++i) ASSERT_EQ(list.SelectNext(kListId, false), LIST_KEY_HANDLED);
  EXPECT_EQ(list.GetSelRow(), 7);
  EXPECT_EQ(list.GetSelColumn(), 3);   // scrolled to keep it on the page
  EXPECT_EQ(list.SelectNext(kListId, false), LIST_LEAVE_DOWN);
  EXPECT_EQ(list.KeyLeft(kListId), LIST_LEAVE_LEFT);
  EXPECT_EQ(list.KeyRight(kListId + 1), LIST_LEAVE_RIGHT);
  EXPECT_EQ(list.KeyRight(1234u), 1234);
}

TEST_F(ListTest, JogUpwardWithOneOrMoreAndDownwardWithZeroOrLess) {
  Build(20);
  list.SetSelection(10, LIST_TOP_AUTO, false, true);
  struct Case {
    ui::WPARAM steps;
    ui::LPARAM page;
    int expected;
  };
  const Case cases[] = {{0, 0, 11}, {1, 0, 10}, {static_cast<ui::WPARAM>(-2), 0, 11}, {1, 1, 6}, {0, 1, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.SendMessage(WMU_JOG, c.steps, c.page), 1);
    EXPECT_EQ(list.GetSelRow(), c.expected) << "steps " << static_cast<long>(c.steps) << " page " << c.page;
  }
}

TEST_F(ListTest, RangeModeClickMakesOneRowAndShiftClickMovesEitherEnd) {
  Build(10);
  list.SetRangeEnd(1, LIST_TOP_AUTO, false);   // range mode: row 0 alone
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, InRow(1));
  EXPECT_EQ((std::array{list.GetSelRow(), list.GetRangeEnd()}), (std::array{1, 2}));
  // Shift below the range: the range grows to the clicked row.
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON | ui::MK_SHIFT, InRow(4));
  EXPECT_EQ((std::array{list.GetSelRow(), list.GetRangeEnd()}), (std::array{1, 5}));
  // Shift inside: the range shrinks to end there.
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON | ui::MK_SHIFT, InRow(2));
  EXPECT_EQ((std::array{list.GetSelRow(), list.GetRangeEnd()}), (std::array{1, 3}));
  // Shift above: the start moves there and the end stays.
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON | ui::MK_SHIFT, InRow(0));
  EXPECT_EQ((std::array{list.GetSelRow(), list.GetRangeEnd()}), (std::array{0, 3}));
  // A plain click: one row again. Every change told the page the range's first row.
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, InRow(3));
  EXPECT_EQ((std::array{list.GetSelRow(), list.GetRangeEnd()}), (std::array{3, 4}));
  EXPECT_EQ(Selections().back(), 3);
  // The range rows are drawn in the range colour, the others plain.
  EXPECT_EQ(list.Surface().GetPixel(100, 20 + 20 * 3 + 10), 0xFFAE94u);
  EXPECT_EQ(list.Surface().GetPixel(100, 20 + 20 * 2 + 10), 0xFFFFE7u);
}

TEST_F(ListTest, ClearKeepsRangeModeAndTheOldTexts) {
  Build(3);
  list.SetRangeEnd(2, LIST_TOP_AUTO, false);
  list.Clear();
  EXPECT_EQ(list.GetRangeEnd(), 1);
  list.AddRow(nullptr, nullptr);
  EXPECT_EQ(std::string(list.GetRowText(0, 0)), "0");
}

TEST_F(ListTest, TheOwnScrollBarFollowsTheRowsAndScrollsThePage) {
  Build(3);
  int min = -1, max = -1;
  list.OwnScrollBar().GetRange(min, max);
  EXPECT_EQ((std::array{min, max}), (std::array{0, 0}));
  EXPECT_FALSE(list.OwnScrollBar().IsEnabled());
  for (int i = 0; i < 7; ++i) list.AddRow("x");
  list.OwnScrollBar().GetRange(min, max);
  EXPECT_EQ(max, 10 - kVisible);
  EXPECT_TRUE(list.OwnScrollBar().IsEnabled());
  list.SendMessage(ui::WM_VSCROLL, ui::SB_PAGEDOWN, reinterpret_cast<ui::LPARAM>(&list.OwnScrollBar()));
  EXPECT_EQ(list.GetSelColumn(), 5);
  EXPECT_EQ(list.GetSelRow(), 5);   // pulled onto the new page
  EXPECT_EQ(Selections(), (std::vector<ui::LPARAM>{5}));
}

}  // namespace

// The file list: row texts, the store's limit, sorting both ways with the selection kept,
// removal, and the window's scroll bar, keys and jog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/lists/file_list.h"
#include "controls/lists/list_keys.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Tests the file list in three layers: the functions that format sizes, times and types, the store
// that holds, sorts and selects the rows, and the window that shows them. The store tests run
// without a window and read back the shown order and the selected name after each change. The
// window tests build a ten-row list, drive it with key calls and messages, and check the
// selection, the top row and the notices that reach the page. Selection and top are positions in
// the sorted order, so a sort has to move them to stay with the same file.
constexpr ui::UINT kListId = 1800;

std::string SelectedName(const FileListStore& s) {
  char name[FILE_NAME_SIZE + 1] = {};
  s.GetSelectedFile(name, nullptr, nullptr, nullptr);
  return name;
}

// Reads the rows in display order, so the result shows the effect of a sort and not the order of
// adding.
std::vector<std::string> ShownNames(const FileListStore& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Count(); ++i) out.push_back(s.RowAt(i).name);
  return out;
}

// Tenths are cut, not rounded: 1023 bytes are 9.99 tenths of a kilobyte and show as 0.9KB. The 19
// characters of the time, 8 blanks and 5 characters of size make up the 32.
TEST(FileListText, SizesShowInTenthsOfAKilobyteAndAMissingTimeAsZeros) {
  struct Case {
    uint64_t size;
    const char* text;
  };
  for (const Case& c : {Case{1536, "1.5KB"}, Case{1023, "0.9KB"}, Case{0, "0.0KB"}, Case{2048 + 512, "2.5KB"}}) {
    EXPECT_EQ(FormatSizeKB(c.size), c.text);
  }
  // The size ends at the 32nd character.
  EXPECT_EQ(FormatFileTimeText(nullptr, 1536), "00/00/0000 00:00:00" + std::string(8, ' ') + "1.5KB");
  const uint64_t t = MakeFileTime(2026, 12, 17, 9, 5, 7);
  // Two-second resolution, month first.
  EXPECT_EQ(FormatFileTimeText(&t, 1023), "12/17/2026 09:05:06" + std::string(8, ' ') + "0.9KB");
  // The year comes first here, so comparing two of these texts as strings also compares their
  // times.
  EXPECT_EQ(FormatSortTime(t), "2026/12/17 09:05:06");
}

// The lookup accepts a type in lower case and with trailing blanks. A text it does not know gets
// the no-data index instead of an error.
TEST(FileListText, TypeTextsFindTheirIndexAndUnknownOnesCountAsNoData) {
  EXPECT_EQ(TypeIndexOf("all"), 0);
  EXPECT_EQ(TypeIndexOf("MIDI  "), 17);
  EXPECT_EQ(TypeIndexOf("Illegal"), 19);
  EXPECT_EQ(TypeIndexOf("SOMETHING"), FILE_TYPE_NO_DATA);
}

TEST(FileListStoreTest, The1001stFileIsRefusedAndReplacingAnUnlistedNameAddsIt) {
  FileListStore s(10);
  // AddFile answers 1 for a stored file and 0 for a refused one. Names must differ from row to row
  // here only by habit of the caller: with the last argument false no replacement is asked for.
  for (int i = 0; i < FILE_LIST_MAX_ROWS; ++i) ASSERT_EQ(s.AddFile(("F" + std::to_string(i)).c_str(), "SCENE", "", nullptr, 0, false), 1);
  EXPECT_EQ(s.AddFile("LAST", "SCENE", "", nullptr, 0, false), 0);
  EXPECT_EQ(s.Count(), FILE_LIST_MAX_ROWS);
  s.Clear();
  s.AddFile("SHOW1", "ALL", "first", nullptr, 0, false);
  s.AddFile("SHOW1", "SCENE", "again", nullptr, 0, true);   // listed: replaced in place
  s.AddFile("SHOW2", "UNIT", "new", nullptr, 0, true);      // not listed: a row of its own
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(std::string(s.RowAt(0).type), "SCENE");
  EXPECT_EQ(std::string(s.RowAt(1).name), "SHOW2");
}

TEST(FileListStoreTest, AColumnSortsAscendingDescendingAscendingKeepingTheSelectedFile) {
  // The 3 is the number of visible rows, kept small so that a sort can push the selected file out
  // of view.
  FileListStore s(3);
  for (const char* n : {"BRAVO", "alpha", "DELTA", "charlie", "ECHO"}) s.AddFile(n, "SCENE", "", nullptr, 0, false);
  s.SelectAndShow(1);   // "alpha"
  s.SortByColumn(0);
  EXPECT_EQ(ShownNames(s), (std::vector<std::string>{"alpha", "BRAVO", "charlie", "DELTA", "ECHO"}));
  EXPECT_EQ(SelectedName(s), "alpha");
  s.SortByColumn(0);
  EXPECT_EQ(ShownNames(s), (std::vector<std::string>{"ECHO", "DELTA", "charlie", "BRAVO", "alpha"}));
  EXPECT_EQ(SelectedName(s), "alpha");
  // "alpha" now stands at position 4, and with three rows the smallest top that still shows it is
  // 4 - 3 + 1 = 2.
  EXPECT_EQ(s.Top(), 2);   // scrolled into view
  s.SortByColumn(0);
  EXPECT_EQ(ShownNames(s).front(), "alpha");
  // Another column starts ascending; equal types keep the order they were added in.
  s.SortByColumn(1);
  // The order of adding returns although the rows stood in name order just before, so ties do not
  // fall back on the previous sort.
  EXPECT_EQ(ShownNames(s), (std::vector<std::string>{"BRAVO", "alpha", "DELTA", "charlie", "ECHO"}));
}

TEST(FileListStoreTest, AnUnknownTypeSortsAsNoDataAndIsNotLoadable) {
  FileListStore s(10);
  s.AddFile("A", "WHATEVER", "", nullptr, 0, false);
  s.AddFile("B", "OLD Ver.", "", nullptr, 0, false);
  s.AddFile("C", "MIDI", "", nullptr, 0, false);
  s.SortByColumn(1);
  EXPECT_EQ(ShownNames(s), (std::vector<std::string>{"C", "B", "A"}));
  struct Case {
    int position;
    bool loadable;
  };
  // Positions count in the sorted order: 0 is the MIDI file, 1 the "OLD Ver." file and 2 the one
  // with the unknown type.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    s.SetSelection(c.position);
    EXPECT_EQ(s.IsSelectedFileLoadable(), c.loadable) << c.position;
  }
}

TEST(FileListStoreTest, RemovalKeepsAValidSelectionAndTheSortOrder) {
  FileListStore s(10);
  s.RemoveSelected();   // nothing to remove
  EXPECT_EQ(s.Count(), 0);
  for (const char* n : {"C", "A", "B"}) s.AddFile(n, "SCENE", "", nullptr, 0, false);
  s.SortByColumn(0);   // A B C
  s.SetSelection(1);
  s.RemoveSelected();   // B
  EXPECT_EQ(ShownNames(s), (std::vector<std::string>{"A", "C"}));
  s.SetSelection(1);
  s.RemoveSelected();   // the last row: the selection moves to the new last one
  EXPECT_EQ(SelectedName(s), "A");
  s.RemoveSelected();
  // An empty store reports selection 0, not -1, so callers must look at Count before they use the
  // selection as a row.
  EXPECT_EQ((std::array{s.Count(), s.Selection()}), (std::array{0, 0}));
}

TEST(FileListStoreTest, ResortReselectsTheRememberedFileAfterARefill) {
  FileListStore s(10);
  for (const char* n : {"B", "A", "C"}) s.AddFile(n, "SCENE", "", nullptr, 0, false);
  s.SortByColumn(0);
  s.SetSelection(2);   // C
  // Has to run before Clear, while the selected row still exists to be remembered. The sort column
  // and direction survive the Clear as well, and Resort applies both to the new rows.
  s.SaveSelectionOrResetSort(false);
  s.Clear();
  for (const char* n : {"C", "B", "A", "D"}) s.AddFile(n, "SCENE", "", nullptr, 0, false);
  s.Resort(false);
  EXPECT_EQ(ShownNames(s), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(SelectedName(s), "C");
}

class FileListTest : public SkinTest {
 protected:
  // Adding files may itself send notices to the page, so they are dropped here and a test sees
  // just those its own actions cause.
  void Build(int files) {
    list.Create({0, 0}, 10, &page_, kListId);
    for (int i = 0; i < files; ++i) list.AddFile(("F" + std::to_string(i)).c_str(), "ALL", "", nullptr, 0, false);
    page_.notices.clear();
  }
  CCFileList list;
};

TEST_F(FileListTest, FewerRowsThanFitLeaveTheScrollBarDisabledAtZero) {
  Build(5);
  EXPECT_EQ(list.GetWindowRect(), (ui::Rect{0, 0, 416 + 13, 200}));
  int min = -1, max = -1;
  list.ScrollBar().GetRange(min, max);
  EXPECT_EQ((std::array{min, max}), (std::array{0, 0}));
  EXPECT_FALSE(list.ScrollBar().IsEnabled());
  for (int i = 5; i < 12; ++i) list.AddFile(("F" + std::to_string(i)).c_str(), "ALL", "", nullptr, 0, false);
  list.ScrollBar().GetRange(min, max);
  // The range ends at the highest possible top row: 12 files less 10 visible rows give 2. With 5
  // files the difference would be negative, and the range stays 0 to 0.
  EXPECT_EQ(max, 2);
  EXPECT_TRUE(list.ScrollBar().IsEnabled());
}

TEST_F(FileListTest, RowsPastTheLastFileAreBlankWhileAFileRowShowsItsTimeAndSize) {
  constexpr int kNameTypeRule = 86;   // the column rules between the cells
  constexpr int kTypeTimeRule = 161;
  Build(2);
  const ui::Bitmap picture = list.Grab();
  // Counts the pixels of one line that differ from the row fill. The line's first pixel row and
  // the two column rules are left out, because they would count as ink in a blank row too.
  const auto inkIn = [&](int line) {
    int ink = 0;
    for (int y = FILE_LIST_ROW_HEIGHT * line + 1; y < FILE_LIST_ROW_HEIGHT * (line + 1); ++y)
      for (int x = 1; x < FILE_LIST_TABLE_WIDTH - 1; ++x)
        ink += x != kNameTypeRule && x != kTypeTimeRule && picture.GetPixel(x, y) != LIST_ROW_FILL;
    return ink;
  };
  EXPECT_GT(inkIn(1), 0) << "file F1's row";
  EXPECT_EQ(inkIn(2), 0) << "the first row without a file";
  EXPECT_EQ(inkIn(9), 0) << "the last row";
  EXPECT_EQ(picture.GetPixel(FILE_LIST_TABLE_WIDTH - 1, FILE_LIST_ROW_HEIGHT), LIST_ROW_FILL)
      << "the row lines end one pixel before the scroll bar";
}

TEST_F(FileListTest, PressesKeysAndJogMoveTheSelectionAndTellThePage) {
  Build(30);
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(100, 20));   // y 20 is line 0
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  EXPECT_EQ(list.OnKeyUp(kListId, false), LIST_LEAVE_UP);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(list.OnKeyDown(kListId, false), LIST_KEY_HANDLED);
  // Ten steps down from row 0 reach row 10, one past the ten visible rows, so the top follows by
  // one.
  EXPECT_EQ((std::array{list.GetSelectedIndex(), list.GetTop()}), (std::array{10, 1}));
  // The second argument set to true leaves the list even though 19 more files follow the selected
  // one.
  EXPECT_EQ(list.OnKeyDown(kListId, true), LIST_LEAVE_DOWN);
  list.SendMessage(WMU_JOG, 1, 0);   // +1 is one row up
  EXPECT_EQ(list.GetSelectedIndex(), 9);
  // The sign of the first parameter gives the direction and a nonzero second one makes it a page.
  // Ten rows on from 9 is 19, and the top becomes 19 - 10 + 1 = 10.
  list.SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 1);   // a page down
  EXPECT_EQ((std::array{list.GetSelectedIndex(), list.GetTop()}), (std::array{19, 10}));
  EXPECT_EQ(page_.Of(WMU_LIST_SELECT).back().lParam, 19);
  // From the list's first focus id the Right key is used up inside the control; from the second it
  // leaves.
  EXPECT_EQ(list.OnKeyRight(kListId), LIST_KEY_HANDLED);
  EXPECT_EQ(list.OnKeyRight(kListId + 1), LIST_LEAVE_RIGHT);
}

TEST_F(FileListTest, ScrollingMovesTheTopAndPullsTheSelectionAlong) {
  Build(40);
  list.SendMessage(ui::WM_VSCROLL, ui::SB_PAGEDOWN, reinterpret_cast<ui::LPARAM>(&list.ScrollBar()));
  // A page of the scroll bar is 16 rows here, not the ten that are visible. Row 0 would be out of
  // view, so the selection is pulled to the new top, and this does not notify the page.
  EXPECT_EQ((std::array{list.GetTop(), list.GetSelectedIndex()}), (std::array{16, 16}));
  EXPECT_TRUE(page_.Of(WMU_LIST_SELECT).empty());
  list.SendMessage(ui::WM_VSCROLL, ui::SB_BOTTOM, reinterpret_cast<ui::LPARAM>(&list.ScrollBar()));
  // 40 files less 10 visible rows make 30 the last top.
  EXPECT_EQ(list.GetTop(), 30);
  list.SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, reinterpret_cast<ui::LPARAM>(&list.ScrollBar()));
  EXPECT_EQ(page_.Of(WMU_LIST_SELECT).size(), 1u);   // at the end: only the notice
}

}  // namespace

// The library list: its fixed size, capacity, entry texts and markers, selection and keys.
#include <gtest/gtest.h>

#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/lists/lib_list.h"
#include "controls/lists/list_keys.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Tests the library list from creation to drawing: its size and capacity, how texts are fitted to
// their columns, and how keys, mouse and jog move the selection. Build makes a twelve-row list
// with numbered entries and then clears the page's notices, so that a test counts its own. Rows
// can exist without an entry, and several tests turn on how such rows differ from filled ones.
constexpr ui::UINT kListId = 1700;

class LibListTest : public SkinTest {
 protected:
  void Build(int maxIndex, int entries) {
    // An ASSERT macro returns from the function it stands in, so Build has to be void, and a
    // failure here ends Build but not the test that called it.
    ASSERT_NE(list.Create({30, 40}, 12, 0, maxIndex, &page_, kListId), nullptr);
    for (int i = 0; i < entries; ++i) {
      char number[12];   // room for any int
      std::snprintf(number, sizeof number, "%03d", i);
      list.AddItem(1, number, "TITLE");
    }
    page_.notices.clear();
  }
  std::string SelTitle() const {
    char title[LIB_LIST_TITLE_SIZE + 1] = {};
    list.GetSelItem(nullptr, title, nullptr);
    return title;
  }

  CCLibList list;
};

TEST_F(LibListTest, TwelveRowsMakeA251By261WindowAndCapacityIsRefusedAtCreation) {
  Build(99, 0);
  // The height is a heading and twelve rows of 20 pixels plus one: 20 * 13 + 1 = 261.
  EXPECT_EQ(list.GetWindowRect(), (ui::Rect{30, 40, 30 + 251, 40 + 261}));
  CCLibList tooBig;
  EXPECT_EQ(tooBig.Create({0, 0}, 12, 0, 200, &page_, kListId + 10), nullptr);
  EXPECT_FALSE(tooBig.IsCreated());
}

TEST_F(LibListTest, TheHundredAndFirstItemIsRefusedAtMaximum99) {
  Build(99, 100);
  EXPECT_EQ(list.GetCount(), 100);
  // The maximum is an index, so 99 allows the 100 entries 0 to 99. One more gets the answer 0 and
  // changes nothing.
  EXPECT_EQ(list.AddItem(1, "100", "X"), 0);
  EXPECT_EQ(list.GetCount(), 100);
}

TEST_F(LibListTest, TitlesAreCutOrBlankedAndAnEmptyEntryReadsAsBlanks) {
  Build(99, 0);
  struct Case {
    int32_t value;
    const char* number;
    const char* title;
    const char* numberShown;
    const char* titleShown;
  };
  // Titles always read back as 16 characters and numbers as 3, cut or filled with blanks. An empty
  // entry loses its title but keeps its number and value.
  const Case cases[] = {
      {1, "001", "TWENTY CHARACTERS!!!", "001", "TWENTY CHARACTER"},
      {1, "", "PIANO", "   ", "PIANO           "},
      {LIB_ENTRY_EMPTY, "003", "GONE", "003", "                "},
  };
  for (const Case& c : cases) list.AddItem(c.value, c.number, c.title);
  for (int i = 0; i < 3; ++i) {
    list.SetSel(i, LIST_TOP_AUTO, false);
    char number[LIB_LIST_NUMBER_SIZE + 1] = {};
    char title[LIB_LIST_TITLE_SIZE + 1] = {};
    int32_t value = -1;
    list.GetSelItem(number, title, &value);
    EXPECT_EQ(std::string(number), cases[i].numberShown);
    EXPECT_EQ(std::string(title), cases[i].titleShown);
    EXPECT_EQ(value, cases[i].value);
  }
}

TEST_F(LibListTest, KeysLeaveAtTheFirstAndMaximumIndexAndSetSelSendsOnlyChanges) {
  Build(99, 100);
  list.SetFocus();
  EXPECT_EQ(list.SelectPrev(kListId, false), LIST_LEAVE_UP);
  list.SetSel(99, LIST_TOP_AUTO, true);
  // The last index becomes the bottom row of twelve: 99 - 12 + 1 = 88.
  EXPECT_EQ(list.GetTop(), 88);
  EXPECT_EQ(list.SelectNext(kListId, false), LIST_LEAVE_DOWN);
  EXPECT_EQ(list.SelectNext(kListId + 1, false), LIST_LEAVE_DOWN);
  EXPECT_EQ(list.SelectPrev(kListId, false), LIST_KEY_HANDLED);
  EXPECT_EQ(list.GetSel(), 98);
  page_.notices.clear();
  list.SetSel(98, LIST_TOP_AUTO, true);
  // Asking for a notice is not enough: index 98 is already selected, so none is sent.
  EXPECT_TRUE(page_.Of(WMU_LIST_SELECT).empty());
  list.SetSel(97, LIST_TOP_AUTO, true);
  EXPECT_EQ(page_.Of(WMU_LIST_SELECT), (std::vector<Notice>{{WMU_LIST_SELECT, kListId, 97}}));
}

TEST_F(LibListTest, AClickSelectsAnEmptyRowButDraggingOverItDoesNot) {
  Build(99, 3);
  // Row 5 holds no entry: a click selects the index.
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(100, 20 * 6 + 10));
  // The heading takes the first 20 pixels, so y 130 gives (130 - 20) / 20 = row 5.
  EXPECT_EQ(list.GetSel(), 5);
  EXPECT_TRUE(list.HasFocus());
  list.SendMessage(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(100, 20 * 2 + 10));
  EXPECT_EQ(list.GetSel(), 1);
  // y 170 is row 7, past the three entries, so the drag leaves the selection on row 1.
  list.SendMessage(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(100, 20 * 8 + 10));
  EXPECT_EQ(list.GetSel(), 1);
}

TEST_F(LibListTest, AJogMovesByOneOrAPageOnlyWithTheFocus) {
  Build(99, 100);
  EXPECT_EQ(list.SendMessage(WMU_JOG, 0, 0), 0);
  list.SetFocus();
  list.SetSel(50, LIST_TOP_AUTO, false);
  EXPECT_EQ(list.SendMessage(WMU_JOG, 1, 1), 1);
  // A nonzero second parameter moves by a page, the twelve visible rows: 50 - 12 = 38.
  EXPECT_EQ(list.GetSel(), 38);
  // A first parameter of 0 counts as one row down, so it is a real move and not an idle message.
  list.SendMessage(WMU_JOG, 0, 0);
  EXPECT_EQ(list.GetSel(), 39);
}

TEST_F(LibListTest, MarkedEntriesShowTheirMarkerAtTheRightOfTheTitle) {
  Build(99, 0);
  list.AddItem(1, "000", "PLAIN");
  list.AddItem(3, "001", "PRESET");
  list.AddItem(LIB_ENTRY_PROTECTED, "002", "LOCKED");
  RedrawNow(list);
  const ui::Bitmap readOnly = ui::Bitmap::FromResource(271);
  const ui::Bitmap locked = ui::Bitmap::FromResource(272);
  // The marker's left edge is at 251 - 15 - 28 = 208. Its top lies 3 pixels into the row, below
  // the 20-pixel heading, which makes y 43 for row 1.
  const int x = 251 - 15 - 28;
  auto markerAt = [&](int row, const ui::Bitmap& b) {
    for (int yy = 0; yy < 13; ++yy)
      for (int xx = 0; xx < 25; ++xx)
        if (list.Surface().GetPixel(x + xx, 20 * row + 23 + yy) != b.GetPixel(xx, yy)) return false;
    return true;
  };
  EXPECT_FALSE(markerAt(0, readOnly));
  EXPECT_TRUE(markerAt(1, readOnly));
  EXPECT_TRUE(markerAt(2, locked));
}

}  // namespace

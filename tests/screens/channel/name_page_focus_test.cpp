// The NAME page's cursor keys and wheel on the real page.
#include "tests/screens/channel/name_page_fixture.h"

namespace {

TEST_F(NamePageTest, CursorKeysAcrossThePage) {
  CFName* page = OpenName(16);
  ASSERT_NE(page, nullptr);
  // Up from row 0 of a scrolled list scrolls it; at the top the focus leaves for NAME LIBRARY.
  page->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  page->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  Focus(NAME_SHORT_CELL_ID);
  page->OnKey(KEY_UP, false);
  EXPECT_EQ(page->Top(), 1);
  EXPECT_EQ(Focused(), NAME_SHORT_CELL_ID);
  page->OnKey(KEY_UP, false);
  page->OnKey(KEY_UP, false);
  EXPECT_EQ(page->Top(), 0);
  EXPECT_EQ(Focused(), NAME_LIBRARY_ID);

  struct Move {
    ui::UINT from;
    int key;
    ui::UINT to;
  };
  // Rows: a long cell's neighbours, the keyboard's PASTE under ENTER, the arrows and bars.
  const Move moves[] = {
      {NAME_LONG_CELL_ID + 3, KEY_RIGHT, NAME_CHANNEL_SCROLL_ID},
      {NAME_LONG_CELL_ID + 3, KEY_LEFT, NAME_SHORT_CELL_ID + 3},
      {NAME_SHORT_CELL_ID + 3, KEY_LEFT, NAME_KIND_FIRST_ID + NAME_LIST_INPUT},
      {NAME_KEY_PASTE_ID, KEY_UP, NAME_ENTER_ID},
      {NAME_ENTER_ID, KEY_DOWN, NAME_KEY_PASTE_ID},
      {NAME_KEY_CHAR_FIRST_ID + 1, KEY_RIGHT, NAME_KEY_CHAR_FIRST_ID + 2},
      {NAME_TO_CHANNEL_ID, KEY_DOWN, NAME_SAMPLE_SCROLL_ID},
      {NAME_KIND_FIRST_ID + NAME_LIST_DCA, KEY_DOWN, NAME_UNIT_COPY_ID},
  };
  for (const Move& m : moves) {
    Focus(m.from);
    page->OnKey(static_cast<int>(m.key), false);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
}

TEST_F(NamePageTest, ListEndsStopTheFocus) {
  CFName* page = OpenName(8);
  Press(page, NAME_KIND_FIRST_ID + NAME_LIST_STEREO);
  Focus(NAME_SHORT_CELL_ID + 3);
  page->OnKey(KEY_DOWN, false);
  EXPECT_EQ(Focused(), NAME_SHORT_CELL_ID + 3);
  Press(page, NAME_KIND_FIRST_ID + NAME_LIST_DCA);
  Focus(NAME_LONG_CELL_ID);
  page->OnKey(KEY_UP, false);   // DCA 9 is the top of the output side's list
  EXPECT_EQ(Focused(), NAME_LIBRARY_ID);
  Focus(NAME_LONG_CELL_ID + 2);
  page->OnKey(KEY_LEFT, false);
  EXPECT_EQ(Focused(), NAME_KIND_FIRST_ID + NAME_LIST_DCA);
}

TEST_F(NamePageTest, WheelMovesOneRowOrTwelve) {
  CFName* page = OpenName(16);
  Focus(NAME_SHORT_CELL_ID + 2);
  page->OnJog(-5, false);
  EXPECT_EQ(Focused(), NAME_SHORT_CELL_ID + 3);
  page->OnJog(-1, true);
  EXPECT_EQ(Focused(), NAME_SHORT_CELL_ID + 15);
  page->OnJog(-1, true);   // past the last row: the list scrolls by the overshoot
  EXPECT_EQ(Focused(), NAME_SHORT_CELL_ID + 23);
  EXPECT_EQ(page->Top(), 4);
  page->OnJog(3, false);
  EXPECT_EQ(Focused(), NAME_SHORT_CELL_ID + 22);

  Focus(NAME_SAMPLE_SHORT_ID + 15);
  page->OnJog(-1, false);   // past the last sample: one position on, the focus on cell 8
  EXPECT_EQ(page->SampleTop(), 8);
  EXPECT_EQ(Focused(), NAME_SAMPLE_SHORT_ID + 8);
  page->OnJog(1, false);
  EXPECT_EQ(Focused(), NAME_SAMPLE_SHORT_ID + 7);
}

}  // namespace

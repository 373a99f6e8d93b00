#include "tests/sections/name/name_fixture.h"

namespace {

TEST_F(NameFieldTest, ShortNameInWideFieldIsActiveOnlyForItsLength) {
  Field(8, "ab", 2);
  EXPECT_EQ(field.ActiveLength(), 2);
  for (int i = 0; i < 5; ++i) field.CursorRight();
  EXPECT_EQ(field.GetCursor(), 1);
  EXPECT_EQ(Text(8), "ab      ");
}

TEST_F(NameFieldTest, BadInputLoadsAsBlanksAndLengthsAreClamped) {
  Field(4, "A\xE9\x01Z", 4);
  EXPECT_EQ(Text(4), "A  Z");
  field.SetText("ABCDEFGH", 99);   // more than the field holds
  EXPECT_EQ(field.ActiveLength(), 4);
  EXPECT_EQ(Text(64), "ABCD");
  field.SetText("AB", -3);
  EXPECT_EQ(field.ActiveLength(), 0);
}

TEST_F(NameFieldTest, DeleteAndInsert) {
  struct Case {
    const char* text;
    int cells, cursor;
    bool insert;
    const char* after;
    int cursorAfter;
  };
  // Rows: a blank tail takes the last character before it; a mark and up to two digits after
  // it go with everything behind; a plain delete closes the gap; insert on a full field drops
  // the last character.
  const Case cases[] = {
      {"AB  ", 4, 3, false, "A   ", 1},
      {"X\xB0" "12Y", 5, 2, false, "X    ", 1},
      {"X\xB0" "12Y", 5, 3, false, "X    ", 1},
      {"ABCD", 4, 1, false, "ACD ", 1},
      {"ABCD", 4, 1, true, "A BC", 1},
      {"    ", 4, 2, false, "    ", 0},
  };
  for (const Case& c : cases) {
    field.Destroy();
    Field(c.cells, c.text, c.cells);
    field.SetCursor(c.cursor);
    c.insert ? field.InsertBlank() : field.DeleteChar();
    EXPECT_EQ(Text(c.cells), c.after) << c.text << " at " << c.cursor;
    EXPECT_EQ(field.GetCursor(), c.cursorAfter) << c.text << " at " << c.cursor;
  }
}

TEST_F(NameFieldTest, EditingNeedsTheCursorShown) {
  Field(4, "AB  ", 4);
  field.SetCursor(3);
  field.ShowCursor(false);
  EXPECT_EQ(field.GetCursor(), -1);
  field.Backspace();   // would walk left without end on the blank tail
  field.DeleteChar();
  field.TypeChar(30);
  EXPECT_EQ(Text(4), "AB  ");
}

TEST_F(NameFieldTest, CopyAndPasteAcrossFields) {
  char scratch[NAME_EDIT_MAX_CELLS + 1];
  Field(4, "WXYZ", 4);
  field.Paste(scratch, 4);   // nothing copied yet
  EXPECT_EQ(Text(4), "WXYZ");

  CCNameEdit wide;
  wide.Create({10, 40}, &owner, 1, 8, 78);
  wide.SetText("ABC", 3);
  wide.Copy();
  field.Paste(scratch, 4);
  EXPECT_EQ(Text(4), "ABC ");
  EXPECT_EQ(field.GetCursor(), 3);

  wide.SetText("ABCDEFGH", 8);
  wide.Copy();
  field.Paste(scratch, 4);
  EXPECT_EQ(Text(4), "ABCD");
  EXPECT_EQ(field.GetCursor(), 3);   // a full field: the last cell
}

TEST_F(NameFieldTest, MaskModeShowsStarsAndReadsTheText) {
  field.Create({10, 10}, &owner, 1, 4, 77);
  field.SetMaskMode(true);
  field.SetText("PW 1", 4);
  EXPECT_STREQ(field.Cell(0).GetText(), "*");
  EXPECT_STREQ(field.Cell(2).GetText(), " ");
  EXPECT_EQ(Text(4), "PW 1");
}

TEST_F(NameFieldTest, ClickTellsTheOwnerAndLeavesTheCursor) {
  Field(8, "NAME", 8);
  field.SetCursor(2);
  field.SendMessage(WMU_LABEL_CLICKED, 65535, 0);
  const auto clicks = owner.Of(WMU_NAMEEDIT_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].wParam, 77u);
  EXPECT_EQ(field.GetCursor(), 2);
}

}  // namespace

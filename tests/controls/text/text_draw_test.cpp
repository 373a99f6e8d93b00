// Glyph placement, proportional widths and the two-blit colouring of the text drawer.
#include "controls/text/text_draw.h"

#include <gtest/gtest.h>

#include "controls/text/bitmap_font_table.h"
#include "controls/text/font_colour_pair_table.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Compares what the text drawer paints with a second picture, built pixel by pixel from the font
// sheets at positions written out in the tests. Both start from the same filled canvas and are
// compared in full, so a glyph in the wrong place, a wrong colour or a stray pixel shows up as a
// difference. The background must differ from the text colours used, or ink would go uncounted.
constexpr ui::COLORREF kBack = 0x203040;
constexpr int kCanvasW = 220;
constexpr int kCanvasH = 120;

ui::Bitmap Canvas() {
  ui::Bitmap b = ui::Bitmap::Colour(kCanvasW, kCanvasH);
  b.Fill(kBack);
  return b;
}

// What one glyph looks like drawn at (x, y) in `colour`: its sheet pixels, nothing else.
void PlotGlyph(ui::Bitmap& out, int font, uint8_t c, int x, int y, ui::COLORREF colour) {
  const BitmapFont& f = BitmapFontTable[font];
  const ui::Bitmap& sheet = FontSheet(font);
  const bool prop = f.Proportional();
  // Proportional fonts take the glyph's size from their tables; in the others a glyph fills its
  // cell less one pixel each way.
  const int w = prop ? f.widths[c] : f.cellWidth - 1;
  const int h = prop ? f.heights[c] : f.cellHeight - 1;
  // Sheets have 16 glyphs in a row, starting at code 0. 'A' is 65, so column 1 and row 4: sx is
  // one cell width plus 1 and sy four cell heights plus 1. The vertical font has no spare row at
  // the top of its cells.
  const int sx = f.cellWidth * (c % 16) + 1;
  const int sy = f.cellHeight * (c / 16) + (f.vertical ? 0 : 1);
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      // Black sheet pixels are ink; the others leave the canvas as it was.
      if (sheet.GetPixel(sx + dx, sy + dy) == ui::kBlack) out.SetPixel(x + dx, y + dy, colour);
    }
  }
}

int Inked(const ui::Bitmap& b) {
  int n = 0;
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) n += b.GetPixel(x, y) != kBack;
  }
  return n;
}

struct Placed {
  uint8_t code;
  int x;
  int y;
};

// Counts first and checks once, so a shifted glyph gives one failure with a number instead of one
// for each of up to 26400 pixels.
void ExpectSame(const ui::Bitmap& drawn, const ui::Bitmap& expected) {
  int differences = 0;
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) differences += drawn.GetPixel(x, y) != expected.GetPixel(x, y);
  }
  EXPECT_EQ(differences, 0);
}

struct PlacementCase {
  const char* name;
  int pair;
  int hAlign;
  int vAlign;
  ui::Rect rect;
  const char* text;
  std::vector<Placed> glyphs;
};

class TextDrawTest : public SkinTest {};

TEST_F(TextDrawTest, FontSheetsHaveTheTableSizes) {
  for (const BitmapFont& f : BitmapFontTable) {
    // The sheet is looked up by index, which is the entry's distance from the start of the table.
    const ui::Bitmap& sheet = FontSheet(&f - BitmapFontTable.data());
    ASSERT_FALSE(sheet.IsNull()) << f.bitmapId;
    EXPECT_TRUE(sheet.IsMonochrome()) << f.bitmapId;
    EXPECT_EQ(sheet.GetSize(), (ui::Size{f.bitmapWidth, f.bitmapHeight})) << f.bitmapId;
  }
}

TEST_F(TextDrawTest, GlyphsLandWhereTheAlignmentRulesPutThem) {
  const int H1 = 12, H4 = 28;
  // Centring rounds up: "AB" is 14 wide, so it starts at 10 + (100 - 14 + 1) / 2 = 53, and "C" at
  // 10 + (100 - 7 + 1) / 2 = 57. In font 4, "1A" is 34 wide and starts at 33 + 1 = 34, with the
  // 'A' 13 further on. Proportional text carries that extra pixel when centred and keeps one free
  // at the right edge when right aligned.
  const std::vector<PlacementCase> cases = {
      // Two centred lines: each line centred on its own length, 13 pixels apart.
      {"two centred lines", PAIR_FONT1_WHITE, TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE, {10, 20, 110, 60}, "AB\nC",
       {{'A', 53, 28}, {'B', 60, 28}, {'C', 57, 41}}},
      // One line of font 1 is centred on H - 2 rows.
      {"single line font 1", PAIR_FONT1_WHITE, TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE, {0, 0, 50, 30}, "X",
       {{'X', 0, (30 - (H1 - 2)) / 2}}},
      {"right aligned font 1", PAIR_FONT1_WHITE, TEXT_ALIGN_RIGHT, TEXT_ALIGN_BOTTOM, {0, 0, 50, 30}, "XY",
       {{'X', 50 - 14, 30 - 11}, {'Y', 50 - 7, 30 - 11}}},
      // One line of font 4 is centred on H - 8 rows; widths come from its table.
      {"single line font 4", 27, TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE, {0, 0, 100, 40}, "1A",
       {{'1', (100 - 34 + 1) / 2 + 1, (40 - (H4 - 8)) / 2}, {'A', (100 - 34 + 1) / 2 + 1 + 13, (40 - (H4 - 8)) / 2}}},
      // Bottom alignment never lifts a proportional text above the rectangle.
      {"bottom font 4 in a low box", 27, TEXT_ALIGN_LEFT, TEXT_ALIGN_BOTTOM, {5, 7, 100, 20}, "A", {{'A', 5, 7}}},
      {"right font 4", 27, TEXT_ALIGN_RIGHT, TEXT_ALIGN_TOP, {0, 0, 100, 40}, "W", {{'W', 100 - 23 - 1, 0}}},
      // Font 5 digits: '1' is 4 wide, the others 5.
      {"digits font 5", 36, TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP, {3, 4, 80, 20}, "105", {{'1', 3, 4}, {'0', 7, 4}, {'5', 12, 4}}},
      // Vertical: the last character on top, each one 7 pixels below the one before.
      {"vertical pair 37", 37, TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP, {20, 10, 60, 80}, "AB", {{'B', 20, 10}, {'A', 20, 17}}},
      {"vertical centred", 37, TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE, {0, 0, 40, 60}, "AB",
       {{'B', (40 - 11) / 2 + 1, (60 - 15) / 2}, {'A', (40 - 11) / 2 + 1, (60 - 15) / 2 + 7}}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    CCTextDraw text;
    text.SetFont(c.pair);
    text.SetAlign(c.hAlign, c.vAlign);
    text.SetText(c.text);
    ui::Bitmap drawn = Canvas();
    ui::DC dc(drawn);
    text.Draw(dc, c.rect);
    ui::Bitmap expected = Canvas();
    for (const Placed& g : c.glyphs) PlotGlyph(expected, text.GetFont(), g.code, g.x, g.y, text.GetColour());
    // An expected picture without ink would match a drawer that painted nothing, so such a case
    // stops here.
    ASSERT_GT(Inked(expected), 0);
    ExpectSame(drawn, expected);
  }
}

TEST_F(TextDrawTest, DrawsOnlyGlyphPixelsInTheTextOrGreyColour) {
  CCTextDraw text;
  text.SetFont(PAIR_FONT1_WHITE + 5);   // yellow
  text.SetText("Hi");
  // The same drawer is switched from enabled to disabled, so the grey must come from the state at
  // drawing time, with the text and font untouched.
  for (bool enabled : {true, false}) {
    text.SetEnable(enabled);
    ui::Bitmap drawn = Canvas();
    ui::DC dc(drawn);
    text.Draw(dc, {0, 0, 100, 20});
    ui::Bitmap expected = Canvas();
    // 0x00FFFF holds blue, green and red from the high byte down, so it is full green and red:
    // yellow. The 'i' starts at 7 because this font advances by a fixed step.
    PlotGlyph(expected, FONT_NORMAL, 'H', 0, 0, enabled ? 0x00FFFF : TEXT_DISABLED_COLOUR);
    PlotGlyph(expected, FONT_NORMAL, 'i', 7, 0, enabled ? 0x00FFFF : TEXT_DISABLED_COLOUR);
    ExpectSame(drawn, expected);
    // Drawing must leave the DC's background colour at black, whatever it used on the way.
    EXPECT_EQ(dc.GetBkColor(), ui::kBlack);
  }
}

TEST_F(TextDrawTest, EmptyTextChangesNothing) {
  // Neither text nor font is set, so this also covers a drawer straight after construction.
  CCTextDraw text;
  ui::Bitmap drawn = Canvas();
  ui::DC dc(drawn);
  text.Draw(dc, {0, 0, kCanvasW, kCanvasH});
  ExpectSame(drawn, Canvas());
}

}  // namespace

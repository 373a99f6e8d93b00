#pragma once
// The six bitmap fonts of the skin: one monochrome sheet each, 16 cells to a row, the cell of
// code c at column c % 16 and row c / 16. Glyph pixels are black on white; every cell has a
// one-pixel grid line on its left and top edges (the vertical font: left and bottom).
#include <array>
#include <cstdint>

#include "controls/text/bitmap_font_metrics.h"

constexpr int kBitmapFontCount = 6;
constexpr int kFontSheetColumns = 16;
constexpr int kProportionalGlyphCount = fontmetrics::kGlyphCount;   // codes 0x00-0xAF carry per-glyph sizes

struct BitmapFont {
  int bitmapId;
  int cellHeight;       // H
  int cellWidth;        // W
  int sheetRows;        // rows of cells in the sheet
  int bitmapWidth;      // the sheet's size, a little larger than its grid
  int bitmapHeight;
  bool vertical;        // glyphs turned a quarter turn counter-clockwise
  const uint8_t* heights;   // per-glyph heights and widths (proportional fonts), else null
  const uint8_t* widths;
  constexpr bool Proportional() const { return widths != nullptr; }
};

enum FontNumber : int {
  FONT_SMALL = 0,
  FONT_NORMAL = 1,
  FONT_LARGE = 2,
  FONT_VERTICAL = 3,
  FONT_HUGE = 4,
  FONT_DIGITS = 5,
};

// font: bitmap id, H, W, sheet rows, sheet size, vertical, per-glyph tables
inline constexpr std::array<BitmapFont, kBitmapFontCount> BitmapFontTable = {{
    {485, 8, 7, 16, 122, 129, false, nullptr, nullptr},
    {487, 12, 8, 16, 136, 193, false, nullptr, nullptr},
    {489, 16, 13, 16, 221, 258, false, nullptr, nullptr},
    {807, 8, 12, 16, 204, 128, true, nullptr, nullptr},
    {484, 28, 24, 16, 399, 449, false, fontmetrics::kHugeHeights, fontmetrics::kHugeWidths},
    {673, 9, 6, 11, 107, 100, false, fontmetrics::kDigitHeights.data(), fontmetrics::kDigitWidths.data()},
}};



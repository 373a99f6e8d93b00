#pragma once
// Hand-set pixel glyphs for the two fonts too small for an outline font to draw legibly: the
// small font's ASCII (5 x 7) and the digits font.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace artgen {

constexpr int kPixelGlyphRows = 7;

struct PixelGlyph {
  uint8_t code;
  // Rows from the top, '#' for ink; every row has the glyph's ink width.
  std::array<std::string_view, kPixelGlyphRows> rows;
};

// The hand-set glyphs of bitmap font `font`; empty for the fonts drawn from outlines.
std::span<const PixelGlyph> PixelGlyphs(int font);

}  // namespace artgen

/*
 * Paints pixels straight into a QImage, without a QPainter. Lines, bevels and text dots end in
 * FillBox, which cuts its box to the image, so callers may pass coordinates that hang over an
 * edge. Measuring and setting text share one glyph lookup and one width rule, so a caller can
 * centre or right-align by the measured width.
 */
#include "tools/art/art_painting.h"

#include <algorithm>

#include "controls/text/bitmap_font_table.h"
#include "tools/art/pixel_glyphs.h"

namespace artgen {

namespace {

const PixelGlyph* GlyphOf(char c, std::span<const PixelGlyph> glyphs) {
  for (const PixelGlyph& g : glyphs) {
    if (g.code == static_cast<uint8_t>(c)) return &g;
  }
  return nullptr;
}

// The first row's length stands for the whole glyph. A character without a glyph takes three blank
// columns.
int GlyphWidth(const PixelGlyph* g) { return g ? static_cast<int>(g->rows[0].size()) : 3; }

}  // namespace

void FillBox(QImage& image, int x0, int y0, int x1, int y1, QColor colour) {
  for (int y = std::max(y0, 0); y <= std::min(y1, image.height() - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, image.width() - 1); ++x) image.setPixelColor(x, y, colour);
  }
}

void HLine(QImage& image, int x0, int x1, int y, QColor colour) { FillBox(image, x0, y, x1, y, colour); }

void VLine(QImage& image, int x, int y0, int y1, QColor colour) { FillBox(image, x, y0, x, y1, colour); }

void Bevel(QImage& image, int x0, int y0, int x1, int y1, QColor light, QColor dark) {
  HLine(image, x0, x1, y0, light);
  VLine(image, x0, y0, y1, light);
  // The dark lines come last, so they own the lower-left and upper-right corner pixels.
  HLine(image, x0, x1, y1, dark);
  VLine(image, x1, y0, y1, dark);
}

int PixelTextWidth(std::string_view text) { return PixelTextWidth(text, PixelGlyphs(FONT_SMALL)); }

int PixelTextWidth(std::string_view text, std::span<const PixelGlyph> glyphs) {
  int width = 0;
  for (char c : text) width += GlyphWidth(GlyphOf(c, glyphs)) + 1;
  // Drops the gap after the last glyph: two glyphs of width 5 give 6 + 6 - 1 = 11. Empty text
  // would give -1, hence the floor at 0.
  return std::max(width - 1, 0);
}

void PixelText(QImage& image, int x, int y, std::string_view text, QColor colour) {
  PixelText(image, x, y, text, colour, PixelGlyphs(FONT_SMALL));
}

void PixelText(QImage& image, int x, int y, std::string_view text, QColor colour, std::span<const PixelGlyph> glyphs) {
  for (char c : text) {
    const PixelGlyph* g = GlyphOf(c, glyphs);
    if (g) {
      for (int row = 0; row < kPixelGlyphRows; ++row) {
        for (size_t col = 0; col < g->rows[row].size(); ++col) {
          if (g->rows[row][col] == '#') FillBox(image, x + static_cast<int>(col), y + row, x + static_cast<int>(col), y + row, colour);
        }
      }
    }
    x += GlyphWidth(g) + 1;
  }
}

}  // namespace artgen

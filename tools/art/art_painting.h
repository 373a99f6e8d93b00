#pragma once
// Small painting helpers the control drawings share: exact pixel rectangles and lines, and
// texts set in the hand-made 5 x 7 pixel glyphs.
#include <QColor>
#include <QImage>
#include <span>
#include <string_view>

#include "tools/art/pixel_glyphs.h"

namespace artgen {

// Fills x0..x1, y0..y1 (both inclusive).
void FillBox(QImage& image, int x0, int y0, int x1, int y1, QColor colour);
void HLine(QImage& image, int x0, int x1, int y, QColor colour);
void VLine(QImage& image, int x, int y0, int y1, QColor colour);
// A one-pixel raised (or sunken) bevel along the inside of x0..x1, y0..y1.
void Bevel(QImage& image, int x0, int y0, int x1, int y1, QColor light, QColor dark);
// Width in pixels of `text` in the 5 x 7 glyphs, or in `glyphs` (one pixel between glyphs).
int PixelTextWidth(std::string_view text);
int PixelTextWidth(std::string_view text, std::span<const PixelGlyph> glyphs);
// Sets `text` with its top-left at (x, y).
void PixelText(QImage& image, int x, int y, std::string_view text, QColor colour);
void PixelText(QImage& image, int x, int y, std::string_view text, QColor colour, std::span<const PixelGlyph> glyphs);
constexpr int kPixelTextHeight = 7;

}  // namespace artgen

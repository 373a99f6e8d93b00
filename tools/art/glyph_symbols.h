#pragma once
// The console's own symbols in the bitmap fonts (codes 0x00-0x1F and 0x80-0xB0), drawn as
// paths into whatever glyph box a font gives them.
#include <QPainter>
#include <QRectF>

namespace artgen {

// Some symbols span two neighbouring codes; each code holds one half.
enum class SymbolPart { Whole, LeftHalf, RightHalf };

// True when the font sheets carry a drawn symbol at `code`.
bool IsSymbolCode(int code);
SymbolPart SymbolPartOf(int code);
// Draws the whole symbol of `code` (both halves of a two-code symbol) into `box`, in black.
void DrawSymbol(QPainter& p, int code, const QRectF& box);

}  // namespace artgen

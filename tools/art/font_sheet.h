#pragma once
// Drawing of the six bitmap font sheets.
#include <QImage>

namespace artgen {

// The sheet of bitmap font `font` (0-5), at its table size and grid.
QImage DrawFontSheet(int font);

}  // namespace artgen

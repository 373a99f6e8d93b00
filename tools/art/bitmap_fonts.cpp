// The six bitmap font sheets, registered at the sizes of the font table.
#include <QImage>

#include "controls/text/bitmap_font_table.h"
#include "tools/art/art_registry.h"
#include "tools/art/font_sheet.h"

namespace {

art::Registrar Sheet(int font) {
  const BitmapFont& f = BitmapFontTable[font];
  return art::Registrar({f.bitmapId, art::Kind::MonoBitmap, f.bitmapWidth, f.bitmapHeight, {},
                         [font](QImage& image) { image = artgen::DrawFontSheet(font); }});
}

const art::Registrar kSheets[kBitmapFontCount] = {Sheet(0), Sheet(1), Sheet(2), Sheet(3), Sheet(4), Sheet(5)};

}  // namespace

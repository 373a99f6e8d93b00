// The corner titles of the DCA and mute-group assignment grids: the group word below a
// diagonal on the left, "ASSIGN" above it on the right, on the header grey.
#include <QImage>
#include <QPainter>
#include <string_view>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::PixelText;
using artgen::PixelTextWidth;

const QColor kHeaderGrey(198, 198, 198);
const QColor kInk(0, 0, 0);

void DrawAssignCorner(QImage& image, std::string_view group) {
  const int w = image.width();
  const int h = image.height();
  FillBox(image, 0, 0, w - 1, h - 1, kHeaderGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kInk);
  p.drawRect(0, 0, w - 1, h - 1);
  p.drawLine(0, 0, w - 1, h - 1);
  p.end();
  PixelText(image, 3, h - artgen::kPixelTextHeight - 2, group, kInk);
  PixelText(image, w - PixelTextWidth("ASSIGN") - 3, 2, "ASSIGN", kInk);
}

const art::Registrar dcaCorner{{464, art::Kind::Bitmap, 100, 17, {}, [](QImage& i) { DrawAssignCorner(i, "DCA"); }}};
const art::Registrar muteCorner{{465, art::Kind::Bitmap, 100, 17, {}, [](QImage& i) { DrawAssignCorner(i, "MUTE"); }}};

}  // namespace

// The corner titles of the DCA and mute-group assignment grids: the group word below a
// diagonal on the left, "ASSIGN" above it on the right, on the header grey. The output patch
// grid's corner stands "ASSIGN" on end, read from the bottom up.
#include <QImage>
#include <QPainter>
#include <QTransform>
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

// Written across, then turned a quarter to the left.
void DrawStandingAssign(QImage& image) {
  QImage across(image.height(), image.width(), image.format());
  FillBox(across, 0, 0, across.width() - 1, across.height() - 1, kHeaderGrey);
  QPainter p(&across);
  p.setPen(kInk);
  p.drawRect(0, 0, across.width() - 1, across.height() - 1);
  p.end();
  PixelText(across, (across.width() - PixelTextWidth("ASSIGN")) / 2, (across.height() - artgen::kPixelTextHeight) / 2,
            "ASSIGN", kInk);
  image = across.transformed(QTransform().rotate(-90));
}

const art::Registrar dcaCorner{{464, art::Kind::Bitmap, 100, 17, {}, [](QImage& i) { DrawAssignCorner(i, "DCA"); }}};
const art::Registrar muteCorner{{465, art::Kind::Bitmap, 100, 17, {}, [](QImage& i) { DrawAssignCorner(i, "MUTE"); }}};

const art::Registrar outputGridCorner{{227, art::Kind::Bitmap, 17, 102, {}, DrawStandingAssign}};

}  // namespace

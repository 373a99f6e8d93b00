// The channel copy pages' art: the option panel's background with its group frames, the
// picture beside the port table's ALL and NONE, and the arrow of the copy confirmation.
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::Bevel;
using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::VLine;

const QColor kPanel(57, 57, 57);
const QColor kGroove(40, 40, 40);
const QColor kLight(120, 120, 120);
const QColor kDark(16, 16, 16);
const QColor kCaption(200, 200, 200);

// A sunken frame round a group of controls.
void Frame(QImage& image, int x0, int y0, int x1, int y1) {
  FillBox(image, x0, y0, x1, y1, kGroove);
  Bevel(image, x0, y0, x1, y1, kDark, kLight);
}

// 204 x 330: the toggle column in five groups, the send grid in two blocks of two halves
// and the place of VARI PAN LINK HOLD, each framed where the panel puts its buttons.
void DrawCopyOptionBack(QImage& image) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kPanel);
  Bevel(image, 0, 0, image.width() - 1, image.height() - 1, kLight, kDark);
  Frame(image, 9, 3, 71, 30);      // ALL
  Frame(image, 9, 40, 71, 183);    // ATT .. PAN/BAL
  Frame(image, 9, 185, 71, 235);   // INSERT, SEND
  Frame(image, 9, 239, 71, 297);   // DCA, MUTE, LCR
  Frame(image, 9, 300, 71, 327);   // NAME
  Frame(image, 84, 58, 138, 171);  // MIX 1-12 / MATRIX 1-12
  Frame(image, 84, 174, 138, 287); // MIX 13-24 / MATRIX 13-24
  Frame(image, 140, 58, 194, 171); // MIX 25-36
  Frame(image, 140, 174, 194, 287);
  Frame(image, 84, 290, 194, 327); // VARI PAN LINK HOLD
}

// 82 x 44: a bracket that leads from the table's left side to ALL and NONE.
void DrawPortTablePicture(QImage& image) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kPanel);
  PixelText(image, 2, 6, "PORTS", kCaption);
  PixelText(image, 2, 30, "SELECT", kCaption);
  const QColor line(255, 255, 255);
  HLine(image, 40, 80, 17, line);
  HLine(image, 40, 80, 34, line);
  VLine(image, 40, 17, 34, line);
  HLine(image, 34, 40, 25, line);
}

// 30 x 16: the arrow from the source names to the destination names.
void DrawCopyArrow(QImage& image) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kPanel);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(1, 6, 18, 4);
  p.drawPolygon(QPolygon({QPoint(18, 1), QPoint(28, 8), QPoint(18, 15)}));
}

const art::Registrar copyOptionBack{{809, art::Kind::Bitmap, 204, 330, {}, DrawCopyOptionBack}};
const art::Registrar portTablePicture{{810, art::Kind::Bitmap, 82, 44, {}, DrawPortTablePicture}};
const art::Registrar copyArrow{{697, art::Kind::Bitmap, 30, 16, {}, DrawCopyArrow}};

}  // namespace

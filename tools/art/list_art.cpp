// Art of the lists: the four cell marks of the assignment grids, the status markers of the
// library list and the READ ONLY badge of the scene list.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;

constexpr int kMarkSize = 13;
const QColor kCellGround(0xE7, 0xFF, 0xFF);   // the grids' pale yellow

// Style 0: an orange disc; 1: a red cross; 2: a green square; 3: a blue check mark. Each sits
// on the grid's ground so that a set cell reads at a glance.
enum class MarkKind { Disc, Cross, Square, Check };

void DrawMark(QImage& image, MarkKind kind) {
  image.fill(kCellGround);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (kind) {
    case MarkKind::Disc:
      p.setPen(QPen(QColor(0x80, 0x40, 0x00), 1));
      p.setBrush(QColor(0xFF, 0x8C, 0x1A));
      p.drawEllipse(QRectF(1.5, 1.5, 10, 10));
      break;
    case MarkKind::Cross:
      p.setPen(QPen(QColor(0xD0, 0x18, 0x18), 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3, 3), QPointF(10, 10));
      p.drawLine(QPointF(10, 3), QPointF(3, 10));
      break;
    case MarkKind::Square:
      p.setRenderHint(QPainter::Antialiasing, false);
      FillBox(image, 2, 2, 10, 10, QColor(0x10, 0x60, 0x10));
      FillBox(image, 3, 3, 9, 9, QColor(0x42, 0xD0, 0x52));
      break;
    case MarkKind::Check: {
      QPainterPath tick;
      tick.moveTo(2.5, 6.5);
      tick.lineTo(5.5, 9.5);
      tick.lineTo(10.5, 2.5);
      p.setPen(QPen(QColor(0x18, 0x40, 0xC0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPath(tick);
      break;
    }
  }
}

art::Registrar Mark(int id, MarkKind kind) {
  return art::Registrar({id, art::Kind::Bitmap, kMarkSize, kMarkSize, {}, [kind](QImage& image) { DrawMark(image, kind); }});
}

// A rounded badge with a short text in the 5 x 7 glyphs, centred.
void DrawBadge(QImage& image, QColor face, QColor edge, QColor ink, const char* text) {
  image.fill(Qt::black);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(edge);
    p.setBrush(face);
    p.drawRoundedRect(QRect(0, 0, image.width() - 1, image.height() - 1), 2, 2);
  }
  const int x = (image.width() - artgen::PixelTextWidth(text)) / 2;
  const int y = (image.height() - artgen::kPixelTextHeight) / 2;
  artgen::PixelText(image, x, y, text, ink);
}

// The library list's markers (25 x 13): a built-in or read-only entry, and a protected one.
constexpr int kMarkerWidth = 25;
constexpr int kMarkerHeight = 13;

void DrawReadOnlyMarker(QImage& image) { DrawBadge(image, QColor(0x50, 0x70, 0xC8), QColor(0x18, 0x28, 0x60), Qt::white, "R/O"); }

void DrawProtectMarker(QImage& image) {
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0x60, 0x20, 0x00));
  p.setBrush(QColor(0xF0, 0x90, 0x20));
  p.drawRoundedRect(QRect(0, 0, kMarkerWidth - 1, kMarkerHeight - 1), 2, 2);
  // A padlock: shackle over a body.
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRect(9, 2, 6, 7), 0, 180 * 16);
  p.drawLine(9, 5, 9, 6);
  p.drawLine(15, 5, 15, 6);
  FillBox(image, 8, 6, 16, 10, Qt::black);
  FillBox(image, 12, 7, 12, 8, QColor(0xF0, 0x90, 0x20));
}

// The scene list's READ ONLY badge (61 x 16), in place of the protect switch.
void DrawReadOnlyBadge(QImage& image) { DrawBadge(image, QColor(0xFF, 0x98, 0x20), QColor(0x70, 0x38, 0x00), Qt::black, "READ ONLY"); }

const art::Registrar kItems[] = {
    Mark(157, MarkKind::Disc),
    Mark(204, MarkKind::Cross),
    Mark(206, MarkKind::Square),
    Mark(208, MarkKind::Check),
    art::Registrar({271, art::Kind::Bitmap, kMarkerWidth, kMarkerHeight, {}, DrawReadOnlyMarker}),
    art::Registrar({272, art::Kind::Bitmap, kMarkerWidth, kMarkerHeight, {}, DrawProtectMarker}),
    art::Registrar({560, art::Kind::Bitmap, 61, 16, {}, DrawReadOnlyBadge}),
};

}  // namespace

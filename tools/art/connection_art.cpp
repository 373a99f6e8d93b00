// Art of the connection popup and the picture panels: the double arrow between the console
// and the PC, and the two sets of eleven position pictures a picture panel shows.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "tools/art/art_registry.h"

namespace {

constexpr QColor kBand(107, 165, 123);   // the popup's band behind the arrow

// 38 x 32: a vertical double arrow, data going either way between the two labels.
void DrawConnectionArrow(QImage& image) {
  image.fill(kBand);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 250, 250));
  const double cx = image.width() / 2.0;
  QPainterPath arrow;
  arrow.moveTo(cx, 1);
  arrow.lineTo(cx + 11, 11);
  arrow.lineTo(cx + 4, 11);
  arrow.lineTo(cx + 4, 21);
  arrow.lineTo(cx + 11, 21);
  arrow.lineTo(cx, 31);
  arrow.lineTo(cx - 11, 21);
  arrow.lineTo(cx - 4, 21);
  arrow.lineTo(cx - 4, 11);
  arrow.lineTo(cx - 11, 11);
  arrow.closeSubpath();
  p.drawPath(arrow);
}

// 78 x 78: a position on a line from left through centre to right (index 0-10), in the
// colours of its set.
void DrawPosition(QImage& image, int index, bool secondSet) {
  image.fill(QColor(24, 26, 30));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor line = secondSet ? QColor(90, 140, 220) : QColor(200, 170, 60);
  p.setPen(QPen(QColor(70, 74, 82), 1));
  p.drawRect(QRectF(0.5, 0.5, 77, 77));
  p.setPen(QPen(line, 2));
  p.drawLine(QPointF(9, 39), QPointF(69, 39));
  for (int tick = 0; tick <= 10; ++tick) p.drawLine(QPointF(9 + 6 * tick, 35), QPointF(9 + 6 * tick, 43));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 240, 240));
  p.drawEllipse(QPointF(9 + 6 * index, 39), 5, 5);
}

art::Registrar Position(int id, int index, bool secondSet) {
  return art::Registrar({id, art::Kind::Bitmap, 78, 78, {}, [index, secondSet](QImage& image) { DrawPosition(image, index, secondSet); }});
}

constexpr std::array<int, 11> kFirstSet = {611, 602, 603, 604, 605, 606, 607, 608, 609, 610, 601};
constexpr std::array<int, 11> kSecondSet = {864, 866, 867, 868, 869, 870, 871, 872, 873, 874, 875};

const art::Registrar kArrow({766, art::Kind::Bitmap, 38, 32, {}, DrawConnectionArrow});
const art::Registrar kPositions[] = {
    Position(kFirstSet[0], 0, false),  Position(kFirstSet[1], 1, false),  Position(kFirstSet[2], 2, false),
    Position(kFirstSet[3], 3, false),  Position(kFirstSet[4], 4, false),  Position(kFirstSet[5], 5, false),
    Position(kFirstSet[6], 6, false),  Position(kFirstSet[7], 7, false),  Position(kFirstSet[8], 8, false),
    Position(kFirstSet[9], 9, false),  Position(kFirstSet[10], 10, false), Position(kSecondSet[0], 0, true),
    Position(kSecondSet[1], 1, true),  Position(kSecondSet[2], 2, true),  Position(kSecondSet[3], 3, true),
    Position(kSecondSet[4], 4, true),  Position(kSecondSet[5], 5, true),  Position(kSecondSet[6], 6, true),
    Position(kSecondSet[7], 7, true),  Position(kSecondSet[8], 8, true),  Position(kSecondSet[9], 9, true),
    Position(kSecondSet[10], 10, true),
};

}  // namespace

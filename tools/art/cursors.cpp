// The hand cursors: a pointing hand over clickable controls and a closed hand while dragging.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "tools/art/art_registry.h"

namespace {

constexpr int kCursorSize = 32;

void Fill(QImage& image, const QPainterPath& outline) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  p.drawPath(outline.simplified());
}

QPainterPath Rounded(qreal x, qreal y, qreal w, qreal h, qreal r) {
  QPainterPath path;
  path.addRoundedRect(x, y, w, h, r, r);
  return path;
}

// Index finger up, its tip at the hot spot (13, 2).
void DrawPointingHand(QImage& image) {
  QPainterPath hand = Rounded(11, 1.5, 5, 17, 2.5);
  hand = hand.united(Rounded(15.5, 10, 4.5, 10, 2.2));
  hand = hand.united(Rounded(19.5, 11, 4.5, 9.5, 2.2));
  hand = hand.united(Rounded(23.5, 12.5, 4, 8.5, 2));
  hand = hand.united(Rounded(9, 16, 19, 12, 4));
  QPainterPath thumb;
  thumb.moveTo(10, 22);
  thumb.lineTo(5, 17.5);
  thumb.quadTo(3, 16, 4.5, 14.5);
  thumb.quadTo(6, 13.5, 8, 15);
  thumb.lineTo(11, 18);
  thumb.closeSubpath();
  Fill(image, hand.united(thumb));
  QPainter p(&image);
  p.setPen(QColor(70, 70, 70));
  p.drawLine(16, 14, 16, 19);   // creases between the folded fingers
  p.drawLine(20, 14, 20, 19);
  p.drawLine(24, 15, 24, 19);
}

// A closed fist, gripping at the hot spot (13, 7).
void DrawClosedHand(QImage& image) {
  QPainterPath fist = Rounded(6, 10, 21, 16, 5);
  for (int i = 0; i < 4; ++i) fist = fist.united(Rounded(8 + i * 4.5, 6, 5, 8, 2.4));
  QPainterPath thumb = Rounded(3, 12, 7, 6, 3);
  Fill(image, fist.united(thumb));
  QPainter p(&image);
  p.setPen(QColor(70, 70, 70));
  for (int i = 1; i < 4; ++i) p.drawLine(8 + i * 4.5, 8, 8 + i * 4.5, 12);
}

const art::Registrar handCursor{{138, art::Kind::Cursor, kCursorSize, kCursorSize, {13, 2}, DrawPointingHand}};
const art::Registrar grabCursor{{139, art::Kind::Cursor, kCursorSize, kCursorSize, {13, 7}, DrawClosedHand}};

}  // namespace

/*
 * Draws the symbols as vector shapes, scaled to whatever box the caller gives, so one description
 * serves fonts of different sizes. DrawSymbol finds the code's table entry, picks the shape's
 * case, usually narrows the box with Centred and hands it to a helper that paints in black. Sizes
 * are fractions of the box, mostly rounded to whole pixels with a lower limit, because the font
 * sheet draws without smoothing and thin parts would otherwise vanish or come out uneven. No state
 * is kept between calls.
 */
#include "tools/art/glyph_symbols.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "tools/art/glyph_symbol_table.h"

namespace artgen {
namespace {

// Scans the table in order and returns the first match, or null for a code without an entry. The
// pointer leads into the constant table, so it stays valid and must not be freed.
const SymbolDef* Find(int code) {
  for (const SymbolDef& s : SymbolTable()) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

// Stroke width that keeps a symbol as heavy as the letters of the same font.
qreal StrokeFor(const QRectF& b) { return std::max<qreal>(1.0, std::round(std::min(b.width(), b.height()) / 7.0)); }

// A point given in fractions of the box.
QPointF At(const QRectF& b, qreal fx, qreal fy) { return {b.left() + fx * b.width(), b.top() + fy * b.height()}; }

// Fills without a pen, so the shape is not widened by an outline and ends at its corner points.
void Fill(QPainter& p, const QPolygonF& poly) {
  QPainterPath path;
  path.addPolygon(poly);
  path.closeSubpath();
  p.fillPath(path, Qt::black);
}

// Takes two corners, not a size. x1 and y1 are the outer edges, so a bar that ends at a coordinate
// meets a shape that starts there without overlap.
void Bar(QPainter& p, qreal x0, qreal y0, qreal x1, qreal y1) { p.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)), Qt::black); }

// The path is the middle of the line: half the width falls on each side, and the square caps
// lengthen open ends by another half. Callers that must stay inside a box therefore shift or inset
// their path by width / 2.
void Stroke(QPainter& p, const QPainterPath& path, qreal width) {
  QPen pen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  p.strokePath(path, pen);
}

// A filled triangle pointing in one direction, filling the box.
void Head(QPainter& p, const QRectF& b, char dir) {
  // The tip lies in the middle of one side and the other two corners at the ends of the opposite
  // side. Letters other than u, d and l point right.
  switch (dir) {
    case 'u': Fill(p, {At(b, 0.5, 0), At(b, 1, 1), At(b, 0, 1)}); break;
    case 'd': Fill(p, {At(b, 0, 0), At(b, 1, 0), At(b, 0.5, 1)}); break;
    case 'l': Fill(p, {At(b, 0, 0.5), At(b, 1, 0), At(b, 1, 1)}); break;
    default: Fill(p, {At(b, 0, 0), At(b, 1, 0.5), At(b, 0, 1)}); break;
  }
}

// The largest square-ish area centred in the box, for symbols that must not stretch.
QRectF Centred(const QRectF& b, qreal w, qreal h) {
  // A request larger than the box is cut to the box, so callers may ask for a fixed proportion
  // without checking that it fits.
  w = std::min(w, b.width());
  h = std::min(h, b.height());
  // Position and size are rounded separately so that edges fall on whole pixels. In a box 7 wide
  // at 0, a width of 5.6 gives left 0.7, rounded to 1, and width 6.
  return QRectF(std::round(b.center().x() - w / 2), std::round(b.center().y() - h / 2), std::round(w), std::round(h));
}

// Head and shaft share the length of the box and meet without overlap. The head takes at most
// about half of the length, so a shaft remains in a short box.
void Arrow(QPainter& p, const QRectF& b, char dir) {
  const qreal t = StrokeFor(b);
  const bool vertical = dir == 'u' || dir == 'd';
  const qreal along = vertical ? b.height() : b.width();
  const qreal across = vertical ? b.width() : b.height();
  // In an area 8 wide and 12 high, an upright arrow takes min(6, 4.8), rounded to a head of 5
  // rows, which leaves 7 rows for the shaft.
  const qreal headLen = std::max<qreal>(2, std::round(std::min(along / 2, across * 0.6)));
  const qreal shaft = std::max<qreal>(1, t);
  if (vertical) {
    const qreal cx = std::round(b.center().x() - shaft / 2);
    if (dir == 'u') {
      Head(p, QRectF(b.left(), b.top(), b.width(), headLen), 'u');
      Bar(p, cx, b.top() + headLen, cx + shaft, b.bottom());
    } else {
      Head(p, QRectF(b.left(), b.bottom() - headLen, b.width(), headLen), 'd');
      Bar(p, cx, b.top(), cx + shaft, b.bottom() - headLen);
    }
  } else {
    const qreal cy = std::round(b.center().y() - shaft / 2);
    if (dir == 'l') {
      Head(p, QRectF(b.left(), b.top(), headLen, b.height()), 'l');
      Bar(p, b.left() + headLen, cy, b.right(), cy + shaft);
    } else {
      Head(p, QRectF(b.right() - headLen, b.top(), headLen, b.height()), 'r');
      Bar(p, b.left(), cy, b.right() - headLen, cy + shaft);
    }
  }
}

// Builds the note from the bottom left of the box: head, stem, flags, then the dot or triplet mark
// to their right. In a box 14 high the line is 1 thick and the head 5 wide and 4 high.
void Note(QPainter& p, const QRectF& b, const SymbolDef& s) {
  const qreal t = std::max<qreal>(1, std::round(b.height() / 14));
  const qreal headH = std::max<qreal>(2, std::round(b.height() * 0.28));
  const qreal headW = std::max<qreal>(3, std::round(headH * 1.35));
  // Room on the right for a flag, a dot or the triplet mark.
  const QRectF head(b.left(), b.bottom() - headH, headW, headH);
  QPainterPath oval;
  oval.addEllipse(head);
  if (s.note == NoteValue::Whole || s.note == NoteValue::Half) {
    // Whole and half notes get a hollow head: the inner oval, smaller by the line thickness on
    // each side, is cut out of the outer one.
    QPainterPath inner;
    inner.addEllipse(head.adjusted(t, t, -t, -t));
    p.fillPath(oval.subtracted(inner), Qt::black);
  } else {
    p.fillPath(oval, Qt::black);
  }
  // The stem's right edge is the head's right edge, and it ends at the head's middle height, where
  // the oval is widest, so the two join without a gap.
  const qreal stemX = head.right() - t;
  const qreal stemTop = b.top() + (s.triplet ? std::round(b.height() * 0.1) : 0);
  if (s.note != NoteValue::Whole) Bar(p, stemX, stemTop, stemX + t, head.center().y());
  const int flags = s.note == NoteValue::Eighth ? 1 : s.note == NoteValue::Sixteenth ? 2 : 0;
  const qreal flagW = std::max<qreal>(2, std::round(headW * 0.8));
  const qreal flagGap = std::max<qreal>(2, std::round(b.height() * 0.18));
  for (int i = 0; i < flags; ++i) {
    const qreal y = stemTop + i * flagGap;
    // Each flag is a slanted band that starts at the stem and falls to the right; a sixteenth's
    // second one starts flagGap lower.
    Fill(p, {QPointF(stemX, y), QPointF(stemX + t + flagW, y + flagGap * 1.3), QPointF(stemX + t + flagW, y + flagGap * 1.3 + t),
             QPointF(stemX, y + t + 1)});
  }
  // First free column after the stem and flags. A whole note has no stem, but the same sum still
  // gives the column just right of its head.
  qreal x = stemX + t + (flags ? flagW : 0) + 1;
  if (s.dotted) {
    const qreal d = std::max<qreal>(1, t + 1);
    // In a narrow box the dot is pulled back to the right edge, even over the note, so that it is
    // not cut off.
    Bar(p, std::min(x, b.right() - d), head.center().y() - d / 2, std::min(x, b.right() - d) + d, head.center().y() + d / 2);
  }
  if (s.triplet) {
    QFont f("DejaVu Sans", 10, QFont::Bold);
    f.setPixelSize(std::max(5, int(std::round(b.height() * 0.42))));
    QPainterPath three;
    three.addText(0, 0, f, "3");
    const QRectF r = three.boundingRect();
    const qreal tx = std::min(x, b.right() - r.width());
    // Text is laid out from its baseline, so its bounds rarely start at 0, 0. Subtracting them
    // puts the ink itself at the chosen column and at the top of the box.
    three.translate(tx - r.left(), b.top() - r.top());
    p.fillPath(three, Qt::black);
  }
}

void Inverted(QPainter& p, const QRectF& b, char letter) {
  p.fillRect(b, Qt::black);
  QFont f("DejaVu Sans", 10, QFont::Bold);
  f.setPixelSize(std::max(5, int(std::round(b.height() * 0.95))));
  QPainterPath path;
  path.addText(0, 0, f, QString(QChar(letter)));
  QRectF r = path.boundingRect();
  // Only shrinks, since the scale is capped at 1, and leaves one pixel of black on each side: a
  // box 8 wide gives the letter 6.
  const qreal scale = std::min({1.0, (b.width() - 2) / r.width(), (b.height() - 2) / r.height()});
  path = QTransform::fromScale(scale, scale).map(path);
  // The bounds must be measured again, because scaling changes the letter's offset from the origin
  // as well as its size.
  r = path.boundingRect();
  path.translate(std::round(b.center().x() - r.width() / 2) - r.left(), std::round(b.center().y() - r.height() / 2) - r.top());
  p.fillPath(path, Qt::white);
}

// The naming marks: a letter inside a one-pixel frame, so that they stand apart from the
// inverted letters of the channel and event marks.
void Framed(QPainter& p, const QRectF& b, char letter) {
  // The box is rounded first so that the one-pixel sides cover exactly one row or column each.
  const QRectF box(std::round(b.left()), std::round(b.top()), std::round(b.width()), std::round(b.height()));
  p.fillRect(QRectF(box.left(), box.top(), box.width(), 1), Qt::black);
  p.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), Qt::black);
  p.fillRect(QRectF(box.left(), box.top(), 1, box.height()), Qt::black);
  p.fillRect(QRectF(box.right() - 1, box.top(), 1, box.height()), Qt::black);
  QFont f("DejaVu Sans", 10, QFont::Bold);
  f.setPixelSize(std::max(5, int(std::round(b.height() * 0.8))));
  QPainterPath path;
  path.addText(0, 0, f, QString(QChar(letter)));
  QRectF r = path.boundingRect();
  // Four pixels go to the frame and a one-pixel gap on both sides, so a box of 8 by 10 leaves 4 by
  // 6 for the letter.
  const qreal scale = std::min({1.0, (box.width() - 4) / r.width(), (box.height() - 4) / r.height()});
  path = QTransform::fromScale(scale, scale).map(path);
  r = path.boundingRect();
  path.translate(std::round(box.center().x() - r.width() / 2) - r.left(), std::round(box.center().y() - r.height() / 2) - r.top());
  p.fillPath(path, Qt::black);
}

// Draws a level line, a slope between 38% and 62% of the width, and a second level line. With low
// set it starts at the upper level and falls; otherwise it starts at the lower level and rises.
void Shelf(QPainter& p, const QRectF& b, bool low) {
  const qreal t = StrokeFor(b);
  const qreal hi = b.top() + std::round(b.height() * 0.2);
  const qreal lo = b.bottom() - std::round(b.height() * 0.2) - t;
  QPainterPath path;
  const qreal a = b.left() + b.width() * 0.38;
  const qreal c = b.left() + b.width() * 0.62;
  path.moveTo(b.left(), low ? hi : lo);
  path.lineTo(a, low ? hi : lo);
  path.lineTo(c, low ? lo : hi);
  path.lineTo(b.right() - t, low ? lo : hi);
  // The shift by half a stroke and the square caps together make the line reach from the box's
  // left edge to its right edge.
  Stroke(p, path.translated(t / 2, t / 2), t);
}

// The negative form is the same path with the two levels swapped, so it rests at the top and
// pulses downward.
void PulseTrain(QPainter& p, const QRectF& b, bool positive) {
  constexpr qreal kLine = 1;
  constexpr qreal kWideEnoughForTwo = 12;
  const qreal base = b.bottom() - kLine;
  const qreal hi = positive ? b.top() : base;
  const qreal lo = positive ? base : b.top();
  // Two pulses where they fit, else one; gaps and pulses equally wide.
  const int pulses = b.width() >= kWideEnoughForTwo ? 2 : 1;
  // n pulses and the n + 1 gaps around them share the width. A box 13 wide has two pulses and a
  // step of 2.6, which puts the edges at 3 and 6, then at 8 and 11.
  const qreal step = b.width() / (2 * pulses + 1);
  QPainterPath path;
  path.moveTo(b.left(), lo);
  for (int i = 0; i < pulses; ++i) {
    const qreal x0 = std::round(b.left() + step * (1 + 2 * i));
    const qreal x1 = std::round(x0 + step);
    path.lineTo(x0, lo);
    path.lineTo(x0, hi);
    path.lineTo(x1, hi);
    path.lineTo(x1, lo);
  }
  path.lineTo(b.right() - kLine, lo);
  Stroke(p, path.translated(0.5, 0.5), kLine);
}

}  // namespace

bool IsSymbolCode(int code) { return Find(code) != nullptr; }

// An unknown code also gives Whole, so ask IsSymbolCode first where the difference matters.
SymbolPart SymbolPartOf(int code) {
  const SymbolDef* s = Find(code);
  return s ? s->part : SymbolPart::Whole;
}

// Paints the whole symbol into b even for a code that carries one half; the caller passes a box
// spanning both halves and cuts out its part. An unknown code paints nothing.
void DrawSymbol(QPainter& p, int code, const QRectF& b) {
  const SymbolDef* s = Find(code);
  if (!s) return;
  const qreal t = StrokeFor(b);
  const qreal side = std::min(b.width(), b.height());
  switch (s->shape) {
    case Shape::ArrowUp: Arrow(p, Centred(b, side * 0.8, b.height()), 'u'); break;
    case Shape::ArrowDown: Arrow(p, Centred(b, side * 0.8, b.height()), 'd'); break;
    case Shape::ArrowLeft: Arrow(p, Centred(b, b.width(), side * 0.8), 'l'); break;
    case Shape::ArrowRight: Arrow(p, Centred(b, b.width(), side * 0.8), 'r'); break;
    case Shape::TriangleDown: Head(p, Centred(b, side, std::round(side * 0.6)), 'd'); break;
    case Shape::TrianglesUpDown: {
      const QRectF r = Centred(b, b.width(), b.height());
      // Leaves at least one blank row between the triangles: 11 rows give 5, 1 and 5, and 12 rows
      // give 5, 2 and 5.
      const qreal half = std::floor((r.height() - 1) / 2);
      Head(p, QRectF(r.left(), r.top(), r.width(), half), 'u');
      Head(p, QRectF(r.left(), r.bottom() - half, r.width(), half), 'd');
      break;
    }
    case Shape::Degree: {
      const qreal d = std::max<qreal>(3, std::round(side * 0.5));
      QPainterPath ring;
      const QRectF r(b.left() + std::round((b.width() - d) / 2), b.top(), d, d);
      ring.addEllipse(r);
      QPainterPath hole;
      hole.addEllipse(r.adjusted(t, t, -t, -t));
      p.fillPath(ring.subtracted(hole), Qt::black);
      break;
    }
    case Shape::PlusMinus: {
      const QRectF r = Centred(b, side, b.height());
      const qreal cx = std::round(r.center().x() - t / 2);
      const qreal barY = r.bottom() - t;
      // The plus gets what remains above the minus and a gap. With 12 rows and a line of 1, it
      // fills rows 0 to 9, row 10 stays blank and the minus is row 11.
      const qreal plusH = barY - r.top() - std::max<qreal>(1, t);
      const qreal cy = std::round(r.top() + plusH / 2 - t / 2);
      Bar(p, cx, r.top(), cx + t, r.top() + plusH);
      Bar(p, r.left(), cy, r.right(), cy + t);
      Bar(p, r.left(), barY, r.right(), barY + t);
      break;
    }
    case Shape::Phase: {
      const QRectF r = Centred(b, side, side);
      QPainterPath ring;
      // Inset by half the line so that the ring's outer edge touches the square; the slash runs to
      // the square's corners and so stands out past the ring.
      ring.addEllipse(r.adjusted(t / 2, t / 2, -t / 2, -t / 2));
      Stroke(p, ring, t);
      QPainterPath slash;
      slash.moveTo(r.bottomLeft());
      slash.lineTo(r.topRight());
      Stroke(p, slash, t);
      break;
    }
    case Shape::HeadLeft: Head(p, Centred(b, std::round(side * 0.6), side), 'l'); break;
    case Shape::HeadRight: Head(p, Centred(b, std::round(side * 0.6), side), 'r'); break;
    case Shape::HeadUp: Head(p, Centred(b, side, std::round(side * 0.6)), 'u'); break;
    case Shape::HeadDown: Head(p, Centred(b, side, std::round(side * 0.6)), 'd'); break;
    case Shape::SmallHeadUp: Head(p, Centred(b, side * 0.8, std::round(side * 0.5)), 'u'); break;
    case Shape::SmallHeadDown: Head(p, Centred(b, side * 0.8, std::round(side * 0.5)), 'd'); break;
    case Shape::Infinity: {
      // The height is held to half the width, which keeps the two loops nearly round. They meet at
      // the centre line.
      const QRectF r = Centred(b, b.width(), std::min(b.height(), std::round(b.width() * 0.5)));
      QPainterPath loops;
      loops.addEllipse(QRectF(r.left() + t / 2, r.top() + t / 2, r.width() / 2 - t / 2, r.height() - t));
      loops.addEllipse(QRectF(r.center().x(), r.top() + t / 2, r.width() / 2 - t / 2, r.height() - t));
      Stroke(p, loops, t);
      break;
    }
    case Shape::Pulse: {
      const QRectF r = Centred(b, b.width(), std::round(side * 0.7));
      QPainterPath path;
      const qreal x0 = std::round(r.left() + r.width() * 0.25);
      // Less the line width, so that the pulse's outer edges lie at a quarter and three quarters:
      // 16 columns and a line of 1 give 4 and 11, inking columns 4 to 11.
      const qreal x1 = std::round(r.left() + r.width() * 0.75) - t;
      path.moveTo(r.left(), r.bottom() - t);
      path.lineTo(x0, r.bottom() - t);
      path.lineTo(x0, r.top());
      path.lineTo(x1, r.top());
      path.lineTo(x1, r.bottom() - t);
      path.lineTo(r.right() - t, r.bottom() - t);
      Stroke(p, path.translated(t / 2, t / 2), t);
      break;
    }
    case Shape::LowShelf: Shelf(p, Centred(b, b.width(), std::round(side * 0.8)), true); break;
    case Shape::HighShelf: Shelf(p, Centred(b, b.width(), std::round(side * 0.8)), false); break;
    case Shape::WideTriangleDown: Head(p, Centred(b, b.width(), std::round(b.width() * 0.35)), 'd'); break;
    case Shape::DoubleLeft:
    case Shape::DoubleRight: {
      const QRectF r = Centred(b, side, side * 0.8);
      const char dir = s->shape == Shape::DoubleLeft ? 'l' : 'r';
      const qreal w = std::round(r.width() / 2);
      Head(p, QRectF(r.left(), r.top(), w, r.height()), dir);
      // Takes the remaining width, so an odd total is still filled: 9 columns split into 5 and 4.
      Head(p, QRectF(r.left() + w, r.top(), r.width() - w, r.height()), dir);
      break;
    }
    case Shape::PulseTrainPositive: PulseTrain(p, b, true); break;
    case Shape::PulseTrainNegative: PulseTrain(p, b, false); break;
    case Shape::Note: Note(p, b, *s); break;
    case Shape::SmallDot: {
      const qreal d = std::max<qreal>(1, std::round(side * 0.35));
      Bar(p, std::round(b.center().x() - d / 2), b.bottom() - d, std::round(b.center().x() - d / 2) + d, b.bottom());
      break;
    }
    case Shape::SmallThree: {
      QFont f("DejaVu Sans", 10, QFont::Bold);
      f.setPixelSize(std::max(5, int(b.height())));
      QPainterPath three;
      three.addText(0, 0, f, "3");
      QRectF r = three.boundingRect();
      const qreal scale = std::min({1.0, b.width() / r.width(), b.height() / r.height()});
      three = QTransform::fromScale(scale, scale).map(three);
      r = three.boundingRect();
      // Stands on the bottom edge of the box, unlike the triplet mark of a note, which hangs from
      // the top.
      three.translate(std::round(b.center().x() - r.width() / 2) - r.left(), b.bottom() - r.height() - r.top());
      p.fillPath(three, Qt::black);
      break;
    }
    case Shape::InvertedLetter: Inverted(p, b, s->letter); break;
    case Shape::FramedLetter: Framed(p, b, s->letter); break;
    case Shape::Stopwatch: {
      // A dial with a crown on top and one hand pointing up and right.
      const qreal crown = std::max<qreal>(1, t);
      // Keeps room above the dial for the crown and one blank row. A box of 10 by 14 with a line
      // of 1 has the crown in row 2, row 3 blank and the dial in rows 4 to 13.
      const qreal d = std::min(b.width(), b.height() - crown - 1);
      const QRectF dial(std::round(b.center().x() - d / 2), b.bottom() - d, d, d);
      QPainterPath ring;
      ring.addEllipse(dial.adjusted(t / 2, t / 2, -t / 2, -t / 2));
      Stroke(p, ring, t);
      const qreal cx = std::round(dial.center().x() - t / 2);
      Bar(p, cx - crown, dial.top() - crown - 1, cx + t + crown, dial.top() - 1);
      QPainterPath hand;
      hand.moveTo(dial.center());
      hand.lineTo(dial.center().x(), dial.top() + t + 1);
      hand.moveTo(dial.center());
      hand.lineTo(dial.right() - t - 1, dial.center().y());
      Stroke(p, hand, t);
      break;
    }
  }
}

}  // namespace artgen

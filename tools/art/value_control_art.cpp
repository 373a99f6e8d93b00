// Art of the value controls: scroll-bar thumbs, pair hearts, channel and GEQ faders, the spin
// selector's arrows and the surround pan pad.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::Bevel;
using artgen::FillBox;
using artgen::HLine;
using artgen::VLine;

// Both the thumbs and the hearts fill with this grey, so changing it alters the two groups
// together.
const QColor kFaceGrey(198, 198, 198);
const QColor kLight(240, 240, 240);
const QColor kShadow(74, 66, 57);

// Scroll-bar thumbs: a raised grip with three grooves across the bar.
void DrawThumb(QImage& image, bool vertical) {
  image.fill(kFaceGrey);
  const int w = image.width();
  const int h = image.height();
  // The black box covers the whole face and the grey box then leaves a one-pixel black rim. The
  // bevel goes inside that rim, so the order of these three calls matters.
  FillBox(image, 0, 0, w - 1, h - 1, Qt::black);
  FillBox(image, 1, 1, w - 2, h - 2, kFaceGrey);
  Bevel(image, 1, 1, w - 2, h - 2, kLight, kShadow);
  // Offsets -2, 0 and 2 put the grooves on every other line around the middle: a height of 15
  // gives rows 5, 7 and 9. They run across the direction of travel, so a vertical thumb gets
  // horizontal lines.
  for (int i = -2; i <= 2; i += 2) {
    if (vertical) {
      HLine(image, 3, w - 4, h / 2 + i, kShadow);
    } else {
      VLine(image, w / 2 + i, 3, h - 4, kShadow);
    }
  }
}

// Pair hearts. A heart path scaled into the face; halves lit or dark as the mode says.
enum class Heart { Broken, Whole, LeftLit, RightLit, Apart };

const QColor kHeartLit(255, 56, 72);
const QColor kHeartDark(96, 24, 32);
const QColor kHeartEdge(128, 128, 128);

// The outline starts at the bottom tip, climbs the left lobe to the notch at 0.28 of the size and
// returns down the right lobe. The control points mirror each other about size / 2, which lets
// DrawHeart cut it into two equal halves there.
QPainterPath HeartPath(double size) {
  QPainterPath path;
  const double s = size;
  path.moveTo(s / 2, s * 0.92);
  path.cubicTo(s * 0.05, s * 0.55, s * 0.0, s * 0.2, s * 0.27, s * 0.12);
  path.cubicTo(s * 0.4, s * 0.08, s * 0.48, s * 0.2, s / 2, s * 0.28);
  path.cubicTo(s * 0.52, s * 0.2, s * 0.6, s * 0.08, s * 0.73, s * 0.12);
  path.cubicTo(s * 1.0, s * 0.2, s * 0.95, s * 0.55, s / 2, s * 0.92);
  path.closeSubpath();
  return path;
}

void DrawHeart(QImage& image, Heart kind) {
  image.fill(kFaceGrey);
  QPainter p(&image);
  // Smoothed edges blend with what is already on the image, so the grey fill has to come before
  // any painting.
  p.setRenderHint(QPainter::Antialiasing, true);
  const double s = image.width();
  const QPainterPath heart = HeartPath(s);
  const QRectF left(0, 0, s / 2, s);
  const QRectF right(s / 2, 0, s / 2, s);
  // Cuts the heart in its unshifted position and only then moves the piece by dx, so a shifted
  // half keeps its full shape. The save and restore stop one half's shift from carrying over to
  // the next.
  auto half = [&](const QRectF& side, QColor colour, double dx) {
    QPainterPath clip;
    clip.addRect(side);
    p.save();
    p.translate(dx, 0);
    p.fillPath(heart.intersected(clip), colour);
    p.restore();
  };
  switch (kind) {
    case Heart::Whole: p.fillPath(heart, kHeartLit); break;
    case Heart::LeftLit: half(left, kHeartLit, 0), half(right, kHeartDark, 0); break;
    case Heart::RightLit: half(left, kHeartDark, 0), half(right, kHeartLit, 0); break;
    // Shifts of -1 and 1 open a gap of two pixels: at size 15 the cut at 7.5 becomes edges at 6.5
    // and 8.5.
    case Heart::Apart: half(left, kHeartLit, -1), half(right, kHeartLit, 1); break;
    // The same shifts as Apart, but stroked instead of filled. Intersecting yields closed shapes,
    // so the cut edges are outlined too and each half reads as a separate piece.
    case Heart::Broken: {
      p.setPen(QPen(kHeartEdge, 1));
      p.setBrush(Qt::NoBrush);
      p.save();
      p.translate(-1, 0);
      QPainterPath clip;
      clip.addRect(left);
      p.drawPath(heart.intersected(clip));
      p.restore();
      p.save();
      p.translate(1, 0);
      QPainterPath clipR;
      clipR.addRect(right);
      p.drawPath(heart.intersected(clipR));
      p.restore();
      break;
    }
  }
}

// The picture is square because DrawHeart scales the path by the image width alone. The lambda
// holds its own copy of kind, since drawing happens after this call has returned.
art::Registrar HeartItem(int id, int size, Heart kind) {
  return art::Registrar({id, art::Kind::Bitmap, size, size, {}, [kind](QImage& image) { DrawHeart(image, kind); }});
}

// Channel fader background: a slot down the knob column and dB ticks beside it. The knob's
// line sits at y = 141 - value in the window (top 127 - value + 2, line 12 rows lower).
const QColor kFaderBack(34, 38, 44);
// Shared by the channel faders and the GEQ faders.
const QColor kSlot(8, 8, 10);
const QColor kFaderTick(150, 156, 164);
constexpr int kKnobColumnCentre = 13;   // the knob spans x 4-22

void DrawChannelFaderBack(QImage& image, bool named) {
  image.fill(kFaderBack);
  Bevel(image, 0, 0, image.width() - 1, image.height() - 1, QColor(70, 76, 84), QColor(14, 16, 18));
  // The slot ends on the rows of the extreme values: 141 - 127 = 14 at the top and 141 - 0 = 141
  // at the bottom. Change it together with the tick formula.
  FillBox(image, kKnobColumnCentre - 1, 14, kKnobColumnCentre + 1, 141, kSlot);
  // Ticks at the unity, -10, -20, -30, -40, -50 and -inf knob rows (values 99, 67, 51, 35, 19, 11, 0).
  for (int value : {127, 99, 67, 51, 35, 19, 11, 0}) {
    const int y = 141 - value;
    // Value 99 lands on row 42 and gets the longer tick. The ticks start at x 24 and the stubs
    // below end at x 2, so both stay visible beside a knob covering x 4-22.
    HLine(image, 24, value == 99 ? 31 : 28, y, kFaderTick);
    HLine(image, 1, 2, y, kFaderTick);
  }
  // Continues the value 99 tick from x 31 to x 40 on the narrower, unnamed background.
  if (!named) HLine(image, 32, 40, 141 - 99, kFaderTick);
}

// The knob: a ribbed cap 19 x 26; its line (drawn by the fader) crosses rows 12-13.
void DrawFaderKnob(QImage& image, int width, int height) {
  image.fill(QColor(170, 174, 180));
  Bevel(image, 0, 0, width - 1, height - 1, kLight, QColor(40, 40, 44));
  // Ribs fall on every third row from 3 and stop short of the bottom edge. The black bar is drawn
  // afterwards because it can cover a rib: at height 26 it takes rows 12-13, over the rib on row
  // 12.
  for (int y = 3; y < height - 3; y += 3) HLine(image, 2, width - 3, y, QColor(130, 134, 140));
  FillBox(image, 1, height / 2 - 1, width - 2, height / 2, Qt::black);
}

// GEQ fader backgrounds: a slot with a centre mark (a cut mark for the cut-only set), drawn
// through a mask that leaves the corners to the page.
enum class GeqSet { Boost15, Boost12, Scale, Level };

// Boost15 and Boost12 give identical pictures; only Scale and Level change the marks.
void DrawGeqFaderBack(QImage& image, GeqSet set) {
  image.fill(QColor(28, 30, 34));
  FillBox(image, 8, 4, 10, image.height() - 5, kSlot);
  // Level has its main line on the top tick, row 10; the other sets have it on row 40, midway
  // between the ticks at 10 and 70.
  const int centre = set == GeqSet::Level ? 10 : 10 + 30;
  // Steps of 10 give seven ticks and steps of 15 give five, at 10, 25, 40, 55 and 70. Both
  // spacings hit rows 10, 40 and 70, so the main line always meets a tick.
  for (int y = 10; y <= 70; y += set == GeqSet::Scale ? 15 : 10) HLine(image, 1, 3, y, kFaderTick);
  HLine(image, 0, image.width() - 1, centre, set == GeqSet::Level ? kFaderTick : QColor(230, 200, 80));
}

// White everywhere except the four corner pixels. Pure black and white come through the later
// one-bit threshold conversion unchanged.
void DrawGeqFaderMask(QImage& image) {
  image.fill(Qt::white);
  for (int y : {0, image.height() - 1}) {
    image.setPixel(0, y, 0xFF000000);
    image.setPixel(image.width() - 1, y, 0xFF000000);
  }
}

// Spin-selector arrows, 3 x 6: a black triangle on grey (light grey while held).
void DrawSpinArrow(QImage& image, bool right, bool held) {
  image.fill(held ? QColor(198, 198, 198) : QColor(90, 90, 90));
  for (int x = 0; x < 3; ++x) {
    // For a right arrow the columns cover rows 0-5, 1-4 and 2-3; a left arrow has them in reverse
    // order.
    const int reach = right ? 2 - x : x;   // the apex column covers the middle two rows
    VLine(image, x, 2 - reach, 3 + reach, Qt::black);
  }
}

// The surround pan field: black, a dotted centre cross, ticks every 16 steps, grid dots.
constexpr int kPad = 266;
// Half of kPad. The side is even, so there is one more pixel before this centre line than after
// it.
constexpr int kPadCentre = 133;

void DrawSurroundField(QImage& image) {
  image.fill(Qt::black);
  const QColor dot(90, 96, 104);
  const QColor cross(150, 156, 164);
  // Steps of 2 from 1 visit odd positions only, which makes the cross dotted and includes the
  // centre pixel at 133.
  for (int i = 1; i < kPad - 1; i += 2) {
    image.setPixelColor(i, kPadCentre, cross);
    image.setPixelColor(kPadCentre, i, cross);
  }
  // One step is two pixels, so -63 to 63 maps to 7 to 259, inside the 266-pixel field. Steps of 9
  // give 15 positions, 18 pixels apart, used for both the dots and the edge ticks.
  for (int step = -63; step <= 63; step += 9) {
    const int at = kPadCentre + 2 * step;
    // Where step or g is 0 the dot replaces a pixel of the cross, so the cross must be drawn
    // first.
    for (int g = -63; g <= 63; g += 9) image.setPixelColor(at, kPadCentre + 2 * g, dot);
    VLine(image, at, 0, 3, cross);
    VLine(image, at, kPad - 4, kPad - 1, cross);
    HLine(image, 0, 3, at, cross);
    HLine(image, kPad - 4, kPad - 1, at, cross);
  }
  // Equal light and dark colours make a flat frame, drawn last so that it lies over the outer ends
  // of the ticks.
  Bevel(image, 0, 0, kPad - 1, kPad - 1, QColor(70, 70, 70), QColor(70, 70, 70));
  artgen::PixelText(image, kPadCentre - 2, 6, "F", cross);
  artgen::PixelText(image, kPadCentre - 2, kPad - 13, "R", cross);
}

void DrawPuck(QImage& image, bool highlighted) {
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(highlighted ? QColor(255, 200, 0) : QColor(0, 200, 255));
  // A one-pixel pen widens the outline by one, so an 11 x 11 rectangle fills the 12 x 12 picture
  // exactly.
  p.drawEllipse(QRect(0, 0, 11, 11));
}

// Repeats the pen and rectangle of DrawPuck without smoothing so that the white area matches the
// puck pixel for pixel; change both together.
void DrawPuckMask(QImage& image) {
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(0, 0, 11, 11));
}

// Bitmap and MonoBitmap ids share one number space in the generator, which skips a repeated id and
// ends with an error code. The knob entries state their size twice, and the two must agree.
const art::Registrar kItems[] = {
    art::Registrar({679, art::Kind::Bitmap, 13, 15, {}, [](QImage& i) { DrawThumb(i, true); }}),
    art::Registrar({680, art::Kind::Bitmap, 15, 13, {}, [](QImage& i) { DrawThumb(i, false); }}),
    HeartItem(131, 15, Heart::Broken),   HeartItem(130, 15, Heart::Whole),  HeartItem(793, 15, Heart::LeftLit),
    HeartItem(791, 15, Heart::RightLit), HeartItem(792, 15, Heart::Apart),  HeartItem(598, 11, Heart::Broken),
    HeartItem(597, 11, Heart::Whole),    HeartItem(796, 11, Heart::LeftLit), HeartItem(794, 11, Heart::RightLit),
    HeartItem(795, 11, Heart::Apart),
    art::Registrar({177, art::Kind::Bitmap, 46, 158, {}, [](QImage& i) { DrawChannelFaderBack(i, false); }}),
    art::Registrar({466, art::Kind::Bitmap, 64, 160, {}, [](QImage& i) { DrawChannelFaderBack(i, true); }}),
    art::Registrar({176, art::Kind::Bitmap, 19, 26, {}, [](QImage& i) { DrawFaderKnob(i, 19, 26); }}),
    art::Registrar({234, art::Kind::Bitmap, 11, 18, {}, [](QImage& i) { DrawFaderKnob(i, 11, 18); }}),
    art::Registrar({468, art::Kind::Bitmap, 19, 82, {}, [](QImage& i) { DrawGeqFaderBack(i, GeqSet::Boost15); }}),
    art::Registrar({469, art::Kind::Bitmap, 19, 82, {}, [](QImage& i) { DrawGeqFaderBack(i, GeqSet::Boost12); }}),
    art::Registrar({800, art::Kind::Bitmap, 19, 82, {}, [](QImage& i) { DrawGeqFaderBack(i, GeqSet::Scale); }}),
    art::Registrar({899, art::Kind::Bitmap, 19, 82, {}, [](QImage& i) { DrawGeqFaderBack(i, GeqSet::Level); }}),
    art::Registrar({668, art::Kind::MonoBitmap, 19, 82, {}, DrawGeqFaderMask}),
    art::Registrar({669, art::Kind::MonoBitmap, 19, 82, {}, DrawGeqFaderMask}),
    art::Registrar({799, art::Kind::MonoBitmap, 19, 82, {}, DrawGeqFaderMask}),
    art::Registrar({900, art::Kind::MonoBitmap, 19, 82, {}, DrawGeqFaderMask}),
    art::Registrar({908, art::Kind::Bitmap, 3, 6, {}, [](QImage& i) { DrawSpinArrow(i, false, false); }}),
    art::Registrar({909, art::Kind::Bitmap, 3, 6, {}, [](QImage& i) { DrawSpinArrow(i, false, true); }}),
    art::Registrar({910, art::Kind::Bitmap, 3, 6, {}, [](QImage& i) { DrawSpinArrow(i, true, false); }}),
    art::Registrar({911, art::Kind::Bitmap, 3, 6, {}, [](QImage& i) { DrawSpinArrow(i, true, true); }}),
    art::Registrar({856, art::Kind::Bitmap, kPad, kPad, {}, DrawSurroundField}),
    art::Registrar({858, art::Kind::Bitmap, 12, 12, {}, [](QImage& i) { DrawPuck(i, false); }}),
    art::Registrar({857, art::Kind::Bitmap, 12, 12, {}, [](QImage& i) { DrawPuck(i, true); }}),
    art::Registrar({859, art::Kind::MonoBitmap, 12, 12, {}, DrawPuckMask}),
};

}  // namespace

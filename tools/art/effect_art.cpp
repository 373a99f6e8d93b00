// Art of the effect pictures: one 121 x 73 picture per effect type, the type's name over a
// small diagram of what the effect family does (a decaying tail, delay taps, a modulating
// wave, pitch steps, a transfer curve, a held spectrum).
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <string_view>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;

// Several effect types share a motif and differ in name and accent. DrawMotif needs a case for a
// new one, or its screen shows the name alone.
enum class Motif { Reverb, Early, Delay, Echo, Wave, Pan, Pitch, Combo, Amp, Filter, Dyna, Freeze, Tape };

struct Picture {
  int id;
  std::string_view name;
  Motif motif;
  QColor accent;
};

// The accent colours must stay above kPictures, which copies them: within a file, such objects are
// initialised in the order they are defined.
const QColor kCase(160, 160, 160);
const QColor kScreen(16, 24, 40);
const QColor kName(236, 236, 236);
const QColor kReverb(96, 200, 255);
const QColor kDelay(120, 255, 120);
const QColor kModulation(255, 176, 64);
const QColor kPitch(255, 120, 200);
const QColor kDynamics(255, 232, 80);
const QColor kModel(200, 160, 255);

// By effect type; types 12 and 13 share their picture, so 13 is not listed.
const std::array<Picture, 39> kPictures = {{
    {218, "REVERB", Motif::Reverb, kReverb},
    {434, "EARLY REF.", Motif::Early, kReverb},
    {427, "GATE REVERB", Motif::Early, kReverb},
    {424, "REVERSE GATE", Motif::Early, kReverb},
    {417, "DELAY LCR", Motif::Delay, kDelay},
    {428, "ECHO", Motif::Echo, kDelay},
    {433, "CHORUS", Motif::Wave, kModulation},
    {425, "FLANGE", Motif::Wave, kModulation},
    {426, "SYMPHONIC", Motif::Wave, kModulation},
    {423, "PHASER", Motif::Wave, kModulation},
    {432, "AUTO PAN", Motif::Pan, kModulation},
    {422, "TREMOLO", Motif::Pan, kModulation},
    {431, "PITCH", Motif::Pitch, kPitch},
    {627, "REV+CHORUS", Motif::Combo, kReverb},
    {626, "REV>CHORUS", Motif::Combo, kReverb},
    {629, "REV+FLANGE", Motif::Combo, kReverb},
    {630, "REV>FLANGE", Motif::Combo, kReverb},
    {625, "REV+SYMPH.", Motif::Combo, kReverb},
    {624, "REV>SYMPH.", Motif::Combo, kReverb},
    {632, "REV>PAN", Motif::Combo, kReverb},
    {631, "DELAY+ER.", Motif::Delay, kDelay},
    {633, "DELAY>ER.", Motif::Delay, kDelay},
    {628, "DELAY+REV", Motif::Echo, kDelay},
    {623, "DELAY>REV", Motif::Echo, kDelay},
    {430, "AMP SIMULATE", Motif::Amp, kDynamics},
    {420, "DYNA.FILTER", Motif::Filter, kDynamics},
    {421, "DYNA.FLANGE", Motif::Wave, kDynamics},
    {419, "DYNA.PHASER", Motif::Wave, kDynamics},
    {418, "MULTI BAND", Motif::Dyna, kDynamics},
    {429, "FREEZE", Motif::Freeze, kPitch},
    {912, "HALL", Motif::Reverb, kModel},
    {913, "ROOM", Motif::Early, kModel},
    {914, "PLATE", Motif::Reverb, kModel},
    {915, "COMP 7", Motif::Dyna, kModel},
    {916, "COMP 7S", Motif::Dyna, kModel},
    {917, "COMP 5", Motif::Dyna, kModel},
    {918, "COMP 5S", Motif::Dyna, kModel},
    {919, "TONE", Motif::Filter, kModel},
    {920, "TAPE", Motif::Tape, kModel},
}};

// The diagram area inside the screen.
constexpr int kLeft = 8;
constexpr int kRight = 112;
constexpr int kTop = 20;
// Bars stand on this line: their lowest pixel row is kBottom - 1.
constexpr int kBottom = 64;

// Bar i is height * decay^i tall, rounded down, and half a step wide but at least one pixel. With
// height 40 and decay 0.75 the bars are 40, 30, 22, 16 and 12 tall. With a decay below 1, the row
// ends early once a bar falls under one pixel.
void Bars(QPainter& p, const QColor& c, int first, int step, double decay, int count, int height) {
  for (int i = 0; i < count; ++i) {
    const int h = static_cast<int>(height * std::pow(decay, i));
    if (h <= 0) break;
    p.fillRect(first + i * step, kBottom - h, std::max(1, step / 2), h, c);
  }
}

void Sine(QPainter& p, const QColor& c, double cycles, double amplitude, int y) {
  p.setPen(c);
  QPoint last;
  for (int x = kLeft; x <= kRight; ++x) {
    const double t = (x - kLeft) / double(kRight - kLeft);
    // Image rows count downward, so the sine is subtracted to make a positive amplitude rise
    // first. A negative one gives the mirrored wave.
    const QPoint now(x, y - static_cast<int>(amplitude * std::sin(t * cycles * 2 * M_PI)));
    // The first column has no earlier point to join to.
    if (x > kLeft) p.drawLine(last, now);
    last = now;
  }
}

void DrawMotif(QPainter& p, const Picture& pic) {
  const QColor& c = pic.accent;
  const int mid = (kTop + kBottom) / 2;
  switch (pic.motif) {
    case Motif::Reverb: Bars(p, c, kLeft + 4, 3, 0.93, 34, 40); break;
    case Motif::Early: Bars(p, c, kLeft + 4, 7, 0.82, 14, 40); break;
    case Motif::Delay: Bars(p, c, kLeft + 4, 24, 0.75, 5, 40); break;
    case Motif::Echo:
      Bars(p, c, kLeft + 4, 16, 0.7, 7, 40);
      // Starts half a step after the first row, so the darker, lower bars fill the gaps: 12-19 is
      // bright, 20-27 dark.
      Bars(p, c.darker(150), kLeft + 12, 16, 0.7, 6, 28);
      break;
    case Motif::Wave: Sine(p, c, 2.5, 16, mid); break;
    case Motif::Pan:
      Sine(p, c, 2, 14, mid);
      // Same wave with the sign turned, so the two cross on the middle line and swing opposite
      // ways.
      Sine(p, c.darker(160), 2, -14, mid);
      break;
    case Motif::Pitch:
      // Five dashes, each 8 pixels higher than the one before, from row 56 up to row 24.
      for (int i = 0; i < 5; ++i) p.fillRect(kLeft + 4 + i * 20, kBottom - 8 - i * 8, 16, 3, c);
      break;
    case Motif::Combo:
      Bars(p, c, kLeft + 4, 3, 0.9, 18, 40);
      // The wave keeps the modulation colour whatever the picture's accent, to stand apart from
      // the reverb bars.
      Sine(p, kModulation, 1.5, 10, kTop + 12);
      break;
    case Motif::Amp:
      p.setPen(c);
      p.drawRect(kLeft + 30, kTop + 4, 44, 36);
      p.drawEllipse(QPoint(kLeft + 52, kTop + 22), 12, 12);
      break;
    case Motif::Filter:
      p.setPen(c);
      for (int x = kLeft; x < kRight; ++x) {
        const double t = (x - kLeft) / double(kRight - kLeft);
        // A bell curve peaking at 45% of the width: the row goes from 56 at the ends to 29 around
        // x = 55, as the cast rounds the height down.
        const int y = mid + 14 - static_cast<int>(28 * std::exp(-std::pow((t - 0.45) * 6, 2)));
        p.drawPoint(x, y);
      }
      break;
    case Motif::Dyna:
      p.setPen(c);
      // A steep line up to the knee at (64, 32), then a flatter one: 30 rows over 52 columns, then
      // 8 over 44.
      p.drawLine(kLeft + 4, kBottom - 2, kLeft + 56, kTop + 12);
      p.drawLine(kLeft + 56, kTop + 12, kRight - 4, kTop + 4);
      break;
    case Motif::Freeze:
      // i % 3 repeats three heights, with block tops at rows 40, 34 and 28.
      for (int i = 0; i < 12; ++i) p.fillRect(kLeft + 4 + i * 8, mid - 2 - (i % 3) * 6, 6, 6, c);
      break;
    case Motif::Tape:
      p.setPen(c);
      p.drawEllipse(QPoint(kLeft + 30, mid), 14, 14);
      p.drawEllipse(QPoint(kRight - 30, mid), 14, 14);
      // Touches both reels at their lowest point, 14 pixels below their centres.
      p.drawLine(kLeft + 30, mid + 14, kRight - 30, mid + 14);
      break;
  }
}

void Draw(QImage& image, const Picture& pic) {
  image.fill(kCase);
  FillBox(image, 3, 3, image.width() - 4, image.height() - 4, kScreen);
  // The name fills rows 7 to 13, clear of the diagram, which starts at kTop. It is set directly
  // into the image before the QPainter opens on it.
  artgen::PixelText(image, (image.width() - artgen::PixelTextWidth(pic.name)) / 2, 7, pic.name, kName);
  QPainter p(&image);
  DrawMotif(p, pic);
}

// Registers the whole table from one constructor. The temporary Registrar may go at once because
// the registry holds the Item, and the lambda carries its own copy of the picture for the later
// draw.
struct Registrations {
  Registrations() {
    for (const Picture& pic : kPictures)
      art::Registrar({pic.id, art::Kind::Bitmap, 121, 73, {}, [pic](QImage& image) { Draw(image, pic); }});
  }
};
// Its construction runs the loop above, so it must stay below kPictures, which has to be filled by
// then.
const Registrations kItems;

}  // namespace

// The EFFECT ASSIGN page's rack panel (182 x 134): a raised plate with a sunk well behind the
// input meters and one behind the picture.
namespace {
// The literal corners 181 and 133 are the registered size less one, so a change of size must be
// made in both places. The wells look sunk because their bevels swap the plate's light and dark.
void DrawEffectAssignPanel(QImage& image) {
  FillBox(image, 0, 0, 181, 133, QColor(84, 84, 84));
  artgen::Bevel(image, 0, 0, 181, 133, QColor(150, 150, 150), QColor(40, 40, 40));
  FillBox(image, 4, 22, 51, 92, QColor(48, 48, 48));
  artgen::Bevel(image, 4, 22, 51, 92, QColor(40, 40, 40), QColor(150, 150, 150));
  // One pixel of bevel round 121 x 73, exactly the size of an effect picture: columns 56-176 and
  // rows 18-90 lie inside. The well is not filled and keeps the plate's grey.
  artgen::Bevel(image, 55, 17, 177, 91, QColor(40, 40, 40), QColor(150, 150, 150));
}
const art::Registrar effectAssignPanel{{416, art::Kind::Bitmap, 182, 134, {}, DrawEffectAssignPanel}};
}  // namespace

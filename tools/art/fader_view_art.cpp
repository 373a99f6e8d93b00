// Art of the FADER VIEW page: the dB scales beside its strips of small level faders, with a
// tick where a fader's knob line stands at each mark, and the two faces of a strip's CUE
// button.
#include <QImage>

#include <array>
#include <string>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::PixelTextWidth;
using artgen::VLine;

const QColor kBack(57, 57, 57);
const QColor kText(224, 224, 224);
const QColor kTick(170, 170, 170);

constexpr int kScaleHeight = 147;
// The strip fader's top stands 22 rows below the scale's; its knob line 8 rows below the
// knob's top, which moves 0.476 rows per level step.
constexpr int kFaderTop = 22;
constexpr int kKnobLine = 8;
constexpr double kRowsPerStep = 0.476;
constexpr int kLevelMax = 127;
constexpr int kTickLength = 3;

struct Mark {
  int db;       // 1000: the off mark
  int level;
};
constexpr int kOff = 1000;
// Marks at least a text height apart.
constexpr std::array<Mark, 6> kMarks = {{{10, 127}, {0, 99}, {-10, 67}, {-20, 51}, {-40, 19}, {kOff, 0}}};

int MarkRow(int level) { return kFaderTop + static_cast<int>((kLevelMax - level) * kRowsPerStep) + kKnobLine; }

enum class Ticks { Left, Right, Both };

void DrawMark(QImage& image, const Mark& m, Ticks ticks) {
  const int y = MarkRow(m.level);
  const std::string digits = m.db == kOff ? "OFF" : std::to_string(m.db < 0 ? -m.db : m.db);
  const int width = PixelTextWidth(digits) + (m.db != 0 && m.db != kOff ? 4 : 0);
  int left = 0;
  switch (ticks) {
    case Ticks::Left: left = kTickLength + 2; break;
    case Ticks::Right: left = image.width() - kTickLength - 2 - width; break;
    case Ticks::Both: left = (image.width() - width) / 2; break;
  }
  int x = left;
  if (m.db != 0 && m.db != kOff) {
    HLine(image, x, x + 2, y, kText);
    if (m.db > 0) VLine(image, x + 1, y - 1, y + 1, kText);
    x += 4;
  }
  PixelText(image, x, y - 3, digits, kText);
  if (ticks != Ticks::Right) HLine(image, 0, kTickLength - 1, y, kTick);
  if (ticks != Ticks::Left) HLine(image, image.width() - kTickLength, image.width() - 1, y, kTick);
}

void DrawScale(QImage& image, Ticks ticks) {
  image.fill(kBack);
  for (const Mark& m : kMarks) DrawMark(image, m, ticks);
}

art::Registrar Scale(int id, int width, Ticks ticks) {
  return art::Registrar({id, art::Kind::Bitmap, width, kScaleHeight, {}, [ticks](QImage& image) { DrawScale(image, ticks); }});
}

// The CUE face: a small headphone on a lamp, lit yellow when on.
constexpr int kCueWidth = 12;
constexpr int kCueHeight = 11;

void DrawCue(QImage& image, bool on) {
  const QColor lamp = on ? QColor(255, 214, 0) : QColor(96, 96, 96);
  const QColor ink = on ? QColor(40, 30, 0) : QColor(170, 170, 170);
  image.fill(lamp);
  HLine(image, 3, 8, 1, ink);
  VLine(image, 2, 2, 5, ink);
  VLine(image, 9, 2, 5, ink);
  FillBox(image, 1, 5, 3, 9, ink);
  FillBox(image, 8, 5, 10, 9, ink);
}

const art::Registrar kItems[] = {
    Scale(901, 30, Ticks::Left),
    Scale(902, 28, Ticks::Both),
    Scale(903, 30, Ticks::Right),
    Scale(904, 30, Ticks::Right),
    art::Registrar({536, art::Kind::Bitmap, kCueWidth, kCueHeight, {}, [](QImage& image) { DrawCue(image, true); }}),
    art::Registrar({923, art::Kind::Bitmap, kCueWidth, kCueHeight, {}, [](QImage& image) { DrawCue(image, false); }}),
};

}  // namespace

// Art of the dynamics transfer graphs: the three square backgrounds with their grid. The plot
// squares and scales line up with the graph control's variants: input and output run from
// -72 dB at the lower left to +18 dB, with a line every 12 dB and the 0 dB lines brighter.
#include <QImage>

#include <string>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::VLine;

const QColor kPlot(24, 32, 24);
const QColor kGrid(56, 72, 56);
const QColor kZero(104, 128, 104);
const QColor kFrame(128, 128, 128);
const QColor kText(176, 176, 176);

struct DynaBackground {
  int id;
  int size;
  int x0;           // plot's lower-left corner
  int y0;
  int width;        // plot columns
  int halfDbPx2;    // pixels per 2 dB, so that 0.5 px/dB stays whole
  bool labels;
};

constexpr int kLowDb = -72;
constexpr int kHighDb = 18;
constexpr int kGridDb = 12;

void Draw(QImage& image, const DynaBackground& b) {
  image.fill(Qt::black);
  const int left = b.x0;
  const int right = b.x0 + b.width;
  const int bottom = b.y0;
  const int top = b.y0 - b.width;
  FillBox(image, left, top, right, bottom, kPlot);
  for (int db = kLowDb; db <= kHighDb; db += kGridDb) {
    const int offset = (db - kLowDb) * b.halfDbPx2 / 2;
    const QColor colour = db == 0 ? kZero : kGrid;
    VLine(image, left + 1 + offset, top, bottom, colour);
    HLine(image, left, right, bottom - 1 - offset, colour);
    if (!b.labels || (db - kLowDb) % 24 != 0) continue;
    const std::string text = std::to_string(db);
    artgen::PixelText(image, left - 2 - artgen::PixelTextWidth(text), bottom - 1 - offset - 3, text, kText);
    artgen::PixelText(image, left + 1 + offset - artgen::PixelTextWidth(text) / 2, bottom + 4, text, kText);
  }
  HLine(image, left - 1, right + 1, top - 1, kFrame);
  HLine(image, left - 1, right + 1, bottom + 1, kFrame);
  VLine(image, left - 1, top - 1, bottom + 1, kFrame);
  VLine(image, right + 1, top - 1, bottom + 1, kFrame);
}

art::Registrar Background(const DynaBackground& b) {
  return art::Registrar({b.id, art::Kind::Bitmap, b.size, b.size, {}, [b](QImage& image) { Draw(image, b); }});
}

const art::Registrar kItems[] = {
    Background({241, 62, 12, 51, 45, 1, false}),
    Background({249, 180, 22, 157, 135, 3, true}),
    Background({243, 244, 32, 212, 180, 4, true}),
};

}  // namespace

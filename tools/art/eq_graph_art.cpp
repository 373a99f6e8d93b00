// Art of the EQ and GEQ graphs: dark scale pictures with decibel rows and decade columns,
// laid out on the graphs' own axes (their first column for 20 Hz, columns per octave, zero
// row and pixels per decibel), so the curves drawn over them read against the scale.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::VLine;

const QColor kBack(8, 14, 20);
const QColor kGrid(38, 52, 64);
const QColor kMajor(62, 82, 98);
const QColor kZero(120, 140, 150);
const QColor kLabel(150, 165, 175);

struct GraphArt {
  int id;
  int width;
  int height;
  int firstX;            // column of 20 Hz
  double perOctave;      // columns per octave
  bool stretched;        // the large GEQ: 19 columns per 16 points
  int zeroRow;
  double perDb;          // rows per decibel
  int topDb;             // highest and lowest row drawn, in dB
  int bottomDb;
  int dbStep;
  int labelStep;         // dB between labelled rows, counted from the top row: the labels'
                         // rows must lie a text height and a gap apart
  bool labels;
};

int Column(const GraphArt& g, double hz) {
  const double points = 48.0 * std::log2(hz / 20.0);
  double x = points * g.perOctave / 48.0;
  if (g.stretched) x = points * 19.0 / 16.0;
  return g.firstX + static_cast<int>(std::lround(x));
}

void DrawGraph(QImage& image, const GraphArt& g) {
  image.fill(kBack);
  const int w = g.width;
  const int h = g.height;
  const int right = Column(g, 20000.0);
  for (int db = g.bottomDb; db <= g.topDb; db += g.dbStep) {
    const int y = g.zeroRow - static_cast<int>(std::lround(db * g.perDb));
    if (y < 1 || y > h - 2) continue;
    HLine(image, g.firstX, std::min(right, w - 2), y, db == 0 ? kZero : kGrid);
    if (g.labels && db != 0 && (g.topDb - db) % g.labelStep == 0) {
      const std::string text = (db > 0 ? "+" : "") + std::to_string(db);
      PixelText(image, 2, y - artgen::kPixelTextHeight / 2, text, kLabel);
    }
  }
  const std::vector<double> decades = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  const std::vector<const char*> names = {"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"};
  const int top = std::max(1, g.zeroRow - static_cast<int>(std::lround(g.topDb * g.perDb)));
  const int bottom = std::min(h - 2, g.zeroRow - static_cast<int>(std::lround(g.bottomDb * g.perDb)));
  for (size_t i = 0; i < decades.size(); ++i) {
    const int x = Column(g, decades[i]);
    if (x < 1 || x > w - 2) continue;
    const bool major = decades[i] == 100 || decades[i] == 1000 || decades[i] == 10000;
    VLine(image, x, top, bottom, major ? kMajor : kGrid);
    if (g.labels && bottom + 2 + artgen::kPixelTextHeight < h) {
      const int tw = artgen::PixelTextWidth(names[i]);
      PixelText(image, std::clamp(x - tw / 2, 1, w - tw - 1), bottom + 2, names[i], kLabel);
    }
  }
}

// The GEQ band dots: a row per band marking the zero line and the range's ends.
void DrawDotsBack(QImage& image, int zeroRow, int topRow, int bottomRow) {
  image.fill(kBack);
  for (int b = 0; b < 31; ++b) VLine(image, 21 + 3 * b, topRow + 1, bottomRow + 1, kGrid);
  HLine(image, 18, 113, zeroRow + 1, kZero);
  HLine(image, 18, 113, topRow + 1, kGrid);
  HLine(image, 18, 113, bottomRow + 1, kGrid);
}

art::Registrar Graph(GraphArt g) {
  return art::Registrar({g.id, art::Kind::Bitmap, g.width, g.height, {}, [g](QImage& image) { DrawGraph(image, g); }});
}

art::Registrar Dots(int id, int zeroRow, int topRow, int bottomRow) {
  return art::Registrar({id, art::Kind::Bitmap, 116, 49, {}, [=](QImage& image) { DrawDotsBack(image, zeroRow, topRow, bottomRow); }});
}

// Parametric: large 3 px/dB, zero row 86; tiny 0.75 px/dB, zero row 20; medium 2 px/dB, zero row 51.
const art::Registrar large{Graph({166, 518, 162, 22, 48, false, 86, 3.0, 18, -18, 6, 6, true})};
const art::Registrar tiny{Graph({164, 86, 47, 18, 6, false, 20, 0.75, 18, -18, 6, 6, false})};
const art::Registrar medium{Graph({165, 280, 108, 21, 24, false, 51, 2.0, 18, -18, 6, 6, true})};
const art::Registrar mediumCut{Graph({670, 280, 108, 21, 24, false, 11, 2.0, 0, -36, 6, 6, true})};
// Large GEQ: one row per dB, zero row 23 (range mode 3: 3, cut only). Its 6 dB lines are 6 rows
// apart, less than a label's height: every second line is labelled.
const art::Registrar largeGeq{Graph({236, 642, 56, 37, 57, true, 23, 1.0, 18, -18, 6, 12, true})};
const art::Registrar largeGeqCut{Graph({671, 642, 56, 37, 57, true, 3, 1.0, 0, -36, 6, 12, true})};
// Band dots by range mode: zero row and the rows of the range's ends.
const art::Registrar dots0{Dots(505, 19, 4, 34)};
const art::Registrar dots3{Dots(599, 4, 4, 34)};
const art::Registrar dots1{Dots(734, 19, 4, 34)};
const art::Registrar dots2{Dots(736, 19, 4, 34)};

}  // namespace

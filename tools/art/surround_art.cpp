// The SURR PRM page's eight link-pattern pictures: how the partner of a linked pair follows
// the channel's surround pan. Each shows the pan square, the channel (filled) and where its
// partner goes (ring), with the pattern's number in the corner.
#include <QImage>
#include <QPainter>

#include <array>
#include <string>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::VLine;

constexpr int kSize = 35;
constexpr int kFirstId = 847;
const QColor kBack(57, 57, 57);
const QColor kSquare(150, 150, 150);
const QColor kOwn(66, 255, 82);
const QColor kRing(255, 255, 255);
const QColor kNumber(255, 214, 0);

// The partner's position for the channel at (-1, 1) (front left), by pattern: the same place,
// mirrored left-right, front-rear, both, then the four quarter turns and their mirrors.
constexpr std::array<std::array<int, 2>, 8> kPartnerAt = {{
    {-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1},
}};
// Patterns 5-8 also turn the partner's motion: an arrow shows it.
constexpr std::array<int, 8> kTurn = {0, 0, 0, 0, 1, -1, 2, -2};

void DrawPattern(QImage& image, int pattern) {
  FillBox(image, 0, 0, kSize - 1, kSize - 1, kBack);
  const int l = 7, t = 4, r = 31, b = 28;
  HLine(image, l, r, t, kSquare);
  HLine(image, l, r, b, kSquare);
  VLine(image, l, t, b, kSquare);
  VLine(image, r, t, b, kSquare);
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kOwn);
  p.setBrush(kOwn);
  p.drawEllipse(QPoint(cx - 7, cy - 7), 3, 3);
  const auto& at = kPartnerAt[static_cast<size_t>(pattern)];
  p.setPen(kRing);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPoint(cx + 7 * at[0], cy - 7 * at[1]), 3, 3);
  if (kTurn[static_cast<size_t>(pattern)] != 0) {
    p.setPen(kNumber);
    const int dir = kTurn[static_cast<size_t>(pattern)];
    p.drawLine(cx - 3, cy, cx + 3, cy);
    p.drawLine(cx + 3 * (dir > 0 ? 1 : -1), cy, cx + (dir > 0 ? 1 : -1), cy - 2);
    if (dir == 2 || dir == -2) p.drawLine(cx, cy - 3, cx, cy + 3);
  }
  p.end();
  PixelText(image, 1, 27, std::to_string(pattern + 1), kNumber);
}

template <int P>
void Draw(QImage& image) {
  DrawPattern(image, P);
}

art::Registrar pattern1{{kFirstId + 0, art::Kind::Bitmap, kSize, kSize, {}, Draw<0>}};
art::Registrar pattern2{{kFirstId + 1, art::Kind::Bitmap, kSize, kSize, {}, Draw<1>}};
art::Registrar pattern3{{kFirstId + 2, art::Kind::Bitmap, kSize, kSize, {}, Draw<2>}};
art::Registrar pattern4{{kFirstId + 3, art::Kind::Bitmap, kSize, kSize, {}, Draw<3>}};
art::Registrar pattern5{{kFirstId + 4, art::Kind::Bitmap, kSize, kSize, {}, Draw<4>}};
art::Registrar pattern6{{kFirstId + 5, art::Kind::Bitmap, kSize, kSize, {}, Draw<5>}};
art::Registrar pattern7{{kFirstId + 6, art::Kind::Bitmap, kSize, kSize, {}, Draw<6>}};
art::Registrar pattern8{{kFirstId + 7, art::Kind::Bitmap, kSize, kSize, {}, Draw<7>}};

}  // namespace

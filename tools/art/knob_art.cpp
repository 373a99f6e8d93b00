// Art of the knobs: 17 types share 15 faces. A face is a knurled cap inside a ring of scale
// dots along the pointer's sweep (from 245 to -65 degrees); the mask is white where the face
// is drawn, black where the page shows through.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/art/art_registry.h"

namespace {

struct KnobFace {
  int faceId;
  int maskId;     // 0: the mask is registered by another face of the same shape
  int width;
  int height;
  int cx;
  int cy;
  int radius;     // the cap
  QColor cap;
  QColor rim;
};

constexpr double kSweepStart = 245.0;
constexpr double kSweepEnd = -65.0;
constexpr int kScaleDots = 11;
constexpr int kDotGap = 3;   // pixels between the cap and the scale dots

const QColor kDot(210, 214, 220);

void DrawFace(QImage& image, const KnobFace& k) {
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(kDot);
  const double dotRadius = k.radius + kDotGap;
  for (int i = 0; i < kScaleDots; ++i) {
    const double a = (kSweepStart + (kSweepEnd - kSweepStart) * i / (kScaleDots - 1)) * std::numbers::pi / 180.0;
    const QPointF at(k.cx + 0.5 + std::cos(a) * dotRadius, k.cy + 0.5 - std::sin(a) * dotRadius);
    p.drawEllipse(at, 1.0, 1.0);
  }
  const QPointF centre(k.cx + 0.5, k.cy + 0.5);
  p.setBrush(k.rim);
  p.drawEllipse(centre, k.radius, k.radius);
  // Knurls: short dark notches around the rim.
  p.setPen(QPen(k.rim.darker(170), 1));
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2 * std::numbers::pi / 24;
    p.drawLine(QPointF(centre.x() + std::cos(a) * (k.radius - 2), centre.y() + std::sin(a) * (k.radius - 2)),
               QPointF(centre.x() + std::cos(a) * k.radius, centre.y() + std::sin(a) * k.radius));
  }
  QRadialGradient shine(centre - QPointF(k.radius / 3.0, k.radius / 3.0), k.radius);
  shine.setColorAt(0, k.cap.lighter(150));
  shine.setColorAt(1, k.cap.darker(130));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawEllipse(centre, k.radius - 3, k.radius - 3);
}

// White where the face or its scale dots are.
void DrawMask(QImage& image, const KnobFace& k) {
  QImage face(image.size(), QImage::Format_RGB32);
  DrawFace(face, k);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qGray(face.pixel(x, y)) > 8 ? 0xFFFFFFFF : 0xFF000000);
  }
}

const QColor kGreyCap(120, 126, 134);
const QColor kDarkRim(46, 48, 52);

// Faces 698, 373 and 786 share the masks of 374 and 369.
const std::array<KnobFace, 15> kFaces = {{
    {374, 661, 40, 38, 20, 20, 13, kGreyCap, kDarkRim},
    {698, 0, 40, 38, 20, 20, 13, QColor(60, 110, 190), kDarkRim},
    {727, 790, 40, 38, 20, 20, 13, QColor(190, 150, 60), kDarkRim},
    {369, 665, 40, 38, 20, 20, 12, QColor(70, 150, 90), kDarkRim},
    {373, 0, 40, 38, 20, 20, 13, QColor(200, 200, 205), kDarkRim},
    {786, 0, 40, 38, 20, 20, 12, QColor(170, 80, 160), kDarkRim},
    {371, 658, 66, 64, 33, 33, 24, kGreyCap, kDarkRim},
    {370, 657, 66, 42, 33, 22, 15, QColor(90, 140, 200), kDarkRim},
    {372, 659, 46, 49, 23, 23, 16, kGreyCap, kDarkRim},
    {751, 749, 46, 49, 23, 23, 16, QColor(200, 90, 70), kDarkRim},
    {750, 748, 46, 49, 23, 23, 16, QColor(80, 170, 190), kDarkRim},
    {789, 788, 40, 38, 20, 20, 13, QColor(230, 140, 40), kDarkRim},
    {375, 663, 46, 47, 23, 28, 15, QColor(150, 150, 160), kDarkRim},
    {463, 662, 63, 42, 31, 22, 15, QColor(110, 170, 110), kDarkRim},
    {805, 804, 72, 57, 36, 29, 20, kGreyCap, kDarkRim},
}};


art::Registrar Face(const KnobFace& k) {
  return art::Registrar({k.faceId, art::Kind::Bitmap, k.width, k.height, {}, [k](QImage& image) { DrawFace(image, k); }});
}

art::Registrar Mask(const KnobFace& k) {
  return art::Registrar({k.maskId, art::Kind::MonoBitmap, k.width, k.height, {}, [k](QImage& image) { DrawMask(image, k); }});
}

const art::Registrar kItems[] = {
    Face(kFaces[0]),  Face(kFaces[1]),  Face(kFaces[2]),  Face(kFaces[3]),  Face(kFaces[4]),
    Face(kFaces[5]),  Face(kFaces[6]),  Face(kFaces[7]),  Face(kFaces[8]),  Face(kFaces[9]),
    Face(kFaces[10]), Face(kFaces[11]), Face(kFaces[12]), Face(kFaces[13]), Face(kFaces[14]),
    Mask(kFaces[0]),  Mask(kFaces[2]),  Mask(kFaces[3]),  Mask(kFaces[6]),  Mask(kFaces[7]),
    Mask(kFaces[8]),  Mask(kFaces[9]),  Mask(kFaces[10]), Mask(kFaces[11]), Mask(kFaces[12]),
    Mask(kFaces[13]), Mask(kFaces[14]),
};

}  // namespace

// The two page-area backgrounds: dark panels in the console's look, with a faint grid that
// keeps controls legible on top.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "tools/art/art_registry.h"

namespace {

constexpr int kPageWidth = 781;
constexpr int kPageHeight = 435;
constexpr int kGridStep = 16;

struct PageTones {
  QColor top;
  QColor bottom;
  QColor grid;
  QColor edgeLight;
  QColor edgeDark;
};

void DrawPage(QImage& image, const PageTones& tones) {
  QPainter p(&image);
  QLinearGradient shade(0, 0, 0, image.height());
  shade.setColorAt(0, tones.top);
  shade.setColorAt(1, tones.bottom);
  p.fillRect(image.rect(), shade);

  p.setPen(tones.grid);
  for (int x = kGridStep; x < image.width(); x += kGridStep) p.drawLine(x, 1, x, image.height() - 2);
  for (int y = kGridStep; y < image.height(); y += kGridStep) p.drawLine(1, y, image.width() - 2, y);

  // A one-pixel bevel: light at the top and left, dark at the bottom and right.
  const int right = image.width() - 1;
  const int bottom = image.height() - 1;
  p.setPen(tones.edgeLight);
  p.drawLine(0, 0, right, 0);
  p.drawLine(0, 0, 0, bottom);
  p.setPen(tones.edgeDark);
  p.drawLine(0, bottom, right, bottom);
  p.drawLine(right, 0, right, bottom);
}

void DrawPageBack(QImage& image) {
  DrawPage(image, {QColor(38, 43, 50), QColor(24, 27, 32), QColor(46, 52, 60), QColor(86, 94, 104), QColor(10, 11, 13)});
}

void DrawPageBack2(QImage& image) {
  DrawPage(image, {QColor(30, 40, 52), QColor(18, 24, 32), QColor(38, 50, 64), QColor(80, 98, 118), QColor(8, 10, 14)});
}

const art::Registrar pageBack{{379, art::Kind::Bitmap, kPageWidth, kPageHeight, {}, DrawPageBack}};
const art::Registrar pageBack2{{772, art::Kind::Bitmap, kPageWidth, kPageHeight, {}, DrawPageBack2}};

}  // namespace

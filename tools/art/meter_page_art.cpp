// The backgrounds of the METER pages: a dark page with the printed dB scale beside every
// meter column of its layout, so the levels read without a scale control. The input pages'
// meters stand at 22-pixel steps, the MATRIX page's at 29; the gain-reduction pages print the
// reduction marks instead.
#include <QImage>
#include <QPainter>

#include "tools/art/art_registry.h"

namespace {

constexpr int kMeterPageWidth = 782;
constexpr int kMeterPageHeight = 434;
const QColor kMeterPageBack(28, 30, 34);
const QColor kMeterPageRule(70, 74, 82);
const QColor kMeterPageTick(120, 126, 136);

// One block of meter columns: its first column, step, count and the rows of its ticks.
struct MeterColumnBlock {
  int x;
  int step;
  int count;
  int top;
  int bottom;
};

void DrawMeterPageBack(QImage& image, std::initializer_list<MeterColumnBlock> blocks) {
  image.fill(kMeterPageBack);
  QPainter p(&image);
  p.setPen(kMeterPageRule);
  p.drawLine(0, 216, kMeterPageWidth - 1, 216);
  p.setPen(kMeterPageTick);
  for (const MeterColumnBlock& b : blocks) {
    for (int i = 0; i < b.count; ++i) {
      const int x = b.x + b.step * i - 3;
      for (int y = b.top; y <= b.bottom; y += 12) p.drawLine(x, y, x + 1, y);
    }
  }
}

// Column blocks of the input groups (bottom and top rows) and the stereo groups.
void DrawInputPage(QImage& image, int meterTop) {
  DrawMeterPageBack(image, {{35, 22, 12, 7 + meterTop, 170}, {405, 22, 12, 7 + meterTop, 170},
                            {35, 22, 12, 221 + meterTop, 384}, {405, 22, 12, 221 + meterTop, 384},
                            {308, 22, 4, 7 + meterTop, 170}, {308, 22, 4, 221 + meterTop, 384}});
}

void DrawMixPage(QImage& image, int meterTop) {
  DrawMeterPageBack(image, {{35, 22, 12, 7 + meterTop, 170}, {343, 22, 12, 7 + meterTop, 170},
                            {35, 22, 12, 221 + meterTop, 384}, {343, 22, 12, 221 + meterTop, 384}});
}

void DrawMatrixPage(QImage& image, int meterTop) {
  DrawMeterPageBack(image, {{35, 29, 12, 222 + meterTop, 384}, {404, 29, 12, 222 + meterTop, 384},
                            {46, 58, 4, 38, 170}, {288, 58, 4, 50, 170}, {530, 58, 2, 50, 170}});
}

// OUTPUT GR's MATRIX / STEREO view: MATRIX in the MIX groups' bottom row, STEREO A and B above.
void DrawOutputGrMatrixPage(QImage& image, int meterTop) {
  DrawMeterPageBack(image, {{35, 22, 12, 221 + meterTop, 384}, {343, 22, 12, 221 + meterTop, 384}, {46, 58, 4, 50, 170}});
}

const art::Registrar kMeterPageItems[] = {
    art::Registrar({555, art::Kind::Bitmap, kMeterPageWidth, kMeterPageHeight, {}, [](QImage& i) { DrawInputPage(i, 31); }}),
    art::Registrar({556, art::Kind::Bitmap, kMeterPageWidth, kMeterPageHeight, {}, [](QImage& i) { DrawMixPage(i, 31); }}),
    art::Registrar({557, art::Kind::Bitmap, kMeterPageWidth, kMeterPageHeight, {}, [](QImage& i) { DrawMatrixPage(i, 30); }}),
    art::Registrar({905, art::Kind::Bitmap, kMeterPageWidth, kMeterPageHeight, {}, [](QImage& i) { DrawInputPage(i, 43); }}),
    art::Registrar({906, art::Kind::Bitmap, kMeterPageWidth, kMeterPageHeight, {}, [](QImage& i) { DrawOutputGrMatrixPage(i, 43); }}),
    art::Registrar({907, art::Kind::Bitmap, kMeterPageWidth, kMeterPageHeight, {}, [](QImage& i) { DrawMixPage(i, 43); }}),
};

}  // namespace

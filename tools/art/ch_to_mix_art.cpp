// The CH to MIX page's art: the legend left of the send point row and the two faces of a MIX
// pair's post-point button.
#include <QImage>

#include <initializer_list>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::VLine;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kFace(198, 198, 198);

// 64 x 24: "POSTPOINT" with an up arrow over "PRE POINT" with a right arrow.
void DrawSendPointLegend(QImage& image) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kBlack);
  PixelText(image, 1, 2, "POSTPOINT", kWhite);
  PixelText(image, 1, 14, "PRE POINT", kWhite);
  VLine(image, 59, 1, 9, kWhite);
  HLine(image, 57, 61, 3, kWhite);
  HLine(image, 58, 60, 2, kWhite);
  HLine(image, 55, 62, 18, kWhite);
  VLine(image, 61, 16, 20, kWhite);
  VLine(image, 60, 17, 19, kWhite);
}

// 54 x 12 faces: where the MIX pair's sends are taken; the words stand three pixels apart.
void DrawFace(QImage& image, std::initializer_list<const char*> words) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kFace);
  int width = -3;
  for (const char* w : words) width += artgen::PixelTextWidth(w) + 3;
  int x = (image.width() - width) / 2;
  for (const char* w : words) {
    PixelText(image, x, 2, w, kBlack);
    x += artgen::PixelTextWidth(w) + 3;
  }
}
void DrawPostToSt(QImage& image) { DrawFace(image, {"POST", "TO", "ST"}); }
void DrawPostOn(QImage& image) { DrawFace(image, {"POST", "ON"}); }

const art::Registrar legend{{820, art::Kind::Bitmap, 64, 24, {}, DrawSendPointLegend}};
const art::Registrar postToSt{{826, art::Kind::Bitmap, 54, 12, {}, DrawPostToSt}};
const art::Registrar postOn{{827, art::Kind::Bitmap, 54, 12, {}, DrawPostOn}};

}  // namespace

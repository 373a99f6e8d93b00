// The UTILITY function's art: the PAIR MODE pictures (four faders, joined across the pair the
// mode makes) and the battery gauges of the PREFERENCE page.
#include <QImage>

#include <string>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::VLine;

const QColor kUtilityBlack(0, 0, 0);
const QColor kUtilityWhite(255, 255, 255);
const QColor kUtilityGrey(128, 128, 128);
const QColor kUtilityGreen(0, 200, 0);
const QColor kUtilityRed(220, 0, 0);
const QColor kUtilityCyan(128, 255, 255);

// One fader strip of a PAIR MODE picture: a numbered slot with a knob.
void DrawPairFader(QImage& image, int x, const std::string& number) {
  PixelText(image, x + 8 - artgen::PixelTextWidth(number) / 2, 30, number, kUtilityWhite);
  VLine(image, x + 8, 44, 116, kUtilityGrey);
  FillBox(image, x + 2, 78, x + 14, 90, kUtilityWhite);
  HLine(image, x + 2, x + 14, 84, kUtilityBlack);
}

// 128 x 128: faders 1-4 with the pairs the mode joins drawn as a bracket above them.
void DrawPairPicture(QImage& image, const char* const numbers[4], int firstPairEnd) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kUtilityBlack);
  for (int i = 0; i < 4; ++i) DrawPairFader(image, 8 + 30 * i, numbers[i]);
  auto join = [&image](int a, int b, int y) {
    const int xa = 16 + 30 * a;
    const int xb = 16 + 30 * b;
    HLine(image, xa, xb, y, kUtilityCyan);
    VLine(image, xa, y, y + 6, kUtilityCyan);
    VLine(image, xb, y, y + 6, kUtilityCyan);
  };
  join(0, firstPairEnd, 12);
  join(firstPairEnd == 1 ? 2 : 1, 3, firstPairEnd == 1 ? 12 : 20);
}
void DrawHorizontalPair(QImage& image) {
  static const char* const kNumbers[4] = {"1", "2", "3", "4"};
  DrawPairPicture(image, kNumbers, 1);
}
void DrawVerticalPair(QImage& image) {
  static const char* const kNumbers[4] = {"1", "2", "49", "50"};
  DrawPairPicture(image, kNumbers, 2);
}

// 74 x 24 gauges: a battery outline with `bars` of three green bars, or the word EMPTY on red.
void DrawBattery(QImage& image, int bars) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kUtilityBlack);
  if (bars == 0) {
    FillBox(image, 2, 2, 67, 21, kUtilityRed);
    PixelText(image, 35 - artgen::PixelTextWidth("EMPTY") / 2, 8, "EMPTY", kUtilityWhite);
  } else {
    for (int b = 0; b < bars; ++b) FillBox(image, 5 + 21 * b, 5, 22 + 21 * b, 18, kUtilityGreen);
  }
  HLine(image, 1, 68, 1, kUtilityWhite);
  HLine(image, 1, 68, 22, kUtilityWhite);
  VLine(image, 1, 1, 22, kUtilityWhite);
  VLine(image, 68, 1, 22, kUtilityWhite);
  FillBox(image, 69, 8, 72, 15, kUtilityWhite);
}
void DrawBatteryFull(QImage& image) { DrawBattery(image, 3); }
void DrawBatteryThird(QImage& image) { DrawBattery(image, 1); }
void DrawBatteryTwoThirds(QImage& image) { DrawBattery(image, 2); }
void DrawBatteryEmpty(QImage& image) { DrawBattery(image, 0); }

const art::Registrar horizontalPair{{183, art::Kind::Bitmap, 128, 128, {}, DrawHorizontalPair}};
const art::Registrar verticalPair{{184, art::Kind::Bitmap, 128, 128, {}, DrawVerticalPair}};
const art::Registrar batteryFull{{526, art::Kind::Bitmap, 74, 24, {}, DrawBatteryFull}};
const art::Registrar batteryThird{{527, art::Kind::Bitmap, 74, 24, {}, DrawBatteryThird}};
const art::Registrar batteryTwoThirds{{528, art::Kind::Bitmap, 74, 24, {}, DrawBatteryTwoThirds}};
const art::Registrar batteryEmpty{{529, art::Kind::Bitmap, 74, 24, {}, DrawBatteryEmpty}};

}  // namespace

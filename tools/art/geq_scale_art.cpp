// Art of the GEQ panel's scales: the 31 band frequencies over the band faders (even bands on
// the upper row, odd bands on the lower one) and the four dB scales beside them, one per
// gain range, each mark level with where the faders' knob lines stand for it.
#include <QImage>

#include <array>
#include <string>
#include <string_view>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::HLine;
using artgen::PixelText;
using artgen::PixelTextWidth;
using artgen::VLine;

const QColor kBack(40, 40, 40);
const QColor kText(224, 224, 224);

constexpr std::array<std::string_view, 31> kBands = {
    "20",  "25",  "31",  "40",  "50",  "63",   "80",   "100", "125",  "160", "200", "250", "315", "400", "500", "630",
    "800", "1K",  "1.2K", "1.6K", "2K", "2.5K", "3.1K", "4K", "5K", "6.3K", "8K", "10K", "12K", "16K", "20K"};
constexpr int kBandStep = 19;      // the faders' pitch
constexpr int kBandCentre = 10;    // of band 0, from the strip's left edge
constexpr int kUpperRow = 3;
constexpr int kLowerRow = 14;

void DrawFrequencies(QImage& image) {
  image.fill(kBack);
  for (size_t b = 0; b < kBands.size(); ++b) {
    const int centre = kBandCentre + kBandStep * static_cast<int>(b);
    PixelText(image, centre - PixelTextWidth(kBands[b]) / 2, b % 2 == 0 ? kUpperRow : kLowerRow, kBands[b], kText);
  }
}

// The library's twelve faders show one range of bands at a time: the same labels, for the
// range's bands over its faders.
constexpr int kRangeBands = 12;
constexpr int kRangeCentre = 12;   // of the range's first fader, from the strip's left edge
void DrawBandRange(QImage& image, int firstBand) {
  image.fill(kBack);
  for (int i = 0; i < kRangeBands; ++i) {
    const std::string_view text = kBands[static_cast<size_t>(firstBand + i)];
    const int centre = kRangeCentre + kBandStep * i;
    PixelText(image, centre - PixelTextWidth(text) / 2, i % 2 == 0 ? kUpperRow : kLowerRow, text, kText);
  }
}

art::Registrar BandRange(int id, int firstBand) {
  return art::Registrar({id, art::Kind::Bitmap, 591, 25, {}, [firstBand](QImage& image) { DrawBandRange(image, firstBand); }});
}

// The marks of each range from the top of the fader travel to its bottom.
struct DbScale {
  int id;
  std::array<int, 7> marks;
  int count;
};
constexpr int kTravelTop = 15;      // row of the top mark
constexpr int kTravelBottom = 75;   // row of the bottom mark
// A signed number right-aligned; the sign is drawn narrow so that three characters fit the
// 16-pixel strip.
void Mark(QImage& image, int value, int y) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  const int right = image.width() - 1;
  const int left = right - PixelTextWidth(digits);
  PixelText(image, left, y - 3, digits, kText);
  if (value < 0) HLine(image, left - 4, left - 2, y, kText);
  if (value > 0) {
    HLine(image, left - 4, left - 2, y, kText);
    VLine(image, left - 3, y - 1, y + 1, kText);
  }
}

void DrawDbScale(QImage& image, const DbScale& s) {
  image.fill(kBack);
  const int top = s.marks[0];
  const int bottom = s.marks[static_cast<size_t>(s.count - 1)];
  for (int i = 0; i < s.count; ++i) {
    const int value = s.marks[static_cast<size_t>(i)];
    Mark(image, value, kTravelTop + (kTravelBottom - kTravelTop) * (top - value) / (top - bottom));
  }
}

art::Registrar Scale(const DbScale& s) {
  return art::Registrar({s.id, art::Kind::Bitmap, 16, 95, {}, [s](QImage& image) { DrawDbScale(image, s); }});
}

const art::Registrar kItems[] = {
    art::Registrar({256, art::Kind::Bitmap, 601, 25, {}, DrawFrequencies}),
    BandRange(257, 10),
    BandRange(258, 0),
    BandRange(259, 19),
    // 2 rows per dB: 5 dB steps keep the ±15 dB marks a text height and a gap apart.
    Scale({235, {15, 10, 5, 0, -5, -10, -15}, 7}),
    Scale({471, {12, 6, 0, -6, -12}, 5}),
    Scale({472, {6, 3, 0, -3, -6}, 5}),
    Scale({473, {0, -6, -12, -18, -24}, 5}),
};

}  // namespace

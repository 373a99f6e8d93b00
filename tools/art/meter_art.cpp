// Art of the meters: the printed scales beside the level meters and around the GEQ meter.
// Ticks and labels stand on the segment rows of the meters they belong to.
#include <QImage>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"
#include "controls/text/bitmap_font_table.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::PixelTextWidth;

const QColor kStripBack(20, 22, 26);
const QColor kTick(170, 176, 184);
const QColor kLabel(230, 232, 236);
const QColor kClip(255, 80, 64);
constexpr int kTickLength = 3;

enum TickSides { kLeftTicks = 1, kRightTicks = 2, kBothTicks = 3 };

// Capitals three pixels wide, for a caption the 5 x 7 glyphs make wider than the room between
// the ticks (CLIP on the compact scale).
constexpr std::array<artgen::PixelGlyph, 4> kNarrowCapitals = {{
    {'C', {".##", "#..", "#..", "#..", "#..", "#..", ".##"}},
    {'I', {"#", "#", "#", "#", "#", "#", "#"}},
    {'L', {"#..", "#..", "#..", "#..", "#..", "#..", "###"}},
    {'P', {"##.", "#.#", "#.#", "##.", "#..", "#..", "#.."}},
}};

struct StripArt {
  int id;
  int width;
  int height;
  int trim;            // right-hand columns a narrow window cuts off (the right ticks)
  int segments;
  int firstCentre;     // row of segment 0's middle
  int pitch;
  int sides;
  std::vector<std::string_view> labels;   // beside every second segment from segment 0
};

void DrawStrip(QImage& image, const StripArt& s) {
  image.fill(kStripBack);
  const int labelRight = s.sides & kRightTicks ? s.width - s.trim - 1 : s.width - 1;
  const int labelLeft = s.sides & kLeftTicks ? kTickLength + 1 : 0;
  for (int i = 0; i < s.segments; ++i) {
    const int y = s.firstCentre + i * s.pitch;
    const int length = i % 2 == 0 ? kTickLength : kTickLength - 1;
    if (s.sides & kLeftTicks) HLine(image, 0, length - 1, y, kTick);
    if (s.sides & kRightTicks) HLine(image, s.width - length, s.width - 1, y, kTick);
    const size_t label = static_cast<size_t>(i / 2);
    if (i % 2 != 0 || label >= s.labels.size()) continue;
    const std::string_view text = s.labels[label];
    const int room = labelRight - labelLeft + 1;
    const std::span<const artgen::PixelGlyph> glyphs =
        PixelTextWidth(text) <= room ? artgen::PixelGlyphs(FONT_SMALL) : std::span<const artgen::PixelGlyph>(kNarrowCapitals);
    const int x = labelLeft + (room - PixelTextWidth(text, glyphs)) / 2;
    const int top = std::clamp(y - artgen::kPixelTextHeight / 2, 0, s.height - artgen::kPixelTextHeight);
    PixelText(image, x, top, text, text == "CLIP" ? kClip : kLabel, glyphs);
  }
}

const std::vector<std::string_view> kLevelLabels = {"CLIP", "-4", "-8", "-12", "-16", "-20", "-24", "-30", "-40", "-50", "-70"};
const std::vector<std::string_view> kReductionLabels = {"0", "-2", "-4", "-6", "-8", "-12", "-16", "-20", "-24", "-28", "-40"};
const std::vector<std::string_view> kShortLevelLabels = {"CLIP", "6", "12", "18", "30", "60"};
const std::vector<std::string_view> kShortReductionLabels = {"0", "2", "4", "8", "15", "30"};

// Segment 0 of a 21-segment meter has its middle 1.5 rows above its bottom row (5, or 17 on
// the tall scale); a 12-segment meter's middle is one row above its bottom row (4).
const std::array<StripArt, 6> kStrips = {{
    {170, 45, 140, 11, 21, 15, 6, kBothTicks, kLevelLabels},
    {216, 35, 128, 7, 21, 3, 6, kBothTicks, kLevelLabels},
    {246, 33, 128, 8, 21, 3, 6, kBothTicks, kReductionLabels},
    {675, 35, 128, 7, 21, 3, 6, kRightTicks, kLevelLabels},
    {171, 24, 63, 5, 12, 3, 5, kBothTicks, kShortLevelLabels},
    {245, 17, 62, 2, 12, 3, 5, kLeftTicks, kShortReductionLabels},
}};

art::Registrar Strip(const StripArt& s) {
  return art::Registrar({s.id, art::Kind::Bitmap, s.width, s.height, {}, [s](QImage& image) { DrawStrip(image, s); }});
}

// The GEQ meter: 16 segments of 4 rows from row 10 down, bands every 19 pixels from x 21.
constexpr int kGeqSegments = 16;
constexpr int kGeqFirstRow = 8;   // the top segment covers rows 8-10
constexpr int kGeqPitch = 4;
constexpr std::array<std::string_view, 5> kGeqSideLabels = {"0", "-6", "-12", "-18", "-30"};
constexpr std::array<int, 5> kGeqLabelSegments = {0, 5, 8, 10, 13};

void DrawGeqSide(QImage& image, bool left) {
  image.fill(kStripBack);
  for (int k = 0; k < kGeqSegments; ++k) {
    const int y = kGeqFirstRow + 1 + k * kGeqPitch;
    if (left) {
      HLine(image, image.width() - kTickLength, image.width() - 1, y, kTick);
    } else {
      HLine(image, 0, kTickLength - 1, y, kTick);
    }
  }
  for (size_t i = 0; i < kGeqSideLabels.size(); ++i) {
    const int y = kGeqFirstRow + 1 + kGeqLabelSegments[i] * kGeqPitch - 3;
    const int w = PixelTextWidth(kGeqSideLabels[i]);
    const int x = left ? image.width() - kTickLength - 2 - w : kTickLength + 2;
    PixelText(image, x, y, kGeqSideLabels[i], kLabel);
  }
}

// The 31 band frequencies under the bars, every second one written.
constexpr std::array<std::string_view, 16> kGeqBandLabels = {"20", "31", "50", "80", "125", "200", "315", "500",
                                                             "800", "1K", "2K", "3K", "5K", "8K", "12K", "20K"};
constexpr int kGeqBandX = 1;     // band 0 starts at x 21 of the meter, 1 of this strip
constexpr int kGeqBandStep = 19;
constexpr int kGeqBandWidth = 11;

void DrawGeqBottom(QImage& image) {
  image.fill(kStripBack);
  for (size_t i = 0; i < kGeqBandLabels.size(); ++i) {
    const int centre = kGeqBandX + static_cast<int>(i) * 2 * kGeqBandStep + kGeqBandWidth / 2;
    PixelText(image, centre - PixelTextWidth(kGeqBandLabels[i]) / 2, 3, kGeqBandLabels[i], kLabel);
  }
  for (int b = 0; b < 31; ++b) FillBox(image, kGeqBandX + b * kGeqBandStep + kGeqBandWidth / 2, 0, kGeqBandX + b * kGeqBandStep + kGeqBandWidth / 2, 1, kTick);
}

const art::Registrar kItems[] = {
    Strip(kStrips[0]), Strip(kStrips[1]), Strip(kStrips[2]), Strip(kStrips[3]), Strip(kStrips[4]), Strip(kStrips[5]),
    art::Registrar({238, art::Kind::Bitmap, 20, 85, {}, [](QImage& image) { DrawGeqSide(image, true); }}),
    art::Registrar({696, art::Kind::Bitmap, 22, 85, {}, [](QImage& image) { DrawGeqSide(image, false); }}),
    art::Registrar({237, art::Kind::Bitmap, 601, 13, {}, DrawGeqBottom}),
};

}  // namespace

// Art of the SCENE function's recall pages: the backgrounds of SELECTIVE RECALL and RECALL
// SAFE (panel frames, column captions, block titles and the SET ALL / CLEAR ALL row titles of
// the recall selection grid), and the fader picture and offset scale of TRACKING RECALL.
#include <QImage>

#include <string_view>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::Bevel;
using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::PixelTextWidth;
using artgen::VLine;

constexpr int kRecallArtWidth = 784;
constexpr int kRecallArtHeight = 436;
const QColor kRecallArtBack(52, 56, 62);
const QColor kRecallArtPanel(34, 37, 42);
const QColor kRecallArtLight(120, 128, 138);
const QColor kRecallArtDark(12, 13, 15);
const QColor kRecallArtText(230, 230, 230);
const QColor kRecallArtTitle(255, 200, 80);
const QColor kRecallArtGreyBox(115, 115, 115);

// A column caption centred over a column (left, width).
struct RecallArtColumn {
  std::string_view text;
  int left;
  int width;
};

void CentredText(QImage& image, int left, int width, int y, std::string_view text, QColor colour) {
  PixelText(image, left + (width - PixelTextWidth(text)) / 2, y, text, colour);
}

void Panel(QImage& image, int x0, int y0, int x1, int y1, std::string_view title) {
  FillBox(image, x0, y0, x1, y1, kRecallArtPanel);
  Bevel(image, x0, y0, x1, y1, kRecallArtDark, kRecallArtLight);
  FillBox(image, x0 + 2, y0 + 2, x0 + 6 + PixelTextWidth(title), y0 + 11, kRecallArtBack);
  PixelText(image, x0 + 4, y0 + 3, title, kRecallArtTitle);
}

// The grid's frames and captions; `inputLeft` is the input channel column's left edge and
// `groups` the input group columns, which differ between the two pages.
void DrawRecallGrid(QImage& image, int inputLeft, const RecallArtColumn (&groups)[7], bool unit) {
  image.fill(kRecallArtBack);
  const int inputPanelLeft = inputLeft - 5;
  Panel(image, inputPanelLeft, 42, 402, 434, "INPUT");
  Panel(image, 403, 42, 682, 434, "OUTPUT");
  Panel(image, 684, 42, 782, 434, "OTHERS");
  const int groupsLeft = groups[0].left;
  const int groupsRight = unit ? 385 : groups[6].left + groups[6].width;
  CentredText(image, groupsLeft, groupsRight - groupsLeft, 76, "SCENE", kRecallArtText);
  for (const RecallArtColumn& c : groups) CentredText(image, c.left, c.width, 88, c.text, kRecallArtText);
  if (unit) CentredText(image, 309, 77, 88, "UNIT", kRecallArtText);
  constexpr RecallArtColumn kOutputColumns[] = {{"ALL", 467, 32}, {"EQ", 504, 28}, {"COMP", 533, 32}, {"FADER", 566, 40}, {"TO MTRX", 607, 53}};
  CentredText(image, 467, 193, 76, "SCENE", kRecallArtText);
  for (const RecallArtColumn& c : kOutputColumns) CentredText(image, c.left, c.width, 88, c.text, kRecallArtText);
  // A pointer under every column, and a small arrow right of every channel cell.
  auto pointers = [&](int left, int width) { VLine(image, left + width / 2, 96, 99, kRecallArtLight); };
  for (const RecallArtColumn& c : groups) pointers(c.left, c.width);
  for (const RecallArtColumn& c : kOutputColumns) pointers(c.left, c.width);
  for (int r = 0; r < 16; ++r) {
    const int y = 101 + 18 * r + 9;
    for (int x : {inputLeft + 52, 458}) {
      HLine(image, x, x + 3, y, kRecallArtLight);
      VLine(image, x + 2, y - 1, y + 1, kRecallArtLight);
    }
  }
  PixelText(image, 688, 80, "GEQ", kRecallArtTitle);
  PixelText(image, 736, 80, "DCA", kRecallArtTitle);
  PixelText(image, 736, 246, "EFF", kRecallArtTitle);
  if (unit) PixelText(image, 688, 356, "MUTE MASTER", kRecallArtTitle);
  PixelText(image, 700, 405, "SET ALL", kRecallArtText);
  PixelText(image, 700, 421, "CLEAR ALL", kRecallArtText);
}

constexpr RecallArtColumn kSelectiveGroups[7] = {{"ALL", 145, 32}, {"ATT", 182, 28}, {"EQ", 211, 28}, {"GATE", 240, 32},
                                                 {"COMP", 273, 32}, {"FADER", 306, 40}, {"SEND", 347, 32}};
constexpr RecallArtColumn kSafeGroups[7] = {{"ALL", 67, 32}, {"ATT", 104, 28}, {"EQ", 133, 28}, {"GATE", 162, 32},
                                            {"COMP", 195, 32}, {"FADER", 228, 40}, {"SEND", 269, 32}};

void DrawSelectiveRecallBack(QImage& image) {
  DrawRecallGrid(image, 85, kSelectiveGroups, false);
  FillBox(image, 80, 0, 275, 38, kRecallArtGreyBox);
  // The hatched strip behind the SELECTION MODE controls.
  FillBox(image, 0, 0, 78, kRecallArtHeight - 1, kRecallArtPanel);
  for (int d = -kRecallArtHeight; d < 79; d += 6)
    for (int y = 0; y < kRecallArtHeight; ++y)
      if (d + y >= 0 && d + y <= 78) image.setPixelColor(d + y, y, kRecallArtBack);
}

void DrawRecallSafeBack(QImage& image) {
  DrawRecallGrid(image, 7, kSafeGroups, true);
  FillBox(image, 0, 0, 213, 36, kRecallArtGreyBox);
  PixelText(image, 8, 8, "SAFE KEY", kRecallArtDark);
  PixelText(image, 8, 20, "MODE SELECT", kRecallArtDark);
}

// TRACKING RECALL: a small fader with its cap, and the offset scale beside the strips.
void DrawTrackingFader(QImage& image) {
  image.fill(QColor(115, 115, 115));
  FillBox(image, 16, 4, 18, 69, kRecallArtDark);
  FillBox(image, 8, 30, 26, 41, QColor(200, 200, 200));
  HLine(image, 8, 26, 35, kRecallArtDark);
  Bevel(image, 8, 30, 26, 41, QColor(240, 240, 240), QColor(90, 90, 90));
}

void DrawTrackingScale(QImage& image) {
  image.fill(QColor(57, 57, 57));
  constexpr std::string_view kMarks[] = {"+15", "0", "-15"};
  constexpr int kRows[] = {1, 37, 74};
  for (int i = 0; i < 3; ++i) PixelText(image, image.width() - PixelTextWidth(kMarks[i]), kRows[i], kMarks[i], kRecallArtText);
}

const art::Registrar selectiveBack{{1901, art::Kind::Bitmap, kRecallArtWidth, kRecallArtHeight, {}, DrawSelectiveRecallBack}};
const art::Registrar safeBack{{1902, art::Kind::Bitmap, kRecallArtWidth, kRecallArtHeight, {}, DrawRecallSafeBack}};
const art::Registrar trackingFader{{803, art::Kind::Bitmap, 35, 74, {}, DrawTrackingFader}};
const art::Registrar trackingScale{{798, art::Kind::Bitmap, 17, 82, {}, DrawTrackingScale}};

}  // namespace

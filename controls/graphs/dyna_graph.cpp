/*
 * Turns a gate or compressor record into one row number per input column and paints those rows as
 * a curve over a background bitmap. OnPaint runs BuildColumns first, which fills the column array
 * and the threshold, type and gain fields; the draw methods then read those fields instead of the
 * record. Levels are computed in pixels relative to 0 dB, at the scale of the variant that kind
 * mod 3 selects. Row 1 is the lowest level of the plot and row 0 means the curve lies below it.
 */
#include "controls/graphs/dyna_graph.h"

#include <algorithm>
#include <cstdlib>

#include "controls/base/skin_host.h"
#include "controls/graphs/dyna_tables.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr ui::COLORREF kGateColour = 0x00FFFF;
constexpr ui::COLORREF kCompColour = 0x42FF52;
constexpr int kKindsPerSection = 3;
constexpr int kGateSection = 0;
constexpr int kCompSection = 1;
// The companders' second (expanding) slope by type.
constexpr int kCompanderHardRatio = 10;
constexpr int kCompanderSoftRatio = 3;
// The compander's fixed knees: at input 0 and along the curve.
constexpr int kCompanderZeroKnee = 2;
constexpr int kCompanderCurveKnee = 1;
constexpr int kCompanderGainFloor = -36;   // its gain byte with no make-up gain
constexpr int kKneeScale = 30;             // knee entries are 1/30 dB

int Signed(uint8_t byte) { return static_cast<int8_t>(byte); }

}  // namespace

// The input axis starts at -72 dB in all three sizes: -36 * 2, -108 * 2 / 3 and -144 / 2. kneeStep
// must match the level scale: 12 sixths where a pixel is 2 dB, 3 where it is half a dB.
const std::array<DynaVariant, DYNA_VARIANT_COUNT> DynaVariantTable = {{
    {{62, 62}, 1, 2, 1, 4, -36, 10, {12, 51}, 45, 241, 12, -9, 3},
    {{180, 180}, 3, 2, 3, 4, -108, 45, {22, 157}, 135, 249, 4, -27, 9},
    {{244, 244}, 2, 1, 1, 1, -144, 60, {32, 212}, 180, 243, 3, -36, 12},
}};

int CompTypeOf(uint8_t typeByte) {
  const int type = (typeByte >> 4) & 0x07;
  return type <= COMP_TYPE_COMPANDER_S ? type : COMP_TYPE_COMP;
}

bool GateIsDucking(uint8_t typeByte) { return ((typeByte >> 4) & 0x07) != 0; }

CCDynaGraph::CCDynaGraph() = default;
CCDynaGraph::~CCDynaGraph() = default;

CCDynaGraph* CCDynaGraph::Create(ui::Point origin, ui::Window* parent, const uint8_t* data, int kind, ui::UINT id) {
  m_pData = data;
  // The kind has to be set before Variant() is used, because it selects the window size. Clamping
  // keeps the later table lookups in range.
  m_nKind = std::clamp(kind, 0, DYNA_KIND_COUNT - 1);
  const ui::Size size = Variant().size;
  m_rcWindow = ui::Rect::FromSize(origin.x, origin.y, size.cx, size.cy);
  CreateGraph(m_rcWindow, parent, id, ui::gstrGraphClass);
  return this;
}

// The window keeps its size here; MoveTo is what applies the size of a new kind.
CCDynaGraph* CCDynaGraph::SetMode(const uint8_t* data, int kind) {
  m_pData = data;
  m_nKind = std::clamp(kind, 0, DYNA_KIND_COUNT - 1);
  UpdateCursor();
  return this;
}

void CCDynaGraph::InvalidateCurve() {
  if (m_nKind % kKindsPerSection == DYNA_VARIANT_COUNT - 1 && IsCreated()) InvalidateRect(DYNA_CURVE_AREA, true);
}

void CCDynaGraph::MoveTo(ui::Point origin) {
  // This comes before the move, while the control still stands on the area it is about to leave.
  InvalidateControlArea(this);
  const ui::Size size = Variant().size;
  m_rcWindow = ui::Rect::FromSize(origin.x, origin.y, size.cx, size.cy);
  MoveWindow(m_rcWindow, true);
  SetWindow(origin, this);
}

bool CCDynaGraph::TakesFocus() const { return m_nKind % kKindsPerSection == 0; }

const DynaVariant& CCDynaGraph::Variant() const {
  return DynaVariantTable[static_cast<size_t>(m_nKind % kKindsPerSection)];
}

// Multiplying first keeps the fraction until the division, which cuts toward zero: in the small
// size -5 dB becomes -5 / 2 = -2 pixels.
int CCDynaGraph::Level(int t) const { return t * Variant().levelNum / Variant().levelDen; }
int CCDynaGraph::Gain(int g) const { return g * Variant().gainNum / Variant().gainDen; }
int CCDynaGraph::Rows() const { return Variant().top - Variant().bottom + 1; }

// Off-plot rows collapse to 0 or Rows() + 1, so drawing can still recognise them. In the large
// size Rows() is 60 + 144 + 1 = 205 and a higher row becomes 206.
int CCDynaGraph::Clamp(int row) const {
  if (row < 0) return 0;
  return row > Rows() ? Rows() + 1 : row;
}

// The distance is in pixels and the result in 1/30 pixel. In the large size 5 pixels are 15 sixths
// of a dB, and an entry of 8 (8/30 dB) gives 16/30 pixel.
int CCDynaGraph::KneeValue(int knee, int distance) const {
  return Level(CompKneeEntry(knee, Variant().kneeStep * distance));
}

const std::array<int32_t, DYNA_COLUMNS>& CCDynaGraph::BuildColumns() {
  m_anColumns.fill(0);
  if (!m_pData) return m_anColumns;
  // The parameters may be the live Scene image, which the receive thread writes.
  const ImageReadLock images;
  const int section = m_nKind / kKindsPerSection;
  const int threshold = Level(Signed(m_pData[DYNA_BYTE_THRESHOLD]));
  // In the large size a threshold of -20 dB is -40 pixels, which gives column -40 + 144 = 104.
  m_nThresholdColumn = threshold - Variant().bottom;
  if (section != kCompSection) {
    m_bDucking = section == kGateSection && GateIsDucking(m_pData[DYNA_BYTE_TYPE]);
    BuildGate(m_bDucking);
    return m_anColumns;
  }
  m_bDucking = false;
  m_nCompType = CompTypeOf(m_pData[DYNA_BYTE_TYPE]);
  m_nGainByte = Signed(m_pData[DYNA_BYTE_GAIN]);
  const int ratioIndex = std::min<int>(m_pData[DYNA_BYTE_RATIO], COMP_RATIO_MAX);
  const CompRatio& ratio = CompRatioTable[static_cast<size_t>(ratioIndex)];
  const int knee = std::min(m_pData[DYNA_BYTE_KNEE] & 0x0F, COMP_KNEE_MAX);
  const int gain = Gain(m_nGainByte);
  switch (m_nCompType) {
    case COMP_TYPE_COMP: BuildCompressor(ratio.a, ratio.b, threshold, gain, knee, ratioIndex); break;
    case COMP_TYPE_EXPANDER: BuildExpander(ratio.a, ratio.b, threshold, gain, knee, ratioIndex); break;
    default: BuildCompander(ratio.a, ratio.b, ratioIndex); break;
  }
  return m_anColumns;
}

// The unchanged signal has row x - bottom + 1, and the range is added on one side of the
// threshold. In the large size, with threshold -20 dB and range -30 dB, x = -50 gets row 95 - 60 =
// 35.
void CCDynaGraph::BuildGate(bool ducking) {
  const int range = Level(Signed(m_pData[DYNA_BYTE_GAIN]));
  const int threshold = Level(Signed(m_pData[DYNA_BYTE_THRESHOLD]));
  const int bottom = Variant().bottom;
  for (int x = bottom; x <= Variant().top; ++x) {
    const bool lowered = ducking ? x >= threshold : x < threshold;
    m_anColumns[static_cast<size_t>(x - bottom)] = Clamp(x - bottom + 1 + (lowered ? range : 0));
  }
}

// Everything is scaled by 30 * b so that only one division rounds. With a = 1, b = 2, threshold
// -40, no gain and no knee, x = 0 in the large size gives (-1200 + 8640) / 60 = 124, 20 rows below
// the straight line's 144. Level x is stored one column earlier than in the other builders, hence
// no + 1 on the row.
void CCDynaGraph::BuildCompressor(int a, int b, int threshold, int gain, int knee, int ratioIndex) {
  const int bottom = Variant().bottom;
  for (int x = bottom + 1; x <= Variant().top; ++x) {
    // Knee 0 has no table, so it must not reach KneeValue.
    const int k = ratioIndex == 0 || knee == 0 ? 0 : KneeValue(knee, std::abs(x - threshold));
    const int numerator = x <= threshold ? kKneeScale * b * x : kKneeScale * (a * (x - threshold) + b * threshold);
    const int row = (numerator - k * (b - a) + kKneeScale * b * (gain - bottom)) / (kKneeScale * b);
    m_anColumns[static_cast<size_t>(x - bottom - 1)] = Clamp(row);
  }
}

// Above the threshold the slope is 1, below it b/a. With a = 1, b = 2 and threshold -40, x = -50
// comes out at -60: 10 pixels below the threshold become 20.
void CCDynaGraph::BuildExpander(int a, int b, int threshold, int gain, int knee, int ratioIndex) {
  const int bottom = Variant().bottom;
  const int scale = kKneeScale * a * b;
  for (int x = bottom; x <= Variant().top; ++x) {
    const int k = ratioIndex == 0 || knee == 0 ? 0 : KneeValue(knee, std::abs(x - threshold));
    const int numerator =
        x >= threshold ? scale * x : kKneeScale * b * ((x - threshold) * b + threshold * a);
    const int row = (numerator - k * (b - a) * a + scale * (gain - bottom)) / scale + 1;
    m_anColumns[static_cast<size_t>(x - bottom)] = Clamp(row);
  }
}

// The curve has three parts: slope a/b above the threshold, slope 1 down to `lower`, and slope
// b2/a2 below that. The whole is shifted so that the gain byte sets the output at input 0, apart
// from knees and limits: in the large size byte -10 gives Gain(20) / 2 = 10 pixels, or 5 dB, below
// 0 dB.
void CCDynaGraph::BuildCompander(int a, int b, int ratioIndex) {
  const CompRatio& second =
      CompRatioTable[m_nCompType == COMP_TYPE_COMPANDER_H ? kCompanderHardRatio : kCompanderSoftRatio];
  const int a2 = second.a;
  const int b2 = second.b;
  const int thresholdDb = Signed(m_pData[DYNA_BYTE_THRESHOLD]);
  const int width = m_pData[DYNA_BYTE_KNEE] + 1;
  const int threshold = Level(thresholdDb);
  const int gain = Gain(-2 * m_nGainByte);
  const int lower = threshold - Level(width);
  const int zeroKnee = ratioIndex == 0 ? 0 : KneeValue(kCompanderZeroKnee, std::abs(threshold));
  // This is the unshifted output at input 0: threshold -40 with a = 1 and b = 2 gives -20 before
  // the knee.
  int atZero = ((0 > threshold ? kKneeScale * (b * threshold - a * threshold) : 0) - zeroKnee * (b - a)) /
               (kKneeScale * b);
  atZero = std::max(atZero, Variant().floorLimit);
  const int makeUp = std::min(atZero + (gain >> 1), Variant().gainLimit);
  const int bottom = Variant().bottom;
  for (int x = bottom; x <= Variant().top; ++x) {
    const int k = ratioIndex == 0 ? 0 : KneeValue(kCompanderCurveKnee, std::abs(x - threshold));
    const int curve = x < threshold ? kKneeScale * b * x : kKneeScale * (a * (x - threshold) + b * threshold);
    // The output is capped at 0 dB before the lower slope is applied; v is scaled by 30 * b * a2.
    int v = std::min((curve - k * (b - a) - kKneeScale * b * makeUp) * a2, 0);
    if (x < lower) v -= (lower - x) * (b2 - a2) * kKneeScale * b;
    const int row = (v + kKneeScale * b * a2 * -bottom) / (kKneeScale * b * a2) + 1;
    m_anColumns[static_cast<size_t>(x - bottom)] = Clamp(row);
  }
}

// Returns the last empty column before the curve, so that drawing starts on the base line: rows 0,
// 0, 0, 4 give 2. When the columns below the plot width are all empty it returns the last of them.
int CCDynaGraph::StartColumn() const {
  if (m_anColumns[0] != 0) return 0;
  const int last = Variant().width - 1;
  for (int i = 0; i < last; ++i)
    if (m_anColumns[static_cast<size_t>(i + 1)] != 0) return i;
  return last;
}

void CCDynaGraph::DrawGate(ui::DC& dc) const {
  const DynaVariant& v = Variant();
  const int x0 = v.origin.x;
  const int y0 = v.origin.y;
  const auto col = [&](int i) { return m_anColumns[static_cast<size_t>(i)]; };
  dc.SelectPen(ui::Pen::Solid(kGateColour));
  const int start = StartColumn();
  if (start == 0) dc.SetPixel(x0, y0, kGateColour);
  for (int i = start; i < v.width; ++i) {
    const int x = x0 + i + 1;
    // BuildGate stores level x at x - bottom, so i is the last level before the threshold and the
    // stroke joins the rows on both sides of the jump.
    if (i == m_nThresholdColumn - 1) {
      int end = y0 - col(i + 1);
      // A ducker drops at its threshold, so the stroke runs downward; its end moves two pixels on,
      // but not past the row under the base line.
      if (m_bDucking) end = std::min(end + 2, y0 + 1);
      dc.MoveTo(x, y0 - col(i));
      dc.LineTo(x, end);
    } else if (col(i) != 0 || col(i + 1) != 0) {
      dc.SetPixel(x, y0 - col(i), kGateColour);
    }
  }
}

void CCDynaGraph::DrawCompressor(ui::DC& dc) const {
  const DynaVariant& v = Variant();
  const int x0 = v.origin.x;
  const int y0 = v.origin.y;
  const auto col = [&](int i) { return m_anColumns[static_cast<size_t>(i)]; };
  dc.SelectPen(ui::Pen::Solid(kCompColour));
  const int start = StartColumn();
  if (start == 0) {
    const bool compander = m_nCompType >= COMP_TYPE_COMPANDER_H;
    // With neutral gain the curve starts in the plot's corner; otherwise a short stroke carries it
    // on to the left, one row under the first column.
    if (compander ? m_nGainByte == kCompanderGainFloor : m_nGainByte == 0) {
      dc.SetPixel(x0, y0, kCompColour);
    } else if (y0 - col(0) + 1 <= y0) {
      dc.MoveTo(x0, y0 - col(0) + 1);
      dc.LineTo(x0, y0 - col(0) + 2);
    }
  }
  for (int i = start; i < v.width; ++i) {
    if (col(i) > v.width) continue;
    const int x = x0 + i + 1;
    dc.MoveTo(x, y0 - col(i));
    if (i == m_nThresholdColumn - 1) {
      // Two equal rows would make a stroke of no length, so the end moves one pixel to the right.
      dc.LineTo(col(i) == col(i + 1) ? x + 1 : x, y0 - col(i + 1));
    } else if (col(i + 1) - col(i) > 1 && col(i + 1) <= v.width) {
      dc.LineTo(x, y0 - col(i + 1));
    } else {
      dc.SetPixel(x, y0 - col(i), kCompColour);
    }
  }
}

void CCDynaGraph::OnPaint() {
  ui::PaintDC dc(this);
  static const std::array<ui::Bitmap, DYNA_VARIANT_COUNT> backgrounds = {
      ui::Bitmap::FromResource(DynaVariantTable[0].bitmap), ui::Bitmap::FromResource(DynaVariantTable[1].bitmap),
      ui::Bitmap::FromResource(DynaVariantTable[2].bitmap)};
  const ui::Bitmap& back = backgrounds[static_cast<size_t>(m_nKind % kKindsPerSection)];
  if (!back.IsNull()) dc.DrawBitmap(back, 0, 0);
  // Must precede drawing, which depends on the fields set here.
  BuildColumns();
  if (m_nKind / kKindsPerSection == kCompSection) {
    DrawCompressor(dc);
  } else {
    DrawGate(dc);
  }
  DrawFocus(dc);
}

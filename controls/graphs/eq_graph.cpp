/*
 * Paints equaliser responses in graph windows. Each creation call stores the data pointers and the
 * kind before making the window, because the creation message already reads the kind. A paint
 * copies the scale picture, sums the response into the shared accumulator or GEQ cache, and draws
 * it as one vertical line per column; the dots kind plots the gain bytes directly. The kind mod 3
 * selects the size (large, tiny or dots, medium) and with it the scale.
 */
#include "controls/graphs/eq_graph.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/masked_bitmap.h"
#include "controls/base/skin_host.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window_class.h"

const std::array<int, EQ_GRAPH_BACKGROUNDS> EqGraphBackgroundTable = {166, 164, 165, 236, 505, 165, 671, 599, 670, 734, 736};

// Rows 0-4 serve the input bands, rows 5-10 the output bands. DrawMarker adds 5 for outputs, so
// output band 5 reads row 10.
const std::array<EqMarker, EQ_MARKERS> EqMarkerTable = {{
    {" H ", 0xFFFFFF}, {"H-M", 0xFFFF80}, {"L-M", 0x00FFFF}, {" L ", 0x0080FF}, {"HPF", 0x0000FF},
    {" H ", 0xFFFFFF}, {"H-M", 0xFFFF80}, {" M ", 0x42FF52}, {"L-M", 0x00FFFF}, {" L ", 0x0080FF},
    {"S-L", 0x0000FF},
}};

const std::array<ui::Size, 3> GeqGraphSizeTable = {{{642, 56}, {116, 49}, {280, 108}}};

namespace {

constexpr ui::COLORREF kFrameDark = 0x5A5A5A;
constexpr ui::COLORREF kFrameLight = 0xFFFFFF;
constexpr int kTextFont = 16;
constexpr int kBandLabelFont = 9;
constexpr ui::Rect kBandLabelRect{0, 0, 20, 10};
constexpr char kNotAvailableText[] = "This GEQ is\nnot available.";
constexpr int kInputActiveBand = 3;
constexpr int kOutputActiveBand = 5;

// One parametric size: the columns it draws, its scale and its clipping rows.
struct ParametricScale {
  // Steps 1, 8 and 2 all divide 480, so the last of the 481, 61 or 241 columns shows 20 kHz.
  int step;       // accumulator points per column
  int firstX;
  int zeroRow;
  int startRow;   // where each column starts
  // multiplier / divisor turns 1/1024 dB into rows: 3/1024 is 3 rows per dB, 3/4096 is 0.75 and
  // 2/1024 is 2.
  int multiplier;
  int divisor;
  int topClip, topRow, bottomClip, bottomRow;   // beyond the clip rows the value becomes the row
};
// By kind mod 3: large, tiny, medium.
constexpr std::array<ParametricScale, 3> kScales = {{
    {1, 22, 86, 86, 3, 1024, 26, 25, 147, 148},
    {8, 18, 20, 20, 3, 4096, 5, 4, 35, 36},
    {2, 21, 51, 51, 2, 1024, 11, 10, 91, 92},
}};
// The large size rounds a zero response one row up and starts the rising columns a row lower.
constexpr int kLargePositiveBias = 1536;
constexpr int kLargeNegativeBias = 2560;
constexpr int kLargeRisingStart = 87;

struct MarkerScale {
  int pointsPerStep;   // marker x = pointsPerStep * (f - 4) + firstX
  int firstX;
  int top, bottom;
};
// These must agree with kScales: index 124 lands at 4 * 120 + 22 = 502 and 2 * 120 + 21 = 261, the
// last curve columns of the two sizes.
constexpr MarkerScale kLargeMarker{4, 22, 24, 147};
constexpr MarkerScale kMediumMarker{2, 21, 12, 91};
constexpr ui::Point kBandLabelOffset{-10, 11};

// Large GEQ: zero row and lower limit by range mode 3 or the others; 1 pixel per dB.
constexpr int kLargeGeqFirstX = 37;
constexpr int kLargeGeqBias = 1536;
constexpr int kLargeGeqTop = 20;
constexpr int kMediumGeqCutZero = 11;

// Band dots: span in gain steps and height in rows by range mode.
constexpr std::array<int, 4> kDotSpan = {60, 48, 24, 96};
constexpr int kDotBaseRow = 34;
constexpr int kDotFirstX = 20;
constexpr int kDotPitch = 3;
constexpr int kDotSize = 3;

const ui::Bitmap& Background(int index) {
  static std::array<ui::Bitmap, EQ_GRAPH_BACKGROUNDS> bitmaps = [] {
    std::array<ui::Bitmap, EQ_GRAPH_BACKGROUNDS> b;
    for (int i = 0; i < EQ_GRAPH_BACKGROUNDS; ++i) b[i] = ui::Bitmap::FromResource(EqGraphBackgroundTable[i]);
    return b;
  }();
  return bitmaps[std::clamp(index, 0, EQ_GRAPH_BACKGROUNDS - 1)];
}

const ui::WindowClass* BlackClass() {
  static const ui::Brush black = ui::Brush::Solid(ui::kBlack);
  static const ui::WindowClass* cls = ui::RegisterWindowClass(nullptr, &black);
  return cls;
}

// Integer division truncates towards zero, so the biases push the result away from zero on both
// sides. With both equal to the divisor, 0 gives 1 and -1 gives -1.
int DivideWithBias(int v, int positiveBias, int negativeBias, int divisor) {
  return v >= 0 ? (v + positiveBias) / divisor : (v - negativeBias) / divisor;
}

void DrawColumn(ui::DC& dc, int x, int from, int to) {
  dc.MoveTo(x, from);
  dc.LineTo(x, to);
}

// The first two bars stop a pixel short, which leaves the top right and bottom left corners to
// bottomRight.
void DrawFrame3D(ui::DC& dc, const ui::Rect& r, ui::COLORREF topLeft, ui::COLORREF bottomRight) {
  dc.FillSolidRect({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

int ClampMarkerFreq(int f) { return std::clamp(f, EQ_FREQ_MIN, EQ_FREQ_MAX); }

}  // namespace

CCEqGraph::CCEqGraph() = default;

CCEqGraph::~CCEqGraph() { Destroy(); }

bool CCEqGraph::CreateWindow(const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool blackClass) {
  m_rcWindow = rect;
  return CreateGraph(rect, parent, id, blackClass ? BlackClass() : nullptr);
}

// Returns this whatever CreateWindow reports. The data behind the pointers is read at each paint,
// so it must stay valid until SetBands replaces it.
CCEqGraph* CCEqGraph::Create(const ui::Rect& rect, ui::Window* parent, const uint8_t* bands, const EqHpfRefs& hpf,
                             int kind, ui::UINT id) {
  m_pData = bands;
  m_Hpf = hpf;
  m_nKind = std::clamp(kind, static_cast<int>(EQG_INPUT_LARGE), static_cast<int>(EQG_INPUT_MEDIUM));
  m_nActiveBand = kInputActiveBand;
  CreateWindow(rect, parent, id, true);
  return this;
}

CCEqGraph* CCEqGraph::CreateKind5(const ui::Rect& rect, ui::Window* parent, const uint8_t* bands, int kind, ui::UINT id) {
  m_pData = bands;
  m_Hpf = {};
  m_nKind = std::clamp(kind, static_cast<int>(EQG_OUTPUT_LARGE), static_cast<int>(EQG_OUTPUT_MEDIUM));
  m_nActiveBand = kOutputActiveBand;
  CreateWindow(rect, parent, id, true);
  return this;
}

CCEqGraph* CCEqGraph::CreateSized(ui::Point origin, ui::Window* parent, const uint8_t* geq, const uint8_t* notches,
                                  int kind, ui::UINT id) {
  m_pData = geq;
  m_pData2 = notches;
  m_nKind = std::clamp(kind, static_cast<int>(EQG_GEQ_LARGE), static_cast<int>(EQG_GEQ_MEDIUM));
  const ui::Size size = GeqGraphSizeTable[m_nKind % 3];
  CreateWindow(ui::Rect::FromSize(origin.x, origin.y, size.cx, size.cy), parent, id, m_nKind == EQG_GEQ_DOTS);
  return this;
}

CCEqGraph* CCEqGraph::SetBands(const uint8_t* bands, const EqHpfRefs& hpf) {
  m_pData = bands;
  m_Hpf = hpf;
  m_pData2 = nullptr;
  return this;
}

// A null second keeps the present notch pointer, so the gains can be swapped alone; SetBands
// clears it instead.
CCEqGraph* CCEqGraph::SetMode(const uint8_t* data, const uint8_t* second) {
  m_pData = data;
  if (second) m_pData2 = second;
  return this;
}

CCEqGraph* CCEqGraph::SetActiveBand(int band) {
  m_nActiveBand = band;
  return this;
}

CCEqGraph* CCEqGraph::SetNotAvailable(bool flag) {
  if (m_bNotAvailable == flag) return this;
  m_bNotAvailable = flag;
  Redraw();
  return this;
}

// The item stays in force for later paints until it is set again; DrawLargeGeq hands it to
// UpdateGeqCache each time.
CCEqGraph* CCEqGraph::SetChangedItem(int item) {
  m_nChangedItem = item;
  return this;
}

CCEqGraph* CCEqGraph::MoveTo(ui::Point at, bool invalidate) {
  if (!IsCreated()) return this;
  // The old area has to be invalidated before the move, while the window still covers it.
  if (invalidate) InvalidateControlArea(this);
  const ui::Rect r = GetWindowRect();
  MoveWindow(ui::Rect::FromSize(at.x, at.y, r.Width(), r.Height()), invalidate);
  SetWindow(at, this);
  return this;
}

CCEqGraph* CCEqGraph::TakeFocus() {
  if (IsCreated() && TakesFocus()) SetFocus();
  return this;
}

CCEqGraph* CCEqGraph::Enable(bool enable) {
  EnableWindow(enable);
  return this;
}

void CCEqGraph::Redraw() {
  if (IsCreated()) RedrawNow(*this);
}

bool CCEqGraph::TakesFocus() const {
  return m_nKind == EQG_INPUT_TINY || m_nKind == EQG_OUTPUT_TINY || m_nKind == EQG_GEQ_DOTS;
}

uint8_t CCEqGraph::GeqFlags() const { return m_pData ? m_pData[GEQ_FLAG_INDEX] : 0; }

// Parametric kinds give 0-2, GEQ kinds 3-5, and range mode 3 adds 3 to those. The dots also have
// pictures for modes 1 and 2, at 4 + 1 + 4 = 9 and 4 + 2 + 4 = 10. EqGraphBackgroundTable must
// keep this order.
int CCEqGraph::BackgroundIndex() const {
  int b = m_nKind % 3;
  if (m_nKind < EQG_GEQ_LARGE) return b;
  b += 3;
  const int mode = GeqRangeMode(GeqFlags());
  if (mode == 3) return b + 3;
  if (m_nKind == EQG_GEQ_DOTS && mode != 0) return b + mode + 4;
  return b;
}

// Runs during window creation and resets the flag, so a SetNotAvailable(true) made before creation
// is lost.
void CCEqGraph::OnCreate() {
  m_bNotAvailable = false;
  m_crNotAvailable = EQ_NOT_AVAILABLE_FILL;
  m_Text.SetAlign(0, 0);
  m_Text.SetFont(kTextFont);
  m_Text.SetColour(0x0000FF);
  m_Text.SetText(kNotAvailableText);
  if (m_nKind == EQG_INPUT_LARGE || m_nKind == EQG_OUTPUT_LARGE) {
    m_lblBand.Create("BAND", kBandLabelRect, this, CONTROL_ID_NONE);
    m_lblBand.SetFont(kBandLabelFont);
  }
}

void CCEqGraph::OnPaint() {
  ui::PaintDC dc(this);
  // The bands may be the live Scene image, which the receive thread writes.
  const ImageReadLock images;
  if (m_nKind == EQG_GEQ_DOTS && m_bNotAvailable) {
    PaintNotAvailable(dc);
  } else {
    const ui::Bitmap& back = Background(BackgroundIndex());
    const ui::Rect c = GetClientRect();
    if (m_nKind == EQG_GEQ_DOTS) {
      dc.BitBlt(2, 0, c.Width() - 4, c.Height(), back, 2, 0, ui::SRCCOPY);
    } else {
      dc.BitBlt(0, 0, c.Width(), c.Height(), back, 0, 0, ui::SRCCOPY);
    }
    if (m_nKind != EQG_GEQ_LARGE) DrawFrame3D(dc, c, kFrameDark, kFrameLight);
    if (m_pData) {
      const ui::Pen old = dc.SelectPen(ui::Pen::Solid(m_bNotAvailable ? EQ_CURVE_GREY : EQ_CURVE_COLOUR));
      switch (m_nKind) {
        case EQG_GEQ_LARGE: DrawLargeGeq(dc); break;
        case EQG_GEQ_DOTS: DrawDots(dc); break;
        case EQG_GEQ_MEDIUM: DrawMediumGeq(dc); break;
        default:
          // The builders add to what is there, so the last graph's sums must go first. They also
          // fill m_nBandFreq, which DrawMarker reads afterwards.
          ClearEqAccumulator();
          if (m_nKind <= EQG_INPUT_MEDIUM) {
            BuildInputEq(m_pData, m_Hpf, m_nBandFreq);
          } else {
            BuildOutputEq(m_pData, m_nBandFreq);
          }
          DrawParametric(dc);
          DrawMarker(dc);
          break;
      }
      dc.SelectPen(old);
    }
  }
  DrawFocus(dc);
}

void CCEqGraph::PaintNotAvailable(ui::DC& dc) {
  const ui::Rect c = GetClientRect();
  ui::Bitmap image = ui::Bitmap::Colour(c.Width(), c.Height());
  {
    // The inner scope ends the memory DC before image serves as a source, as a GDI bitmap can be
    // selected into only one DC at a time.
    ui::DC memory(image);
    memory.DrawBitmap(Background(BackgroundIndex()), 0, 0);
  }
  dc.FillSolidRect(c, m_crNotAvailable);
  DrawMaskedBitmap(0, 0, c.Width(), c.Height(), dc, image, CheckerboardBitmap());
  DrawFrame3D(dc, c, ui::kBlack, ui::kBlack);
  m_Text.Draw(dc, c);
}

// On the large size +6 dB is v = 3 * 6144 = 18432, r = (18432 + 1536) / 1024 = 19 and y = 86 - 19
// = 67, drawn from row 87. +25 dB would reach row 10 and is held at 25. DrawMediumGeq also ends up
// here outside range mode 3.
void CCEqGraph::DrawParametric(ui::DC& dc) const {
  const ParametricScale& s = kScales[m_nKind % 3];
  const bool large = m_nKind % 3 == 0;
  int x = s.firstX;
  for (int i = 0; i < EQ_POINTS; i += s.step, ++x) {
    const int v = s.multiplier * EqCurveAccumulator[i];
    const int r = large ? DivideWithBias(v, kLargePositiveBias, kLargeNegativeBias, s.divisor)
                        : DivideWithBias(v, s.divisor, s.divisor, s.divisor);
    int y = s.zeroRow - r;
    if (y < s.topClip) y = s.topRow;
    if (y > s.bottomClip) y = s.bottomRow;
    DrawColumn(dc, x, large && y < s.zeroRow ? kLargeRisingStart : s.startRow, y);
  }
}

void CCEqGraph::DrawLargeGeq(ui::DC& dc) const {
  const bool limit = GetSkinHost().GetCommonSetupByte(CM_SAMPLING_MODE) == 1;
  UpdateGeqCache(m_pData, m_pData2, m_nChangedItem, limit);
  const GeqCurveCache& c = gGeqCurveCache;
  const bool cutRange = GeqRangeMode(GeqFlags()) == 3;
  const int zero = cutRange ? 3 : 23;
  const int lower = cutRange ? -40 : -20;
  auto column = [&](int j, int v) {
    int r = DivideWithBias(v, kLargeGeqBias, kLargeGeqBias, 1024);
    // A value past a limit is held one row beyond it: with lower at -20, -30 dB gives r = -31,
    // which becomes -21 and row 44.
    if (r < lower) r = lower - 1;
    if (r > kLargeGeqTop) r = kLargeGeqTop + 1;
    DrawColumn(dc, kLargeGeqFirstX + j, zero, zero - r);
  };
  int j = 0;
  // i walks the 481 grid points and j the 571 columns; bandSum goes by i, notchSum by j. The
  // inserted columns must total 90, or j would run past notchSum.
  for (int i = 0; i < EQ_POINTS; ++i, ++j) {
    column(j, c.bandSum[i] + c.notchSum[j]);
    switch (StretchForward(i)) {
      case 1: ++j; column(j, c.bandSum[i] + c.notchSum[j]); break;
      // The mean reads point i + 1, so StretchForward must not answer 2 for the last point.
      case 2: ++j; column(j, (c.bandSum[i] + c.bandSum[i + 1]) / 2 + c.notchSum[j]); break;
      default: break;
    }
  }
}

void CCEqGraph::DrawMediumGeq(ui::DC& dc) const {
  if (!m_pData2) return;
  const bool limit = GetSkinHost().GetCommonSetupByte(CM_SAMPLING_MODE) == 1;
  BuildGeq(m_pData, m_pData2, limit);
  if (GeqRangeMode(GeqFlags()) != 3) {
    DrawParametric(dc);
    return;
  }
  // Range mode 3 shows cuts only, with zero at row 11 and boosts flattened to it. -10 dB gives r =
  // (-20480 - 1024) / 1024 = -21, row 32.
  const ParametricScale& s = kScales[EQG_GEQ_MEDIUM % 3];
  int x = s.firstX;
  for (int i = 0; i < EQ_POINTS; i += s.step, ++x) {
    const int v = 2 * EqCurveAccumulator[i];
    const int r = v >= 0 ? 0 : (v - 1024) / 1024;
    int y = kMediumGeqCutZero - r;
    if (y > s.bottomClip) y = s.bottomRow;
    DrawColumn(dc, x, kMediumGeqCutZero, y);
  }
}

// Gains are signed bytes. In mode 0 a gain of 0 lands on row 34 - 30 * 30 / 60 = 19 and +30 on row
// 4; in mode 3 the doubled height puts 0 on row 4 and -48 on row 34.
void CCEqGraph::DrawDots(ui::DC& dc) const {
  const int mode = GeqRangeMode(GeqFlags());
  const int span = kDotSpan[mode];
  const int height = mode == 3 ? 60 : 30;
  for (int b = 0; b < GEQ_BAND_COUNT; ++b) {
    const int g = static_cast<int8_t>(m_pData[b]);
    const int y = kDotBaseRow - (g + span / 2) * height / span;
    dc.FillSolidRect(ui::Rect::FromSize(kDotFirstX + kDotPitch * b, y, kDotSize, kDotSize), EQ_CURVE_COLOUR);
  }
}

void CCEqGraph::DrawMarker(ui::DC& dc) {
  if (m_nActiveBand == EQ_GRAPH_NO_BAND || m_nKind % 3 == 1) return;
  const bool output = m_nKind >= EQG_OUTPUT_LARGE;
  const int bands = output ? OUTPUT_EQ_BANDS : INPUT_EQ_BANDS + 1;
  if (m_nActiveBand < 0 || m_nActiveBand >= bands) return;
  const EqMarker& marker = EqMarkerTable[m_nActiveBand + (output ? EQ_OUTPUT_MARKER_FIRST : 0)];
  // Indexes below 4 carry no frequency; the clamp puts their marker at the left end of the curve.
  const int f = ClampMarkerFreq(m_nBandFreq[m_nActiveBand]);
  const bool large = m_nKind % 3 == 0;
  const MarkerScale& s = large ? kLargeMarker : kMediumMarker;
  const int x = s.pointsPerStep * (f - EQ_FREQ_MIN) + s.firstX;
  const ui::Pen old = dc.SelectPen(ui::Pen::Solid(marker.colour));
  DrawColumn(dc, x, s.top, s.bottom);
  dc.SelectPen(old);
  if (large && m_lblBand.IsCreated()) {
    // The second argument is true only if the marker moved since the last paint, so m_nLastMarker
    // must be updated after this call. Its initial -1 makes the first paint count as a move.
    m_lblBand.MoveTo({x + kBandLabelOffset.x, kBandLabelOffset.y}, m_nLastMarker != f - EQ_FREQ_MIN);
    m_lblBand.SetTextColour(marker.colour);
    m_lblBand.SetText(marker.label);
    m_lblBand.SetBackColour(ui::kBlack);
  }
  m_nLastMarker = f - EQ_FREQ_MIN;
}

ui::LRESULT CCEqGraph::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: OnCreate(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    default: return CCGraphWindow::WindowProc(msg, wParam, lParam);
  }
}

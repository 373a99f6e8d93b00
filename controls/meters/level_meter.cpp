/*
 * Draws one channel's level, hold and gain reduction segments and keeps the meter's source known
 * outside the window. The setters store the source in the members, and Publish copies it to the
 * meter's thread slot and to the host's request entry. OnPaint reads the members and the current
 * meter image, draws through DrawLevelSegments and notes the result in the slot. Setting a source
 * or showing the meter puts METER_NOT_DRAWN in the slot, so that what was drawn before no longer
 * counts.
 */
#include "controls/meters/level_meter.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/meters/level_meter_thread.h"
#include "platform/ui/shell_state.h"

const std::array<MeterScaleGeometry, METER_SCALES> MeterScaleTable = {{
    {140, 21, 6, 4, 17},
    {128, 21, 6, 4, 5},
    {62, 12, 5, 3, 4},
}};

const std::array<ui::COLORREF, 6> MeterPenColourTable = {
    ui::RGB(16, 16, 16), ui::RGB(82, 255, 66), ui::RGB(255, 255, 0), ui::RGB(255, 0, 0), ui::RGB(255, 198, 8), ui::RGB(0, 0, 0),
};

namespace {

enum Pen { kUnlit = 0, kGreen = 1, kYellow = 2, kRed = 3, kAmber = 4 };

// Thresholds fall from the top segment down, and the hold test relies on that order. The short
// rows fill 12 places and leave the rest zero, which any level would reach, so loops stop at the
// scale's segment count.
struct SegmentRow {
  std::array<uint8_t, METER_MAX_SEGMENTS> threshold;
  std::array<uint8_t, METER_MAX_SEGMENTS> pen;
};

// By [gain reduction][short scale]; the tall and the normal scale share their rows.
const SegmentRow kLevelRow = {
    {127, 124, 122, 120, 116, 114, 112, 108, 106, 104, 100, 98, 96, 91, 88, 81, 74, 67, 60, 48, 34},
    {kRed, kYellow, kYellow, kYellow, kYellow, kYellow, kYellow, kYellow, kYellow, kYellow, kGreen,
     kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, kGreen}};
const SegmentRow kShortLevelRow = {{127, 123, 120, 115, 112, 107, 104, 96, 88, 74, 60, 48},
                                   {kRed, kYellow, kYellow, kYellow, kYellow, kYellow, kYellow, kGreen, kGreen, kGreen, kGreen, kGreen}};
const SegmentRow kReductionRow = {
    {127, 126, 125, 124, 123, 122, 121, 119, 117, 115, 113, 109, 107, 105, 101, 99, 97, 93, 91, 89, 75},
    {kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber,
     kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber}};
const SegmentRow kShortReductionRow = {{127, 126, 125, 124, 123, 121, 117, 115, 108, 101, 95, 89},
                                       {kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber, kAmber}};

// Scale 2 alone has short rows, and every kind other than gain reduction is drawn as a level.
const SegmentRow& RowOf(int kind, int scale) {
  const bool shortScale = scale == 2;
  if (kind == METER_KIND_GAIN_REDUCTION) return shortScale ? kShortReductionRow : kReductionRow;
  return shortScale ? kShortLevelRow : kLevelRow;
}

constexpr int kLineLeft = 2;
constexpr int kLineRight = 10;
constexpr int kTallScaleBand = 12;   // rows above the tall scale's segments, left unpainted
constexpr ui::COLORREF kInactiveFill = ui::RGB(57, 57, 57);

struct ExcludedRange {
  uint32_t first;
  uint32_t count;
};
// Meter indexes a real console sends nothing for.
constexpr std::array<ExcludedRange, 7> kMeterExcludedRangeTable = {{
    {448, 16}, {960, 16}, {1388, 8}, {1608, 8}, {1628, 8}, {2076, 64}, {2256, 66},
}};
constexpr uint32_t kEngineLinkLimit = 2560;

// An unknown scale becomes 0, so the result can index MeterScaleTable. A negative scale passed to
// Create arrives here as a huge unsigned number and ends up as 0 too.
int ScaleOf(uint32_t scale) { return scale < METER_SCALES ? static_cast<int>(scale) : 0; }

}  // namespace

// The rectangle's right and bottom are exclusive. With 21 segments of 4 lines, pitch 6 and first
// bottom row 17, it runs from row 17 - 4 + 1 = 14 to 17 + 20 * 6 + 1 = 138.
ui::Rect LevelSegmentArea(int scale) {
  const MeterScaleGeometry& g = MeterScaleTable[static_cast<size_t>(scale)];
  const int top = g.firstBottomRow - g.lines + 1;
  const int bottom = g.firstBottomRow + (g.segments - 1) * g.pitch;
  return {kLineLeft, top, kLineRight + 1, bottom + 1};
}

void DrawLevelSegments(ui::DC& dc, int kind, int scale, uint8_t level, int hold, bool darkWhenOff) {
  const MeterScaleGeometry& g = MeterScaleTable[static_cast<size_t>(scale)];
  const SegmentRow& row = RowOf(kind, scale);
  for (int i = 0; i < g.segments; ++i) {
    const size_t s = static_cast<size_t>(i);
    bool lit = level >= row.threshold[s];
    if (!lit && hold >= 0) {
      // The hold lights the one segment whose step it falls in. On the tall scale, level 100
      // lights the eleven segments from 100 down, and hold 121 adds the segment of 120, as 120 <=
      // 121 < 122. The top segment has no upper neighbour, so it is tested alone; a hold below the
      // lowest threshold lights nothing.
      lit = i == 0 ? hold >= row.threshold[0] : (row.threshold[s] <= hold && hold < row.threshold[s - 1]);
    }
    if (kind == METER_KIND_GAIN_REDUCTION) {
      // Reduction grows from the top as the level falls: 127 leaves the row dark, and 120 lights
      // the seven segments with thresholds 127 to 121. darkWhenOff is applied after the inversion,
      // or it would light the whole row instead.
      lit = !lit;
      if (darkWhenOff) lit = false;
    }
    const ui::COLORREF colour = MeterPenColourTable[lit ? row.pen[s] : static_cast<uint8_t>(kUnlit)];
    const int bottom = g.firstBottomRow + i * g.pitch;
    dc.FillSolidRect({kLineLeft, bottom - g.lines + 1, kLineRight + 1, bottom + 1}, colour);
  }
}

bool MeterIndexAllowed(uint32_t index) {
  const SkinHost& host = GetSkinHost();
  if (host.IsOffline()) return false;
  // The excluded ranges count only while the virtual CMU is not active; the engine link limit
  // below applies in either case.
  if (!host.IsVirtualCmuActive()) {
    for (const ExcludedRange& r : kMeterExcludedRangeTable) {
      // The end is exclusive: {448, 16} refuses 448 to 463.
      if (index >= r.first && index < r.first + r.count) return false;
    }
  }
  if (host.OwnId() == OWN_ID_ENGINE_LINK && index >= kEngineLinkLimit) return false;
  // OnPaint indexes its image copy with an accepted value and does not check it again, so this
  // bound must stay.
  return index < METER_IMAGE_BYTES;
}

CCLevelMeter::CCLevelMeter() { EnsureLevelMeterThread(); }

CCLevelMeter::~CCLevelMeter() {
  if (m_nSlot >= 0) {
    // Slot and request entry are given up before the window goes, while the slot number is still
    // at hand.
    FreeLevelMeterSlot(m_nSlot);
    GetSkinHost().SetLevelMeterEntry(m_nSlot, {true, false, 0, METER_NO_SOURCE, METER_NO_SOURCE});
  }
  Destroy();
}

CCLevelMeter* CCLevelMeter::Create(ui::Point origin, ui::Window* parent, uint32_t meterIndex, uint32_t holdIndex, int scale,
                                   int kind, int widthKind) {
  m_ptOrigin = origin;
  m_nScale = static_cast<uint32_t>(ScaleOf(static_cast<uint32_t>(scale)));
  m_nKind = static_cast<uint32_t>(kind);
  m_nWidthKind = static_cast<uint32_t>(widthKind);
  const int height = MeterScaleTable[m_nScale].height;
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, METER_WIDTH, height), CONTROL_ID_NONE,
                     ui::WS_CHILD | ui::WS_VISIBLE, ui::gstrMeterClass);
  // A meter that already has a slot keeps it when it is created again.
  if (m_nSlot < 0) m_nSlot = TakeLevelMeterSlot(this);
  // Comes last because Publish, called from there, needs the slot and asks whether the window
  // exists.
  return SetSource(meterIndex, holdIndex);
}

CCLevelMeter* CCLevelMeter::SetSource(uint32_t meterIndex, uint32_t holdIndex) {
  // A hold index past the image is refused with the meter index: the pair is one source.
  const bool holdOk = holdIndex == METER_NO_SOURCE || holdIndex < METER_IMAGE_BYTES;
  if (MeterIndexAllowed(meterIndex) && holdOk) {
    m_nMeterIndex = meterIndex;
    m_nHoldIndex = holdIndex;
  } else {
    m_nMeterIndex = METER_NO_SOURCE;
    m_nHoldIndex = METER_NO_SOURCE;
  }
  // The new source may carry the same values as the old one; the marks keep that from passing for
  // already drawn.
  UpdateLevelMeterSlot(m_nSlot, [&](LevelMeterThreadSlot& s) {
    s.level = METER_NOT_DRAWN;
    s.holdShown = METER_NOT_DRAWN;
  });
  Publish();
  GetSkinHost().CollectMeterAddresses();
  return this;
}

// The pointer itself is kept and handed to the slot, so the byte must stay valid until another one
// is set or the meter is gone. Null means no indicator.
CCLevelMeter* CCLevelMeter::SetIndicatorSource(const uint8_t* byte, uint8_t mask) {
  m_pIndicator = byte;
  m_byIndicatorMask = mask;
  Publish();
  UpdateLevelMeterSlot(m_nSlot, [](LevelMeterThreadSlot& s) { s.indicatorState = METER_NOT_DRAWN; });
  return this;
}

CCLevelMeter* CCLevelMeter::SetAltSource(uint8_t mask, const uint8_t* byte) {
  m_byAltMask = mask;
  m_pAltSource = byte;
  return this;
}

CCLevelMeter* CCLevelMeter::MoveTo(ui::Point origin) {
  m_ptOrigin = origin;
  const ui::Rect r = GetWindowRect();
  MoveWindow(ui::Rect::FromSize(origin.x, origin.y, r.Width(), r.Height()), true);
  return this;
}

CCLevelMeter* CCLevelMeter::Show(bool show) {
  // The flag alone is not enough for showing: under a hidden parent it can be true while the
  // window is not visible, and then the call goes on.
  if (show == m_bShown && (!show || IsWindowVisible())) return this;
  ShowControl(*this, m_bShown, show, ui::Show::NoActivate, false);
  Publish();
  GetSkinHost().CollectMeterAddresses();
  return this;
}

// Shown again, by its own call or a parent's, the meter draws what the image holds now.
void CCLevelMeter::OnShowWindow(bool shown) {
  if (shown) {
    UpdateLevelMeterSlot(m_nSlot, [](LevelMeterThreadSlot& s) {
      s.level = METER_NOT_DRAWN;
      s.holdShown = METER_NOT_DRAWN;
      s.indicatorState = METER_NOT_DRAWN;
    });
    Invalidate(false);
  }
  Publish();
  GetSkinHost().CollectMeterAddresses();
}

int CCLevelMeter::PresentedFrames() const { return ReadLevelMeterSlot(m_nSlot).presented; }

// Hands the sources to the drawing thread and to the meter requests. A hidden meter stays
// requested while its window exists, so its levels are current when it is shown again.
void CCLevelMeter::Publish() {
  // Without a slot there is no entry to fill, and the meter is drawn by OnPaint alone.
  if (m_nSlot < 0) return;
  const bool exists = IsCreated();
  UpdateLevelMeterSlot(m_nSlot, [&](LevelMeterThreadSlot& s) {
    s.kind = static_cast<int>(m_nKind);
    s.scale = static_cast<int>(m_nScale);
    s.index = m_nMeterIndex;
    s.hold = m_nHoldIndex;
    s.indicator = m_pIndicator;
    s.indicatorMask = m_byIndicatorMask;
  });
  GetSkinHost().SetLevelMeterEntry(m_nSlot, {true, exists, static_cast<int>(m_nKind), static_cast<uint16_t>(m_nMeterIndex),
                                             static_cast<uint16_t>(m_nHoldIndex)});
}

void CCLevelMeter::OnPaint() {
  ui::PaintDC dc(this);
  ui::Rect r = GetClientRect();
  if (m_nScale == 0 && m_nKind != METER_KIND_GAIN_REDUCTION) {
    // The band above the tall scale's segments shows what lies behind the meter.
    PaintBehind(*this, dc);
    // Gain reduction meters skip this and use the full height, also on scale 0.
    r.top = kTallScaleBand;
  }
  const SkinHost& host = GetSkinHost();
  // No source and switched-off meter requests look the same: a sunken grey field without segments.
  if (m_nMeterIndex == METER_NO_SOURCE || !host.MeterRequestOn()) {
    DrawEdges(dc, r, EDGE_STATIC);
    dc.FillSolidRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kInactiveFill);
    return;
  }
  dc.FillSolidRect(r, ui::kBlack);
  uint8_t image[METER_IMAGE_BYTES];
  host.CopyMeterImage(image);
  // Keeps the step bits and drops the top one: 0xE4 is drawn as level 100.
  const uint8_t level = image[m_nMeterIndex] & METER_STEP_MAX;
  int hold = -1;
  if (m_nHoldIndex != METER_NO_SOURCE) {
    // A hold byte above the top step ends the paint here with the plain black field, and the slot
    // keeps the marks it had.
    if (image[m_nHoldIndex] > METER_STEP_MAX) return;
    hold = image[m_nHoldIndex];
  }
  // Without an indicator byte this is false, so such a meter is never darkened.
  const bool indicatorOff = m_pIndicator && (*m_pIndicator & m_byIndicatorMask) == 0;
  // Both are needed: bit 0 of the setup byte set and the indicator off. It affects gain reduction
  // alone, as DrawLevelSegments ignores it for other kinds.
  const bool darkWhenOff = (host.GetConsoleSetupByte(METER_GR_LINK_BYTE) & 1) && indicatorOff;
  DrawLevelSegments(dc, static_cast<int>(m_nKind), static_cast<int>(m_nScale), level, hold, darkWhenOff);
  UpdateLevelMeterSlot(m_nSlot, [&](LevelMeterThreadSlot& s) {
    s.level = level;
    // A missing hold is stored as METER_NOT_DRAWN, because -1 has no place in the byte.
    s.holdShown = hold < 0 ? METER_NOT_DRAWN : static_cast<uint8_t>(hold);
    if (m_pIndicator) s.indicatorState = indicatorOff ? 0 : 1;
  });
}

ui::LRESULT CCLevelMeter::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the client area itself, so the default erase is skipped to avoid flicker.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_SHOWWINDOW: OnShowWindow(wParam != 0); return ui::Window::WindowProc(msg, wParam, lParam);
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

/*
 * Draws graphic EQ band levels from two sides that share gRegistry under ui::gcsGeqMeterLock. On
 * the UI thread a CCGeqMeter takes a slot in Create, SetSource stores where its bands lie in the
 * meter image, and OnPaint draws the whole meter. On the drawing thread, Pass compares the bands
 * with the levels last drawn, redraws the slot's field bitmap when they differ and presents it.
 * Both sides use BandLevels and DrawGeqBars, and both record what they drew in the slot, which
 * keeps the thread from repeating a paint.
 */
#include "controls/meters/geq_meter.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_draw_thread.h"
#include "platform/sys/thread.h"
#include "platform/ui/shell_state.h"

// Ordered from the top segment down. A level of 100 reaches the thresholds 96 to 20 and so lights
// the lower seven segments.
const std::array<GeqMeterSegment, GEQ_METER_SEGMENTS> GeqMeterSegmentTable = {{
    {127, 3}, {124, 2}, {122, 2}, {120, 2}, {116, 2}, {114, 2}, {112, 2}, {107, 2},
    {104, 2}, {96, 1},  {88, 1},  {74, 1},  {60, 1},  {48, 1},  {34, 1},  {20, 1},
}};

namespace {

// Colours are 0x00BBGGRR, so 0x0000FF is red. Index 0 is the unlit segment, 1-3 are the segment
// pens and 4 is the grid.
constexpr std::array<ui::COLORREF, 5> kPens = {0x101010, 0x42FF52, 0x00FFFF, 0x0000FF, 0xFFFFFF};
constexpr int kGridPen = 4;
constexpr int kGridColumns = 30;
constexpr int kGridRows = 8;
// The grid dashes fill the gaps between bars: bar 0 covers x 21-30, the dash 32-38, and bar 1
// starts at 40.
constexpr int kGridX = 32;
constexpr int kGridY = 9;
constexpr int kGridStep = 8;
constexpr int kGridLine = 7;
// Bars fill GEQ_METER_FIELD exactly: the last one ends at 21 + 19 * 30 + 10 = 601, and the
// segments run from row 10 - 3 + 1 = 8 to row 10 + 4 * 15 = 70. Changing one of these numbers
// means changing the field too.
constexpr int kBandX = 21;
constexpr int kBandStep = 19;
constexpr int kBandWidth = 10;
constexpr int kSegmentY = 10;
constexpr int kSegmentStep = 4;
constexpr int kSegmentLines = 3;
constexpr uint8_t kNotDrawn = 255;
constexpr int kLeftScale = 238;
constexpr int kRightScale = 696;
constexpr int kBottomScale = 237;
constexpr ui::Point kRightScaleAt{602, 0};
constexpr ui::Point kBottomScaleAt{20, 72};
constexpr ui::Rect kIdleEdge{20, 7, 603, 72};

struct GeqSlot {
  ui::Window* window = nullptr;   // the thread skips it while it is not on screen
  uint32_t source = GEQ_METER_NO_SOURCE;
  std::array<uint8_t, GEQ_METER_BANDS> shown{};
  ui::Bitmap field;   // the field as last drawn
  int presented = 0;
};

std::array<GeqSlot, GEQ_METER_REGISTRY_SLOTS> gRegistry;   // under ui::gcsGeqMeterLock

const ui::Bitmap& ScaleBitmap(int id) {
  static const ui::Bitmap left = ui::Bitmap::FromResource(kLeftScale);
  static const ui::Bitmap right = ui::Bitmap::FromResource(kRightScale);
  static const ui::Bitmap bottom = ui::Bitmap::FromResource(kBottomScale);
  return id == kLeftScale ? left : id == kRightScale ? right : bottom;
}

ui::Bitmap EmptyField() {
  ui::Bitmap b = ui::Bitmap::Colour(GEQ_METER_FIELD.Width(), GEQ_METER_FIELD.Height());
  return b;
}

// The band levels of a source in the image, 255 (not drawn) for bytes past its end.
void BandLevels(const uint8_t* image, uint32_t source, uint8_t* out) {
  for (int b = 0; b < GEQ_METER_BANDS; ++b) {
    // The source is the byte before band 0, so source 100 reads bytes 101 to 131.
    const uint32_t at = source + 1 + static_cast<uint32_t>(b);
    out[b] = at < METER_IMAGE_BYTES ? image[at] : kNotDrawn;
  }
}

void Pass() {
  SkinHost& host = GetSkinHost();
  uint8_t image[METER_IMAGE_BYTES];
  // Copied once and before the lock is taken, so the slots of a pass show the same meter frame and
  // the UI thread does not wait for the copy.
  host.CopyMeterImage(image);
  std::lock_guard lock(ui::gcsGeqMeterLock);
  for (GeqSlot& s : gRegistry) {
    // Asked again for each slot, so that a pass ends soon after a screen change begins. Slots not
    // reached keep their old levels in shown, and a later pass still sees the difference.
    if (ui::gbScreenChanging) return;
    if (host.BusyFlags() != 0) return;
    if (!s.window || !s.window->IsVisibleFromAnyThread() || s.source == GEQ_METER_NO_SOURCE) continue;
    uint8_t levels[GEQ_METER_BANDS];
    BandLevels(image, s.source, levels);
    if (std::memcmp(levels, s.shown.data(), GEQ_METER_BANDS) == 0) continue;
    std::memcpy(s.shown.data(), levels, GEQ_METER_BANDS);
    if (s.field.IsNull()) s.field = EmptyField();
    ui::DC dc(s.field);
    // Moves the origin so that meter point (21, 8) falls on the bitmap's (0, 0); DrawGeqBars can
    // then use the same coordinates here and in OnPaint.
    dc.SetOrigin({-GEQ_METER_FIELD.left, -GEQ_METER_FIELD.top});
    DrawGeqBars(dc, levels);
    if (s.window->PresentImage(s.field, {GEQ_METER_FIELD.left, GEQ_METER_FIELD.top})) ++s.presented;
  }
}

MeterDrawThread& Thread() {
  static MeterDrawThread* t = new MeterDrawThread(MeterThreadKind::Geq, Pass);   // lives to the end of the process
  return *t;
}

}  // namespace

void DrawGeqBars(ui::DC& dc, const uint8_t* levels) {
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      const int x = kGridX + kBandStep * c;
      const int y = kGridY + kGridStep * r;
      dc.FillSolidRect({x, y, x + kGridLine, y + 1}, kPens[kGridPen]);
    }
  }
  for (int b = 0; b < GEQ_METER_BANDS; ++b) {
    const uint8_t level = levels[b];
    // Covers kNotDrawn as well: a band past the end of the image gets no bar.
    if (level > METER_STEP_MAX) continue;
    const int x = kBandX + kBandStep * b;
    for (int k = 0; k < GEQ_METER_SEGMENTS; ++k) {
      const GeqMeterSegment& seg = GeqMeterSegmentTable[static_cast<size_t>(k)];
      // Unlit segments are painted in the dark pen, so a falling level overwrites its old bar
      // without the field being cleared first.
      const ui::COLORREF colour = kPens[level >= seg.threshold ? seg.pen : 0];
      const int y = kSegmentY + kSegmentStep * k;
      dc.FillSolidRect({x, y - kSegmentLines + 1, x + kBandWidth, y + 1}, colour);
    }
  }
}

void EnsureGeqMeterThread() {
  if (GetSkinHost().MeterInterval() != 0) Thread().Start();
}

bool StopGeqMeterThread(uint32_t waitMs) { return Thread().Stop(waitMs); }

uint32_t GeqMeterPasses() { return Thread().Passes(); }

CCGeqMeter::CCGeqMeter() { EnsureGeqMeterThread(); }

CCGeqMeter::~CCGeqMeter() {
  if (m_nSlot >= 0) {
    std::lock_guard lock(ui::gcsGeqMeterLock);
    // Pass holds this lock while it uses slot windows. Emptying the slot under it, before Destroy,
    // means the thread is done with this window and cannot find it again.
    gRegistry[static_cast<size_t>(m_nSlot)] = GeqSlot{};
  }
  if (m_nSlot >= 0) GetSkinHost().SetGeqMeterEntry(m_nSlot, false, static_cast<uint16_t>(GEQ_METER_NO_SOURCE));
  Destroy();
}

CCGeqMeter* CCGeqMeter::Create(ui::Point origin, ui::Window* parent, uint32_t source) {
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, GEQ_METER_SIZE.cx, GEQ_METER_SIZE.cy), 0,
                     ui::WS_CHILD | ui::WS_VISIBLE, ui::gstrMeterClass);
  {
    std::lock_guard lock(ui::gcsGeqMeterLock);
    // Stops at the first free slot and keeps one already held. With both slots taken m_nSlot stays
    // -1: the thread does not serve the meter, and it changes only when it is painted.
    for (size_t i = 0; i < gRegistry.size() && m_nSlot < 0; ++i) {
      if (!gRegistry[i].window) {
        gRegistry[i] = GeqSlot{};
        gRegistry[i].window = this;
        m_nSlot = static_cast<int>(i);
      }
    }
  }
  return SetSource(source);
}

// Only an engine without a console sends GEQ meter data; a source whose bands would pass the
// image end is refused.
CCGeqMeter* CCGeqMeter::SetSource(uint32_t source) {
  const SkinHost& host = GetSkinHost();
  // The last band lies at source + 31. The first test also keeps the sum from wrapping: 0xFFFFFFFF
  // + 31 would come out as 30 and pass.
  const bool fits = source < METER_IMAGE_BYTES && source + GEQ_METER_BANDS < METER_IMAGE_BYTES;
  m_nSource = !host.IsOffline() && host.IsVirtualCmuActive() && fits ? source : GEQ_METER_NO_SOURCE;
  const bool visible = IsCreated() && IsWindowVisible();
  if (m_nSlot >= 0) {
    std::lock_guard lock(ui::gcsGeqMeterLock);
    GeqSlot& s = gRegistry[static_cast<size_t>(m_nSlot)];
    s.source = m_nSource;
    // Levels 0-127 differ from this mark, so the next pass that finds the meter visible draws it
    // even if the new levels equal the old ones.
    s.shown.fill(kNotDrawn);
    // A fresh bitmap is needed because a band that is not drawn would go on showing the bar of the
    // former source.
    s.field = ui::Bitmap();
    GetSkinHost().SetGeqMeterEntry(m_nSlot, visible, static_cast<uint16_t>(m_nSource));
  }
  return this;
}

// Shown again, by its own call or a parent's, the meter draws the image's levels now and is
// requested again; hidden, it leaves the request list.
void CCGeqMeter::OnShowWindow(bool shown) {
  if (m_nSlot >= 0) {
    std::lock_guard lock(ui::gcsGeqMeterLock);
    if (shown) gRegistry[static_cast<size_t>(m_nSlot)].shown.fill(kNotDrawn);
    GetSkinHost().SetGeqMeterEntry(m_nSlot, IsWindowVisible(), static_cast<uint16_t>(m_nSource));
  }
  if (shown) Invalidate(false);
  GetSkinHost().CollectMeterAddresses();
}

int CCGeqMeter::PresentedFrames() const {
  if (m_nSlot < 0) return 0;
  std::lock_guard lock(ui::gcsGeqMeterLock);
  return gRegistry[static_cast<size_t>(m_nSlot)].presented;
}

void CCGeqMeter::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  // Without a source the meter shows just what lies behind it, not even the scales.
  if (m_nSource == GEQ_METER_NO_SOURCE) return;
  dc.DrawBitmap(ScaleBitmap(kLeftScale), 0, 0);
  dc.DrawBitmap(ScaleBitmap(kRightScale), kRightScaleAt.x, kRightScaleAt.y);
  dc.DrawBitmap(ScaleBitmap(kBottomScale), kBottomScaleAt.x, kBottomScaleAt.y);
  const SkinHost& host = GetSkinHost();
  if (!host.MeterRequestOn()) {
    DrawEdges(dc, kIdleEdge, EDGE_STATIC);
    dc.FillSolidRect({kIdleEdge.left + 1, kIdleEdge.top + 1, kIdleEdge.right - 1, kIdleEdge.bottom - 1}, ui::kBlack);
    return;
  }
  uint8_t image[METER_IMAGE_BYTES];
  host.CopyMeterImage(image);
  uint8_t levels[GEQ_METER_BANDS];
  BandLevels(image, m_nSource, levels);
  dc.FillSolidRect(GEQ_METER_FIELD, ui::kBlack);
  DrawGeqBars(dc, levels);
  if (m_nSlot >= 0) {
    std::lock_guard lock(ui::gcsGeqMeterLock);
    // The thread now finds these levels already shown and waits for a change.
    std::memcpy(gRegistry[static_cast<size_t>(m_nSlot)].shown.data(), levels, GEQ_METER_BANDS);
  }
}

ui::LRESULT CCGeqMeter::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, since OnPaint draws it itself; a separate erase would
    // flicker.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_SHOWWINDOW: OnShowWindow(wParam != 0); return ui::Window::WindowProc(msg, wParam, lParam);
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

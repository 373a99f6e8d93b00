/*
 * Shows one picture of a fixed table as a child window. Create turns the scale type and the
 * reduction flag into a table index, and that index then decides the window size, the columns
 * trimmed and the picture painted. All strips share one set of bitmaps, and moving or hiding a
 * strip also has the main view repaint the area around it.
 */
#include "controls/meters/meter_strip.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dc.h"

// Entries 2 and 7 repeat pictures 246 and 170 at other sizes; no scale selects them.
const std::array<MeterStripEntry, METER_STRIP_ENTRIES> MeterScaleSizeTable = {{
    {246, {33, 128}, 8},
    {245, {17, 62}, 2},
    {246, {18, 108}, 0},
    {170, {45, 140}, 11},
    {216, {35, 128}, 7},
    {675, {35, 128}, 7},
    {171, {24, 63}, 5},
    {170, {22, 66}, 0},
}};

namespace {

const ui::Bitmap& StripBitmap(int entry) {
  // Loaded together on the first call, then kept for the rest of the process.
  static const auto loaded = [] {
    std::array<ui::Bitmap, METER_STRIP_ENTRIES> b;
    for (size_t i = 0; i < b.size(); ++i) b[i] = ui::Bitmap::FromResource(MeterScaleSizeTable[i].bitmap);
    return b;
  }();
  return loaded[static_cast<size_t>(entry)];
}

}  // namespace

// Types 2 and 0 ignore `reduction`; type 3 gives entry 1 with it and entry 6 without.
int CCMeterStrip::SelectBitmap(int scaleType, bool reduction) {
  switch (scaleType) {
    case 1: return reduction ? 0 : 4;
    case 2: return 5;
    case 3: return reduction ? 1 : 6;
    default: return METER_STRIP_TALL_ENTRY;
  }
}

// Every strip trims by its entry's right edge; the tall level strip the same whether it is
// created or moved.
int CCMeterStrip::Width(bool fullWidth) const {
  // For the tall entry, 45 columns less a trim of 11 leave a window 34 wide.
  const MeterStripEntry& e = MeterScaleSizeTable[m_nBitmap];
  return fullWidth ? e.size.cx : e.size.cx - e.trim;
}

CCMeterStrip* CCMeterStrip::Create(ui::Point origin, ui::Window* parent, int, int scaleType, bool reduction, bool fullWidth) {
  // Loads the whole picture set now instead of during the first paint.
  StripBitmap(0);
  m_ptOrigin = origin;
  m_nScaleType = static_cast<uint32_t>(scaleType);
  m_bReductionScale = reduction;
  // Must be set before Width, which reads the entry from m_nBitmap.
  m_nBitmap = static_cast<uint32_t>(SelectBitmap(scaleType, reduction));
  const MeterStripEntry& e = MeterScaleSizeTable[m_nBitmap];
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, Width(fullWidth), e.size.cy), CONTROL_ID_NONE,
                     ui::WS_CHILD | ui::WS_VISIBLE);
  return this;
}

CCMeterStrip* CCMeterStrip::Show(bool show) {
  if (!IsCreated()) return this;
  if (show) {
    ShowWindow(ui::Show::NoActivate);
  } else {
    ShowWindow(ui::Show::Hide);
    // The main view has to redraw what the strip covered.
    InvalidateControlArea(this);
  }
  return this;
}

CCMeterStrip* CCMeterStrip::MoveTo(ui::Point origin, bool repaint, bool fullWidth) {
  m_ptOrigin = origin;
  // Invalidated before the move, while the control's rectangle is still the old place.
  if (repaint) InvalidateControlArea(this);
  MoveWindow(ui::Rect::FromSize(origin.x, origin.y, Width(fullWidth), MeterScaleSizeTable[m_nBitmap].size.cy), repaint);
  return this;
}

void CCMeterStrip::OnPaint() {
  ui::PaintDC dc(this);
  const MeterStripEntry& e = MeterScaleSizeTable[m_nBitmap];
  if (m_nBitmap == METER_STRIP_TALL_ENTRY) {
    // The rows above the picture's scale show the parent.
    PaintBehind(*this, dc);
    // Source and target both start at row 7, so the scale keeps its position and the lower 133 of
    // the 140 rows are copied.
    dc.BitBlt(0, METER_STRIP_TALL_SKIP, e.size.cx, e.size.cy - METER_STRIP_TALL_SKIP, StripBitmap(static_cast<int>(m_nBitmap)), 0,
              METER_STRIP_TALL_SKIP, ui::SRCCOPY);
    return;
  }
  // Copies the full picture width; in a narrow strip the window's edge clips the trimmed columns.
  dc.BitBlt(0, 0, e.size.cx, e.size.cy, StripBitmap(static_cast<int>(m_nBitmap)), 0, 0, ui::SRCCOPY);
}

ui::LRESULT CCMeterStrip::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, which avoids flicker, because OnPaint fills the window
    // itself.
    case ui::WM_ERASEBKGND: return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

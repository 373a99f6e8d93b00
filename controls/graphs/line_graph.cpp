/*
 * Draws one bent connector band inside its own window. Create stores the offset and shape and
 * caches the client rectangle, IsDrawable checks that they make a connector, and OnPaint builds
 * three overlapping arms from them, first in the outline colour and then inset in the fill colour.
 * The rectangle is cached once, so it describes the size at creation.
 */
#include "controls/graphs/line_graph.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "platform/ui/dc.h"

namespace {

constexpr int kArm = 5;         // band thickness
constexpr int kArmHalf = 2;     // a step's vertical arm stands 2 pixels either side of the offset

struct Geometry {
  int l, t, r, b, m;
};

}  // namespace

CCLineGraph* CCLineGraph::Create(const ui::Rect& rect, int offset, int shape, ui::Window* parent) {
  m_wOffset = static_cast<uint16_t>(offset);
  m_byShape = static_cast<uint8_t>(shape);
  int width = rect.right - rect.left + 1;
  // A rectangle without width becomes a vertical line: with left = right = 100 and offset 4 the
  // width is 1 + 4 = 5, exactly one band.
  if (rect.right <= rect.left) width += offset;
  ui::Window::Create(parent, ui::Rect::FromSize(rect.left, rect.top, width, rect.bottom - rect.top + 1), CONTROL_ID_NONE,
                     ui::WS_CHILD | ui::WS_VISIBLE);
  m_rcClient = GetClientRect();
  return this;
}

CCLineGraph* CCLineGraph::SetColours(ui::COLORREF fill, ui::COLORREF pen) {
  m_crFill = fill;
  m_crPen = pen;
  if (IsCreated()) {
    Invalidate(true);
    UpdateWindow();
  }
  return this;
}

CCLineGraph* CCLineGraph::Show(bool show) {
  if (!IsCreated()) return this;
  if (show) {
    ShowWindow(ui::Show::NoActivate);
  } else {
    ShowWindow(ui::Show::Hide);
    InvalidateControlArea(this);
  }
  return this;
}

bool CCLineGraph::IsDrawable() const {
  // An offset on the last column counts as right edge 0, the same rule OnPaint uses, so only shape
  // 1 is drawn then: width 5 with offset 4 gives r = 0.
  const int r = m_rcClient.Width() - 1 == m_wOffset ? 0 : m_rcClient.Width() - 1;
  if (m_wOffset == 0) return false;
  return m_wOffset < r || m_byShape == 1;
}

void CCLineGraph::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  if (!IsDrawable()) {
    // A bad offset is the page's fault; report it once rather than on every repaint.
    if (!m_bReported) {
      std::fprintf(stderr, "CCLineGraph: ILLEGAL PARAMETER (offset %d, shape %d)\n", m_wOffset, m_byShape);
      m_bReported = true;
    }
    return;
  }
  const int w = m_rcClient.Width();
  const int h = m_rcClient.Height();
  const Geometry g{0, 0, w - 1 == m_wOffset ? 0 : w - 1, h - 1, m_wOffset};
  // Arms as inclusive rectangles: the outline is each arm's whole area, the fill its inside;
  // drawing every outline first lets the insides run through the joints.
  std::vector<ui::Rect> arms;
  auto arm = [&](int x0, int y0, int x1, int y1) { arms.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)}); };
  if (g.m >= g.r) {
    arm(g.l, g.t, g.m, g.t + kArm - 1);
    arm(g.m - kArm + 1, g.t, g.m, g.b);
    arm(g.r, g.b - kArm + 1, g.m, g.b);
  } else if (m_byShape == 1) {
    // Shape 1 steps down from the top left to the bottom right; the other branch steps up from the
    // bottom left.
    arm(g.l, g.t, g.m + kArmHalf, g.t + kArm - 1);
    arm(g.m - kArmHalf, g.t, g.m + kArmHalf, g.b);
    arm(g.m - kArmHalf, g.b - kArm + 1, g.r, g.b);
  } else {
    arm(g.l, g.b - kArm + 1, g.m + kArmHalf, g.b);
    arm(g.m - kArmHalf, g.t, g.m + kArmHalf, g.b);
    arm(g.m - kArmHalf, g.t, g.r, g.t + kArm - 1);
  }
  for (const ui::Rect& a : arms) dc.FillSolidRect({a.left, a.top, a.right + 1, a.bottom + 1}, m_crPen);
  // Inclusive corners become exclusive ones: an arm from 0 to 4 is outlined over 0..4 and filled
  // over 1..3, which leaves a one-pixel edge.
  for (const ui::Rect& a : arms) dc.FillSolidRect({a.left + 1, a.top + 1, a.right, a.bottom}, m_crFill);
}

ui::LRESULT CCLineGraph::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint draws what lies behind, so no erase is needed.
    case ui::WM_ERASEBKGND: return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

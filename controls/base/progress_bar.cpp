/*
 * Paints a bar whose filled width follows an 8-bit position against an 8-bit maximum. Creation
 * fixes the client and text rectangles that later paints use; the setters store values, and SetPos
 * also forces a repaint once the window exists. Each paint works out the fill anew and draws
 * edges, fill and text in that order.
 */
#include "controls/base/progress_bar.h"

#include <cstdio>

#include "controls/base/control_paint.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr ui::COLORREF kEdgeDark = 0x000000;
constexpr ui::COLORREF kEdgeLight = 0x808080;

// One text buffer for every bar: it is used only while a bar paints, on the UI thread.
char gszProgressText[8];

}  // namespace

// Destroyed here because the base destructor could no longer reach this class's WindowProc.
CCProgressBar::~CCProgressBar() { Destroy(); }

CCProgressBar* CCProgressBar::Create(const ui::Rect& rect, ui::Window* parent, ui::UINT id) {
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | ui::WS_BORDER, ui::gstrProgressClass, ui::WS_EX_CLIENTEDGE);
  return this;
}

CCProgressBar* CCProgressBar::SetRange(int maximum) {
  // Only 0-255 fits: 256 would be stored as 0.
  m_byMax = static_cast<uint8_t>(maximum);
  return this;
}

CCProgressBar* CCProgressBar::SetPos(int position) {
  m_byPos = static_cast<uint8_t>(position);
  if (IsCreated()) RedrawNow(*this);
  return this;
}

int CCProgressBar::OnCreate() {
  m_rcClient = GetClientRect();
  const int half = m_rcClient.Width() / 2;
  // Centred on the width: a client 200 wide gives a text box from 80 to 120.
  m_rcText = {half - PROGRESS_TEXT_HALF_WIDTH, m_rcClient.top + 1, half + PROGRESS_TEXT_HALF_WIDTH, m_rcClient.bottom - 1};
  return 0;
}

void CCProgressBar::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect& c = m_rcClient;
  dc.FillSolidRect({c.left, c.top, c.right, c.top + 1}, kEdgeDark);
  dc.FillSolidRect({c.left, c.top, c.left + 1, c.bottom}, kEdgeDark);
  dc.FillSolidRect({c.left, c.bottom - 1, c.right, c.bottom}, kEdgeLight);
  dc.FillSolidRect({c.right - 1, c.top, c.right, c.bottom}, kEdgeLight);
  // A position past the maximum is clamped and kept; a bar without a maximum stays empty.
  double fraction = 0.0;
  if (m_byPos > m_byMax) {
    m_byPos = m_byMax;
    fraction = 1.0;
  } else if (m_byMax != 0) {
    fraction = static_cast<double>(m_byPos) / m_byMax;
  }
  // Position 30 of 120 on a client 200 wide gives 0.25, so the fill ends at x 50. It is painted
  // over the edges it covers.
  m_rcBar = {c.left, c.top, static_cast<int>(c.Width() * fraction), c.bottom};
  dc.FillSolidRect(m_rcBar, PROGRESS_BAR_FILL);
  // The longest text, 255%, takes five bytes with its terminator.
  std::snprintf(gszProgressText, sizeof gszProgressText, "%d%%", m_byPos);
  m_Text.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  m_Text.SetFont(PAIR_FONT1_WHITE);
  m_Text.SetText(gszProgressText);
  m_Text.Draw(dc, m_rcText);
}

ui::LRESULT CCProgressBar::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

/*
 * Draws a square pad with a puck and a coordinate readout, and turns mouse drags into position
 * proposals. A press or a captured move goes through Drag, which converts pixels to pad units and
 * sends them to the parent; the drag itself does not store them. The puck moves when SetValues is
 * called without notify, which stores the pair and repaints. Until the first such call both stored
 * values lie outside the range, and the pad is painted without puck or text.
 */
#include "controls/text/cell_label.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/masked_bitmap.h"
#include "controls/base/skin_host.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kCentre = 133;
// Left and top of the puck at 0: the centre 133 less half the 12-pixel puck. At 63 it starts at
// 127 + 126 = 253 and ends at 265, just inside the 266-pixel pad.
constexpr int kPuckOrigin = 127;
constexpr int kPuckSize = 12;
constexpr int kFieldBitmap = 856;
constexpr int kPuckHighlighted = 857;
constexpr int kPuck = 858;
constexpr int kPuckMask = 859;
constexpr int kTextPair = 9;
constexpr ui::COLORREF kTextColour = ui::RGB(132, 132, 132);
constexpr int kFocusInset = 2;

const ui::Bitmap& Art(int id) {
  static const ui::Bitmap field = ui::Bitmap::FromResource(kFieldBitmap);
  static const ui::Bitmap puck = ui::Bitmap::FromResource(kPuck);
  static const ui::Bitmap lit = ui::Bitmap::FromResource(kPuckHighlighted);
  static const ui::Bitmap mask = ui::Bitmap::FromResource(kPuckMask);
  switch (id) {
    case kFieldBitmap: return field;
    case kPuck: return puck;
    case kPuckHighlighted: return lit;
    default: return mask;
  }
}

int Clamp(int v) { return std::clamp(v, -CELL_LABEL_RANGE, CELL_LABEL_RANGE); }

bool InRange(int v) { return v >= -CELL_LABEL_RANGE && v <= CELL_LABEL_RANGE; }

}  // namespace

std::string SurroundPanText(int value, bool vertical) {
  if (value == 0) return " C ";
  const char side = vertical ? (value < 0 ? 'R' : 'F') : (value < 0 ? 'L' : 'R');
  char text[8];
  std::snprintf(text, sizeof text, std::abs(value) < 10 ? " %c%d" : "%c%d", side, std::abs(value));
  return text;
}

CCCellLabel::CCCellLabel() { Art(kFieldBitmap); }

CCCellLabel::~CCCellLabel() {
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCCellLabel* CCCellLabel::Create(ui::Point origin, ui::Window* parent, ui::UINT id, int kind) {
  m_nKind = kind;
  m_ptOrigin = origin;
  CCTextDraw::SetFont(kTextPair);
  // SetFont also sets the colour of its pair, so the pad's own colour has to come after it.
  CCTextDraw::SetColour(kTextColour);
  CCTextDraw::SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, CELL_LABEL_SIZE, CELL_LABEL_SIZE), id,
                     ui::WS_CHILD | ui::WS_VISIBLE);
  SetCursor(ui::ghHandCursor);
  GetSkinHost().AddFocusControl(this);
  return this;
}

void CCCellLabel::Redraw() { RedrawNow(*this); }

// Packs x into the high byte and y into the low byte, each as a signed byte: (5, -3) goes out as
// 0x05FD.
void CCCellLabel::Notify(int x, int y) {
  if (GetParent()) GetParent()->SendMessage(WMU_CELL_LABEL, GetDlgCtrlID(), ((x & 0xFF) << 8) | (y & 0xFF));
}

CCCellLabel* CCCellLabel::SetValues(int x, int y, bool notify) {
  x = Clamp(x);
  y = Clamp(y);
  // With notify the clamped pair is only sent to the parent; m_nPadX and m_nPadY keep their old
  // values until a call without it.
  if (notify) {
    Notify(x, y);
    return this;
  }
  if (x == m_nPadX && y == m_nPadY) return this;
  m_nPadX = x;
  m_nPadY = y;
  Redraw();
  return this;
}

CCCellLabel* CCCellLabel::SetEnabled(bool enabled) {
  if (enabled == m_bEnabled) return this;
  m_bEnabled = enabled;
  SetCursor(enabled ? ui::ghHandCursor : ui::ghArrowCursor);
  Redraw();
  return this;
}

CCCellLabel* CCCellLabel::SetActive(bool active) {
  if (!m_bEnabled || active == m_bActive) return this;
  m_bActive = active;
  Redraw();
  return this;
}

// Up on the screen is front.
void CCCellLabel::Drag(ui::Point at) {
  if (at == m_ptLastDrag) return;
  m_ptLastDrag = at;
  // Two pixels make one unit and the division drops the remainder: a point at (233, 83) gives x =
  // 100 / 2 = 50 and y = -(-50 / 2) = 25.
  Notify(Clamp((at.x - kCentre) / 2), -Clamp((at.y - kCentre) / 2));
}

void CCCellLabel::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  PaintBehind(*this, dc);
  const int in = m_bFocused ? kFocusInset : 0;
  dc.BitBlt(in, in, CELL_LABEL_SIZE - 2 * in, CELL_LABEL_SIZE - 2 * in, Art(kFieldBitmap), in, in, ui::SRCCOPY);
  if (m_bEnabled && InRange(m_nPadX) && InRange(m_nPadY)) {
    const std::string text = "(" + SurroundPanText(m_nPadX, false) + "," + SurroundPanText(m_nPadY, true) + ")";
    CCTextDraw::SetText(text.c_str());
    // The readout is nine characters, at 7 pixels each in this font exactly the 63 pixels between
    // right - 70 and right - 7.
    Draw(dc, {client.right - 70, client.bottom - 22, client.right - 7, client.bottom - 12});
    DrawMaskedBitmap(2 * m_nPadX + kPuckOrigin, -2 * m_nPadY + kPuckOrigin, kPuckSize, kPuckSize, dc,
                     Art(m_bActive ? kPuckHighlighted : kPuck), Art(kPuckMask));
  }
  if (m_bFocused) DrawFocusFrame(dc, client, FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH);
}

ui::LRESULT CCCellLabel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_RBUTTONDOWN: {
      const int button = msg == ui::WM_LBUTTONDOWN ? 0 : 1;
      if (wParam & (button == 0 ? ui::MK_RBUTTON : ui::MK_LBUTTON)) return 0;
      SetFocus();
      if (!m_bEnabled) return 0;
      m_nButton = button;
      m_bDragging = true;
      m_bActive = true;
      // A press at the point where the last drag ended must still propose; resetting the last
      // point keeps Drag from dropping it as a repeat.
      m_ptLastDrag = {CELL_LABEL_UNSET, CELL_LABEL_UNSET};
      Drag(at);
      SetCursor(ui::ghGrabCursor);
      SetCapture();
      Redraw();
      return 0;
    }
    case ui::WM_MOUSEMOVE:
      // Both flags are needed: the page can clear m_bActive through SetActive, and losing the
      // focus clears it too, which stops the proposals while the button is still down.
      if (m_bDragging && m_bActive) Drag(at);
      return 0;
    case ui::WM_LBUTTONUP:
    case ui::WM_RBUTTONUP: {
      const int button = msg == ui::WM_LBUTTONUP ? 0 : 1;
      if (!m_bDragging || button != m_nButton || (wParam & (button == 0 ? ui::MK_RBUTTON : ui::MK_LBUTTON))) return 0;
      m_bDragging = false;
      m_bActive = false;
      m_nButton = -1;
      SetCursor(ui::ghHandCursor);
      if (ui::Window::GetCapture() == this) ui::Window::ReleaseCapture();
      Redraw();
      return 0;
    }
    case ui::WM_SETFOCUS:
      m_bFocused = true;
      GetSkinHost().SetFocusId(GetDlgCtrlID());
      if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
      Redraw();
      return 0;
    case ui::WM_KILLFOCUS:
      m_bFocused = false;
      m_bActive = false;
      Redraw();
      return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

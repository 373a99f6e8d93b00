/*
 * Gives graph controls their shared window behaviour: creation, registration as a focus stop,
 * press tracking and the focus frame. A message first passes the mouse filter; presses and
 * releases go on to the drag source, and what is left is dispatched by message number. Focus state
 * is kept here, while derived graphs supply the painting and decide whether they take the focus.
 */
#include "controls/graphs/graph_window.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "platform/ui/shell_state.h"

CCGraphWindow::~CCGraphWindow() {
  // The skin host was given this pointer in CreateGraph, so it is taken back before the window
  // goes.
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

bool CCGraphWindow::CreateGraph(const ui::Rect& rect, ui::Window* parent, ui::UINT id,
                                const ui::WindowClass* windowClass) {
  // State is reset before the window exists, since messages may already arrive during Create.
  m_bPressed = false;
  m_bFocused = false;
  m_bShown = true;
  if (!Create(parent, rect, id, GRAPH_STYLE, windowClass)) return false;
  GetSkinHost().AddFocusControl(this);
  EnableDrag(false);
  SetWindow({rect.left, rect.top}, this);
  UpdateCursor();
  return true;
}

void CCGraphWindow::Show(bool show) { ShowControl(*this, m_bShown, show, ui::Show::Normal, true); }

void CCGraphWindow::UpdateCursor() {
  if (IsCreated()) SetCursor(TakesFocus() ? ui::ghHandCursor : ui::ghArrowCursor);
}

void CCGraphWindow::DrawFocus(ui::DC& dc) const {
  if (!m_bFocused) return;
  const ui::Rect client = GetClientRect();
  DrawFocusFrame(dc, {0, 0, client.right - 1, client.bottom - 1}, FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH);
}

void CCGraphWindow::OnFocusChange(bool focused) {
  m_bFocused = focused;
  if (focused) {
    GetSkinHost().SetFocusId(GetDlgCtrlID());
    if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
  }
  RedrawNow(*this);
}

ui::LRESULT CCGraphWindow::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (m_Mouse.Filter(msg, wParam)) {
    case MouseButtonRule::Action::Down:
      if (TakesFocus()) SetFocus();
      m_bPressed = true;
      OnButtonDown(at);
      return 0;
    case MouseButtonRule::Action::Up:
      // Only a release whose press began here counts. The flag is cleared afterwards, so IsPressed
      // still holds while the click is reported.
      if (m_bPressed) OnButtonUp(WMU_GRAPH_CLICKED, 0);
      m_bPressed = false;
      return 0;
    case MouseButtonRule::Action::None: break;
  }
  switch (msg) {
    case ui::WM_MOUSEMOVE: OnMouseMove(at); return 0;
    case ui::WM_SETFOCUS: OnFocusChange(true); return 0;
    case ui::WM_KILLFOCUS: OnFocusChange(false); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

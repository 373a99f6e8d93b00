/*
 * Turns mouse, timer, jog and focus messages into steps and drags. A press takes the capture and
 * starts the repeat wait; the release or a loss of focus ends the hold. In m_nRepeat, 0 means no
 * hold, 1 the left button stepping down and 2 the right button stepping up.
 */
#include "controls/values/fader_input.h"

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "platform/ui/shell_state.h"

// A press that also brings the focus is marked, so that its release does not step. A disabled
// fader takes the focus only.
void CCFaderInput::Press(int direction) {
  if (!m_bEnabled) {
    SetFocus();
    return;
  }
  SetCapture();
  m_nRepeat = direction;
  m_bDragging = false;
  if (!m_bFocused) {
    SetFocus();
    m_bFocusClick = true;
  }
  m_Repeat.Begin(*this);
}

const ui::Cursor* CCFaderInput::RestingCursor() const { return ui::ghHandCursor; }

// The drag cursor is shown only while the knob is dragged.
void CCFaderInput::EndDrag() {
  if (m_bDragging) SetCursor(RestingCursor());
  m_bDragging = false;
}

void CCFaderInput::Release(int direction) {
  m_Repeat.Stop(*this);
  // Without the capture the hold is already over, as after a loss of focus, and no step may
  // follow.
  if (ui::Window::GetCapture() != this) return;
  if (!m_bFocusClick && !m_bDragging) Step(direction == 1 ? -1 : 1);
  m_nRepeat = 0;
  EndDrag();
  m_bFocusClick = false;
  ui::Window::ReleaseCapture();
}

ui::LRESULT CCFaderInput::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_LBUTTONDBLCLK:
      // While the other button is down, this one neither starts nor ends a hold.
      if (!(wParam & ui::MK_RBUTTON)) Press(1);
      return 0;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK:
      if (!(wParam & ui::MK_LBUTTON)) Press(2);
      return 0;
    case ui::WM_LBUTTONUP:
      if (!(wParam & ui::MK_RBUTTON)) Release(1);
      return 0;
    case ui::WM_RBUTTONUP:
      if (!(wParam & ui::MK_LBUTTON)) Release(2);
      return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(at); return 0;
    case ui::WM_TIMER:
      // OnTimer has to run first, since it also turns the finished wait into the repeat timer.
      if (m_Repeat.OnTimer(*this, static_cast<ui::UINT>(wParam), m_nRepeat != 0 && !m_bDragging) && m_nRepeat && !m_bDragging) {
        Step(m_nRepeat == 1 ? -1 : 1);
      }
      return 0;
    // The signed step count arrives in an unsigned parameter; the casts restore a negative one.
    case WMU_JOG: Step(static_cast<int>(static_cast<ui::LPARAM>(wParam))); return 1;
    case ui::WM_SETFOCUS:
      m_bFocused = true;
      GetSkinHost().SetFocusId(GetDlgCtrlID());
      if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
      Redraw();
      return 0;
    case ui::WM_KILLFOCUS:
      m_bFocused = false;
      m_bFocusClick = false;
      // Cancels the hold without the step a release would make.
      if (m_bDragging || m_nRepeat) {
        m_Repeat.Stop(*this);
        EndDrag();
        m_nRepeat = 0;
        if (ui::Window::GetCapture() == this) ui::Window::ReleaseCapture();
      }
      Redraw();
      return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

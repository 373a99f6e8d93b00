/*
 * Turns mouse presses, moves and releases on a window into either a click message or a begin, move
 * and drop sequence sent to its parent. A press captures the mouse and stores the start point,
 * moves report a position relative to it, and the release decides between drop and click. The
 * start point is shared by all sources, so HitTest on another source can turn a reported position
 * back into the pointer's place.
 */
#include "controls/graphs/drag_source.h"

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "platform/ui/shell_state.h"

namespace {

ui::Point gStartPoint;

}  // namespace

ui::Point CCDragSource::StartPoint() { return gStartPoint; }

void CCDragSource::SetWindow(ui::Point offset, ui::Window* window) {
  m_ptOffset = offset;
  m_pWindow = window;
}

void CCDragSource::Notify(ui::UINT msg, ui::LPARAM lParam) const {
  if (m_pWindow && m_pWindow->GetParent()) m_pWindow->GetParent()->SendMessage(msg, m_pWindow->GetDlgCtrlID(), lParam);
}

void CCDragSource::OnButtonDown(ui::Point at) {
  if (!m_bEnabled || !m_pWindow) return;
  m_pWindow->SetCapture();
  m_ptPosition = at;
  gStartPoint = at;
  m_bMoved = false;
  m_bPageSwitched = false;
  ui::gbyDragState = ui::kDragStateDragging;
}

void CCDragSource::OnMouseMove(ui::Point at) {
  if (!m_bEnabled || !m_pWindow || ui::Window::GetCapture() != m_pWindow) return;
  const ui::Point pointer{at.x + m_ptOffset.x, at.y + m_ptOffset.y};
  // The strip is the band just above y 0, both ends excluded; tabs are selected only while the
  // pointer is inside it.
  m_bPageSwitched = pointer.y > -DRAG_TAB_STRIP_HEIGHT && pointer.y < 0 && GetSkinHost().SelectTabAt(pointer.x);
  // With offset (40, 300), a press at (5, 6) and the pointer at (25, 16), the position is (60,
  // 310).
  m_ptPosition = {at.x - gStartPoint.x + m_ptOffset.x, at.y - gStartPoint.y + m_ptOffset.y};
  ui::Point position = m_ptPosition;
  // The first captured move begins the drag, with no minimum distance. The parent gets the address
  // of a local copy.
  Notify(m_bMoved ? WMU_DRAG_MOVE : WMU_DRAG_BEGIN, reinterpret_cast<ui::LPARAM>(&position));
  m_bMoved = true;
  ui::gbyDragState = ui::kDragStateDragging;
}

void CCDragSource::OnButtonUp(ui::UINT clickMessage, ui::LPARAM lParam) {
  if (!m_bEnabled) {
    // A disabled source still reports clicks.
    Notify(clickMessage, lParam);
    return;
  }
  if (m_pWindow && ui::Window::GetCapture() == m_pWindow) ui::Window::ReleaseCapture();
  if (m_bMoved) {
    ui::Point position = m_ptPosition;
    Notify(WMU_DRAG_DROP, reinterpret_cast<ui::LPARAM>(&position));
  } else {
    Notify(clickMessage, lParam);
  }
  // Members are written after the parent was notified, so its handler must not delete this source.
  m_bMoved = false;
  m_bPageSwitched = false;
  ui::gbyDragState = ui::kDragStateNone;
}

bool CCDragSource::HitTest(ui::Point position) const {
  if (!m_pWindow || !m_pWindow->IsCreated() || !m_pWindow->IsWindowVisible()) return false;
  // Adding the start point undoes the subtraction made in OnMouseMove.
  const ui::Point pointer{position.x + gStartPoint.x, position.y + gStartPoint.y};
  const ui::Rect client = m_pWindow->GetClientRect();
  return m_ptOffset.x <= pointer.x && pointer.x <= m_ptOffset.x + client.Width() && m_ptOffset.y <= pointer.y &&
         pointer.y <= m_ptOffset.y + client.Height();
}

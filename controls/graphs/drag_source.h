#pragma once
// CCDragSource: lets a control (a graph) be dragged and dropped elsewhere on its page or on a
// page of another tab. The control feeds it its mouse events; it reports the moving origin to
// the control's parent (WMU_DRAG_BEGIN, WMU_DRAG_MOVE, WMU_DRAG_DROP, lParam a ui::Point* valid
// during the call), turns a press without movement into the control's own click message and
// locks the view's key commands while a drag is possible.
#include "platform/ui/window.h"

// The page tab strip lies in the 16 rows just above the page.
constexpr int DRAG_TAB_STRIP_HEIGHT = 16;

class CCDragSource {
 public:
  virtual ~CCDragSource() = default;

  void EnableDrag(bool on) { m_bEnabled = on; }
  // The control's origin in its parent and the control's window.
  void SetWindow(ui::Point offset, ui::Window* window);
  void OnButtonDown(ui::Point at);
  void OnMouseMove(ui::Point at);
  void OnButtonUp(ui::UINT clickMessage, ui::LPARAM lParam);
  // True when a dropped origin (as another drag source reports it) lies on this control.
  bool HitTest(ui::Point position) const;

  bool IsMoved() const { return m_bMoved; }
  bool PageSwitched() const { return m_bPageSwitched; }
  ui::Point Position() const { return m_ptPosition; }
  // Where the pointer was pressed in the dragged control (program-wide: one drag at a time).
  static ui::Point StartPoint();

 private:
  void Notify(ui::UINT msg, ui::LPARAM lParam) const;

  ui::Window* m_pWindow = nullptr;
  ui::Point m_ptOffset;
  ui::Point m_ptPosition;
  bool m_bEnabled = false;
  bool m_bMoved = false;
  bool m_bPageSwitched = false;
};

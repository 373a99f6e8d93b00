/*
 * Paints a group panel's marks in table order, later ones on top, and passes other messages to
 * CCGroupPanel; setting marks on an already created panel repaints it.
 */
#include "screens/monitor/monitor/marked_panel.h"

#include "platform/ui/dc.h"

CFMarkedPanel::~CFMarkedPanel() { Destroy(); }

CFMarkedPanel* CFMarkedPanel::SetMarks(std::span<const PanelMark> marks) {
  m_Marks = marks;
  if (IsCreated()) Invalidate(true);
  return this;
}

ui::LRESULT CFMarkedPanel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg != ui::WM_PAINT) return CCGroupPanel::WindowProc(msg, wParam, lParam);
  ui::PaintDC dc(this);   // the erase painted the fill and the frame
  for (const PanelMark& mark : m_Marks) dc.FillSolidRect(mark.rect, mark.colour);
  return 0;
}

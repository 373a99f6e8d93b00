#pragma once
// CFMarkedPanel: a group panel that paints filled rectangles (bands, separator lines) over its
// own fill, under the controls it holds. Its parent cannot paint them: the panel's fill is opaque.
#include <span>

#include "controls/base/group_panel.h"

struct PanelMark {
  ui::Rect rect;   // exclusive, in the panel's coordinates
  ui::COLORREF colour;
};

class CFMarkedPanel : public CCGroupPanel {
 public:
  ~CFMarkedPanel() override;
  // The table is kept by reference: it must outlive the panel.
  CFMarkedPanel* SetMarks(std::span<const PanelMark> marks);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  std::span<const PanelMark> m_Marks;
};

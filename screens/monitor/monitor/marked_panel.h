#pragma once
// CFMarkedPanel: a group panel that paints filled rectangles (bands, separator lines) over its
// own fill, under the controls it holds. Its parent cannot paint them: the panel's fill is opaque.
#include <array>
#include <span>

#include "controls/base/group_panel.h"

struct PanelMark {
  ui::Rect rect;   // exclusive, in the panel's coordinates
  ui::COLORREF colour;
};

// An engraved line, in its panel's coordinates: a grey line with a white one below it (a rule)
// or to its right (an upright).
constexpr ui::COLORREF kEngravedGrey = 0x808080;
constexpr std::array<PanelMark, 2> EngravedRule(int x0, int x1, int y) {
  return {{{{x0, y, x1, y + 1}, kEngravedGrey}, {{x0, y + 1, x1, y + 2}, ui::kWhite}}};
}
constexpr std::array<PanelMark, 2> EngravedUpright(int x, int y0, int y1) {
  return {{{{x, y0, x + 1, y1}, kEngravedGrey}, {{x + 1, y0, x + 2, y1}, ui::kWhite}}};
}

class CFMarkedPanel : public CCGroupPanel {
 public:
  ~CFMarkedPanel() override;
  // The table is kept by reference: it must outlive the panel.
  CFMarkedPanel* SetMarks(std::span<const PanelMark> marks);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  std::span<const PanelMark> m_Marks;
};

#pragma once
// CCCellLabel: the surround pan pad. A puck marks a position, horizontal (left to right) and
// vertical (rear to front) from -63 to 63, written in a corner; dragging proposes positions
// (WMU_CELL_LABEL) and the page answers with SetValues.
#include <string>

#include "controls/text/text_draw.h"
#include "platform/ui/window.h"

constexpr int CELL_LABEL_SIZE = 266;
constexpr int CELL_LABEL_RANGE = 63;
constexpr int CELL_LABEL_UNSET = 10000;

// The three-character text of a position: " C ", " L1", "R63", "F63".
std::string SurroundPanText(int value, bool vertical);

class CCCellLabel : public ui::Window, public CCTextDraw {
 public:
  CCCellLabel();
  ~CCCellLabel() override;

  CCCellLabel* Create(ui::Point origin, ui::Window* parent, ui::UINT id, int kind = 0);
  CCCellLabel* SetValues(int x, int y, bool notify);
  int GetX() const { return m_nPadX; }
  int GetY() const { return m_nPadY; }
  CCCellLabel* SetEnabled(bool enabled);
  CCCellLabel* SetActive(bool active);
  bool GetActive() const { return m_bActive; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void Drag(ui::Point at);
  void Notify(int x, int y);
  void OnPaint();
  void Redraw();

  int m_nKind = 0;
  ui::Point m_ptOrigin;
  bool m_bEnabled = true;
  bool m_bFocused = false;
  bool m_bDragging = false;
  bool m_bActive = false;
  int m_nPadX = CELL_LABEL_UNSET;
  int m_nPadY = CELL_LABEL_UNSET;
  ui::Point m_ptLastDrag{CELL_LABEL_UNSET, CELL_LABEL_UNSET};
  int m_nButton = -1;
};

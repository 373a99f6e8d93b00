#pragma once
// CCEventList: the list of the TC EVENT page: the 1000 time-code events, sixteen rows at a
// time, each with its number, trigger (a time code, a delay after the previous event, or
// manual) and action (a scene recall with the scene's number and title, or an action name).
// A delay that would fire at or after the next time-code event shows red. A small button
// per row carries the keyboard focus; the selected event lives in Common Setup word 120.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/text_draw.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int EVENT_LIST_WIDTH = 323;
constexpr int EVENT_LIST_HEIGHT = 310;
constexpr int EVENT_LIST_MAX_ROWS = 16;
constexpr int EVENT_LIST_COLUMNS = 4;
// SetSel with this bit in the event selects without moving the focus.
constexpr uint32_t EVENT_SELECT_KEEP_FOCUS = 0x80000000u;
constexpr int EVENT_SELECTION_WORD = 120;   // Common Setup
constexpr int EVENT_HIGHLIGHT_WORD = 40;    // Common Setup: the event shown in light blue

class CCEventList : public ui::Window {
 public:
  CCEventList();
  ~CCEventList() override;

  CCEventList* Create(ui::Point origin, ui::Window* parent, ui::UINT id);

  int GetSel() const { return m_nEventSel; }
  int GetRows() const { return m_nRows; }
  int GetTop() const { return m_nTop; }
  // `top` -1 keeps the event on the page.
  void SetSel(uint32_t event, int top, bool focus);
  // Shows the selection the console reports, keeping the focus. The console already holds it,
  // so it is not written back: with two selections on the line at once, writing each late echo
  // back would make the page and the console answer each other for ever.
  void FollowSel(int event);
  int KeyUp(ui::UINT focusedId, bool shift);
  int KeyDown(ui::UINT focusedId, bool shift);
  int KeyPage(int key, ui::UINT focusedId, bool shift);
  // One row button, or all of them for row -1.
  void EnableRows(bool enable, int row);
  bool IsRowEnabled(int row) const;
  void InvalidateRows();

  CCButton& RowButton(int row) { return m_RowButtons[static_cast<size_t>(row)]; }
  CCScrollBar& ScrollBar() { return m_ScrollBar; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void Select(uint32_t event, int top, bool focus, bool writeBack);
  void AddColumn(const char* title, int width);
  int MoveBy(int target, ui::UINT focusedId, bool shift, int leave);
  void TakeTop(int top);
  void Notify();
  void OnPress(ui::Point at);
  void OnChildFocus(ui::UINT id);
  void OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam);
  void OnPaint();
  void PaintHeader(ui::DC& dc);
  void PaintGrid(ui::DC& dc);
  void PaintRow(ui::DC& dc, int row);

  std::array<CCTextDraw, EVENT_LIST_COLUMNS> m_HeaderText;
  CCTextDraw m_GroupTitle;
  CCTextDraw m_CellText;
  std::array<int, EVENT_LIST_COLUMNS> m_anColumnX{};
  std::array<int, EVENT_LIST_COLUMNS> m_anColumnWidth{};
  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nTop = 0;
  int m_nEventSel = 0;
  CCScrollBar m_ScrollBar;
  ui::Rect m_rcRows;
  std::array<CCButton, EVENT_LIST_MAX_ROWS> m_RowButtons;
  ui::UINT m_nId = 0;
};

#pragma once
// CCLibBrowser: the scene list of the SCENE MEMORY page: the 1000 scene memories, thirteen
// rows at a time, each with its number, title and protection and one of three column sets
// (library links, time stamp and comment, MIDI events). The protect switch and the library
// links are edited in place; everything else is read from the scene directory. The page owns
// the selection: the list asks for one (WMU_LIST_SELECT) and shows what the page selects.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/text/text_draw.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int SCENE_LIST_MAX_ROWS = 13;
constexpr int SCENE_LIST_SCENES = 1000;
constexpr int SCENE_LIBRARY_GROUPS = 3;   // unit, patch, name

// What WMU_SCENE_ENTRY_CHANGED tells in lParam besides a library group 0-2.
constexpr int SCENE_ENTRY_PROTECT = 3;
constexpr int SCENE_ENTRY_LINK = 4;

// The list's state that outlives the page: the column set, the first visible scene and the
// column whose control takes the focus (0 protect, 1-6 number and LINK buttons of the three
// groups, 7 the scroll bar).
struct SceneListMemory {
  int columnSet = 0;
  int top = 0;
  int focusColumn = 0;
};
SceneListMemory& SceneListState();
void ResetSceneListState();

class CCLibBrowser : public ui::Window {
 public:
  CCLibBrowser();
  ~CCLibBrowser() override;

  CCLibBrowser* Create(const ui::Rect& rect, ui::Window* parent, ui::UINT id);

  // The only way the selection changes: `top` -1 keeps the scene on the page.
  void Select(int scene, int top, bool focus);
  int GetSel() const { return m_nSel; }
  int GetTop() const { return SceneListState().top; }
  int GetVisibleRows() const { return m_nVisibleRows; }
  int GetFirstMarked(int& count) const;
  void SetColumnSet(int set);
  // A WMU_KEY code; LIST_LEAVE_ codes for keys left to the page, LIST_KEY_HANDLED otherwise.
  int HandleKey(int key, bool shift);
  void OnJog(int steps, bool shift);
  void SendSceneEntryEvent(int scene);
  // Redraws the rows after the scene directory changed.
  void InvalidateRows();

  CCScrollBar& ScrollBar() { return m_ScrollBar; }
  CCButton& ProtectButton(int row) { return m_ProtectButtons[static_cast<size_t>(row)]; }
  CCLabel& ReadOnlyBadge(int row) { return m_ReadOnlyBadges[static_cast<size_t>(row)]; }
  CCButton& NumberButton(int row, int group) { return m_NumberButtons[static_cast<size_t>(row * SCENE_LIBRARY_GROUPS + group)]; }
  CCButton& LinkButton(int row, int group) { return m_LinkButtons[static_cast<size_t>(row * SCENE_LIBRARY_GROUPS + group)]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  // A child id told apart: the kind (0 the list, 1 protect, 2 number, 3 LINK, 4 scroll bar,
  // 5 other), its focus column and row, and the library group of a number or LINK button.
  struct ChildId {
    int kind;
    int focusColumn;
    int row;
    int group;
  };
  ChildId Classify(ui::UINT id) const;
  int NextIndex(int step, bool wrap) const;
  void Request(int scene);
  int Attribute(int scene) const;
  bool LinksLocked() const;
  int RowOf(int scene) const;
  int SelectedRow() const;
  ui::Window* ControlAt(int focusColumn, int row);
  void FocusControl(int focusColumn, int row);
  void RefreshRows();
  void RefreshRow(int row);
  void ToggleProtect(int scene, bool on);
  void ToggleLink(int scene, int group, int state);
  void OnPress(ui::Point at);
  void OnChildClicked(ui::UINT id, ui::LPARAM state);
  void OnChildPressed(ui::UINT id);
  void OnChildFocus(ui::UINT id);
  void OnSetFocus();
  void OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam);
  int KeyRight(const ChildId& focused, bool shift);
  int KeyLeft(const ChildId& focused);
  void OnPaint();
  void PaintHeader(ui::DC& dc);
  void PaintRow(ui::DC& dc, int row);
  void PaintGrid(ui::DC& dc);
  void DrawText(ui::DC& dc, const char* text, const ui::Rect& rect, int pair);

  std::array<CCTextDraw, 14> m_HeaderText;
  CCTextDraw m_CellText;
  std::array<CCButton, SCENE_LIST_MAX_ROWS> m_ProtectButtons;
  std::array<CCLabel, SCENE_LIST_MAX_ROWS> m_ReadOnlyBadges;
  std::array<CCButton, SCENE_LIST_MAX_ROWS * SCENE_LIBRARY_GROUPS> m_NumberButtons;
  std::array<CCButton, SCENE_LIST_MAX_ROWS * SCENE_LIBRARY_GROUPS> m_LinkButtons;
  std::array<bool, SCENE_LIST_MAX_ROWS> m_abBadgeShown{};
  CCScrollBar m_ScrollBar;
  int m_nVisibleRows = 0;
  ui::Rect m_rcList;
  int m_nSel = 0;
  ui::UINT m_nId = 0;
};

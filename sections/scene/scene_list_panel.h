#pragma once
// CCSceneListPanel: the "DESTINATION SCENE" panel of the global paste page: the stored scene
// memories 01.0 to 99.9 with their titles, a PROTECT switch beside each visible row and the
// From and To knobs that choose the range the page pastes into. The range and the first
// visible row outlive the panel for the rest of the run.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "controls/text/text_draw.h"
#include "controls/values/knob.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"

constexpr int SCENE_LIST_ROWS = 13;
constexpr int SCENE_LIST_FIRST_SLOT = 10;
constexpr int SCENE_LIST_LAST_SLOT = 999;
constexpr int SCENE_LIST_TOP_MAX = 987;
// Ids relative to the panel's own.
constexpr int SCENE_PANEL_LIST = 1;
constexpr int SCENE_PANEL_HEADER = 2;
constexpr int SCENE_PANEL_PROTECT = 3;
constexpr int SCENE_PANEL_SCROLL = 16;
constexpr int SCENE_PANEL_FROM = 17;
constexpr int SCENE_PANEL_TO = 18;
// The lParam of the owner's notice after a protection change.
constexpr int SCENE_PANEL_PROTECT_CHANGED = 4;

uint16_t& SceneListTopSlot();
uint16_t& SceneListFromSlot();
uint16_t& SceneListToSlot();

class CCSceneListPanel : public ui::Window {
 public:
  CCSceneListPanel();
  ~CCSceneListPanel() override;

  CCSceneListPanel* Create(int x, int y, ui::Window* parent, ui::UINT id);
  void Refresh();
  // Slots minus 10: the panel counts from scene 01.0.
  void GetRange(uint16_t& from, uint16_t& to) const;
  // The four characters of each end's number text ("01.0"), no terminator.
  void GetRangeTexts(char* fromText, char* toText) const;

  // Keyboard navigation inside the panel: the id the owner records as focused, or -1 for no
  // move. A named control gets the focus from the function itself.
  void FocusControl(int id);
  int FocusUp(int id, bool shift);
  int FocusDown(int id, bool shift);
  int FocusLeft(int id, bool shift);
  int FocusRight(int id, bool shift);
  // The data wheel on a PROTECT button: one row a step (ten with Shift), a positive count
  // towards the lower scene numbers, scrolling the list at its ends. The new focus or -1.
  int OnDataWheel(int steps, bool shift);

  CCList& List() { return m_List; }
  CCButton& Protect(int row) { return m_aProtect[size_t(row)]; }
  CCKnob& FromKnob() { return m_From; }
  CCKnob& ToKnob() { return m_To; }
  CCScrollBar& ScrollBar() { return m_Scroll; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void ShowRows();
  void SetKnobs();
  void OnProtectClick(int row);
  void OnKnobValue(int relative, int value);
  void OnVScroll(int code, int position);
  void TakeListRange();
  void OnListFocus();
  // The PROTECT row of an id, -1 for another control.
  int ProtectRow(int id) const;
  int Id(int relative) const { return static_cast<int>(m_nId) + relative; }
  int Focused(int relative);
  void ScrollTopBy(int rows);

  bool m_bFirstRefresh = true;
  ui::UINT m_nId = 0;
  CCLabel m_Title;
  CCList m_List;
  std::array<CCLabel, 3> m_aHeader;
  std::array<CCButton, SCENE_LIST_ROWS> m_aProtect;
  CCScrollBar m_Scroll;
  CCKnob m_From;
  CCKnob m_To;
  CCTextDraw m_Text;
};

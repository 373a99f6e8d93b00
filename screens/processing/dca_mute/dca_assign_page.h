#pragma once
// CFDcaAssign: the DCA ASSIGN page of functions 21 (inputs, DCA 1-12) and 13 (MIX 1-48,
// DCA 9-12): the assignment grid, each group's name, CLEAR, CUE and MUTE, the DCA faders and
// the DCA LEVEL SET panel. The name is edited in the name editor; CLEAR asks first.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/values/fader.h"
#include "screens/processing/dca_mute/assign_page.h"

constexpr ui::UINT DCA_LEVEL_PANEL_ID = 1580;
constexpr ui::UINT DCA_ALL_NOMINAL_ID = 1581;
constexpr ui::UINT DCA_ALL_MINIMUM_ID = 1582;
constexpr ui::UINT DCA_CLEAR_ID = 1596;    // + row
constexpr ui::UINT DCA_CUE_ID = 1608;      // + row
constexpr ui::UINT DCA_MUTE_ID = 1620;     // + row
constexpr ui::UINT DCA_SCROLL_ID = 1656;
constexpr ui::UINT DCA_NAME_ID = 1657;     // + row
constexpr ui::UINT DCA_GRID_ID = 1669;     // + column + 24 row
constexpr ui::UINT DCA_FADER_ID = 1957;    // + row

// What the page keeps over the closing of its function: the scroll position and the MUTE row
// of each side, and the faders the keys last reached from the name column, the scroll bar
// and the MUTE column (groups).
struct DcaAssignMemory : AssignScrollMemory {
  std::array<int, 2> muteRow{};
  int nameFader = 0;     // DCA 1
  int scrollFader = 2;   // DCA 3
  int muteFader = 10;    // DCA 11
};
DcaAssignMemory& DcaMemory();
void ResetDcaMemory();

class CFDcaAssign : public CFAssignPage {
 public:
  CFDcaAssign();
  ~CFDcaAssign() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void RefreshAll();
  void RefreshLiveLevels();
  void LayoutColumnHeaders(int pos);

  CCButton& NameButton(int r) { return m_aName[static_cast<size_t>(r)]; }
  CCButton& Clear(int r) { return m_aClear[static_cast<size_t>(r)]; }
  CCButton& Cue(int r) { return m_aCue[static_cast<size_t>(r)]; }
  CCButton& Mute(int r) { return m_aMute[static_cast<size_t>(r)]; }
  CCFader& Fader(int r) { return m_aFader[static_cast<size_t>(r)]; }
  CCButton& AllNominal() { return m_btnAllNominal; }
  CCButton& AllMinimum() { return m_btnAllMinimum; }
  CPBase* NameEditor() { return m_pNameEditor.get(); }

 protected:
  int CellValue(int k, int g) const override;
  void WriteCell(int k, int g, bool on) override;
  void RefreshForPos(int pos) override { LayoutColumnHeaders(pos); }
  void ClearAssigns() override;

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnCtrlClick(ui::UINT id, int state);
  void SetAllLevels(int level);
  void OpenNameEdit(int r);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnCtrlFocus(ui::UINT id);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnEngineSetup(int address, int length);
  void OnEngineSetupBit(int address, int bit);
  void OnSelect(int channel);
  int CueBase() const;
  void ShowCue(int g);
  // Keys (dca_assign_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  ui::UINT KeyTarget(ui::UINT focused, int key, bool shift);
  ui::UINT FaderTarget(int g, int key);
  ui::UINT FaderId(int g) const { return DCA_FADER_ID + static_cast<ui::UINT>(g - m_nFirstGroup); }
  void MoveTo(ui::UINT id);

  CCLabel m_lblFaderTitle;
  CCGroupPanel m_LevelPanel;
  CCButton m_btnAllNominal;
  CCButton m_btnAllMinimum;
  std::array<CCFader, ASSIGN_GROUPS> m_aFader;
  std::array<CCButton, ASSIGN_GROUPS> m_aName;
  std::array<CCButton, ASSIGN_GROUPS> m_aClear;
  std::array<CCButton, ASSIGN_GROUPS> m_aCue;
  std::array<CCButton, ASSIGN_GROUPS> m_aMute;
  std::unique_ptr<CPBase> m_pNameEditor;
  int m_nNameRow = 0;
};

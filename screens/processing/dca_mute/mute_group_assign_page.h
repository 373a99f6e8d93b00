#pragma once
// CFMuteGroupAssign: the MUTE GROUP ASSIGN page of functions 21 (inputs, mute groups 1-12) and
// 13 (MIX, MATRIX and the two STEREO buses, mute groups 9-12): the assignment grid, each
// group's MUTE ON/OFF and CLEAR, a MUTE SAFE switch per shown channel and the MODE of the
// console's mute group keys. CLEAR asks first.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "screens/processing/dca_mute/assign_page.h"

constexpr ui::UINT MUTE_SAFE_TITLE_ID = 2818;
constexpr ui::UINT MUTE_ON_OFF_ID = 2831;     // + row
constexpr ui::UINT MUTE_CLEAR_ID = 2843;      // + row
constexpr ui::UINT MUTE_SAFE_ID = 2855;       // + column
constexpr ui::UINT MUTE_DIRECT_RECALL_ID = 2879;
constexpr ui::UINT MUTE_MASTER_ID = 2880;
constexpr ui::UINT MUTE_GRID_ID = 2881;       // + column + 24 row
constexpr ui::UINT MUTE_MODE_PANEL_ID = 3457;
constexpr ui::UINT MUTE_SCROLL_ID = 3458;
constexpr int MUTE_OUTPUT_COLUMNS = 74;       // MIX 1-48, MATRIX 1-24, STEREO A, STEREO B

// What the page keeps over the closing of its function: the scroll position of each side and
// the MODE button clicked last.
struct MuteGroupAssignMemory : AssignScrollMemory {
  ui::UINT lastMode = MUTE_DIRECT_RECALL_ID;
};
MuteGroupAssignMemory& MuteGroupMemory();
void ResetMuteGroupMemory();

class CFMuteGroupAssign : public CFAssignPage {
 public:
  CFMuteGroupAssign();
  ~CFMuteGroupAssign() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void RefreshAll();
  void RefreshMuteSafe(int pos);
  void LayoutColumnHeaders(int pos);
  void ShowMuteSafe(int column, int state);
  void ShowMuteOnOff(int row, int state);

  CCButton& MuteOnOff(int r) { return m_aMuteOnOff[static_cast<size_t>(r)]; }
  CCButton& Clear(int r) { return m_aClear[static_cast<size_t>(r)]; }
  CCButton& MuteSafe(int c) { return m_aMuteSafe[static_cast<size_t>(c)]; }
  CCButton& DirectRecall() { return m_btnDirectRecall; }
  CCButton& MuteMaster() { return m_btnMuteMaster; }

 protected:
  int CellValue(int k, int g) const override;
  void WriteCell(int k, int g, bool on) override;
  void OutputColumnNumber(int k, char* text) const override;
  void RefreshForPos(int pos) override;
  void ClearAssigns() override;

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void ShowMode();
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlFocus(ui::UINT id);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnEngineSetupBit(int address, int bit);
  void OnSelect(int channel);
  // The output channel whose bits column k reads (STEREO B: its first channel).
  static int OutputChannelOf(int k);
  // The column of an output channel, -1 for a number beyond the outputs (the reverse map of
  // the MUTE SAFE bytes counts on past STEREO B).
  static int OutputColumnOf(int channel);
  int MuteSafeOf(int k) const;
  // Keys (mute_group_assign_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  ui::UINT KeyTarget(ui::UINT focused, int key, bool shift);
  void MoveTo(ui::UINT id);

  CCGroupPanel m_ModePanel;
  CCButton m_btnDirectRecall;
  CCButton m_btnMuteMaster;
  std::array<CCButton, ASSIGN_GROUPS> m_aMuteOnOff;
  std::array<CCButton, ASSIGN_GROUPS> m_aClear;
  std::array<CCButton, ASSIGN_COLUMNS> m_aMuteSafe;
  CCLabel m_lblMuteSafe;
  std::array<int, ASSIGN_COLUMNS> m_anDrawnSafe{};   // reset with every page object
};

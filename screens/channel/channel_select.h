#pragma once
// CPChannelSelect: the popup that picks a channel, a bus, a graphic EQ, an effect's source or
// destination, a key-in source or a port. The mode fixes the title, what is offered, where
// the current value is read and what a pick writes; a pick is written through the store's
// setters and the popup ends at once, the screens follow the console's echo.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_base.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "screens/channel/select_tables.h"

constexpr ui::UINT SELECT_TAB_PANEL_ID = 1361;
constexpr ui::UINT SELECT_TAB_FIRST_ID = 1362;
constexpr ui::UINT SELECT_GRID_FIRST_ID = 1368;
constexpr ui::UINT SELECT_STEREO_FIRST_ID = 1416;
constexpr ui::UINT SELECT_OFF_ID = 1424;
constexpr ui::UINT SELECT_LIST_ID = 1425;
constexpr ui::UINT SELECT_LIST_BAR_ID = 1426;
constexpr ui::UINT SELECT_OK_ID = 1427;
constexpr ui::UINT SELECT_CANCEL_ID = 1428;
constexpr int SELECT_GRID_BUTTONS = 48;
constexpr int SELECT_STEREO_BUTTONS = 8;
constexpr int SELECT_LIST_ROOM = 400;

class CPChannelSelect : public CPBase {
 public:
  // Reads the mode's current value, creates and shows the popup with the focus on CANCEL.
  // Without a window (three popups open, or no such mode) the object stays inert.
  CPChannelSelect(ui::Window* owner, uint32_t mode, uint32_t argA, uint32_t argB);
  ~CPChannelSelect() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  int GetTabCount() const;
  int GetCurrentTab() const;
  int GetTabKind() const;
  uint32_t Mode() const { return m_nMode; }
  uint32_t Value() const { return m_nValue; }
  bool ConfirmOpen() const { return m_bConfirmOpen; }
  CPMessage* Confirmation() const { return m_pConfirm.get(); }
  CCButton& TabButton(int t) { return m_aTab[static_cast<size_t>(t)]; }
  CCButton& GridButton(int i) { return m_aGrid[static_cast<size_t>(i)]; }
  CCLabel& GridLabel(int i) { return m_aGridName[static_cast<size_t>(i)]; }
  CCLabel& PairMark(int k) { return m_aPairMark[static_cast<size_t>(k)]; }
  CCLabel& StereoMark(int k) { return m_aStereoMark[static_cast<size_t>(k)]; }
  CCButton& StereoButton(int j) { return m_aStereo[static_cast<size_t>(j)]; }
  CCLabel& StereoLabel(int j) { return m_aStereoName[static_cast<size_t>(j)]; }
  CCLabel& StereoCaption(int k) { return m_aStereoCaption[static_cast<size_t>(k)]; }
  CCButton& OffButton() { return m_Off; }
  CCButton& OkButton() { return m_Ok; }
  CCButton& CancelButton() { return m_Cancel; }
  CCGroupPanel& TabPanel() { return m_TabPanel; }
  CCList& PortList() { return m_List; }
  // The value each port-list row stands for.
  uint32_t RowValue(int row) const;

  // Whether picking m_nValue in mode 2 takes the partner GEQ away from another channel.
  bool IsGeqStealNeeded() const;

 private:
  int OnCreate();
  void OnPaint();
  void BuildTabBar();
  void BuildGrid();
  void BuildGeqGrid();
  void BuildStereoRow();
  void BuildPortList();
  void ShowCurrentValue();
  void SelectTab(int tab);
  void ShowInputTab(int half, SelectTabBase base);
  void ShowOutputTab(bool matrix, SelectTabBase base);
  void LayStereoRow(bool outputs);
  void ShowGridAndStereo(bool show);
  void ShowPortList(bool show);
  void MarkTaken(int tab);
  void ShowGeqTargets();
  void FillPortList(bool refresh);
  bool IsOn(int channel, SelectTabBase base) const;
  bool OutputTab() const;

  void OnCtrlClick(ui::UINT id, ui::LPARAM state);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnKey(ui::WPARAM key, ui::LPARAM shift);
  void OnJog(ui::WPARAM steps, ui::LPARAM shift);
  void OnUnitChange(ui::WPARAM address, bool bitWrite);
  void OnPairingChanged(ui::WPARAM side);
  void OnSelInputChannel();
  void OnSelOutputChannel();
  int NextFocus(int key, bool shift, int id) const;
  void MoveFocus(int id);

  bool PickValue(ui::UINT id, uint32_t* value) const;
  void Apply();
  void ConfirmGeqSteal();
  void ApplyGeqPatch();
  void ApplyEffectInput();
  void SendSelectResult(uint32_t value);
  void End(int result);

  uint32_t m_nMode;
  uint32_t m_nValue = SELECT_VALUE_NONE;
  uint32_t m_nSavedValue = SELECT_VALUE_NONE;
  uint32_t m_nArgA;
  uint32_t m_nArgB;
  std::array<uint32_t, SELECT_LIST_ROOM> m_anRowAddress;
  std::array<uint16_t, SELECT_LIST_ROOM> m_anRowPort;
  ui::Window* m_hOwner;
  CCGroupPanel m_TabPanel;
  std::array<CCButton, SELECT_TAB_MAX> m_aTab;
  std::array<CCButton, SELECT_GRID_BUTTONS> m_aGrid;
  std::array<CCLabel, SELECT_GRID_BUTTONS> m_aGridName;
  std::array<CCLabel, SELECT_GRID_BUTTONS / 2> m_aPairMark;
  std::array<CCButton, SELECT_STEREO_BUTTONS> m_aStereo;
  std::array<CCLabel, SELECT_STEREO_BUTTONS> m_aStereoName;
  std::array<CCLabel, SELECT_STEREO_BUTTONS / 2> m_aStereoMark;
  std::array<CCLabel, SELECT_STEREO_BUTTONS / 2> m_aStereoCaption;
  CCList m_List;
  CCButton m_Ok;
  CCButton m_Off;
  CCButton m_Cancel;
  std::unique_ptr<CPMessage> m_pConfirm;
  bool m_bConfirmOpen = false;
  bool m_bHasOff = false;
  bool m_bClosing = false;
  bool m_bEnded = false;
  bool m_bPortListStale = false;
  bool m_bGridIsOutput = false;
  int m_nRows = 0;
};

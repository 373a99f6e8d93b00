#pragma once
// CFFaderStart: the FADER START tab of the MIDI/GPI/TC function. The selected engine's fader
// start lines, by input channel pair (mode 0) or by input port pair of three units (modes
// 1-8): what each line fires (a GPI OUT pair, an MMC command or an RS422 transport) and on
// which unit. A line is edited in the USER DEFINE KEY SETUP window; the page writes only the
// mode and the clearing of all lines, after a confirmation.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

class CPMessage;

constexpr ui::UINT FS_INITIALIZE_ID = 1536;
constexpr ui::UINT FS_MODE_FIRST_ID = 1537;   // + mode 0-8
constexpr ui::UINT FS_ROW_FIRST_ID = 1546;    // + visible row 0-11
constexpr ui::UINT FS_LIST_ID = 1558;
constexpr int FADER_START_MODES = 9;
constexpr int FADER_START_LINES = 56;
constexpr int FADER_START_VISIBLE_ROWS = 12;

// What outlives the page: the mode shown last and the list's position in it.
struct FaderStartMemory {
  int mode = 0;
  int row = 0;
  int top = 0;
};
FaderStartMemory& FaderStartPositions();

// The OUTPUT TYPE, OUTPUT PORT and PARAMETER texts of one entry word.
struct FaderStartTexts {
  std::string type, port, parameter;
};
FaderStartTexts FormatFaderStartEntry(uint16_t entry);

class CFFaderStart : public ui::Window {
 public:
  CFFaderStart();
  ~CFFaderStart() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCList& List() { return m_List; }
  CCButton& ModeButton(int mode) { return m_Modes[size_t(mode)]; }
  CCButton& Initialize() { return m_Initialize; }
  CCButton& RowButton(int r) { return m_RowButtons[size_t(r)]; }
  CCLabel& NameLabel(int r) { return m_Names[size_t(r)]; }
  CPMessage* OpenConfirmation() const { return m_pConfirm.get(); }
  int ShownMode() const { return FaderStartPositions().mode; }

 private:
  int OnCreate();
  void ShowMode(int mode, bool lightButton);
  void RefreshRows();
  void OnClicked(ui::UINT id, int state);
  void OnPopupResult(int result);
  void OnEngineSetup(int address, int length);
  void OnListSelect();
  // Keys and focus (fader_start_keys.cpp).
  void OnKey(int key, bool shift);
  void OnControlFocus(ui::UINT id);
  void FocusSelectedRow();
  void ScrollOneRow(int delta);
  ui::Window* ControlOf(int id);

  CCGroupPanel m_ModeGroup;
  std::array<CCButton, FADER_START_MODES> m_Modes;
  CCLabel m_Heading;
  std::array<CCLabel, FADER_START_VISIBLE_ROWS> m_Names;
  std::array<CCLabel, FADER_START_VISIBLE_ROWS> m_Seconds;
  std::array<CCButton, FADER_START_VISIBLE_ROWS> m_RowButtons;
  CCList m_List;
  CCButton m_Initialize;
  // Per list row: the channel or port it stands for (-1 a filler row).
  std::array<int, 160> m_anRowTarget{};
  int m_nRows = 0;
  std::unique_ptr<CPMessage> m_pConfirm;
  std::unique_ptr<ui::Window> m_pSetup;
  int m_nOpenedBy = -1;
};

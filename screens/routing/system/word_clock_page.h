#pragma once
// CFWordClock: the WORD CLOCK page of the SYSTEM CONNECTION function. It chooses the system's
// word-clock master, the setting level and, for every console, engine and unit, whether it
// follows the master or its own word-clock input, and shows with a lamp per choice whether
// each device is locked. It edits the view's word-clock model and confirms master changes
// and the return to BASIC first.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/message_popup.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "screens/routing/system/word_clock_model.h"

constexpr int WORD_CLOCK_CELLS = 96;
constexpr ui::UINT WORD_CLOCK_BASIC_ID = 1536;
constexpr ui::UINT WORD_CLOCK_ADVANCED_ID = 1537;
constexpr uint32_t WORD_CLOCK_HIDDEN = 0x100;   // status bit of a hidden cell
constexpr uint32_t WORD_CLOCK_LAMP_MASK = 0xFF;

// One cell of the page: its button, place, caption, availability by operation mode index
// and status (lamp code in bits 0-7, the hidden flag in bit 8).
struct WordClockCell {
  uint16_t id;
  uint16_t left, top, width, height;
  const char* caption;
  std::array<uint8_t, 4> modes;
  uint32_t status;
};
// The 96 cells: engine masters A/B, slot-1 card pairs A/B, console masters 1/2, console,
// engine and unit word-clock inputs (AUTO then W.CLOCK IN of each device).
extern std::array<WordClockCell, WORD_CLOCK_CELLS> WordClockCellTable;
int WordClockCellOf(ui::UINT id);   // the row of a cell id, -1 for none

// The key walk's position: block, column and row.
struct WordClockFocus {
  int block = 0;
  int column = 0;
  int row = 0;
};

class CFWordClock : public ui::Window {
 public:
  CFWordClock() = default;
  ~CFWordClock() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  bool IsWordClockCellAvailable(int c) const;
  bool IsInputUnitCellAvailable(int unit, int engine) const;
  bool IsOutputUnitCellAvailable(int unit, int engine) const;
  // Whether a shown cell takes clicks: this console, the unit and its link decide.
  bool IsWordClockCellEnabled(int c) const;
  void ShowWordClockLabels();
  void ShowUnitLabels();
  void ShowWordClockCells();
  void BindWordClockCells();
  void UpdateCellStatus(int c);
  void RefreshWordClockStatus();
  void SetUnitWordClockInput(ui::UINT id, bool on, bool fromStatus);

  // Keys: the block walk.
  bool FindFocusCell(ui::UINT id);
  bool MoveWordClockFocus(ui::WPARAM key);
  const WordClockFocus& FocusPosition() const { return m_Focus; }

  CCDataButton& Cell(int c) { return m_aCell[static_cast<size_t>(c)]; }
  CCDataButton& LevelButton(int i) { return i ? m_btnAdvanced : m_btnBasic; }
  CCLabel& FsText() { return m_lblFs; }
  CPMessage* Confirmation() const { return m_pConfirm.get(); }
  int PendingAction() const { return static_cast<int>(m_nPending); }
  // The labels by role, for the look of a mode.
  CCLabel& MasterLabel() { return m_lblMaster; }
  CCLabel& MasterEngineLabel() { return m_lblEngine; }
  CCLabel& SlotLabel() { return m_lblSlot; }
  CCLabel& MasterConsoleLabel() { return m_lblConsole; }
  CCLabel& InputSelectLabel() { return m_lblInputSelect; }
  CCLabel& InputUnitsLabel() { return m_lblInputUnits; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnClick(ui::UINT id, int state);
  void OnPopupResult(int result);
  void OnKey(ui::WPARAM key);
  void OnCommonSetup(int address);
  void OnEngineStatus(int address, int length);
  void OnUnitTypes(int address, int length);
  void DrawStatusLamps(ui::DC& dc);
  void InvalidateLamp(const ui::Rect& lamp);
  void ShowFs();
  void RefreshLevelButtons();
  void Confirm(const char* title, const ui::Rect& client, const char* line1, uint32_t action);
  void SetInputField(int address, int field, int value, bool on);
  void ApplyUnitLinks();
  WordClockModel* Model() const;
  void ShowUnitCells(int slot);
  void ShowCell(int c);
  void FocusCell(ui::UINT id);
  bool Visible(ui::UINT id) const;

  WordClockFocus m_Focus;
  WordClockFocus m_Saved;
  int m_nLineDown = 0;     // Console Status byte 71 bits 0-1 as last seen
  uint32_t m_nPending = 0; // action in bits 0-7, argument in bits 8-15
  uint8_t m_byZero = 0;
  uint8_t m_byOne = 1;
  std::array<CCDataButton, WORD_CLOCK_CELLS> m_aCell;
  CCDataButton m_btnBasic;
  CCDataButton m_btnAdvanced;
  std::array<ui::Bitmap, 5> m_aLamp;
  ui::Bitmap m_bmLegend;
  ui::Bitmap m_bmBack;
  CCLabel m_lblMaster;
  CCGroupPanel m_pnlLevel;
  CCLabel m_lblEngine;
  std::array<CCLabel, 2> m_aEngineRow;
  CCLabel m_lblSlot;
  CCLabel m_lblConsole;
  std::array<CCLabel, 2> m_aConsoleRow;
  CCGroupPanel m_pnlFs;
  CCLabel m_lblFsTitle;
  CCLabel m_lblFs;
  CCLabel m_lblInputSelect;
  CCLabel m_lblInConsole;
  std::array<CCLabel, 2> m_aInConsoleRow;
  CCLabel m_lblInEngine;
  std::array<CCLabel, 2> m_aInEngineRow;
  CCLabel m_lblInputUnits;
  CCLabel m_lblOutputUnits;
  std::array<CCLabel, 2> m_aUnitGroup;
  std::array<std::array<CCLabel, 10>, 2> m_aInputNo;
  std::array<std::array<CCLabel, 6>, 2> m_aOutputNo;
  std::unique_ptr<CPMessage> m_pConfirm;
};

#pragma once
// CF2trIn: the 2TR IN tab of the MONITOR function. The six two-track input pairs of the
// console: which console of a dual system each pair is connected to, the sample-rate
// converter, the sampling frequency the input locks to, the source of 2TR IN 1-2 and, in a
// unit panel per pair, the gain and glyph switch of its two ports.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "screens/monitor/monitor/monitor_tab_focus_tables.h"
#include "screens/monitor/monitor/monitor_tab_ids.h"
#include "sections/unit/unit_parm.h"

class CF2trIn : public ui::Window {
 public:
  CF2trIn();
  ~CF2trIn() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The id of a kind of control of pair k, 0 when the pair has none.
  static ui::UINT ControlId(TwoTrackKind kind, int k);
  // The key map: the control the key moves the focus to, 0 for none. `rowInUse`: the INPUT
  // CONSOLE row is shown (a dual console).
  static ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key, bool rowInUse);

  CCButton* Button(ui::UINT id);
  CCUnitParm& Unit(int k) { return m_aPair[static_cast<size_t>(k)].unit; }
  CCLabel& FsLabel(int k) { return m_aPair[static_cast<size_t>(k)].fs; }
  int InputConsole(int k) const { return m_byInputConsole[static_cast<size_t>(k)]; }

 private:
  struct Pair {
    CCGroupPanel panel, unitFrame;
    CCLabel title, consoleLabel, sourceLabel, srcLabel, fsLabel, fs;
    CCButton console1, console2, src;
    std::array<CCButton, 3> source;   // pairs 0-1: ANALOG, AES/EBU, COAXIAL
    CCUnitParm unit;
  };
  int OnCreate();
  void CreatePair(int k);
  void OnPageRefresh();
  void OnClick(ui::UINT id, int state);
  void OnUnitClick(int k, int relative, int state);
  void OnValueChanged(ui::UINT id, int value);
  void OnConsoleSetup(int address);
  void OnConsoleSetupBit(int address, int bit);
  void OnCommonSetup(int address);
  void OnConsoleStatus(int address);
  void OnKey(ui::WPARAM key);

  void ShowInputConsole(int k);
  void ShowConsoleRow(int k);
  void ShowSource(int k);
  void ShowFs(int k);
  void ShowSrc(int k);
  void ShowDeEmphasis(int k);
  void ShowPairFromConsole(int k);
  // Disables the SRC switch of the pair that is the word-clock master's input, -1 for none.
  void EnableSrc(int masterPair);
  int SourceOf(int k) const;

  std::array<Pair, TT_PAIRS> m_aPair;
  std::array<uint8_t, TT_PAIRS> m_byInputConsole{};
};

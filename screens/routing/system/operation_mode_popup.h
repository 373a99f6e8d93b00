#pragma once
// CPOperationMode: "SYSTEM CONFIGURATION", how the console system is operated: one console or
// two and which one this is, the engines in STANDARD or MIRROR mode, and the cascade mode. It
// edits a copy of the settings and writes them only on OK; OK and CANCEL both end it with 1.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"

class WordClockModel;

constexpr ui::UINT OPMODE_SINGLE_ID = 1536;
constexpr ui::UINT OPMODE_DUAL_ID = 1537;
constexpr ui::UINT OPMODE_CONSOLE1_ID = 1538;
constexpr ui::UINT OPMODE_CONSOLE2_ID = 1539;
constexpr ui::UINT OPMODE_STANDARD_ID = 1540;
constexpr ui::UINT OPMODE_MIRROR_ID = 1541;
constexpr ui::UINT OPMODE_CASCADE_OFF_ID = 1542;
constexpr ui::UINT OPMODE_CASCADE_MASTER_ID = 1543;
constexpr ui::UINT OPMODE_CASCADE_SLAVE_ID = 1544;
constexpr ui::UINT OPMODE_OK_ID = 1545;
constexpr ui::UINT OPMODE_CANCEL_ID = 1546;

class CPOperationMode : public CPBase {
 public:
  // `clock`: the word-clock model that a change of the engine mode sets up again.
  CPOperationMode(const char* title, ui::Window* owner, WordClockModel* clock);
  ~CPOperationMode() override;

  void Load(bool withConsole);
  void ShowState();
  void Apply();

  CCButton& Button(ui::UINT id) { return m_aButton[id - OPMODE_SINGLE_ID]; }
  int Dual() const { return m_nDual; }
  int ConsoleNo() const { return m_nConsoleNo; }
  int Mirror() const { return m_nMirror; }
  int Cascade() const { return m_nCascade; }
  int Slave() const { return m_nSlave; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnClick(ui::UINT id);
  void OnKey(ui::WPARAM key);
  void SetOn(ui::UINT id, bool on);
  void EnableEngineAndCascade(bool enabled);
  bool Changed() const;

  int m_nDual = 0;
  int m_nConsoleNo = 0;
  int m_nMirror = 0;
  int m_nCascade = 0;
  int m_nSlave = 0;
  int m_nCascadeChoice = 0;
  int m_nDualLoaded = 0;
  int m_nConsoleNoLoaded = 0;
  int m_nMirrorLoaded = 0;
  int m_nCascadeLoaded = 0;
  int m_nSlaveLoaded = 0;
  WordClockModel* m_pClock;
  CCLabel m_lblOperation;
  CCLabel m_lblCascade;
  CCGroupPanel m_pnlConsole;
  CCLabel m_lblConsole;
  CCLabel m_lblConsoleNo;
  CCGroupPanel m_pnlEngine;
  CCLabel m_lblEngine;
  CCGroupPanel m_pnlCascade;
  std::array<CCButton, 11> m_aButton;   // by id from SINGLE
};

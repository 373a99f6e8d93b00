#pragma once
// CFSystemConnection: the SYSTEM CONNECTION page, a live diagram of the system: console 1 and
// console 2, engines A and B with their ten input and six output units, lamps and connector
// lines that tell which console links exist and which line each uses. What exists follows the
// system configuration. From here the user sets each engine's unique number, switches
// MONITOR/CUE OUTPUT TO #6, and opens a unit's INPUT UNIT or OUTPUT UNIT page by clicking its
// picture. Every refresh rebuilds the diagram from the data; a data change redraws only what
// it touches.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/graphs/line_graph.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "screens/routing/system/system_configuration.h"
#include "screens/routing/units/unit_pictures.h"

class CCPageTab;

constexpr ui::UINT CONNECTION_PANEL_ID = 1536;
constexpr ui::UINT CONNECTION_SETUP_ID = CONNECTION_PANEL_ID + 1;
constexpr ui::UINT CONNECTION_UNIQUE_ID = 1566;      // + engine
constexpr ui::UINT CONNECTION_INPUT_UNIT_ID = 1568;  // + 10 engine + unit
constexpr ui::UINT CONNECTION_OUTPUT_UNIT_ID = 1616; // + 6 engine + unit
constexpr ui::UINT CONNECTION_MONITOR_ID = 1632;     // + engine
// The id a unit page hears as "show unit n": + n.
constexpr ui::UINT UNIT_PAGE_SELECT_ID = 1552;
constexpr int CONNECTION_ENGINES = 2;
constexpr int CONNECTION_CONSOLES = 2;
constexpr int CONSOLE_LAMPS = 6;   // cyan links 0-2, orange links 0-2
constexpr int ENGINE_LAMPS = 4;    // cyan CONSOLE, orange CONSOLE, CASCADE IN, CASCADE OUT
constexpr int CONNECTION_LINES = 6;
constexpr int UNIQUE_NUMBER_MAX = 15;
// The pending-popup kind of the unique number popup (bits 8-15 hold the engine).
constexpr uint16_t PENDING_UNIQUE_NUMBER = 3;

// The lamp pictures.
constexpr int LAMP_CROSS = 546;
constexpr int LAMP_ONE = 547;
constexpr int LAMP_TWO = 548;
constexpr int LAMP_DIM_OK = 549;
constexpr int LAMP_GREEN_OK = 819;

enum class UnitPictureSet { Plain, Red, Yellow };
// The picture of a unit code 0-8 in a set; any other code shows the blank picture.
int UnitPicture(UnitPictureSet set, int code);
// The picture of a unit by its presence (1 real, 2 virtual, 3 illegal, else empty), its
// detected state and its configured type.
int UnitPictureOf(int presence, int state, int type);

class CFSystemConnection : public ui::Window {
 public:
  explicit CFSystemConnection(CCPageTab* strip);
  ~CFSystemConnection() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCSystemConfiguration& Panel() { return m_Panel; }
  CCLabel& ConsolePicture(int c) { return m_lblConsole[At(c)]; }
  CCLabel& ConsoleLamp(int c, int j) { return m_lblConsoleLamp[At(c)][At(j)]; }
  CCLabel& EnginePicture(int e) { return m_lblEngine[At(e)]; }
  CCLabel& EngineLamp(int e, int k) { return m_lblEngineLamp[At(e)][At(k)]; }
  CCLineGraph& Line(int i) { return m_Line[At(i)]; }
  CCLabel& UnitPictureLabel(int e, bool output, int n) {
    return output ? m_lblOutputUnit[At(e)][At(n)] : m_lblInputUnit[At(e)][At(n)];
  }
  CCLabel& UnitNumber(int e, bool output, int n) {
    return output ? m_lblOutputNumber[At(e)][At(n)] : m_lblInputNumber[At(e)][At(n)];
  }
  CCLabel& UnitCaption(int e, bool output) { return output ? m_lblOutputCaption[At(e)] : m_lblInputCaption[At(e)]; }
  CCLabel& UniqueValue(int e) { return m_lblUniqueValue[At(e)]; }
  CCLabel& UniqueCaption(int e) { return m_lblUniqueCaption[At(e)]; }
  CCButton& UniqueButton(int e) { return m_btnUnique[At(e)]; }
  CCButton& MonitorButton(int e) { return m_btnMonitor[At(e)]; }
  uint16_t PendingPopup() const { return m_wPendingPopup; }

  void RedrawAll();
  void RedrawLinks();
  void RedrawConsoleFrame(int c);
  void RedrawEngineBlock(int e);
  void RedrawUnitPicture(int e, bool output, int n);
  void UpdateMonitorCueButtons();

 private:
  static size_t At(int i) { return static_cast<size_t>(i); }
  int OnCreate();
  void OnPaint();
  void DrawArrow(ui::DC& dc, int x, int y, bool right, bool cyan);
  void OnPageRefresh();
  void RememberLinkState();
  void OnClick(ui::UINT id, int state);
  void OnPopupResult(int result);
  void OnUnitClick(ui::UINT id);
  void OnKey(ui::WPARAM key, ui::LPARAM shift);
  ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key) const;
  void ShowUniqueNumber(int e, int value);
  void RefreshPage();
  // Data changes.
  void OnCommonSetup(int address);
  void OnConsoleSetup(int address, bool bits);
  void OnEngineSetup(int address);
  void OnConsoleStatus();
  void OnEngineStatus(int engine, int address, int length);
  void OnUnit(int address, int length);
  void RedrawSlot(int slot);
  void RedrawLinksAndFrames();

  CCPageTab* m_pStrip;
  CCSystemConfiguration m_Panel;
  std::array<CCLabel, CONNECTION_CONSOLES> m_lblConsole;
  std::array<std::array<CCLabel, CONSOLE_LAMPS>, CONNECTION_CONSOLES> m_lblConsoleLamp;
  std::array<CCLabel, CONNECTION_ENGINES> m_lblEngine;
  std::array<std::array<CCLabel, ENGINE_LAMPS>, CONNECTION_ENGINES> m_lblEngineLamp;
  std::array<CCLineGraph, CONNECTION_LINES> m_Line;
  std::array<CCLabel, CONNECTION_ENGINES> m_lblInputCaption;
  std::array<CCLabel, CONNECTION_ENGINES> m_lblOutputCaption;
  std::array<std::array<CCLabel, 10>, CONNECTION_ENGINES> m_lblInputNumber;
  std::array<std::array<CCLabel, 10>, CONNECTION_ENGINES> m_lblInputUnit;
  std::array<std::array<CCLabel, 6>, CONNECTION_ENGINES> m_lblOutputNumber;
  std::array<std::array<CCLabel, 6>, CONNECTION_ENGINES> m_lblOutputUnit;
  std::array<CCLabel, CONNECTION_ENGINES> m_lblUniqueCaption;
  std::array<CCLabel, CONNECTION_ENGINES> m_lblUniqueValue;
  std::array<CCButton, CONNECTION_ENGINES> m_btnUnique;
  std::array<CCLabel, CONNECTION_ENGINES> m_lblMonitorCaption;
  std::array<CCButton, CONNECTION_ENGINES> m_btnMonitor;
  std::unique_ptr<CPBase> m_pPopup;
  uint16_t m_wPendingPopup = 0;
  std::array<uint8_t, 2> m_abyLinkFields{};   // Console Setup A and B byte 263 at the last refresh
  uint8_t m_byLinkDown = 0;                   // bits 0-3 of the PC's console's link flags then
};

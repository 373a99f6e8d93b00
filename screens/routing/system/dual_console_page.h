#pragma once
// CFDualConsole: the DUAL CONSOLE page of the SYSTEM CONNECTION function: the SYSTEM
// CONFIGURATION panel and two LINK switches, whether the two consoles of a dual-console
// system share their CUE and their talkback dimmer. A click sends the bit write; the switch
// follows the data when the write comes back.
#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "screens/routing/system/system_configuration.h"

constexpr ui::UINT DUAL_CONSOLE_PANEL_ID = 1536;
constexpr ui::UINT DUAL_CONSOLE_SETUP_ID = DUAL_CONSOLE_PANEL_ID + 1;
constexpr ui::UINT DUAL_CONSOLE_CUE_ID = 1538;
constexpr ui::UINT DUAL_CONSOLE_TALKBACK_ID = 1539;

class CFDualConsole : public ui::Window {
 public:
  ~CFDualConsole() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCSystemConfiguration& Panel() { return m_Panel; }
  CCButton& Switch(int n) { return n == 0 ? m_btnCue : m_btnTalkback; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void RefreshSwitches();
  void OnKey(ui::WPARAM key);

  CCSystemConfiguration m_Panel;
  CCGroupPanel m_Group;
  CCLabel m_lblHeading;
  CCLabel m_lblLink;
  CCLabel m_lblCue;
  CCLabel m_lblTalkback;
  CCButton m_btnCue;
  CCButton m_btnTalkback;
};

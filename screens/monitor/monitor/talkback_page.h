#pragma once
// CFTalkback: the TALKBACK tab of the MONITOR function. The two talkback inputs (+48V, the
// glyph switch, input level), talkback on, TB OUT (on, which console's talkback feeds it, the
// output port it is patched to) and the ASSIGN matrix to STEREO, MONITOR B, the MIX and the
// MATRIX buses. Linked to a real console the input and TB OUT controls stay greyed: that
// console's own panel owns them.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "screens/monitor/monitor/monitor_tab_ids.h"
#include "screens/monitor/monitor/monitor_tab_support.h"
#include "sections/support/channel_title_bar.h"

class CFTalkback : public ui::Window {
 public:
  CFTalkback();
  ~CFTalkback() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The key map: the control the key moves the focus to from `focused`, 0 for none.
  static ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key);

  CCButton* Button(ui::UINT id);
  CCChannelTitleBar& OutTitle() { return m_OutTitle; }
  CCLevelMeter& Meter(int input) { return m_aMeter[static_cast<size_t>(input)]; }

 private:
  struct Input {
    CCGroupPanel panel, meterPanel, levelPanel;
    CCButton phantom, glyph, high, low;
  };
  int OnCreate();
  void CreateInput(int k);
  void CreateOut();
  void CreateAssign();
  void OnPaint();
  void OnPageRefresh();
  void OnClick(ui::UINT id, int state);
  void OnConsoleSetupBit(int address, int bit);
  void OnConsoleSetup(int address);
  void OnSelectedOutput(int channel);
  void OnKey(ui::WPARAM key);

  void ShowInputs();
  void ShowOut();
  void ShowOutPort();
  void ShowAssignByte(int address);

  std::array<Input, 2> m_aInput;
  std::array<CCLevelMeter, 2> m_aMeter;
  std::array<CCMeterStrip, 2> m_aStrip;
  CCGroupPanel m_OnPanel, m_OutPanel, m_AssignPanel;
  CCButton m_On, m_OutOn;
  std::array<CCButton, 3> m_aSource;
  CCChannelTitleBar m_OutTitle;
  CCButton m_Stereo, m_MonitorB, m_ClearAll;
  std::array<CCButton, montab::GRID_MIXES> m_aMix;
  std::array<CCButton, montab::GRID_MATRICES> m_aMatrix;
  std::array<CCLabel, 3> m_aLabel;
};

#pragma once
// CFMonitor: the MONITOR A and MONITOR B tabs of the MONITOR function, one object for both.
// The monitor's source (2TR IN 1/2, STEREO A/B, MONITOR A, or a DEFINE mix of buses), the two
// DIRECT IN ports and the output switch; on the A tab also COMM IN (port, gate, level, on),
// MONITOR MODE, the dimmers, the monitor delay and CUE INTERRUPTION. Every control follows
// the console's echo; each refresh re-decides the tab and the monitor set.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/graphs/dyna_graph.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"
#include "screens/monitor/monitor/marked_panel.h"
#include "screens/monitor/monitor/monitor_ids.h"
#include "sections/delay/delay_unit.h"
#include "sections/unit/unit_sel_parm.h"

class CFMonitor : public ui::Window {
 public:
  CFMonitor();
  ~CFMonitor() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The key map: the control the key moves the focus to from `focused`, 0 for none.
  ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key) const;

  int MonitorSet() const { return m_nMonitorSet; }
  bool OnTabA() const { return m_nPage == MON_TAB_A; }
  CCButton* Button(ui::UINT id);
  CCKnob* Knob(ui::UINT id);
  CCUnitSelParm& Selector(int index) { return m_aSel[static_cast<size_t>(index)]; }
  CCGroupPanel& SourcePanel() { return m_SourcePanel; }
  CCDelayUnit& Delay() { return m_Delay; }
  CCLevelMeter& OutputMeter(int side) { return m_aOutMeter[static_cast<size_t>(side)]; }
  CCLevelMeter& CommMeter(int side) { return m_aCommMeter[static_cast<size_t>(side)]; }
  CPBase* GatePopup() { return m_pGatePopup.get(); }

 private:
  int OnCreate();
  void CreateSourcePanels();
  void CreateDefinePanel();
  void CreateCommPanels();
  void CreateRightPanels();
  void OnPaint();
  void OnPageRefresh(int page);
  void OnClick(ui::UINT id, int state);
  void OnSelectorClick(int selector, int relative, int state);
  void OnValue(ui::UINT id, int value);
  void OnConsoleSetup(int address);
  void OnConsoleSetupBit(int address, int bit);
  void OnCommonSetup(int address);
  void OnUnitData(int first, int length);
  void OnUnitBit(int address, int bit);
  void OnKey(ui::WPARAM key, bool shift);
  void OnEnter(ui::UINT focused);
  void StepKnob(ui::UINT focused, int steps);
  void OpenGatePopup();
  void OnPopupResult();

  // Shows of the console data.
  void ShowSources();
  void ShowDefineByte(int offset);
  void ShowMode();
  void ShowDimmer(ui::UINT id);
  void ShowLevel();
  void ShowDelayValue();
  void ShowScale();
  void ShowSwitch(CCButton& b, int on);
  void ShowOutputAndDelayOn();
  void ShowSwitchByte(int address);

  // The selectors: index 0 DIRECT IN L, 1 DIRECT IN R, 2 COMM IN.
  int SelectorPort(int index) const;
  bool SelectorLive(int index) const;
  void RefreshSelector(int index);
  void ShowSelectorState(int index);
  // fn(index, port) for each selector shown with a port.
  template <class Fn>
  void ForSelectors(Fn fn) {
    for (int i = 0; i < 3; ++i) {
      if (SelectorLive(i) && SelectorPort(i) != MON_PATCH_NO_PORT) fn(i, SelectorPort(i));
    }
  }
  void ReshowPair(int firstPort);
  uint32_t CommMeterSource(int side) const;

  bool TabIsA() const;
  int DefineBase() const;

  int m_nPage = MON_TAB_A;
  int m_nRefreshTab = -1;   // the tab of the refresh under way, -1 outside one
  int m_nMonitorSet = 0;
  std::unique_ptr<CPBase> m_pGatePopup;
  bool m_bPopupOpen = false;

  CCGroupPanel m_SourcePanel, m_CommMeterPanel, m_ModePanel, m_OutMeterPanel, m_CueIntPanel, m_DelayPanel, m_OutputPanel;
  // The panels with engraved rules paint them: their fill hides whatever the page paints there.
  CFMarkedPanel m_DirectPanel, m_DefinePanel, m_TwoTrackPanel, m_CommPanel, m_LevelPanel, m_DimmerPanel;
  std::array<CCButton, 6> m_aSource;   // 2TR IN 1, 2TR IN 2, STEREO A, STEREO B, MONITOR A, DEFINE
  std::array<CCButton, 4> m_aTwoTrack;
  CCButton m_DirectIn;
  std::array<CCButton, MON_MIXES> m_aMix;
  std::array<CCButton, MON_MATRICES> m_aMatrix;
  std::array<CCButton, 4> m_aMode;
  CCButton m_Gate, m_CommOn, m_Output, m_CueInterruption;
  CCKnob m_DimComm, m_DimTalkback, m_Level;
  std::array<CCUnitSelParm, 3> m_aSel;
  CCDynaGraph m_GateGraph;
  std::array<CCLevelMeter, 2> m_aCommMeter;
  std::array<CCLevelMeter, 2> m_aOutMeter;
  std::array<CCMeterStrip, 2> m_aStrip;   // beside the COMM IN meters, beside the output meters
  CCDelayUnit m_Delay;
  std::array<CCLabel, 13> m_aLabel;
  std::array<CCLabel, 2> m_aDimUnit;   // the "dB" beside the COMM IN and TALKBACK dimmer knobs
};

#pragma once
// CFOscillator: the OSCILLATOR tab of the MONITOR function. The console's test oscillator: on
// or off, one of four signal modes with the knobs each mode uses (level, frequency with its
// presets, the noise filters, the burst timing), the MIX, MATRIX and STEREO buses it feeds,
// OSC OUT with the port it is patched to, and its level meters. Every value is read back from
// Console Setup A; the page remembers only the mode it shows.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"
#include "screens/monitor/monitor/monitor_tab_ids.h"
#include "screens/monitor/monitor/monitor_tab_support.h"
#include "sections/support/channel_title_bar.h"

// Byte 220 bits 1-2.
enum OscMode : int { OSC_SINE_WAVE_1CH = 0, OSC_PINK = 1, OSC_BURST = 2, OSC_SINE_WAVE_2CH = 3 };
constexpr int OSC_KNOBS = 8;   // ids 1280-1287

class CFOscillator : public ui::Window {
 public:
  CFOscillator();
  ~CFOscillator() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void ShowMode();
  void ShowParameters(int mode);
  void ShowOnButton(int state, int which);   // which: 0 the oscillator, 1 OSC OUT
  void ShowOscOutPort();
  void ShowFreqPresets(int code, int channel);

  // The key map for the mode shown: the control the key moves the focus to, 0 for none.
  static ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key, int mode);

  int Mode() const { return m_nMode; }
  CCButton* Button(ui::UINT id);
  CCKnob& Knob(ui::UINT id) { return m_aKnob[id - OSC_LEVEL_L]; }
  CCChannelTitleBar& OutTitle() { return m_OutTitle; }
  CCLevelMeter& Meter(int side) { return m_aMeter[static_cast<size_t>(side)]; }

 private:
  int OnCreate();
  void CreateSections();
  void CreateAssign();
  void OnPageRefresh();
  void OnControlClicked(ui::UINT id, int state);
  void OnValueChanged(ui::UINT id, int value);
  void OnConsoleSetupChanged(int address, int length);
  void OnConsoleSetupBitChanged(int address, int bit);
  void OnSelectedOutput(int channel);
  void OnKey(ui::WPARAM key);
  void OnJog(int steps);

  void ShowKnob(ui::UINT id);
  void ShowFilters();
  void ShowAssignByte(int address);

  int m_nMode = OSC_SINE_WAVE_1CH;
  // The sections by knob id - 1280, each framing its knob.
  std::array<CCGroupPanel, OSC_KNOBS> m_aSection;
  std::array<CCKnob, OSC_KNOBS> m_aKnob;
  std::array<CCLevelMeter, 2> m_aMeter;
  std::array<CCMeterStrip, 2> m_aStrip;
  std::array<CCButton, 4> m_aModeButton;   // by id: SINE 1CH, SINE 2CH, PINK, BURST
  std::array<CCButton, 6> m_aPreset;       // 1288-1293
  CCButton m_HpfOn, m_LpfOn, m_On, m_OutOn, m_StereoL, m_StereoR, m_ClearAll;
  std::array<CCButton, montab::GRID_MIXES> m_aMix;
  std::array<CCButton, montab::GRID_MATRICES> m_aMatrix;
  CCGroupPanel m_OnPanel, m_OutPanel, m_AssignPanel;
  CCChannelTitleBar m_OutTitle;
  std::array<CCLabel, OSC_KNOBS> m_aSectionName, m_aUnit;
  std::array<CCLabel, 2> m_aSideLabel;     // "L", "R"
  std::array<CCLabel, 7> m_aLabel;
};

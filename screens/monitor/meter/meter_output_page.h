#pragma once
// CFMeterOutput: the METER function's output level pages in one window: MIX 1-48 (tab 2) and
// MATRIX 1-24 with STEREO, MONITOR and CUE (tab 3). Beside the meters it chooses the output
// metering point and OUT PEAK HOLD, each button writing one bit of the Engine Setup.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "screens/monitor/meter/meter_output_strips.h"
#include "sections/meter/stereo_monitor_meter.h"

// PRE, POST, EQ, FADER (pre), FADER (post), ON, then OUT PEAK HOLD.
constexpr ui::UINT METER_OUT_PRE = 1536;
constexpr ui::UINT METER_OUT_PEAK_HOLD = 1542;
constexpr int METER_OUT_POINTS = 6;

class CFMeterOutput : public CMeterOutputPage {
 public:
  ~CFMeterOutput() override;
  int Tab() const { return m_nTab; }
  bool MatrixShown() const override { return m_nTab == METER_TAB_MATRIX; }
  CCLabel* StereoLabel(int j) override { return &m_StereoMonitor.LevelLabel(j); }
  CCMeterGroup& MatrixGroup(int g) override { return m_aMatrix[static_cast<size_t>(g == 1 ? 1 : 0)]; }
  CCStereoMonitorMeter& StereoMonitor() { return m_StereoMonitor; }
  CCButton& PointButton(int n) { return m_aPoint[static_cast<size_t>(n >= 0 && n < METER_OUT_POINTS ? n : 0)]; }
  CCButton& PeakHoldButton() { return m_btnPeakHold; }

  void ShowMeteringPoint();
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPageRefresh(int tab);
  void OnClick(ui::UINT id, int state);
  void OnKey(ui::WPARAM key);
  void OnPaint();

  std::array<CCMeterGroup, 2> m_aMatrix;
  CCStereoMonitorMeter m_StereoMonitor;
  CCGroupPanel m_Panel;
  std::array<CCButton, METER_OUT_POINTS> m_aPoint;
  CCButton m_btnPeakHold;
  ui::Bitmap m_MatrixBackground;
  int m_nTab = METER_TAB_MIX;
};

#pragma once
// CFMeterOutputGr: the METER function's OUTPUT GR page (tab 5): the output compressors' gain
// reduction of MIX 1-48, or of MATRIX 1-24 (bottom row) and STEREO A and B. Console Setup A
// byte 63 bit 2 chooses the view; the page's two buttons write it.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "screens/monitor/meter/meter_output_strips.h"
#include "sections/meter/stereo_monitor_meter.h"

constexpr ui::UINT METER_OUT_GR_MIX = 1536;
constexpr ui::UINT METER_OUT_GR_MATRIX = 1537;
constexpr int METER_OUT_GR_VIEW_BIT = 2;

class CFMeterOutputGr : public CMeterOutputPage {
 public:
  ~CFMeterOutputGr() override;
  bool MatrixShown() const override { return MeterConsoleSetupBit(CS_METER_BANKS, METER_OUT_GR_VIEW_BIT); }
  CCLabel* StereoLabel(int j) override { return &m_Stereo.LevelLabel(j); }
  // The MATRIX strips stand in the bottom row, MIX groups 0 and 1.
  CCMeterGroup& MatrixGroup(int g) override { return MixGroup(g == 1 ? 1 : 0); }
  CCStereoMonitorMeter& Stereo() { return m_Stereo; }
  CCButton& ViewButton(int n) { return m_aView[static_cast<size_t>(n == 1 ? 1 : 0)]; }

  void ShowView();
  void RegisterOutputGrMeters();
  void ShowSelection();
  void ShowLevels();
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  void OnPairsChanged(bool) override { ShowLevels(); }

 private:
  int OnCreate();
  void OnPageRefresh();
  void OnClick(ui::UINT id);
  void OnKey(ui::WPARAM key);
  void OnViewChanged();

  CCStereoMonitorMeter m_Stereo;
  CCGroupPanel m_Panel;
  std::array<CCButton, 2> m_aView;
  ui::Bitmap m_MatrixBackground;
};

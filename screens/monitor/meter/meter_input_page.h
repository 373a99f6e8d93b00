#pragma once
// CFMeterInput: the METER function's input level pages, CH 1-48 / ST IN 1-4 (tab 0) and
// CH 49-96 / ST IN 5-8 (tab 1) in one window. Beside the meters it chooses the input metering
// point and IN PEAK HOLD; a click writes the Engine Setup and the buttons and the meters follow
// when the write comes back.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "screens/monitor/meter/meter_input_strips.h"

// The metering point buttons PRE ATT, PRE GATE, PRE FADER, POST FADER, POST ON; IN PEAK HOLD.
constexpr ui::UINT METER_IN_PRE_ATT = 1536;
constexpr ui::UINT METER_IN_POST_FADER = 1539;
constexpr ui::UINT METER_IN_PEAK_HOLD = 1541;
constexpr int METER_IN_POINTS = 5;
constexpr ui::Rect METER_IN_POINT_PANEL{675, 36, 777, 149};

class CFMeterInput : public CMeterInputPage {
 public:
  ~CFMeterInput() override;
  int Half() const override { return m_nTab; }
  CCButton& PointButton(int n) { return m_aPoint[static_cast<size_t>(n >= 0 && n < METER_IN_POINTS ? n : 0)]; }
  CCButton& PeakHoldButton() { return m_btnPeakHold; }

  void ShowMeteringPoint();
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  void RegisterMeters() override;
  std::span<const MeterKeyRow> ButtonKeys() const override;
  ui::UINT RightEdgeTarget() const override { return METER_IN_PEAK_HOLD; }

 private:
  int OnCreate();
  void OnPageRefresh(int tab);
  void OnClick(ui::UINT id, int state);
  void OnEngineSetup(int first, int length);

  CCGroupPanel m_Panel;
  std::array<CCButton, METER_IN_POINTS> m_aPoint;
  CCButton m_btnPeakHold;
  int m_nTab = 0;
};

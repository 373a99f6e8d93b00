#pragma once
// CFMeterInputGr: the METER function's INPUT GR page (tab 4): the gate or compressor gain
// reduction of CH 1-48 and ST IN 1-4 or of CH 49-96 and ST IN 5-8. Which half and which
// dynamics it shows are Console Setup A bits the page's buttons write.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "screens/monitor/meter/meter_input_strips.h"

// The buttons: the halves CH 1-48 / CH 49-96, then GATE and COMP.
constexpr ui::UINT METER_GR_LOW_HALF = 1536;
constexpr ui::UINT METER_GR_HIGH_HALF = 1537;
constexpr ui::UINT METER_GR_GATE = 1538;
constexpr ui::UINT METER_GR_COMP = 1539;
constexpr int METER_GR_BUTTONS = 4;
// Console Setup A byte 63: bit 0 the half, bit 1 COMP.
constexpr int METER_GR_HALF_BIT = 0;
constexpr int METER_GR_COMP_BIT = 1;

class CFMeterInputGr : public CMeterInputPage {
 public:
  ~CFMeterInputGr() override;
  int Half() const override { return MeterConsoleSetupBit(CS_METER_BANKS, METER_GR_HALF_BIT) ? 1 : 0; }
  CCButton& SelectButton(int n) { return m_aSelect[static_cast<size_t>(n >= 0 && n < METER_GR_BUTTONS ? n : 0)]; }

  void ShowSelection();
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  void RegisterMeters() override;
  std::span<const MeterKeyRow> ButtonKeys() const override;
  ui::UINT RightEdgeTarget() const override { return METER_GR_COMP; }

 private:
  int OnCreate();
  void LayOut();
  void OnPageRefresh();
  void OnClick(ui::UINT id);

  CCGroupPanel m_HalfPanel;
  CCGroupPanel m_DynamicsPanel;
  std::array<CCButton, METER_GR_BUTTONS> m_aSelect;
};

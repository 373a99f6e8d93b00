#pragma once
// The small framed panels beside the EQ bands: the input attenuator (CCAttParm), the input
// high-pass filter (CCHpfParm) and the HPF/LPF crossover-gain choice (CCCrossoverGain). They
// only show values; their controls notify the owner through the group panel, with the panel's
// id plus the offsets below.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"

constexpr int ATT_KNOB_OFFSET = 1;
constexpr int ATT_KNOB_MAX = 120;   // value v is ATT v - 96 dB
constexpr int HPF_KNOB_OFFSET = 1;
constexpr int HPF_ON_OFFSET = 2;
constexpr int HPF_SLOPE_OFFSET = 3;   // + slope 0 .. 2
constexpr int HPF_SLOPES = 3;
constexpr int HPF_KNOB_MAX = 59;      // value v is frequency index v + 4 (20 .. 600 Hz)
constexpr int CROSSOVER_OFFSET = 1;   // + choice 0 .. 3
constexpr int CROSSOVER_CHOICES = 4;

class CCAttParm : public CCGroupPanel {
 public:
  ~CCAttParm() override;
  CCAttParm* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  void ShowValue(int att);
  void Show(bool on);
  CCKnob& Knob() { return m_knob; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  CCKnob m_knob;
  CCLabel m_lblDb;
  int32_t m_nId = 0;
};

class CCHpfParm : public CCGroupPanel {
 public:
  ~CCHpfParm() override;
  CCHpfParm* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  void SetOn(bool on);
  void ShowFreq(int f);
  void ShowSlope(int slope);
  CCKnob& Knob() { return m_knob; }
  CCButton& OnButton() { return m_btnOn; }
  CCButton& SlopeButton(int i) { return m_btnSlope[static_cast<size_t>(i)]; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  CCKnob m_knob;
  CCButton m_btnOn;
  std::array<CCButton, HPF_SLOPES> m_btnSlope;
  CCLabel m_lblSlope, m_lblHz;
  int32_t m_nId = 0;
};

class CCCrossoverGain : public CCGroupPanel {
 public:
  ~CCCrossoverGain() override;
  CCCrossoverGain* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  void ShowChoice(int choice);
  CCButton& Choice(int i) { return m_btnChoice[static_cast<size_t>(i)]; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  int32_t m_nId = 0;
  CCLabel m_lblCaption;
  std::array<CCButton, CROSSOVER_CHOICES> m_btnChoice;
};

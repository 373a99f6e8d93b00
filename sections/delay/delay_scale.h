#pragma once
// CCDelayScale: the DELAY SCALE panel: the six scales, the speed of sound and the sampling rate
// they count with, the tempo of BEAT and the frame rates of FRAME. It only shows the settings;
// its owner writes them when it hears the controls (relayed by the panel).
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"

constexpr int DELAY_FRAME_RATES = 6;
constexpr int DELAY_SCALE_SHIFT_WITHOUT_TITLE = 110;
// Child ids: the panel's id plus these.
constexpr int DELAY_SCALE_FRAME_FIRST = 2;
constexpr int DELAY_SCALE_BUTTON_FIRST = 8;
constexpr int DELAY_SCALE_TEMPO = 16;
constexpr int DELAY_SCALE_INFO_FIRST = 17;
constexpr int DELAY_SCALE_TITLE = 21;
extern const std::array<const char*, DELAY_FRAME_RATES> DelayFrameRateNames;

class CCDelayScale : public CCGroupPanel {
 public:
  ~CCDelayScale() override;
  CCDelayScale* Create(int x, int y, ui::Window* parent, bool withTitle, ui::UINT id);
  void Refresh();
  // The parts of Refresh one Common Setup write changes: a value outside its range lights no
  // button; a tempo above the knob's range shows the largest.
  void ShowScale(int scale);
  void ShowFrameRate(int frame);
  void ShowTempo(int tempo);

  CCButton& ScaleButton(int i) { return m_btnScale[static_cast<size_t>(i)]; }
  CCButton& FrameButton(int i) { return m_btnFrame[static_cast<size_t>(i)]; }
  CCKnob& Tempo() { return m_knbTempo; }
  CCLabel& Info(int i) { return m_lblInfo[static_cast<size_t>(i)]; }
  bool HasTitle() const { return m_bWithTitle; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void CreateChildren();
  void PaintSeparators();

  std::array<CCButton, 6> m_btnScale;
  std::array<CCButton, DELAY_FRAME_RATES> m_btnFrame;
  std::array<CCLabel, 3> m_lblInfo;
  CCLabel m_lblTitle;
  CCKnob m_knbTempo;
  CCLabel m_lblTemperature;
  bool m_bWithTitle = true;
  ui::UINT m_nId = 0;
  int m_nShift = 0;
};

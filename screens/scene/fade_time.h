#pragma once
// CFFadeTime: the FADE TIME page of the SCENE function. The fade settings that travel with the
// current scene (fade time, FADING and INPUT CH PANNING, which channels, outputs and DCA
// groups fade) and, shown only, the MANUAL FADING switch and the progress of a running fade.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"

constexpr ui::UINT FT_SET_ALL_ID = 1537;
constexpr ui::UINT FT_CLEAR_ALL_ID = 1538;
constexpr ui::UINT FT_INPUT_FIRST_ID = 1539;
constexpr ui::UINT FT_STEREO_INPUT_FIRST_ID = 1635;
constexpr ui::UINT FT_MIX_FIRST_ID = 1643;
constexpr ui::UINT FT_MATRIX_FIRST_ID = 1691;
constexpr ui::UINT FT_DCA_FIRST_ID = 1715;
constexpr ui::UINT FT_STEREO_FIRST_ID = 1735;
constexpr ui::UINT FT_FADING_ID = 1758;
constexpr ui::UINT FT_PANNING_ID = 1759;
constexpr ui::UINT FT_SAME_AS_FADING_ID = 1760;
constexpr ui::UINT FT_ALL_CH_ID = 1761;
constexpr ui::UINT FT_FADE_TIME_ID = 1764;
constexpr ui::UINT FT_PROGRESS_ID = 1790;
constexpr ui::UINT FT_MANUAL_FADING_ID = 1791;

constexpr int FT_INPUTS = 96;
constexpr int FT_STEREO_INPUTS = 8;
constexpr int FT_MIXES = 48;
constexpr int FT_MATRICES = 24;
constexpr int FT_DCAS = 12;
constexpr int FT_LABEL_COUNT = 11;

class CFFadeTime : public ui::Window {
 public:
  CFFadeTime();
  ~CFFadeTime() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCButton* Button(ui::UINT id);
  CCKnob& FadeTime() { return m_FadeTime; }
  CCKnob& Progress() { return m_Progress; }

  // Where a cursor key moves the focus from a control of the page (0: no move).
  static ui::UINT KeyTarget(ui::UINT from, int key);

 private:
  int OnCreate();
  void OnEraseBackground();
  void OnPageRefresh();
  void RefreshAll();
  void ShowManualFading();
  void ShowProgress();
  void UpdateProgressEnable();
  void ShowFlagButton(int value, int which);
  void ShowPanChoice(bool allChannels);
  void ShowFadeTime();
  void SetAllFadingChannels(bool clear);
  void OnControlClicked(ui::UINT id, int state);
  void OnAreaScene(int address, int length);
  void OnAreaSceneBit(int address, int bit);
  void OnAreaCommonSetup(int address);
  void OnSelInputChannel(int ch);
  void OnSelOutputChannel(int ch);
  void OnKey(int key, bool shift);
  void StepFocusedDial(int steps);
  void Focus(ui::UINT id);

  CCKnob m_FadeTime;
  CCKnob m_Progress;
  CCButton m_ManualFading;
  CCButton m_Fading;
  CCButton m_Panning;
  CCButton m_AllCh;
  CCButton m_SameAsFading;
  CCButton m_SetAll;
  CCButton m_ClearAll;
  CCLabel m_Section;
  CCLabel m_StereoLabel;
  std::array<CCLabel, FT_LABEL_COUNT> m_Labels;
  std::array<CCButton, FT_INPUTS> m_Inputs;
  std::array<CCButton, FT_STEREO_INPUTS> m_StereoInputs;
  std::array<CCButton, FT_MIXES> m_Mixes;
  std::array<CCButton, FT_MATRICES> m_Matrices;
  std::array<CCButton, FT_DCAS> m_Dcas;
  std::array<CCButton, 2> m_Stereos;
};

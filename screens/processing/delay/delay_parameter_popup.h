#pragma once
// CPDelayParameter: "INPUT DELAY PARAMETER" / "OUTPUT DELAY PARAMETER", the delay of one channel
// pair outside the DELAY page: the DELAY SCALE panel and one delay strip. Every edit goes out
// at once, so the popup has only OK; it ends with 0 to its owner, which deletes it.
#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "sections/delay/delay_pair.h"
#include "sections/delay/delay_scale.h"

struct BitChangeInfo;

constexpr ui::UINT DELAY_POPUP_SCALE_ID = 1793;
constexpr ui::UINT DELAY_POPUP_FRAME_FIRST_ID = DELAY_POPUP_SCALE_ID + DELAY_SCALE_FRAME_FIRST;    // 1795-1800
constexpr ui::UINT DELAY_POPUP_SCALE_FIRST_ID = DELAY_POPUP_SCALE_ID + DELAY_SCALE_BUTTON_FIRST;   // 1801-1806
constexpr ui::UINT DELAY_POPUP_TEMPO_ID = DELAY_POPUP_SCALE_ID + DELAY_SCALE_TEMPO;                // 1809
constexpr ui::UINT DELAY_POPUP_OK_ID = 1811;
constexpr ui::UINT DELAY_POPUP_STRIP_ID = 1815;
constexpr ui::UINT DELAY_POPUP_GANG_ID = DELAY_POPUP_STRIP_ID + 1;
constexpr ui::UINT DELAY_POPUP_ON_ID = DELAY_POPUP_STRIP_ID + 4;      // + 8 unit
constexpr ui::UINT DELAY_POPUP_KNOB_ID = DELAY_POPUP_STRIP_ID + 5;    // + 8 unit

// The sampling mode the popups saw last, one for the whole program run.
struct DelayParameterMemory {
  int lastRate = -1;
};
DelayParameterMemory& DelayPopupMemory();
void ResetDelayPopupMemory();

class CPDelayParameter : public CPBase {
 public:
  // Creates the hidden popup for the pair of `channel` on the side of the current function.
  // Without a window (three popups open) it stays inert: IsCreated() tells the opener.
  CPDelayParameter(const char* title, ui::Window* owner, int channel);
  ~CPDelayParameter() override;
  // Shows the popup and loads the pair.
  void RunAndLoad();

  bool IsInput() const { return m_bInput; }
  int FirstChannel() const { return m_nChannel & ~1; }
  CCDelayPair& Strip() { return m_Strip; }
  CCDelayScale& Scale() { return m_Scale; }
  CCButton& OkButton() { return m_btnOk; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void LoadPair();
  void ShowDelays();
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnScene(int address, int length);
  void OnSceneBit(int address, const BitChangeInfo& change);
  void OnCommonSetup(int address, int length);
  ui::LRESULT OnKey(ui::WPARAM key);
  ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key) const;
  int Kind() const;
  // The unit (0, 1) showing a channel of the pair, -1 for another channel.
  int UnitOf(int channel) const;

  int m_nChannel = 0;
  bool m_bInput = true;
  CCDelayScale m_Scale;
  CCGroupPanel m_Panel;
  CCDelayPair m_Strip;
  CCButton m_btnOk;
};

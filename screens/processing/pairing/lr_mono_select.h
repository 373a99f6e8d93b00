#pragma once
// CPLrMonoSelect: "LR-MONO TYPE SELECT", how a paired input pair is used: stereo, or one of
// L-MONO, LR-MONO and R-MONO. It shows the pair and its current type and asks the console for
// another; the console's answer relights it. OK ends it with 0 to its owner, which deletes it.
#include <array>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "sections/support/channel_title_bar.h"

constexpr ui::UINT LRMONO_L_ID = 1361;
constexpr ui::UINT LRMONO_LR_ID = 1362;
constexpr ui::UINT LRMONO_R_ID = 1363;
constexpr ui::UINT LRMONO_OK_ID = 1364;
constexpr ui::UINT LRMONO_TITLE_ID = 1365;
constexpr int LRMONO_TYPES = 3;

class CPLrMonoSelect : public CPBase {
 public:
  // Creates the hidden popup; IsCreated() is false when three popups are open.
  CPLrMonoSelect(ui::Window* owner, int channel);
  ~CPLrMonoSelect() override;

  // Shows channel `c` (on the input CH VIEW the selected input channel instead).
  void Refresh(int c);

  int Channel() const { return m_nChannel; }
  CCButton& TypeButton(int i) { return m_btnType[static_cast<size_t>(i)]; }
  CCButton& OkButton() { return m_btnOk; }
  CCChannelTitleBar& TitleBar() { return m_TitleBar; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void ShowPair();
  void OnType(ui::UINT id);
  void OnScene(int address);
  void OnNames(int address, int length);
  ui::LRESULT OnKey(ui::WPARAM key);
  int ShownChannel() const;

  int m_nChannel = 0;
  bool m_bPaired = false;
  CCChannelTitleBar m_TitleBar;
  std::array<CCButton, LRMONO_TYPES> m_btnType;
  CCButton m_btnOk;
};

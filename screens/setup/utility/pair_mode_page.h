#pragma once
// CFPairMode: the PAIR MODE page of the UTILITY function. It chooses whether the console pairs
// neighbouring input channels (HORIZONTAL) or a channel with the one 48 above it (VERTICAL),
// after a confirmation; the change is sent with the scene-update event and the first Common
// Setup bytes, and the view reopens the function with the other caption table on the echo.
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

class CPMessage;

constexpr ui::UINT PAIR_HORIZONTAL_ID = 1536;
constexpr ui::UINT PAIR_VERTICAL_ID = 1537;
constexpr int PAIR_PICTURE_HORIZONTAL = 183;
constexpr int PAIR_PICTURE_VERTICAL = 184;
constexpr int PAIR_MODE_RESEND_BYTES = 24;   // Common Setup bytes sent again after a change
constexpr int PAIR_MODE_UPDATE_WORD = 0x8000;

class CFPairMode : public ui::Window {
 public:
  CFPairMode();
  ~CFPairMode() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCButton& ModeButton(int mode) { return mode ? m_Vertical : m_Horizontal; }
  CPMessage* Confirmation() const { return m_pConfirm.get(); }

 private:
  int OnCreate();
  void OnPageRefresh();
  void ShowMode();
  void OnClicked(ui::UINT id);
  void OnPopupResult(int result);
  void OnKey(int key);

  CCGroupPanel m_Panel;
  CCButton m_Horizontal;
  CCButton m_Vertical;
  CCLabel m_HorizontalPicture;
  CCLabel m_VerticalPicture;
  std::unique_ptr<CPMessage> m_pConfirm;
  uint8_t m_byChosenMode = 0;
};

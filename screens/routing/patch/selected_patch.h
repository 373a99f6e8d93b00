#pragma once
// CCSelectedPatch: the "SELECTED PATCH" display of the patch pages: the highlighted channel's
// display name in the colour of its side and, beside it, the user's long name of the channel,
// which follows the Name area by itself.
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr int SELECTED_PATCH_WIDTH = 238;
constexpr int SELECTED_PATCH_HEIGHT = 27;
constexpr int SELECTED_PATCH_NONE = -1;
constexpr ui::COLORREF SELECTED_PATCH_INPUT_TEXT = 0xFFFF80;
constexpr ui::COLORREF SELECTED_PATCH_OUTPUT_TEXT = 0x0080FF;

class CCSelectedPatch : public ui::Window {
 public:
  ~CCSelectedPatch() override;
  bool Create(ui::Point origin, ui::Window* parent);
  // An output (0-75) or input (0-111) channel, or SELECTED_PATCH_NONE for nothing.
  void Show(bool isOutput, int channel);
  int Channel() const { return m_nChannel; }
  bool IsOutput() const { return m_bIsOutput; }
  const CCLabel& DisplayName() const { return m_DisplayName; }
  const CCLabel& UserName() const { return m_UserName; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();

  CCLabel m_Caption;
  CCLabel m_DisplayName;
  CCLabel m_UserName;
  int m_nChannel = SELECTED_PATCH_NONE;
  bool m_bIsOutput = false;
};

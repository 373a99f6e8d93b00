#pragma once
// CPMessage: the program's message and confirmation popup: a title, an icon, two lines of text
// and up to two buttons in one of six styles. Button 1 ends it with 0, button 2 with 1.
#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"

enum MessageStyle : int32_t {
  MESSAGE_CANCEL_OK = 0,
  MESSAGE_ERROR_OK = 1,
  MESSAGE_WARNING_CANCEL = 2,
  MESSAGE_NO_YES = 3,
  MESSAGE_WARNING_OK = 4,
  MESSAGE_WARNING_NO_BUTTON = 5,   // ends only when its owner ends it
};

constexpr ui::UINT MESSAGE_BUTTON1_ID = 1361;
constexpr ui::UINT MESSAGE_BUTTON2_ID = 1362;

class CPMessage : public CPBase {
 public:
  // Creates the hidden popup; without a window (three popups open) the object stays inert.
  CPMessage(const ui::Rect& rect, ui::Window* owner, const char* title, int style,
            int idleSeconds = POPUP_DEFAULT_IDLE_SECONDS);
  ~CPMessage() override;

  void SetText(const char* line1, const char* line2);

  CCButton& Button1() { return m_Button1; }
  CCButton& Button2() { return m_Button2; }
  CCLabel& Line1() { return m_Line1; }
  CCLabel& Line2() { return m_Line2; }
  int GetStyle() const { return m_nStyle; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  ui::LRESULT OnKey(ui::WPARAM key);

  CCButton m_Button1;
  CCButton m_Button2;
  CCLabel m_Line1;
  CCLabel m_Line2;
  ui::Bitmap m_Icon;
  int32_t m_nStyle;
};

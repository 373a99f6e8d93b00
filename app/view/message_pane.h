#pragma once
// CMessagePane: the console message line over the lower area: a red "MESSAGE" title over one
// line whose look follows the message's priority. A message shows only when its priority is
// high enough, for the display time of its list entry; then the lower area returns.
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr ui::Rect MESSAGE_PANE_RECT{4, 541, 792, 592};
constexpr ui::UINT MESSAGE_PANE_TIMER = 100;
constexpr int MESSAGE_ANY = 255;

class CMessagePane : public ui::Window {
 public:
  ~CMessagePane() override;
  bool Create(ui::Window* parent);

  // 1 when the message is shown, 0 when refused. Numbers of 69 and up are refused.
  int ShowMessage(int number, const char* text, bool force);
  // Ends the message number (MESSAGE_ANY: whatever is shown) as its display time would.
  void CancelMessage(int number);

  int Priority() const { return m_nPriority; }
  int MessageNumber() const { return m_nMessage; }
  int DisplaySeconds() const { return m_nSeconds; }
  const CCLabel& MessageLabel() const { return m_Message; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnTimer(ui::UINT id);

  int m_nPriority = 0;
  int m_nMessage = 0;
  int m_nSeconds = 0;
  CCLabel m_Title;
  CCLabel m_Message;
  ui::Rect m_rcClient;
};

#pragma once
// CFFunctionMenu: display function 24, the full-area menu that picks one of the 24 display
// functions and carries EXIT, the option, CONNECTION, VERSION and REMOTE buttons and the port
// name. A choice only writes Console Setup byte 92: the switch follows when it comes back.
// Thirty seconds without use return to the function shown before.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

class CMarovinView;

constexpr ui::Rect FUNCTION_MENU_RECT{0, 72, 799, 535};
constexpr ui::UINT FUNCTION_MENU_IDLE_TIMER = 300;
constexpr ui::UINT kFunctionMenuIdleMs = 30000;
constexpr ui::UINT FUNCTION_BUTTON_FIRST_ID = 2048;   // + function
constexpr ui::UINT MENU_EXIT_ID = 2080;
constexpr ui::UINT MENU_CANCEL_ID = 2081;
constexpr ui::UINT MENU_OPTION_ID = 2083;
constexpr ui::UINT MENU_CONNECTION_ID = 2084;
constexpr ui::UINT MENU_VERSION_ID = 2085;
constexpr ui::UINT MENU_REMOTE_ID = 2086;

// Where function button n lies, inclusive, in menu coordinates.
ui::Rect FunctionButtonRect(int n);

class CFFunctionMenu : public ui::Window {
 public:
  explicit CFFunctionMenu(CMarovinView& view);
  ~CFFunctionMenu() override;

  // The CONNECTION button by the link state word: enabled when non-zero, on and lit online.
  void SetConnectionState(int linkState);
  // The REMOTE button: enabled by the state, lit while the remote link runs.
  void SetRemoteState(int state);
  void RefreshPortLabel();
  void SetIdleTimer(bool on);

  CCButton& FunctionButton(int n) { return m_aButtons[static_cast<size_t>(n)]; }
  CCButton& CancelButton() { return m_Cancel; }
  CCLabel& PortLabel() { return m_PortLabel; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnClicked(ui::UINT id);
  void OnIdle();
  ui::LRESULT OnKey(ui::WPARAM key);
  int PreviousFunction() const;

  CMarovinView& m_View;
  std::array<CCButton, 24> m_aButtons;
  ui::Bitmap m_Background;
  CCButton m_Exit;
  CCButton m_Cancel;
  CCButton m_Option;
  CCButton m_Connection;
  CCButton m_Version;
  CCButton m_Remote;
  CCLabel m_PortLabel;
};

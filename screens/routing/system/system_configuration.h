#pragma once
// CCSystemConfiguration: the one-line panel at the top of the SYSTEM CONNECTION, DUAL CONSOLE
// and CASCADE pages. It states how the system is configured (single or dual console and which
// console this is, mirror or standard mode, the cascade mode) and offers the SETUP button that
// opens the operation mode popup, usable only offline or linked to an engine alone. The texts
// change only when the page calls Refresh.
#include <memory>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

// The panel's place from the origin its page gives.
constexpr ui::Rect SYSTEM_CONFIGURATION_RECT{71, 4, 711, 28};
constexpr ui::COLORREF SYSTEM_CONFIGURATION_BACK = 0x393939;

class CCSystemConfiguration : public ui::Window {
 public:
  ~CCSystemConfiguration() override;

  // The SETUP button gets id + 1.
  CCSystemConfiguration* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  void Refresh();

  CCButton& SetupButton() { return m_btnSetup; }
  const CCLabel& ConsoleLabel() const { return m_lblConsole; }
  const CCLabel& ModeLabel() const { return m_lblMode; }
  const CCLabel& CascadeLabel() const { return m_lblCascade; }
  bool IsPopupOpen() const { return m_bPopupOpen; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnClick(ui::UINT id);
  void OnPopupResult();

  CCLabel m_lblTitle;
  CCButton m_btnSetup;
  CCLabel m_lblConsole;
  CCLabel m_lblMode;
  CCLabel m_lblCascade;
  ui::UINT m_nBaseId = 0;
  std::unique_ptr<CPBase> m_pPopup;
  bool m_bPopupOpen = false;
};

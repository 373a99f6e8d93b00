#pragma once
// CNotAvailablePane: the page of a tab whose page is not available in the current set-up, or
// not built yet. It only says so, and never changes after its creation.
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr const char* kNotAvailableText = "THIS FUNCTION IS NOT AVAILABLE.";
constexpr ui::Rect NOT_AVAILABLE_LABEL_RECT{198, 200, 598, 225};

class CNotAvailablePane : public ui::Window {
 public:
  ~CNotAvailablePane() override;
  const CCLabel& Label() const { return m_Label; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  CCLabel m_Label;
};

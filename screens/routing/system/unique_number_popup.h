#pragma once
// CPUniqueNumber: "UNIQUE NUMBER SELECT", the unique number 1-15 of an engine (Common Setup
// byte 102 + index). It writes nothing: it ends with the chosen number + 2 (OK) or 0 (CANCEL)
// and its owner writes the number.
#include <array>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"

constexpr ui::UINT UNIQUE_CANCEL_ID = 1361;
constexpr ui::UINT UNIQUE_OK_ID = 1362;
constexpr ui::UINT UNIQUE_NUMBER_ID = 1364;   // + number - 1
constexpr int UNIQUE_NUMBERS = 15;

class CPUniqueNumber : public CPBase {
 public:
  CPUniqueNumber(ui::Window* owner, int index);
  ~CPUniqueNumber() override;

  CCButton& NumberButton(int i) { return m_aNumber[static_cast<size_t>(i)]; }
  int Number() const { return m_nNumber; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnClick(ui::UINT id);
  void OnKey(ui::WPARAM key);

  ui::Bitmap m_Icon;
  CCButton m_btnCancel;
  CCButton m_btnOk;
  CCLabel m_lblPrompt;
  CCLabel m_lblRestart;
  std::array<CCButton, UNIQUE_NUMBERS> m_aNumber;
  int m_nNumber = 0;
  int m_nIndex = 0;
};

#pragma once
// CFUserDefine: the USER DEFINE page of the UTILITY function. It lists the eight user-define
// keys with the function and parameters assigned to each and opens the USER DEFINE KEY SETUP
// window to change one. ClearKeysFor drops the keys' RS422 assignments of a unit whose RS422
// port went to another use; the view calls it whether or not the page is shown.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

class CPUserDefineKey;

constexpr ui::UINT USER_DEFINE_EDIT_FIRST_ID = 1536;
constexpr int USER_DEFINE_KEYS = 8;
constexpr int USER_DEFINE_PARAMETER_WIDTH = 41;
constexpr ui::COLORREF USER_DEFINE_CELL_COLOUR = 0xFFFFE7;

class CFUserDefine : public ui::Window {
 public:
  CFUserDefine();
  ~CFUserDefine() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // unit 0 the console, 1 the engine.
  static void ClearKeysFor(int unit);

  CCLabel& FunctionText(int key) { return m_aLabel[static_cast<size_t>(10 + key)]; }
  CCLabel& ParameterText(int key) { return m_aLabel[static_cast<size_t>(18 + key)]; }
  CCButton& EditButton(int key) { return m_aEdit[static_cast<size_t>(key)]; }
  CPUserDefineKey* SetupWindow() const { return m_pSetup.get(); }
  int TextBuilds() const { return m_nTextBuilds; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void FormatUserDefineKey();
  void OpenSetup(int key);
  void OnPopupResult();
  void OnConsoleSetup(int address, int length);
  void OnEngineSetup(int address, int length);
  void OnKey(ui::WPARAM key, ui::LPARAM shift);

  std::unique_ptr<CPUserDefineKey> m_pSetup;
  std::array<CCLabel, 26> m_aLabel;
  std::array<CCButton, USER_DEFINE_KEYS> m_aEdit;
  std::array<ui::Rect, USER_DEFINE_KEYS> m_arcCell{};
  bool m_bSetupOpen = false;
  int m_nTextBuilds = 0;
};

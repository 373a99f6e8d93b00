#pragma once
// CFGroupMonitor: the MONITOR function (display function 7). Its tabs TALKBACK, OSCILLATOR,
// 2TR IN, ST OUT DIGITAL, MONITOR A, MONITOR B and CUE/SOLO; one CFMonitor serves both
// MONITOR tabs, and MONITOR B stands on the not-available page on a dual console.
#include <memory>

#include "screens/page/function_object.h"
#include "screens/page/not_available_pane.h"

class CCPageTab;
class CFMonitor;
class CFCueSolo;

constexpr int FUNCTION_MONITOR = 7;

constexpr int MONITOR_PAGE_CUE_SOLO = 6;

class CFGroupMonitor : public CFGroup {
 public:
  explicit CFGroupMonitor(CCPageTab& strip);
  ~CFGroupMonitor() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFMonitor> m_pMonitor;
  std::unique_ptr<CFCueSolo> m_pCueSolo;
  std::unique_ptr<CNotAvailablePane> m_pNotAvailable;
};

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
class CFTalkback;
class CFOscillator;
class CF2trIn;
class CFStOutDigital;

constexpr int FUNCTION_MONITOR = 7;

constexpr int MONITOR_PAGE_TALKBACK = 0;
constexpr int MONITOR_PAGE_OSCILLATOR = 1;
constexpr int MONITOR_PAGE_2TR_IN = 2;
constexpr int MONITOR_PAGE_ST_OUT_DIGITAL = 3;
constexpr int MONITOR_PAGE_CUE_SOLO = 6;

class CFGroupMonitor : public CFGroup {
 public:
  explicit CFGroupMonitor(CCPageTab& strip);
  ~CFGroupMonitor() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFTalkback> m_pTalkback;
  std::unique_ptr<CFOscillator> m_pOscillator;
  std::unique_ptr<CF2trIn> m_p2trIn;
  std::unique_ptr<CFStOutDigital> m_pStOutDigital;
  std::unique_ptr<CFMonitor> m_pMonitor;
  std::unique_ptr<CFCueSolo> m_pCueSolo;
  std::unique_ptr<CNotAvailablePane> m_pNotAvailable;
};

/*
 * Ties the lifetime of a set of pages to one group object. The group owns the pages while the
 * strip works with borrowed pointers, so the strip has to be emptied before the pages are deleted,
 * and it has to outlive the group. The tab constants give other code a fixed name for each page's
 * place in the strip.
 */
#pragma once
// CFGroupSystem: the function object of display function 5, SYSTEM CONNECTION. It builds the
// function's eight pages in tab order, adds them under their captions and selects the
// remembered tab; its destructor takes them away.
#include <memory>

#include "screens/page/function_object.h"
#include "screens/routing/system/cascade_page.h"
#include "screens/routing/system/dither_page.h"
#include "screens/routing/system/dual_console_page.h"
#include "screens/routing/system/system_connection_page.h"
#include "screens/routing/system/unit_name_page.h"
#include "screens/routing/system/unit_setup_page.h"
#include "screens/routing/system/word_clock_page.h"

class CCPageTab;

constexpr int FUNCTION_SYSTEM = 5;
// The function's tabs.
constexpr int SYSTEM_TAB_CONNECTION = 0;
constexpr int SYSTEM_TAB_DUAL_CONSOLE = 1;
constexpr int SYSTEM_TAB_CASCADE = 2;
constexpr int SYSTEM_TAB_INPUT_UNIT = 3;
constexpr int SYSTEM_TAB_OUTPUT_UNIT = 4;
constexpr int SYSTEM_TAB_WORD_CLOCK = 5;
constexpr int SYSTEM_TAB_DITHER = 6;
constexpr int SYSTEM_TAB_UNIT_NAME = 7;

class CFGroupSystem : public CFGroup {
 public:
  explicit CFGroupSystem(CCPageTab& strip);
  ~CFGroupSystem() override;

  // The getters lend the pages; the pointers end with the group and must not be deleted by the
  // caller.
  CFSystemConnection* Connection() const { return m_pConnection.get(); }
  CFDualConsole* DualConsole() const { return m_pDualConsole.get(); }
  CFCascade* Cascade() const { return m_pCascade.get(); }
  CFUnitSetup* InputUnit() const { return m_pInputUnit.get(); }
  CFUnitSetup* OutputUnit() const { return m_pOutputUnit.get(); }
  CFDither* Dither() const { return m_pDither.get(); }
  CFWordClock* WordClock() const { return m_pWordClock.get(); }
  CFUnitName* UnitName() const { return m_pUnitName.get(); }

 private:
  // Held as a reference because the destructor calls the strip again.
  CCPageTab& m_Strip;
  std::unique_ptr<CFSystemConnection> m_pConnection;
  std::unique_ptr<CFDualConsole> m_pDualConsole;
  std::unique_ptr<CFCascade> m_pCascade;
  // The input and output pages are two objects of one class, constructed alike.
  std::unique_ptr<CFUnitSetup> m_pInputUnit;
  std::unique_ptr<CFUnitSetup> m_pOutputUnit;
  std::unique_ptr<CFWordClock> m_pWordClock;
  std::unique_ptr<CFDither> m_pDither;
  std::unique_ptr<CFUnitName> m_pUnitName;
};

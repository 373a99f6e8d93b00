/*
 * Builds the function's pages, lends them to the strip as raw pointers and withdraws them before
 * the group's members are destroyed.
 */
#include "screens/routing/system/system_group.h"

#include "screens/page/page_tab.h"

CFGroupSystem::CFGroupSystem(CCPageTab& strip)
    : m_Strip(strip),
      m_pConnection(std::make_unique<CFSystemConnection>(&strip)),
      m_pDualConsole(std::make_unique<CFDualConsole>()),
      m_pCascade(std::make_unique<CFCascade>()),
      m_pInputUnit(std::make_unique<CFUnitSetup>()),
      m_pOutputUnit(std::make_unique<CFUnitSetup>()),
      m_pWordClock(std::make_unique<CFWordClock>()),
      m_pDither(std::make_unique<CFDither>()),
      m_pUnitName(std::make_unique<CFUnitName>(&strip)) {
  // The list runs in the order of the SYSTEM_TAB_ constants, so a page moved here needs its
  // constant changed too.
  AddFunctionPages(strip, FUNCTION_SYSTEM,
                   {m_pConnection.get(), m_pDualConsole.get(), m_pCascade.get(), m_pInputUnit.get(), m_pOutputUnit.get(),
                    m_pWordClock.get(), m_pDither.get(), m_pUnitName.get()});
}

// The strip forgets the pages before they go.
CFGroupSystem::~CFGroupSystem() { m_Strip.RemoveAllPages(); }

/*
 * Creates the pages of the routing function, adds them to the tab strip and owns them until the
 * strip has dropped them.
 */
#include "screens/routing/routing/routing_group.h"

#include "screens/page/page_tab.h"

CFGroupRouting::CFGroupRouting(CCPageTab& strip)
    : m_Strip(strip),
      m_pMatrixSt(std::make_unique<CFMatrixStRouting>()),
      m_pMixToMatrix(std::make_unique<CFMixToMatrix>()),
      m_pSubIn(std::make_unique<CFSubIn>()),
      m_pLcr(std::make_unique<CFLcr>()) {
  // The strip gets plain pointers; ownership stays with this object.
  AddFunctionPages(strip, FUNCTION_ROUTING, {m_pMatrixSt.get(), m_pMixToMatrix.get(), m_pSubIn.get(), m_pLcr.get()});
}

// The strip forgets the pages first, then they go in tab order.
CFGroupRouting::~CFGroupRouting() {
  m_Strip.RemoveAllPages();
  m_pMatrixSt.reset();
  m_pMixToMatrix.reset();
  m_pSubIn.reset();
  m_pLcr.reset();
}

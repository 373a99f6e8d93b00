/*
 * Builds and owns the two GEQ pages and hands the strip plain pointers to them. The assign page
 * goes in twice, so the last two tabs share one window.
 */
#include "screens/effect/geq/geq_group.h"

#include "data/maps/setup_addresses.h"
#include "screens/effect/geq/geq_assign.h"
#include "screens/effect/geq/geq_parameter.h"
#include "screens/page/page_tab.h"

CFGroupGeq::CFGroupGeq(CCPageTab& strip)
    : m_Strip(strip), m_pParameter(std::make_unique<CFGeqParameter>()), m_pAssign(std::make_unique<CFGeqAssign>()) {
  AddFunctionPages(strip, FUNCTION_GEQ, {m_pParameter.get(), m_pAssign.get(), m_pAssign.get()});
}

// The strip forgets the pages before they go.
CFGroupGeq::~CFGroupGeq() { m_Strip.RemoveAllPages(); }

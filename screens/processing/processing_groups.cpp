#include "screens/processing/processing_groups.h"

#include "screens/page/page_tab.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_support.h"

CFProcessingGroup::CFProcessingGroup(CCPageTab& strip) : m_Strip(strip) {}

CFProcessingGroup::~CFProcessingGroup() { m_Strip.RemoveAllPages(); }

CFGroupInsert::CFGroupInsert(CCPageTab& strip) : CFProcessingGroup(strip), m_pInsert(Own(std::make_unique<CFInsert>())) {
  AddFunctionPages(strip, ShownFunction(), m_pInsert);
}

CFGroupEq::CFGroupEq(CCPageTab& strip) : CFProcessingGroup(strip) {
  const int function = ShownFunction();
  if (function == FUNCTION_INPUT_EQ) {
    m_pAtt = Own(std::make_unique<CFAtt>());
    m_pEqParameter = Own(std::make_unique<CFInEqParameter>());
  } else {
    m_pEqParameter = Own(std::make_unique<CFOutEqParameter>());
  }
  m_pEqList = Own(std::make_unique<CFEqList>(&strip));
  if (m_pAtt) {
    AddFunctionPages(strip, function, {m_pAtt, m_pEqParameter, m_pEqList});
  } else {
    AddFunctionPages(strip, function, {m_pEqParameter, m_pEqList});
  }
}

CFGroupDynamics::CFGroupDynamics(CCPageTab& strip)
    : CFProcessingGroup(strip),
      m_pGatePrm(Own(std::make_unique<CFGatePrm>())),
      m_pCompPrm(Own(std::make_unique<CFCompPrm>())),
      m_pDynamicsList(Own(std::make_unique<CFDynamicsList>(&strip))) {
  const int function = ShownFunction();
  if (function == FUNCTION_INPUT_GATE_COMP) {
    AddFunctionPages(strip, function, {m_pGatePrm, m_pCompPrm, m_pDynamicsList});
  } else {
    AddFunctionPages(strip, function, {m_pCompPrm, m_pDynamicsList});
  }
}

CFGroupDelay::CFGroupDelay(CCPageTab& strip) : CFProcessingGroup(strip), m_pDelay(Own(std::make_unique<CFDelay>(&strip))) {
  AddFunctionPages(strip, ShownFunction(), m_pDelay);
}

CFGroupDcaMute::CFGroupDcaMute(CCPageTab& strip)
    : CFProcessingGroup(strip), m_pDcaAssign(Own(std::make_unique<CFDcaAssign>())), m_pMuteGroupAssign(Own(std::make_unique<CFMuteGroupAssign>())) {
  AddFunctionPages(strip, ShownFunction(), {m_pDcaAssign, m_pMuteGroupAssign});
}

// Always the captions of function 22, whatever number opened it.
CFGroupChToMix::CFGroupChToMix(CCPageTab& strip)
    : CFProcessingGroup(strip),
      m_pChToMix(NotAvailable()),
      m_pLcr(NotAvailable()),
      m_pSurrPrm(NotAvailable()),
      m_pMs(NotAvailable()) {
  AddFunctionPages(strip, FUNCTION_CH_TO_MIX, {m_pChToMix, m_pLcr, m_pSurrPrm, m_pMs});
}

std::unique_ptr<CFGroup> CreateProcessingGroup(int function, CCPageTab& strip) {
  switch (function) {
    case FUNCTION_OUTPUT_INSERT:
    case FUNCTION_INPUT_INSERT: return std::make_unique<CFGroupInsert>(strip);
    case FUNCTION_OUTPUT_EQ:
    case FUNCTION_INPUT_EQ: return std::make_unique<CFGroupEq>(strip);
    case FUNCTION_OUTPUT_DYNAMICS:
    case FUNCTION_INPUT_GATE_COMP: return std::make_unique<CFGroupDynamics>(strip);
    case FUNCTION_OUTPUT_DELAY:
    case FUNCTION_INPUT_DELAY: return std::make_unique<CFGroupDelay>(strip);
    case FUNCTION_OUTPUT_DCA_MUTE:
    case FUNCTION_INPUT_DCA_MUTE: return std::make_unique<CFGroupDcaMute>(strip);
    case FUNCTION_CH_TO_MIX: return std::make_unique<CFGroupChToMix>(strip);
    default: return nullptr;
  }
}

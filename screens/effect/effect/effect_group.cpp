/*
 * Creates and owns the pages of the EFFECT function and lists them on the tab strip. The strip
 * gets plain pointers, so the pages must exist before they are listed and outlive their tabs.
 */
#include "screens/effect/effect/effect_group.h"

#include "data/maps/setup_addresses.h"
#include "screens/effect/effect/dsp_config.h"
#include "screens/effect/effect/effect_assign.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/page/page_tab.h"

namespace {
constexpr int kEffectRackTabs = 8;
}

CFGroupEffect::CFGroupEffect(CCPageTab& strip)
    : m_Strip(strip),
      m_pEffectEdit(std::make_unique<CFEffectEdit>()),
      m_pAssign(std::make_unique<CFEffectAssign>()),
      m_pDspConfig(std::make_unique<CFDspConfig>()) {
  ui::Window* pages[kEffectRackTabs + 2] = {};
  // Eight tabs share one page object, so the pointer alone does not tell which rack is meant.
  for (int i = 0; i < kEffectRackTabs; ++i) pages[i] = m_pEffectEdit.get();
  pages[kEffectRackTabs] = m_pAssign.get();
  pages[kEffectRackTabs + 1] = m_pDspConfig.get();
  AddFunctionPages(m_Strip, FUNCTION_EFFECT, pages);
}

// The strip forgets the tabs before the pages go, in tab order.
CFGroupEffect::~CFGroupEffect() {
  m_Strip.RemoveAllPages();
  m_pEffectEdit.reset();
  m_pAssign.reset();
  m_pDspConfig.reset();
}

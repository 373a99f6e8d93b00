/*
 * Fills a PATCH function's tabs with one shared not-available pane and, under the last tab, the
 * NAME page; the group owns both.
 */
#include "screens/routing/patch_group.h"

#include <vector>

#include "screens/page/function_captions.h"
#include "screens/page/page_tab.h"

int CFGroupPatch::NamePageIndex(int function) { return PageCountOf(function) - 1; }

CFGroupPatch::CFGroupPatch(CCPageTab& strip, int function)
    : m_Strip(strip), m_pNotAvailable(std::make_unique<CNotAvailablePane>()), m_pName(std::make_unique<CFName>()) {
  const int namePage = NamePageIndex(function);
  // With five tabs, four entries point to the same pane and the fifth is the NAME page.
  std::vector<ui::Window*> pages(static_cast<size_t>(namePage), m_pNotAvailable.get());
  pages.push_back(m_pName.get());
  AddFunctionPages(strip, function, pages);
}

// The strip forgets the pages before they go.
CFGroupPatch::~CFGroupPatch() { m_Strip.RemoveAllPages(); }

#include "screens/routing/patch/patch_group.h"

#include <vector>

#include "screens/channel/name_page.h"
#include "screens/page/function_captions.h"
#include "screens/page/not_available_pane.h"
#include "screens/page/page_tab.h"
#include "screens/routing/patch/input_patch_page.h"
#include "screens/routing/patch/insert_patch_page.h"
#include "screens/routing/patch/output_patch_page.h"

int CFGroupPatch::NamePageIndex(int function) { return PageCountOf(function) - 1; }

std::unique_ptr<ui::Window> MakePatchPage(PatchPageKind kind, int function) {
  switch (kind) {
    case PATCH_PAGE_INPUT: return std::make_unique<CFInputPatch>();
    case PATCH_PAGE_OUTPUT: return std::make_unique<CFOutputPatch>(function);
    case PATCH_PAGE_INSERT: return std::make_unique<CFInsertPatch>(function);
    case PATCH_PAGE_NAME: return std::make_unique<CFName>();
    // The insert point and insert view pages are still to come.
    default: return std::make_unique<CNotAvailablePane>();
  }
}

CFGroupPatch::CFGroupPatch(CCPageTab& strip, int function, const PatchPageFactory& make) : m_Strip(strip) {
  std::vector<ui::Window*> pages;
  for (int k = function == FUNCTION_INPUT_PATCH ? PATCH_PAGE_INPUT : PATCH_PAGE_OUTPUT; k < PATCH_PAGE_KINDS; ++k) {
    auto& page = m_apPages[static_cast<size_t>(k)];
    page = make(static_cast<PatchPageKind>(k), function);
    // The strip never takes a missing page: an allocation failure ends the program anyway.
    if (page) pages.push_back(page.get());
  }
  AddFunctionPages(strip, function, pages);
}

// The strip forgets the pages before they go, then they go in the order they were built.
CFGroupPatch::~CFGroupPatch() {
  m_Strip.RemoveAllPages();
  for (auto& page : m_apPages) page.reset();
}

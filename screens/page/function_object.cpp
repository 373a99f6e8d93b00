/*
 * Fills the page tab strip for one display function and selects its remembered page. The three
 * overloads end in the span version, which pairs pages with captions.
 */
#include "screens/page/function_object.h"

#include <algorithm>

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/page/function_captions.h"
#include "screens/page/page_tab.h"

// When the function has captions, the list needs at least one page, since the last index is taken
// as size minus one.
void AddFunctionPages(CCPageTab& strip, int function, std::span<ui::Window* const> pages) {
  CSystemData* sd = CSystemData::Instance();
  const int pairMode = sd ? sd->GetCommonSetupByte(CM_PAIR_MODE) : 0;
  const int count = PageCountOf(function);
  for (int n = 0; n < count; ++n) {
    // A shorter list stands its last page under the remaining captions.
    const size_t i = std::min(static_cast<size_t>(n), pages.size() - 1);
    strip.AddPage(pages[i], FunctionCaption(pairMode, function, n));
  }
  // Selection waits until the tabs exist, because SelectPage ignores an index beyond the count.
  if (sd) strip.SelectPage(sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0));
}

void AddFunctionPages(CCPageTab& strip, int function, std::initializer_list<ui::Window*> pages) {
  AddFunctionPages(strip, function, std::span<ui::Window* const>(pages.begin(), pages.size()));
}

// The braces choose the initializer_list overload, which ranks above the plain pointer for a
// braced argument; without them this would call itself.
void AddFunctionPages(CCPageTab& strip, int function, ui::Window* page) { AddFunctionPages(strip, function, {page}); }

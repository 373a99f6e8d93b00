/*
 * Fills the page strip for a chosen function and picks the object that stands behind it. Two
 * functions have page groups of their own; the rest share a not-available pane. The caller owns
 * the object returned, and a function number out of range gives null.
 */
#include "app/function_object.h"

#include <algorithm>

#include "app/function_captions.h"
#include "app/page_tab.h"
#include "data/store/system_data.h"
#include "screens/channel/channel_view_groups.h"

namespace {

constexpr int kPairModeByte = 45;   // Common Setup
constexpr int kOutputChView = 15;
constexpr int kInputChView = 23;

}  // namespace

// The list must hold at least one page. With two pages and four captions the page indices run 0,
// 1, 1, 1.
void AddFunctionPages(CCPageTab& strip, int function, std::initializer_list<ui::Window*> pages) {
  CSystemData* sd = CSystemData::Instance();
  const int pairMode = sd ? sd->GetCommonSetupByte(kPairModeByte) : 0;
  const int count = PageCountOf(function);
  for (int n = 0; n < count; ++n) {
    // A shorter list stands its last page under the remaining captions.
    const size_t i = std::min(static_cast<size_t>(n), pages.size() - 1);
    strip.AddPage(pages.begin()[i], FunctionCaption(pairMode, function, n));
  }
  if (sd) strip.SelectPage(sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0));
}

void AddFunctionPages(CCPageTab& strip, int function, ui::Window* page) { AddFunctionPages(strip, function, {page}); }

CFGroupNotAvailable::CFGroupNotAvailable(CCPageTab& strip, int function) : m_Strip(strip) {
  AddFunctionPages(strip, function, &m_Pane);
}

// The pane is a member of this object, so the strip must let go of it before it is destroyed.
CFGroupNotAvailable::~CFGroupNotAvailable() { m_Strip.RemoveAllPages(); }

std::unique_ptr<CFGroup> CreateFunctionObject(int function, CCPageTab& strip) {
  if (function < 0 || function >= FUNCTION_COUNT) return nullptr;
  if (function == kInputChView) return std::make_unique<CFGroupInChView>(strip);
  if (function == kOutputChView) return std::make_unique<CFGroupOutChView>(strip);
  // The other functions stand on the not-available page until their own pages are built.
  return std::make_unique<CFGroupNotAvailable>(strip, function);
}

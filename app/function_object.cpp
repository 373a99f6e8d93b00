#include "app/function_object.h"

#include "app/function_captions.h"
#include "app/page_tab.h"
#include "data/store/system_data.h"

namespace {

constexpr int kPairModeByte = 45;   // Common Setup

}  // namespace

void AddFunctionPages(CCPageTab& strip, int function, ui::Window* page) {
  CSystemData* sd = CSystemData::Instance();
  const int pairMode = sd ? sd->GetCommonSetupByte(kPairModeByte) : 0;
  for (int n = 0; n < PageCountOf(function); ++n) strip.AddPage(page, FunctionCaption(pairMode, function, n));
  if (sd) strip.SelectPage(sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0));
}

CFGroupNotAvailable::CFGroupNotAvailable(CCPageTab& strip, int function) : m_Strip(strip) {
  AddFunctionPages(strip, function, &m_Pane);
}

CFGroupNotAvailable::~CFGroupNotAvailable() { m_Strip.RemoveAllPages(); }

std::unique_ptr<CFGroup> CreateFunctionObject(int function, CCPageTab& strip) {
  if (function < 0 || function >= FUNCTION_COUNT) return nullptr;
  // Every function stands on the not-available page until its own pages are built.
  return std::make_unique<CFGroupNotAvailable>(strip, function);
}

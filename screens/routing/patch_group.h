#pragma once
// The function objects of the two PATCH functions (8 the output side, 16 the input side): the
// NAME page under its tab and, until the patch pages are built, the not-available page under
// the others.
#include <memory>

#include "screens/channel/name_page.h"
#include "screens/page/function_object.h"
#include "screens/page/not_available_pane.h"

class CCPageTab;

constexpr int FUNCTION_OUTPUT_PATCH = 8;
constexpr int FUNCTION_INPUT_PATCH = 16;

class CFGroupPatch : public CFGroup {
 public:
  CFGroupPatch(CCPageTab& strip, int function);
  ~CFGroupPatch() override;

  // The tab the NAME page stands under: the last one of each side.
  static int NamePageIndex(int function);

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CNotAvailablePane> m_pNotAvailable;
  std::unique_ptr<CFName> m_pName;
};

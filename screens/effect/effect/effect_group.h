#pragma once
// CFGroupEffect: the function object of function 0 (EFFECT). Tabs "EFFECT1" to "EFFECT8" all
// show the one rack page, the tab index being the rack; EFFECT ASSIGN and DSP CONFIG stand on
// the not-available page until their pages are built.
#include <memory>

#include "screens/page/function_object.h"

class CCPageTab;
class CFEffectEdit;

class CFGroupEffect : public CFGroup {
 public:
  explicit CFGroupEffect(CCPageTab& strip);
  ~CFGroupEffect() override;

  CFEffectEdit* EffectEdit() const { return m_pEffectEdit.get(); }

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFEffectEdit> m_pEffectEdit;
  std::unique_ptr<CNotAvailablePane> m_pAssign;      // EFFECT ASSIGN, still to come
  std::unique_ptr<CNotAvailablePane> m_pDspConfig;   // DSP CONFIG, still to come
};

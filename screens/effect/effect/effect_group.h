#pragma once
// CFGroupEffect: the function object of function 0 (EFFECT). Tabs "EFFECT1" to "EFFECT8" all
// show the one rack page, the tab index being the rack; then EFFECT ASSIGN and DSP CONFIG.
#include <memory>

#include "screens/page/function_object.h"

class CCPageTab;
class CFEffectEdit;
class CFEffectAssign;
class CFDspConfig;

class CFGroupEffect : public CFGroup {
 public:
  explicit CFGroupEffect(CCPageTab& strip);
  ~CFGroupEffect() override;

  CFEffectEdit* EffectEdit() const { return m_pEffectEdit.get(); }
  CFEffectAssign* EffectAssign() const { return m_pAssign.get(); }
  CFDspConfig* DspConfig() const { return m_pDspConfig.get(); }

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFEffectEdit> m_pEffectEdit;
  std::unique_ptr<CFEffectAssign> m_pAssign;
  std::unique_ptr<CFDspConfig> m_pDspConfig;
};

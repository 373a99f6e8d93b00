#pragma once
// CFGroupGeq: the GEQ function (display function 1): the GEQ PARAMETER page under its first
// tab and one GEQ ASSIGN page under "GEQ ASSIGN 1-12" and "GEQ ASSIGN 13-24".
#include <memory>

#include "screens/page/function_object.h"

class CCPageTab;
class CFGeqAssign;
class CFGeqParameter;

class CFGroupGeq : public CFGroup {
 public:
  explicit CFGroupGeq(CCPageTab& strip);
  ~CFGroupGeq() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFGeqParameter> m_pParameter;
  std::unique_ptr<CFGeqAssign> m_pAssign;
};

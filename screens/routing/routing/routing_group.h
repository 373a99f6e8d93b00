#pragma once
// CFGroupRouting: the function object of function 14 (MATRIX/ST). Its four tabs: MATRIX / ST
// ROUTING, MIX to MATRIX, SUB IN, and LCR, the CH to MIX function's LCR page on the output
// side. The strip forgets the pages before they go.
#include <memory>

#include "data/maps/setup_addresses.h"
#include "screens/page/function_object.h"
#include "screens/processing/ch_to_mix/lcr_page.h"
#include "screens/routing/routing/matrix_st_routing.h"
#include "screens/routing/routing/mix_to_matrix.h"
#include "screens/routing/routing/sub_in.h"

class CCPageTab;

class CFGroupRouting : public CFGroup {
 public:
  explicit CFGroupRouting(CCPageTab& strip);
  ~CFGroupRouting() override;

  CFMatrixStRouting* MatrixStRouting() const { return m_pMatrixSt.get(); }
  CFMixToMatrix* MixToMatrix() const { return m_pMixToMatrix.get(); }
  CFSubIn* SubIn() const { return m_pSubIn.get(); }
  CFLcr* Lcr() const { return m_pLcr.get(); }

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFMatrixStRouting> m_pMatrixSt;
  std::unique_ptr<CFMixToMatrix> m_pMixToMatrix;
  std::unique_ptr<CFSubIn> m_pSubIn;
  std::unique_ptr<CFLcr> m_pLcr;
};

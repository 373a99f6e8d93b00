#pragma once
// CFGroupRouting: the function object of function 14 (MATRIX/ST). Its four tabs: MATRIX / ST
// ROUTING, MIX to MATRIX, SUB IN, and LCR, which stands on the not-available page until its
// own page is built. The strip forgets the pages before they go.
#include <memory>

#include "screens/page/function_object.h"
#include "screens/page/not_available_pane.h"
#include "screens/routing/routing/matrix_st_routing.h"
#include "screens/routing/routing/mix_to_matrix.h"
#include "screens/routing/routing/sub_in.h"

class CCPageTab;

constexpr int FUNCTION_ROUTING = 14;

class CFGroupRouting : public CFGroup {
 public:
  explicit CFGroupRouting(CCPageTab& strip);
  ~CFGroupRouting() override;

  CFMatrixStRouting* MatrixStRouting() const { return m_pMatrixSt.get(); }
  CFMixToMatrix* MixToMatrix() const { return m_pMixToMatrix.get(); }
  CFSubIn* SubIn() const { return m_pSubIn.get(); }

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFMatrixStRouting> m_pMatrixSt;
  std::unique_ptr<CFMixToMatrix> m_pMixToMatrix;
  std::unique_ptr<CFSubIn> m_pSubIn;
  std::unique_ptr<CNotAvailablePane> m_pLcr;
};

#pragma once
// The function objects of the channel processing functions: INSERT (9, 17), EQ (10, 18),
// DYNAMICS (11, 19), DELAY (12, 20), DCA/MUTE (13, 21) and CH to MIX (22). Each builds its
// pages, adds every tab of its function under its caption and selects the remembered tab; a
// page that is not built yet stands as the not-available page under its tabs.
#include <memory>
#include <vector>

#include "screens/page/function_object.h"
#include "screens/page/not_available_pane.h"
#include "screens/processing/dca_mute/dca_assign_page.h"
#include "screens/processing/dca_mute/mute_group_assign_page.h"
#include "screens/processing/delay/delay_page.h"
#include "screens/processing/dynamics/dynamics_list_page.h"
#include "screens/processing/dynamics/dynamics_prm_pages.h"
#include "screens/processing/insert/insert_page.h"
#include "screens/processing/eq/att_page.h"
#include "screens/processing/eq/eq_list_page.h"
#include "screens/processing/eq/eq_parameter_hosts.h"

class CCPageTab;

// The base of the six owns their pages, so that the strip forgets them before they go.
class CFProcessingGroup : public CFGroup {
 public:
  ~CFProcessingGroup() override;

 protected:
  explicit CFProcessingGroup(CCPageTab& strip);
  template <class Page>
  Page* Own(std::unique_ptr<Page> page) {
    Page* p = page.get();
    m_Pages.push_back(std::move(page));
    return p;
  }
  CNotAvailablePane* NotAvailable() { return Own(std::make_unique<CNotAvailablePane>()); }

 private:
  CCPageTab& m_Strip;
  std::vector<std::unique_ptr<ui::Window>> m_Pages;
};

class CFGroupInsert : public CFProcessingGroup {
 public:
  explicit CFGroupInsert(CCPageTab& strip);
  CFInsert* Insert() const { return m_pInsert; }

 private:
  CFInsert* m_pInsert = nullptr;
};

class CFGroupEq : public CFProcessingGroup {
 public:
  explicit CFGroupEq(CCPageTab& strip);
  CFAtt* Att() const { return m_pAtt; }
  ui::Window* EqParameter() const { return m_pEqParameter; }
  CFEqList* EqList() const { return m_pEqList; }

 private:
  CFAtt* m_pAtt = nullptr;                          // function 18 only
  ui::Window* m_pEqParameter = nullptr;             // CFInEqParameter or CFOutEqParameter
  CFEqList* m_pEqList = nullptr;
};

class CFGroupDynamics : public CFProcessingGroup {
 public:
  explicit CFGroupDynamics(CCPageTab& strip);
  CFGatePrm* GatePrm() const { return m_pGatePrm; }
  CFCompPrm* CompPrm() const { return m_pCompPrm; }
  CFDynamicsList* DynamicsList() const { return m_pDynamicsList; }

 private:
  CFGatePrm* m_pGatePrm = nullptr;                  // shown on function 19 only
  CFCompPrm* m_pCompPrm = nullptr;
  CFDynamicsList* m_pDynamicsList = nullptr;
};

class CFGroupDelay : public CFProcessingGroup {
 public:
  explicit CFGroupDelay(CCPageTab& strip);
  CFDelay* Delay() const { return m_pDelay; }

 private:
  CFDelay* m_pDelay = nullptr;
};

class CFGroupDcaMute : public CFProcessingGroup {
 public:
  explicit CFGroupDcaMute(CCPageTab& strip);
  CFDcaAssign* Dca() const { return m_pDcaAssign; }
  CFMuteGroupAssign* MuteGroup() const { return m_pMuteGroupAssign; }

 private:
  CFDcaAssign* m_pDcaAssign = nullptr;
  CFMuteGroupAssign* m_pMuteGroupAssign = nullptr;
};

class CFGroupChToMix : public CFProcessingGroup {
 public:
  explicit CFGroupChToMix(CCPageTab& strip);

 private:
  CNotAvailablePane* m_pChToMix = nullptr;
  CNotAvailablePane* m_pLcr = nullptr;
  CNotAvailablePane* m_pSurrPrm = nullptr;
  CNotAvailablePane* m_pMs = nullptr;
};

// The group of a processing function (9-13, 17-22), null for any other number.
std::unique_ptr<CFGroup> CreateProcessingGroup(int function, CCPageTab& strip);

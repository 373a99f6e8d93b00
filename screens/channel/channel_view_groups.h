#pragma once
// The function objects of the two CH VIEW functions: CH VIEW, FADER VIEW and CH COPY on the
// page tab strip.
#include <memory>

#include "screens/channel/copy/ch_copy_page.h"
#include "screens/channel/fader_view.h"
#include "screens/channel/in_ch_view.h"
#include "screens/channel/out_ch_view.h"
#include "screens/page/function_object.h"
#include "screens/page/not_available_pane.h"

class CCPageTab;
class CFGroupInChView : public CFGroup {
 public:
  explicit CFGroupInChView(CCPageTab& strip);
  ~CFGroupInChView() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFInChView> m_pChView;
  std::unique_ptr<CFFaderView> m_pFaderView;
  std::unique_ptr<CFInChCopy> m_pChCopy;
};

class CFGroupOutChView : public CFGroup {
 public:
  explicit CFGroupOutChView(CCPageTab& strip);
  ~CFGroupOutChView() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFOutChView> m_pChView;
  std::unique_ptr<CFFaderView> m_pFaderView;
  std::unique_ptr<CFOutChCopy> m_pChCopy;
};

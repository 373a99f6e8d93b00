/*
 * Each group creates three function pages and registers them with a page tab strip it does not
 * own. The strip receives plain pointers while the group keeps the pages in unique_ptr members, so
 * the strip must outlive the group.
 */
#include "screens/channel/channel_view_groups.h"

#include "screens/page/function_captions.h"
#include "screens/page/page_tab.h"

CFGroupInChView::CFGroupInChView(CCPageTab& strip)
    : m_Strip(strip),
      m_pChView(std::make_unique<CFInChView>()),
      m_pFaderView(std::make_unique<CFFaderView>()),
      m_pChCopy(std::make_unique<CFInChCopy>()) {
  AddFunctionPages(strip, FUNCTION_INPUT_CH_VIEW, {m_pChView.get(), m_pFaderView.get(), m_pChCopy.get()});
}

// The strip forgets the pages before they go.
CFGroupInChView::~CFGroupInChView() { m_Strip.RemoveAllPages(); }

CFGroupOutChView::CFGroupOutChView(CCPageTab& strip)
    : m_Strip(strip),
      m_pChView(std::make_unique<CFOutChView>()),
      m_pFaderView(std::make_unique<CFFaderView>()),
      m_pChCopy(std::make_unique<CFOutChCopy>()) {
  AddFunctionPages(strip, FUNCTION_OUTPUT_CH_VIEW, {m_pChView.get(), m_pFaderView.get(), m_pChCopy.get()});
}

// The destructor body runs before the unique_ptr members are destroyed, so the pages still exist
// while the strip lets go of them.
CFGroupOutChView::~CFGroupOutChView() { m_Strip.RemoveAllPages(); }

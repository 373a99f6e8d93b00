/*
 * Owns the page objects of the UTILITY function and lends the tab strip plain pointers to them.
 * The strip is kept by reference and used again in the destructor, so it must outlive the group.
 */
#include "screens/setup/utility/utility_group.h"

#include "data/maps/setup_addresses.h"
#include "screens/page/not_available_pane.h"
#include "screens/page/page_tab.h"
#include "screens/setup/file/utility_file_page.h"
#include "screens/setup/user_keys/user_define_page.h"
#include "screens/setup/utility/pair_mode_page.h"
#include "screens/setup/utility/preference_page.h"

CFGroupUtility::CFGroupUtility(CCPageTab& strip)
    : m_Strip(strip),
      m_pPreference(std::make_unique<CFPreference>()),
      m_pUserDefine(std::make_unique<CFUserDefine>()),
      m_pLoadSave(std::make_unique<FUtilityFile>()),
      m_pPairMode(std::make_unique<CFPairMode>()),
      m_pNotAvailable(std::make_unique<CNotAvailablePane>()) {
  // List order is tab order. One not-available pane fills both index 3 and index 5, so five
  // objects serve six tabs.
  AddFunctionPages(strip, FUNCTION_UTILITY,
                   {m_pPreference.get(), m_pUserDefine.get(), m_pLoadSave.get(), m_pNotAvailable.get(),
                    m_pPairMode.get(), m_pNotAvailable.get()});
}

// The strip forgets the pages before they go, in the order they were made.
CFGroupUtility::~CFGroupUtility() {
  m_Strip.RemoveAllPages();
  m_pPreference.reset();
  m_pUserDefine.reset();
  m_pLoadSave.reset();
  m_pPairMode.reset();
  m_pNotAvailable.reset();
}

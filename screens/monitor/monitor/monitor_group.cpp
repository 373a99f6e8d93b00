/*
 * Creates the pages of the seven tabs, registers them on the tab strip and takes them off again on
 * destruction; the strip is given plain pointers while this object owns the pages.
 */
#include "screens/monitor/monitor/monitor_group.h"

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/monitor/monitor/cue_solo_page.h"
#include "screens/monitor/monitor/monitor_page.h"
#include "screens/monitor/monitor/oscillator_page.h"
#include "screens/monitor/monitor/st_out_digital_page.h"
#include "screens/monitor/monitor/talkback_page.h"
#include "screens/monitor/monitor/two_track_in_page.h"
#include "screens/page/page_tab.h"

CFGroupMonitor::CFGroupMonitor(CCPageTab& strip)
    : m_Strip(strip),
      m_pTalkback(std::make_unique<CFTalkback>()),
      m_pOscillator(std::make_unique<CFOscillator>()),
      m_p2trIn(std::make_unique<CF2trIn>()),
      m_pStOutDigital(std::make_unique<CFStOutDigital>()),
      m_pMonitor(std::make_unique<CFMonitor>()),
      m_pCueSolo(std::make_unique<CFCueSolo>()),
      m_pNotAvailable(std::make_unique<CNotAvailablePane>()) {
  ui::Window* none = m_pNotAvailable.get();
  const CSystemData* store = CSystemData::Instance();
  // Without a store the console counts as not dual, so tab 5 gets the real monitor page.
  const bool dual = store && store->GetCommonSetupBit(CM_SYSTEM, CM_SYSTEM_DUAL_CONSOLE_BIT) != 0;
  // The position in the list matches the page number, so a page that is not available must be
  // replaced, not left out; otherwise CUE/SOLO would slip from 6 to 5.
  AddFunctionPages(strip, FUNCTION_MONITOR,
                   {m_pTalkback.get(), m_pOscillator.get(), m_p2trIn.get(), m_pStOutDigital.get(), m_pMonitor.get(),
                    dual ? none : m_pMonitor.get(), m_pCueSolo.get()});
}

// The strip forgets the pages before they go.
CFGroupMonitor::~CFGroupMonitor() { m_Strip.RemoveAllPages(); }

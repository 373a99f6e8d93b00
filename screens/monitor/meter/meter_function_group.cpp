/*
 * The group owns the pages; the tab strip gets plain pointers to them, in tab order. A page listed
 * twice is one object behind two tabs.
 */
#include "screens/monitor/meter/meter_function_group.h"

#include "screens/monitor/meter/meter_input_gr_page.h"
#include "screens/monitor/meter/meter_input_page.h"
#include "screens/monitor/meter/meter_output_gr_page.h"
#include "screens/monitor/meter/meter_output_page.h"
#include "screens/page/page_tab.h"

CFGroupMeter::CFGroupMeter(CCPageTab& strip)
    : m_Strip(strip),
      m_pInput(std::make_unique<CFMeterInput>()),
      m_pOutput(std::make_unique<CFMeterOutput>()),
      m_pInputGr(std::make_unique<CFMeterInputGr>()),
      m_pOutputGr(std::make_unique<CFMeterOutputGr>()) {
  // The place in this list is the tab number, so reordering it changes which page each tab opens.
  AddFunctionPages(strip, FUNCTION_METER, {m_pInput.get(), m_pInput.get(), m_pOutput.get(), m_pOutput.get(), m_pInputGr.get(),
                                           m_pOutputGr.get()});
}

// The strip forgets the pages before they go.
CFGroupMeter::~CFGroupMeter() { m_Strip.RemoveAllPages(); }

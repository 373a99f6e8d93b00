/*
 * Creates the page windows of one display function and enters them in the tab strip; one page goes
 * in twice, so the first two tabs share a window.
 */
#include "screens/monitor/midi_gpi/midi_gpi_group.h"

#include "data/maps/setup_addresses.h"
#include "screens/monitor/midi_gpi/fader_start_page.h"
#include "screens/monitor/midi_gpi/gpi_page.h"
#include "screens/monitor/midi_gpi/midi_page.h"
#include "screens/monitor/midi_gpi/tc_event_page.h"
#include "screens/page/page_tab.h"

CFGroupMidiGpi::CFGroupMidiGpi(CCPageTab& strip)
    : m_Strip(strip),
      m_pMidi(std::make_unique<CFMidi>()),
      m_pGpi(std::make_unique<CFGpi>()),
      m_pTcEvent(std::make_unique<CFTcEvent>()),
      m_pFaderStart(std::make_unique<CFFaderStart>()) {
  // The strip gets raw pointers; the unique_ptr members keep ownership.
  AddFunctionPages(strip, FUNCTION_MIDI_GPI,
                   {m_pMidi.get(), m_pMidi.get(), m_pGpi.get(), m_pTcEvent.get(), m_pFaderStart.get()});
}

// The strip forgets the pages before they go.
CFGroupMidiGpi::~CFGroupMidiGpi() { m_Strip.RemoveAllPages(); }

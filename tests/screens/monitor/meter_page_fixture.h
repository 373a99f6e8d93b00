#pragma once
// The METER pages on the real road: the program's composition, the real data store offline
// with the simulation answering, and the main view opening display function 6. Meters take
// their sources only online, so a refresh that should register them runs with the store
// marked online for its duration.
#include <cstdint>

#include "controls/base/skin_host.h"
#include "controls/meters/level_meter.h"
#include "data/maps/setup_addresses.h"
#include "screens/monitor/meter/meter_input_gr_page.h"
#include "screens/monitor/meter/meter_input_page.h"
#include "screens/monitor/meter/meter_output_gr_page.h"
#include "screens/monitor/meter/meter_output_page.h"
#include "tests/screens/channel/channel_page_fixture.h"

class MeterPageTest : public ChannelPageTest {
 protected:
  template <class Page>
  Page* OpenMeter(int tab) {
    Open(FUNCTION_METER, tab);
    return CurrentPage<Page>();
  }
  // Sends the page its refresh as the page tab does, online.
  void RefreshOnline(ui::Window* page, int tab) {
    store->m_bOffline = 0;
    page->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(tab), 0);
    store->CollectMeterAddresses();
    store->m_bOffline = 1;
  }
  uint8_t& EngineSetup(int address) { return store->m_abyEngineSetup[store->GetSelectedEngine()][address]; }
  uint8_t& ConsoleSetup(int address) { return store->m_abyConsoleSetup[0][address]; }
  static std::pair<uint32_t, uint32_t> Source(const CCLevelMeter& m) { return {m.MeterIndex(), m.HoldIndex()}; }
  static std::pair<uint32_t, uint32_t> At(int level, int hold) { return {static_cast<uint32_t>(level), static_cast<uint32_t>(hold)}; }
  static bool Shown(const ui::Window& w) { return w.IsWindowVisible(); }
  // Presses a control as a click on it does.
  static void Click(ui::Window* page, ui::UINT id, int state = 1) { page->SendMessage(WMU_CONTROL_CLICKED, id, state); }
  // The key goes to the page with the focus on `from`; the focus it leaves with.
  ui::UINT Key(ui::Window* page, ui::UINT from, ui::WPARAM key) {
    GetSkinHost().SetFocusId(from);
    page->SendMessage(WMU_KEY, key, 0);
    return GetSkinHost().GetFocusId();
  }
};

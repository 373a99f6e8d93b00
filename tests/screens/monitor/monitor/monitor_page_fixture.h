#pragma once
// The MONITOR function's pages on the real road: the program's composition, the store offline
// with the simulation echoing every write, and the main view.
#include "screens/monitor/monitor/cue_solo_page.h"
#include "screens/monitor/monitor/monitor_group.h"
#include "screens/monitor/monitor/monitor_page.h"
#include "tests/screens/channel/channel_page_fixture.h"

class MonitorPageTest : public ChannelPageTest {
 protected:
  CFMonitor* OpenMonitor(int tab) {
    Open(FUNCTION_MONITOR, tab);
    return CurrentPage<CFMonitor>();
  }
  CFCueSolo* OpenCueSolo() {
    Open(FUNCTION_MONITOR, MONITOR_PAGE_CUE_SOLO);
    return CurrentPage<CFCueSolo>();
  }
  // The byte of Console Setup A (console 0) or B once the echo is in.
  bool CsBecomes(int address, int value, int console = 0) {
    return ServeUntil([&] { return store->GetConsoleSetupByte(address, console) == value; });
  }
  // A console's own write of a Console Setup A byte, echoed to the page.
  void ConsoleWrites(int address, int value) {
    store->SetConsoleSetupByte(address, value, 0);
    ASSERT_TRUE(CsBecomes(address, value & 0xFF));
    Serve(20);
  }
  static void Click(ui::Window* page, ui::UINT id, int state = 1) { page->SendMessage(WMU_CONTROL_CLICKED, id, state); }
};

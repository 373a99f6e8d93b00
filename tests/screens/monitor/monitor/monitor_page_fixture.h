#pragma once
// The MONITOR function's pages on the real road: the program's composition, the store offline
// with the simulation echoing every write, and the main view.
#include <utility>
#include <vector>

#include "screens/monitor/monitor/cue_solo_page.h"
#include "screens/monitor/monitor/monitor_group.h"
#include "screens/monitor/monitor/monitor_page.h"
#include "screens/monitor/monitor/oscillator_page.h"
#include "screens/monitor/monitor/st_out_digital_page.h"
#include "screens/monitor/monitor/talkback_page.h"
#include "screens/monitor/monitor/two_track_in_page.h"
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
  template <class Page>
  Page* OpenTab(int tab) {
    Open(FUNCTION_MONITOR, tab);
    return CurrentPage<Page>();
  }
  // The Console Setup A data writes that came back from the simulation since `from`, that
  // touch [first, last].
  std::vector<std::pair<ui::WPARAM, ui::LPARAM>> WritesOver(size_t from, int first, int last) const {
    std::vector<std::pair<ui::WPARAM, ui::LPARAM>> found;
    for (size_t n = from; n < view.consoleSetupWrites.size(); ++n) {
      const auto& w = view.consoleSetupWrites[n];
      if (static_cast<int>(w.first) <= last && static_cast<int>(w.first + w.second) > first) found.push_back(w);
    }
    return found;
  }
  // A Common Setup byte written through the store and echoed.
  void CommonWrites(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetCommonSetupByte(address, value); },
        [&] { return store->GetCommonSetupByte(address) == (value & 0xFF); }));
  }
  // The byte of Console Setup A (console 0) or B once the echo is in.
  bool CsBecomes(int address, int value, int console = 0) {
    return ServeUntil([&] { return store->GetConsoleSetupByte(address, console) == value; });
  }
  // A console's own write of a Console Setup A byte, echoed to the page.
  void ConsoleWrites(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetConsoleSetupByte(address, value, 0); },
        [&] { return store->GetConsoleSetupByte(address, 0) == (value & 0xFF); }));
  }
  static void Click(ui::Window* page, ui::UINT id, int state = 1) { page->SendMessage(WMU_CONTROL_CLICKED, id, state); }
};

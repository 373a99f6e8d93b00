// The channel pages' own cost, offscreen (QT_QPA_PLATFORM=offscreen): the input CH COPY page's
// refresh (the source, the option panel's 64 buttons and the list's 106 items re-read from the
// store, as on every tab switch and after each popup) and the output CH VIEW page re-reading
// everything for a paired MIX, as after a recall or a selection.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "app/wiring/program_skin_host.h"
#include "controls/base/popup_stack.h"
#include "data/maps/scene_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "screens/channel/copy/ch_copy_page.h"
#include "screens/channel/out_ch_view.h"
#include "tests/support/temp_program_folder.h"

namespace {

// A program folder, the offscreen application and the shell a page needs, for one benchmark.
struct PageBench {
  testsupport::TempProgramFolder folder;
  PageBench() {
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    ui::InitShellState();
    ResetPopupStack();
  }
};

void BM_ChCopyPageRefresh(benchmark::State& state) {
  PageBench bench;
  auto store = std::make_unique<CSystemData>();
  ui::Window host;
  host.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  CFInChCopy page;
  page.Create(&host, {8, 90, 789, 525}, 1376);
  ui::Application::ProcessEvents();
  for (auto _ : state) {
    page.SendMessage(WMU_PAGE_REFRESH, 2, 0);
    ui::Application::ProcessEvents();
  }
  page.Destroy();
  host.Destroy();
}
BENCHMARK(BM_ChCopyPageRefresh)->Unit(benchmark::kMillisecond);

constexpr ui::Rect kOutPageRect{0, 0, 800, 432};

void BM_OutChViewRefresh(benchmark::State& state) {
  PageBench bench;
  InstallScreenHooks();
  auto store = std::make_unique<CSystemData>();
  store->m_abyScene[SC_MIX_PAIR_ON] |= 1;   // MIX 1/2 paired
  ui::Window host;
  host.Create(nullptr, kOutPageRect, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  CFOutChView page;
  page.Create(&host, kOutPageRect, 1, ui::WS_CHILD | ui::WS_VISIBLE);
  page.SetChannel(1);
  ui::Application::ProcessEvents();
  for (auto _ : state) {
    page.RefreshAll();
    ui::Application::ProcessEvents();
  }
  page.Destroy();
  host.Destroy();
}
BENCHMARK(BM_OutChViewRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

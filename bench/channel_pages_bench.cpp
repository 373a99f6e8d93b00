// The channel pages' own cost, offscreen (QT_QPA_PLATFORM=offscreen): the output CH VIEW
// page re-reading everything for a paired MIX, as after a recall or a selection.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "app/wiring/program_skin_host.h"
#include "controls/base/popup_stack.h"
#include "data/maps/scene_addresses.h"
#include "data/store/system_data.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "screens/channel/out_ch_view.h"
#include "tests/support/temp_program_folder.h"

namespace {

constexpr ui::Rect kPageRect{0, 0, 800, 432};

void BM_OutChViewRefresh(benchmark::State& state) {
  testsupport::TempProgramFolder folder;
  setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  ui::Application::EnsureForTesting();
  ui::InitShellState();
  ResetPopupStack();
  InstallScreenHooks();
  auto store = std::make_unique<CSystemData>();
  store->m_abyScene[SC_MIX_PAIR_ON] |= 1;   // MIX 1/2 paired
  ui::Window host;
  host.Create(nullptr, kPageRect, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  CFOutChView page;
  page.Create(&host, kPageRect, 1, ui::WS_CHILD | ui::WS_VISIBLE);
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

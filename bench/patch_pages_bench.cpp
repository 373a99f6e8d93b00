// The INPUT PATCH page's refreshes, offscreen (QT_QPA_PLATFORM=offscreen): a whole source block
// (192 bytes, as AUTO SETUP or a recall writes) redraws every header and cell; one word redraws
// one row.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "controls/base/popup_stack.h"
#include "data/maps/patch_layout.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "screens/routing/patch/input_patch_page.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Shared set-up for both benchmarks. Members are destroyed in reverse order, after the destructor
// body has closed page and host, so the store and the folder outlive both windows.
struct PatchPageBench {
  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
  ui::Window host;
  CFInputPatch page;
  PatchPageBench() {
    // The final 1 replaces a value inherited from the caller's environment.
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    ui::InitShellState();
    ResetPopupStack();
    // Built here rather than in the member list, so that the store comes after the application and
    // shell state, and before the page is created.
    store = std::make_unique<CSystemData>();
    host.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
    page.Create(&host, {8, 90, 789, 525}, 1376);
    // The first refresh and its events run during set-up, which keeps them out of the timed loop.
    page.SendMessage(WMU_PAGE_REFRESH, 0, 0);
    ui::Application::ProcessEvents();
  }
  ~PatchPageBench() {
    page.Destroy();
    host.Destroy();
  }
};

void BM_InputPatchFullRefresh(benchmark::State& state) {
  PatchPageBench bench;
  for (auto _ : state) {
    // Start address and byte count: 192 bytes are 96 two-byte words.
    bench.page.SendMessage(WMU_AREA_PATCH, PATCH_INPUT_SOURCES, 192);
    ui::Application::ProcessEvents();
  }
}
BENCHMARK(BM_InputPatchFullRefresh)->Unit(benchmark::kMillisecond);

void BM_OnePatchWord(benchmark::State& state) {
  PatchPageBench bench;
  for (auto _ : state) {
    // Starts two bytes in, so exactly the second word is reported as changed.
    bench.page.SendMessage(WMU_AREA_PATCH, PATCH_INPUT_SOURCES + 2, 2);
    ui::Application::ProcessEvents();
  }
}
BENCHMARK(BM_OnePatchWord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

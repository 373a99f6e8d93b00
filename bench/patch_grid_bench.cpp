// The patch grid's column scroll, offscreen (QT_QPA_PLATFORM=offscreen): one column on a 32 x
// 16 input grid rebuilds the whole header and refreshes every cell.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "controls/base/popup_stack.h"
#include "data/store/system_data.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "screens/routing/patch/patch_grid.h"
#include "tests/support/temp_program_folder.h"

namespace {

constexpr int kInsertReturnMode = 1;   // the whole input port list: room to scroll without a card

void BM_PatchGridScroll(benchmark::State& state) {
  testsupport::TempProgramFolder folder;
  setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  ui::Application::EnsureForTesting();
  ui::InitShellState();
  ResetPopupStack();
  auto store = std::make_unique<CSystemData>();
  ui::Window host;
  host.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  CCInputPatchGrid grid;
  grid.Create({0, 0}, &host, PATCH_GRID_MAX_COLUMNS, PATCH_GRID_MAX_ROWS, kInsertReturnMode);
  ui::Application::ProcessEvents();
  int first = 0;
  for (auto _ : state) {
    first = 1 - first;
    grid.ScrollTo(first);
    ui::Application::ProcessEvents();
  }
  state.counters["ports"] = grid.PortCount();
  grid.Destroy();
  host.Destroy();
}
BENCHMARK(BM_PatchGridScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

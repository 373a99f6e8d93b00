// The MATRIX / ST ROUTING page's costs, offscreen (QT_QPA_PLATFORM=offscreen): the full
// refresh of its columns, rows and cells (36 send knobs, six send and stereo blocks, the
// headers), and the echo of one send byte as the view hands it on (aims: under 5 ms and under
// 0.2 ms).
#include <benchmark/benchmark.h>

#include "bench/view_shell.h"
#include "data/maps/scene_addresses.h"
#include "screens/routing/routing/matrix_st_routing.h"
#include "screens/routing/routing/routing_group.h"

namespace {

// The page function 14 opened on; without it the run is skipped.
CFMatrixStRouting* GridOf(Shell& shell, benchmark::State& state) {
  auto* page = dynamic_cast<CFMatrixStRouting*>(shell.View().PageTab().GetCurrentPage());
  if (!page) state.SkipWithError("no MATRIX / ST ROUTING page");
  return page;
}

void BM_MatrixStRoutingRefresh(benchmark::State& state) {
  CFMatrixStRouting::ResetMemory();
  Shell shell(FUNCTION_ROUTING);
  CFMatrixStRouting* page = GridOf(shell, state);
  if (!page) return;
  for (auto _ : state) {
    page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
    ui::Application::ProcessEvents();
  }
}
BENCHMARK(BM_MatrixStRoutingRefresh)->Unit(benchmark::kMicrosecond);

void BM_MatrixSendEcho(benchmark::State& state) {
  CFMatrixStRouting::ResetMemory();
  Shell shell(FUNCTION_ROUTING);
  CFMatrixStRouting* page = GridOf(shell, state);
  if (!page) return;
  int value = 0;
  for (auto _ : state) {
    value = (value + 1) % 128;
    shell.Store().m_abyScene[SC_MATRIX_SEND] = static_cast<uint8_t>(value);
    shell.View().SendMessage(WMU_AREA_SCENE, SC_MATRIX_SEND, 1);
  }
  if (page->Knob(0, 0, 0).GetValue() != value) state.SkipWithError("the knob did not follow the byte");
}
BENCHMARK(BM_MatrixSendEcho)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

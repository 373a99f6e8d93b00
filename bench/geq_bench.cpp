// The GEQ ASSIGN page's full refresh, offscreen (QT_QPA_PLATFORM=offscreen): RefreshGeqStrips
// over the twelve strips (name, insert point, link, meters, graph bound and the availability
// rule), then the painting of what it invalidated, the twelve band graphs among it.
#include <benchmark/benchmark.h>

#include "bench/view_shell.h"
#include "screens/effect/geq/geq_assign.h"

namespace {

constexpr int kGeqAssignTab = 1;

void BM_GeqAssignRefresh(benchmark::State& state) {
  Shell shell(FUNCTION_GEQ);
  shell.Write(CS_FUNCTION_PAGE + FUNCTION_GEQ, kGeqAssignTab);
  auto* page = dynamic_cast<CFGeqAssign*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no GEQ ASSIGN page");
    return;
  }
  for (auto _ : state) {
    page->RefreshGeqStrips(false);
    ui::Application::ProcessEvents();
  }
  state.counters["first_geq"] = page->FirstGeq();
}
BENCHMARK(BM_GeqAssignRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The channel-list pages' tab switches, offscreen (QT_QPA_PLATFORM=offscreen), each a Console
// Setup write whose echo makes the view send the one page window WMU_PAGE_REFRESH with the new
// tab. DELAY: "CH 1-24" to "STIN 1-8" and back; the page re-lays its strips out and refreshes
// them, and creates no window after its first showing (the counter says how many appeared).
// EQ list: "CH 1-24" to "CH 25-48" and back, with the 24 curves painted. DYNAMICS list: "1-12"
// to "13-24" and back, twelve strips with their graphs and 48 meters bound, painted.
// The DCA ASSIGN grid's one-column scroll (24 x 12 cells with the headers and numbers) and the
// INSERT page's tab refresh (twelve unit panels laid out and filled).
#include <benchmark/benchmark.h>

#include "bench/view_shell.h"
#include "screens/processing/dca_mute/dca_assign_page.h"
#include "screens/processing/delay/delay_page.h"
#include "screens/processing/dynamics/dynamics_list_page.h"
#include "screens/processing/eq/eq_list_page.h"
#include "screens/processing/insert/insert_page.h"

namespace {

constexpr int kInputDelayFunction = 20;
constexpr int kChannelTab = 0;
constexpr int kStereoInTab = 4;
constexpr int kInputDcaFunction = 21;
constexpr int kInputInsertFunction = 17;

int CountWindows(const ui::Window& w) {
  int n = 1;
  for (const ui::Window* child : w.Children()) n += CountWindows(*child);
  return n;
}

void BM_DelayTabSwitch(benchmark::State& state) {
  Shell shell(kInputDelayFunction);
  auto* page = dynamic_cast<CFDelay*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no DELAY page");
    return;
  }
  const int windows = CountWindows(*page);
  int tab = kChannelTab;
  for (auto _ : state) {
    tab = tab == kChannelTab ? kStereoInTab : kChannelTab;
    shell.Write(CS_FUNCTION_PAGE + kInputDelayFunction, tab);
  }
  if (page->Tab() != tab || shell.View().PageTab().GetCurrentPage() != page)
    state.SkipWithError("the page did not follow the tab byte");
  state.counters["windows_created"] = CountWindows(*page) - windows;
}
BENCHMARK(BM_DelayTabSwitch)->Unit(benchmark::kMicrosecond);

void BM_DcaGridScroll(benchmark::State& state) {
  Shell shell(kInputDcaFunction);
  auto* page = dynamic_cast<CFDcaAssign*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no DCA ASSIGN page");
    return;
  }
  int pos = 0;
  for (auto _ : state) {
    pos = pos == 0 ? 1 : 0;
    page->ScrollTo(pos);
  }
}
BENCHMARK(BM_DcaGridScroll)->Unit(benchmark::kMicrosecond);

void BM_InsertTabRefresh(benchmark::State& state) {
  Shell shell(kInputInsertFunction);
  auto* page = dynamic_cast<CFInsert*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no INSERT page");
    return;
  }
  int tab = 0;
  for (auto _ : state) {
    tab = tab == 0 ? 1 : 0;
    page->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(tab), 0);
  }
}
BENCHMARK(BM_InsertTabRefresh)->Unit(benchmark::kMicrosecond);

// Switches a list page between two of its tabs and paints it each time.
template <class Page>
void ListTabRefresh(benchmark::State& state, int function, int firstTab) {
  Shell shell(function);
  shell.Write(CS_FUNCTION_PAGE + function, firstTab);
  auto* page = dynamic_cast<Page*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no list page");
    return;
  }
  int tab = firstTab;
  for (auto _ : state) {
    tab = tab == firstTab ? firstTab + 1 : firstTab;
    shell.Write(CS_FUNCTION_PAGE + function, tab);
    if (state.range(0)) benchmark::DoNotOptimize(page->Grab());
  }
  if (page->Tab() != tab) state.SkipWithError("the page did not follow the tab byte");
}

void BM_EqListTabRefresh(benchmark::State& state) { ListTabRefresh<CFEqList>(state, 18, 2); }
BENCHMARK(BM_EqListTabRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DynamicsListTabRefresh(benchmark::State& state) { ListTabRefresh<CFDynamicsList>(state, 19, 2); }
BENCHMARK(BM_DynamicsListTabRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

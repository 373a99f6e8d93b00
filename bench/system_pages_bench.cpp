// The INPUT UNIT page's whole unit display with a four-panel card view, offscreen
// (QT_QPA_PLATFORM=offscreen; aim: well under 5 ms).
#include <benchmark/benchmark.h>

#include "bench/view_shell.h"
#include "data/io/card_models.h"
#include "data/io/unit_types.h"
#include "screens/page/page_tab.h"
#include "screens/routing/system/system_group.h"

namespace {

void BM_UnitPageShowUnit(benchmark::State& state) {
  ResetUnitSetupMemory();
  Shell shell(FUNCTION_SYSTEM);
  // Input unit 1: a first input half with a QL4-AD (eight channels, four panels) in slot 1.
  shell.Store().m_abyUnit[UNIT_TYPES_AT] = UNIT_RXZ3_IN_LOW;
  shell.Store().m_abyUnit[UNIT_CARDS_AT] = CARD_QL4_AD;
  shell.View().PageTab().SelectPage(SYSTEM_TAB_INPUT_UNIT);
  ui::Application::ProcessEvents();
  auto* page = dynamic_cast<CFUnitSetup*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no INPUT UNIT page");
    return;
  }
  for (auto _ : state) {
    page->ShowUnit(0, 0);
    ui::Application::ProcessEvents();
  }
  if (page->PanelCount() != 4) state.SkipWithError("the card view shows no four panels");
}
BENCHMARK(BM_UnitPageShowUnit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

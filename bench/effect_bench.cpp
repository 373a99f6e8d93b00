// The effect rack page's activation offscreen (QT_QPA_PLATFORM=offscreen): the type dispatch,
// insert points, title, tempo and attenuators, and 22 slots bound, shown and given their values
// as a type's layout and the activation's reads do (aim: under 5 ms); and the store's tempo
// synchronisation of a DELAY LCR rack, its four delays moved to their notes; and the type
// dispatch over the 40 layouts in turn (aim: one dispatch under 2 ms).
#include <benchmark/benchmark.h>

#include "bench/view_shell.h"
#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "screens/effect/effect/effect_edit.h"

namespace {

constexpr int kBenchRack = 0;
constexpr int kBenchDelayLcr = 4;

void BM_EffectRackActivate(benchmark::State& state) {
  Shell shell(FUNCTION_EFFECT);
  auto* page = dynamic_cast<CFEffectEdit*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no rack page");
    return;
  }
  for (auto _ : state) {
    page->SendMessage(WMU_PAGE_REFRESH, kBenchRack, 0);
    for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) {
      page->BindSlot(s, s);
      page->Slot(s).ValueScale = 0.1f;
      page->Slot(s).ValueFormat = "%4.1f";
      page->ShowSlot(s, true);
      page->ShowParamValue(s, GetEffectParamValue(shell.Store(), kBenchRack, s, false));
    }
    ui::Application::ProcessEvents();
  }
}
BENCHMARK(BM_EffectRackActivate)->Unit(benchmark::kMicrosecond);

void BM_DispatchEveryType(benchmark::State& state) {
  Shell shell(FUNCTION_EFFECT);
  auto* page = dynamic_cast<CFEffectEdit*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("no rack page");
    return;
  }
  const int at = EffectParamAddress(SC_EFFECT_TYPE, kBenchRack);
  int type = 0;
  for (auto _ : state) {
    shell.Store().m_abyScene[static_cast<size_t>(at)] = static_cast<uint8_t>(type);
    page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(at), 1);
    ui::Application::ProcessEvents();
    type = (type + 1) % 40;
  }
}
BENCHMARK(BM_DispatchEveryType)->Unit(benchmark::kMicrosecond);

void BM_TempoSync(benchmark::State& state) {
  Shell shell(FUNCTION_EFFECT);
  CSystemData& sd = shell.Store();
  sd.m_abyScene[EffectParamAddress(SC_EFFECT_TYPE, kBenchRack)] = kBenchDelayLcr;
  for (int q : {2, 6, 10, 14}) sd.ApplyEffectNote(kBenchRack, q, 9);
  for (auto _ : state) sd.UpdateEffectTimesFromNotes(kBenchRack);
}
BENCHMARK(BM_TempoSync)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

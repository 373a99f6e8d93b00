// What the EQ graphs cost per paint: one GEQ band changed through the large graph's cache and
// its paint against the same paint rebuilding every band and notch, and the large input EQ
// graph's paint (four bands and the high-pass filter built from the tables).
// The sums alone are measured as well.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bin/bench_eq_curve
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "controls/graphs/eq_graph.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window.h"

namespace {

struct Page {
  ui::Window window;
  std::array<uint8_t, 32> geq{};
  std::array<uint8_t, 8> notches{120, 10, 200, 24, 60, 4, 90, 30};
  std::array<uint8_t, 16> bands{20, 110, 8, 1, 10, 90, 0xF2, 0, 30, 60, 16, 0, 20, 30, 10, 2};
  uint8_t hpfOn = 1, hpfSlope = 1, hpfFreq = 30;
  CCEqGraph geqGraph, eqGraph;
  Page() {
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    for (int b = 0; b < 31; ++b) geq[static_cast<size_t>(b)] = static_cast<uint8_t>((b * 7) % 25 - 12);
    geq[31] = 0x1E;   // all four notches on
    window.Create(nullptr, {0, 0, 800, 400}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
    geqGraph.CreateSized({0, 0}, &window, geq.data(), notches.data(), EQG_GEQ_LARGE, 100);
    eqGraph.Create({0, 100, 518, 262}, &window, bands.data(), {&hpfOn, 0, &hpfSlope, 0, &hpfFreq}, EQG_INPUT_LARGE, 101);
  }
};

Page& ThePage() {
  static Page page;
  return page;
}

void BM_GeqBandStep(benchmark::State& state) {
  Page& p = ThePage();
  p.geqGraph.SetChangedItem(GEQ_CHANGED_ALL);
  p.geqGraph.Redraw();
  int step = 0;
  for (auto _ : state) {
    p.geq[15] = static_cast<uint8_t>(step++ % 2 ? 12 : -12);
    p.geqGraph.SetChangedItem(15);
    p.geqGraph.Redraw();
  }
}
BENCHMARK(BM_GeqBandStep);

void BM_GeqFullBuild(benchmark::State& state) {
  Page& p = ThePage();
  int step = 0;
  for (auto _ : state) {
    p.geq[15] = static_cast<uint8_t>(step++ % 2 ? 12 : -12);
    p.geqGraph.SetChangedItem(GEQ_CHANGED_ALL);
    p.geqGraph.Redraw();
  }
}
BENCHMARK(BM_GeqFullBuild);

// The curve sums alone, without the drawing that dominates a paint.
void BM_GeqCacheBand(benchmark::State& state) {
  Page& p = ThePage();
  UpdateGeqCache(p.geq.data(), p.notches.data(), GEQ_CHANGED_ALL, false);
  int step = 0;
  for (auto _ : state) {
    p.geq[15] = static_cast<uint8_t>(step++ % 2 ? 12 : -12);
    UpdateGeqCache(p.geq.data(), p.notches.data(), 15, false);
  }
}
BENCHMARK(BM_GeqCacheBand);

void BM_GeqCacheFull(benchmark::State& state) {
  Page& p = ThePage();
  for (auto _ : state) UpdateGeqCache(p.geq.data(), p.notches.data(), GEQ_CHANGED_ALL, false);
}
BENCHMARK(BM_GeqCacheFull);

void BM_InputEqPaint(benchmark::State& state) {
  Page& p = ThePage();
  for (auto _ : state) p.eqGraph.Redraw();
}
BENCHMARK(BM_InputEqPaint);

}  // namespace

// The METER function's drawing cost per meter frame over its real pages, offscreen
// (QT_QPA_PLATFORM=offscreen): every page is created, so every meter of the function (246)
// holds its source, and every byte of the meter image changes each frame. Only the shown
// tab's meters are drawn; the figure is process CPU per frame and the share of one core at a
// meter interval of 60 ms.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstring>
#include <mutex>

#include "bench/view_shell.h"
#include "controls/meters/level_meter_thread.h"
#include "data/link/meter_wake_events.h"
#include "screens/routing/system/system_connection_state.h"

namespace {

constexpr double kMeterPagesIntervalMs = 60.0;
constexpr int kMeterFunction = 6;
constexpr int kMeterFunctionTabs = 6;

double MeterPagesCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_MeterFunctionFrame(benchmark::State& state) {
  const int shown = static_cast<int>(state.range(0));
  Shell shell(kMeterFunction);
  CSystemData& store = shell.Store();
  store.m_abyConsoleSetup[0][CS_ENGINE_CHANNELS] = 3;
  // Every page is built; each registers its meters online, as after a connection.
  for (int tab = 0; tab < kMeterFunctionTabs; ++tab) shell.Write(CS_FUNCTION_PAGE + kMeterFunction, tab);
  shell.Write(CS_FUNCTION_PAGE + kMeterFunction, shown);
  store.m_bOffline = 0;
  for (int tab = 0; tab < kMeterFunctionTabs; ++tab) {
    if (tab == shown) continue;
    shell.View().PageTab().Page(tab)->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(tab), 0);
  }
  shell.View().PageTab().GetCurrentPage()->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(shown), 0);
  store.m_bOffline = 1;
  store.m_bMeterRequest = 1;
  ui::Application::ProcessEvents(20);

  double cpu = 0;
  uint8_t level = 40;
  for (auto _ : state) {
    level = level == 40 ? 120 : 40;
    {
      std::lock_guard lock(store.m_csMeter);
      std::memset(store.m_abyMeter, level, sizeof store.m_abyMeter);
    }
    const double start = MeterPagesCpuMs();
    const uint32_t before = LevelMeterPasses();
    if (plat::Event* e = ghMeterWakeEvent.load()) e->Set();
    while (LevelMeterPasses() == before) ui::Application::ProcessEvents(0);
    ui::Application::ProcessEvents(0);   // the pictures onto the windows
    cpu += MeterPagesCpuMs() - start;
  }
  const double perFrame = cpu / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_frame"] = perFrame;
  state.counters["core_share_pct_at_60ms"] = 100.0 * perFrame / kMeterPagesIntervalMs;
  StopLevelMeterThread(1000);
}

// The shown tab: 0 the input levels (56 meters), 3 MATRIX / ST / MONITOR (34).
BENCHMARK(BM_MeterFunctionFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

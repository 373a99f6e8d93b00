// The level meters' cost per meter frame: every shown byte changes, the drawing thread
// redraws every meter and the UI thread puts the pictures on the windows. Measured for the
// 56 hold meters of a METER input tab and for a full registry of 280, as process CPU per
// frame and as the share of one core at a meter interval of 60 ms (target: below 5 %).
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bin/bench_meter
#include <benchmark/benchmark.h>
#include <time.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "controls/base/skin_host.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/level_meter_thread.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window.h"

namespace {

constexpr double kMeterIntervalMs = 60.0;
constexpr int kInputTabMeters = 56;

// A data store online with meter requests on, its meter image written by the benchmark.
class BenchHost : public SkinHost {
 public:
  bool IsOffline() const override { return false; }
  bool IsVirtualCmuActive() const override { return true; }
  bool MeterRequestOn() const override { return true; }
  void CopyMeterImage(uint8_t* out) const override {
    std::lock_guard lock(m);
    std::memcpy(out, image.data(), image.size());
  }
  void PublishMeterWakeEvent(MeterThreadKind, plat::Event* e) override { wake.store(e); }
  void Fill(uint8_t level, uint8_t hold) {
    std::lock_guard lock(m);
    for (size_t i = 0; i < image.size(); i += 2) {
      image[i] = level;
      image[i + 1] = hold;
    }
  }
  mutable std::mutex m;
  std::array<uint8_t, METER_IMAGE_BYTES> image{};
  std::atomic<plat::Event*> wake{nullptr};
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_MeterFrame(benchmark::State& state) {
  ui::Application::EnsureForTesting();
  static const bool shellReady = (ui::InitShellState(), true);
  (void)shellReady;
  ui::gbScreenChanging = 0;
  BenchHost host;
  SkinHostSlot::Set(&host);
  const int count = static_cast<int>(state.range(0));
  ui::Window page;
  page.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  std::vector<std::unique_ptr<CCLevelMeter>> meters;
  for (int i = 0; i < count; ++i) {
    meters.push_back(std::make_unique<CCLevelMeter>());
    meters.back()->Create({(i % 56) * 14, (i / 56) * 130}, &page, static_cast<uint32_t>(2 * i), static_cast<uint32_t>(2 * i + 1), 1, 1);
  }
  ui::Application::ProcessEvents(20);

  double cpu = 0;
  uint8_t level = 40;
  for (auto _ : state) {
    level = level == 40 ? 120 : 40;
    host.Fill(level, static_cast<uint8_t>(level + 2));
    const double start = ProcessCpuMs();
    const uint32_t before = LevelMeterPasses();
    if (plat::Event* e = host.wake.load()) e->Set();
    while (LevelMeterPasses() == before) ui::Application::ProcessEvents(0);
    ui::Application::ProcessEvents(0);   // the pictures onto the windows
    cpu += ProcessCpuMs() - start;
  }
  const double perFrame = cpu / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_frame"] = perFrame;
  state.counters["core_share_pct_at_60ms"] = 100.0 * perFrame / kMeterIntervalMs;
  meters.clear();
  StopLevelMeterThread(1000);
  SkinHostSlot::Set(nullptr);
}

BENCHMARK(BM_MeterFrame)->Arg(kInputTabMeters)->Arg(LEVEL_METER_REGISTRY_SLOTS)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

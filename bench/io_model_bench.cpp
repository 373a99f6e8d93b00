// The work the data-receive thread does after each received Unit or Patch write: both port
// lists rebuilt and both patch-use counts recounted, for a system with every unit slot full.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "data/io/port_lists.h"
#include "data/store/system_data.h"
#include "tests/support/temp_program_folder.h"

namespace {

constexpr int kInputUnits = 10;
constexpr int kOutputUnits = 6;
constexpr int kCardSlots = 8;

// Ten RQ3 with eight VNR4-AD each, six RW3 with eight VNR4-DA each, every patch word set.
void FillFullSystem(CSystemData& sd) {
  for (int n = 0; n < kInputUnits; ++n) {
    sd.m_abyUnit[4 + n] = 0;
    std::fill_n(sd.m_abyUnit + 20 + kCardSlots * n, kCardSlots, 126);
  }
  for (int n = 0; n < kOutputUnits; ++n) {
    sd.m_abyUnit[14 + n] = 3;
    std::fill_n(sd.m_abyUnit + 100 + kCardSlots * n, kCardSlots, 127);
  }
  for (int a = 148; a < 1228; a += 2) {
    const int value = (a / 2) % 374;
    sd.m_abyPatch[a] = static_cast<uint8_t>(value >> 8);
    sd.m_abyPatch[a + 1] = static_cast<uint8_t>(value);
  }
}

void BM_RebuildListsAndCounts(benchmark::State& state) {
  testsupport::TempProgramFolder folder;
  auto store = std::make_unique<CSystemData>();
  FillFullSystem(*store);
  for (auto _ : state) {
    BuildInputPortList();
    RecountInputPatchUse();
    BuildOutputPortList();
    RecountOutputPatchUse();
    benchmark::DoNotOptimize(InputPortList()->count);
  }
  state.counters["input ports"] = InputPortList()->count;
  state.counters["output ports"] = OutputPortList()->count;
}
BENCHMARK(BM_RebuildListsAndCounts);

}  // namespace

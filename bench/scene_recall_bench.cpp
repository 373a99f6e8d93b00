// A recall with every channel, bus, effect, GEQ and DCA recall safe (the keep pass copies
// every group back), against the plain copy of one 27296-byte image set that every recall
// makes for its undo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "sim/recall/keep_masks.h"
#include "sim/virtual_cmu.h"

namespace {

constexpr int kEsKeepBitsEnd = 109;   // byte 109 holds only the mute-master bit
constexpr int kEsMuteMaster = 109;

void BM_RecallSafeEverything(benchmark::State& state) {
  VirtualCmu cmu;
  auto lock = cmu.Lock();
  const SimImage es = EngineSetupImage(cmu, 0);
  VirtualCmuSet& live = cmu.engines[0].setA;
  VirtualCmuSet& before = cmu.engines[0].undo[0];
  std::fill(before.Scene().begin(), before.Scene().end(), uint8_t{0x5A});
  for (auto _ : state) {
    std::fill(es.begin() + ES_KEEP_BITS, es.begin() + kEsKeepBitsEnd, uint8_t{0xFF});
    es[kEsMuteMaster] = 1;
    VirtualCmuLoadSceneKeepMasks(cmu, live.Scene());
    benchmark::DoNotOptimize(VirtualCmuApplyRecallSafe(cmu, live.Scene(), es, before.Scene()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RecallSafeEverything)->Unit(benchmark::kMicrosecond);

void BM_CopyImageSet(benchmark::State& state) {
  VirtualCmu cmu;
  VirtualCmuSet& live = cmu.engines[0].setA;
  VirtualCmuSet& undo = cmu.engines[0].undo[0];
  for (auto _ : state) {
    std::memcpy(undo.Whole().data(), live.Whole().data(), SET_SIZE);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SET_SIZE));
}
BENCHMARK(BM_CopyImageSet)->Unit(benchmark::kMicrosecond);

}  // namespace

// CH COPY of input channel 1 onto the 95 other inputs with the whole channel selected: the
// simulation's longest channel operation, every row of every destination one message.
#include <benchmark/benchmark.h>

#include <cstring>

#include "data/maps/scene_map.h"
#include "sim/channel_ops/channel_operations.h"
#include "sim/virtual_cmu.h"

namespace {

constexpr uint16_t kEventChannelCopy = 440;
constexpr int kInputEventBytes = 22;
constexpr int kDestinationBytes = 9;

void BM_CopyChannelOntoAllInputs(benchmark::State& state) {
  VirtualCmu cmu;
  LinkMessage event;
  uint8_t* m = event.bytes;
  SetLinkHeader(m, kInputEventBytes, AREA_EVENT | LINK_OP_DATA, LINK_ID_CMU_ONLINE, 0, kEventChannelCopy);
  uint8_t* d = LinkData(m);
  d[2] = 0x01;   // mask bit 0: the whole channel
  for (int c = 1; c < INPUT_MONO_CHANNELS; ++c) d[kDestinationBytes + c / 8] |= static_cast<uint8_t>(1 << (c & 7));
  auto lock = cmu.Lock();
  for (auto _ : state) {
    VirtualCmuChannelCopy(cmu, m);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (INPUT_MONO_CHANNELS - 1));
}
BENCHMARK(BM_CopyChannelOntoAllInputs)->Unit(benchmark::kMillisecond);

}  // namespace

// Pair queries on the Scene image: channel pairs are neighbours 2k and 2k + 1.
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {

constexpr int kInputPairModeId = 4314;
constexpr int kGeqLinkId = 19824;

// Both channels of a pair give the same bit, and the count wraps every 16 channels to match the
// byte step in the address maps.
int PairBit(int channel) { return (channel / 2) % BITS_PER_BYTE; }

const CSystemData* Live() { return CSystemData::Instance(); }

}  // namespace

bool IsInputChannelPaired(const CSystemData& store, int channel) {
  if (channel >= STEREO_HALF_FIRST) return true;
  // The channel is first reduced to its place in the group, because flag bytes restart every 24
  // channels: channel 42 is place 18, so bit 1, whereas 42 itself would give bit 5.
  return store.GetSceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, channel),
                           PairBit(channel % CHANNELS_PER_GROUP)) != 0;
}

int GetInputPairMode(const CSystemData& store, int channel) {
  return (store.GetSceneByte(QuickInputBitAddress(kInputPairModeId, channel)) >>
          (channel & SC_PAIR_FIELD_MASK)) & SC_PAIR_MODE_MASK;
}

bool IsInputPairLinked(const CSystemData& store, int channel) {
  return IsInputChannelPaired(store, channel) && GetInputPairMode(store, channel) == 0;
}

bool IsOutputChannelPaired(const CSystemData& store, int output) {
  // Must come before the read, since the address map returns 0 for STEREO outputs.
  if (output >= OUTPUT_STEREO_FIRST) return true;
  return store.GetSceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, output), PairBit(output)) != 0;
}

bool IsGeqLinked(const CSystemData& store, int geq) {
  return store.GetSceneBit(kGeqLinkId + geq / PAIR_FLAGS_PER_BYTE, PairBit(geq)) != 0;
}

// Without a live store these overloads answer false, or mode 0, which is also the mode that
// IsInputPairLinked needs; that query therefore checks the store itself.
bool IsInputChannelPaired(int channel) { return Live() && IsInputChannelPaired(*Live(), channel); }
int GetInputPairMode(int channel) { return Live() ? GetInputPairMode(*Live(), channel) : 0; }
bool IsInputPairLinked(int channel) { return Live() && IsInputPairLinked(*Live(), channel); }
bool IsOutputChannelPaired(int output) { return Live() && IsOutputChannelPaired(*Live(), output); }
bool IsGeqLinked(int geq) { return Live() && IsGeqLinked(*Live(), geq); }

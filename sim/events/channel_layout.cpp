/*
 * Turns an input or output channel number into byte addresses within a scene image and reads the
 * dynamics type bits stored there. An input number is first split into block and index; the
 * address is then a base plus the block's normal-section offset plus eight bytes per index.
 * DynamicsTypeBits rejects numbers out of range before it asks for an address, while other callers
 * of the address functions must pass a valid number themselves.
 */
#include "sim/events/channel_layout.h"

#include "data/maps/scene_addresses.h"

namespace {

constexpr int kBlockChannels = 24;
constexpr int kStereoHalves = 8;
struct BlockOffsets {
  int s, s48, q, n;
};
// CH 1-24, 25-48, 49-72, 73-96, then the ST IN halves 96-103 and 104-111.
constexpr BlockOffsets kInputBlocks[6] = {
    {0, 0, 0, 0}, {344, 0, 1488, 1008}, {888, 888, 3472, 2368}, {1232, 888, 4960, 3376},
    {0, 0, 0, 0}, {888, 888, 3472, 2368},
};

constexpr uint16_t kGateSt = 12256;
constexpr uint16_t kCompSt = 12320;
constexpr int kDynamicsRecord = 8;
constexpr uint16_t kOutCompMix = 17232, kOutCompMatrix = 18612, kOutCompStereo = 17896;
constexpr uint8_t kTypeMask = 0x70;
constexpr int kTypeShift = 4;
constexpr int kGateTypeShift = 2;

}  // namespace

// Stereo halves take channel % 8 without subtracting 96 first, which works because 96 is a
// multiple of 8. Channel 50 gives block 2, index 2; channel 107 gives block 4 + 11 / 8 = 5, index
// 3.
InputChannelOffsets InputOffsetsOf(int channel) {
  const bool stereo = channel >= CMU_CH_COUNT;
  const int block = stereo ? 4 + (channel - CMU_CH_COUNT) / kStereoHalves : channel / kBlockChannels;
  const BlockOffsets& b = kInputBlocks[block];
  const int g = stereo ? channel % kStereoHalves : channel % kBlockChannels;
  return {stereo, g, b.s, b.s48, b.q, b.n};
}

uint16_t InputGateAddress(int channel) {
  const InputChannelOffsets o = InputOffsetsOf(channel);
  return static_cast<uint16_t>((o.stereo ? kGateSt : SC_INPUT_GATE_PARAMS) + o.n + kDynamicsRecord * o.g);
}

uint16_t InputCompAddress(int channel) {
  const InputChannelOffsets o = InputOffsetsOf(channel);
  return static_cast<uint16_t>((o.stereo ? kCompSt : SC_INPUT_COMP_PARAMS) + o.n + kDynamicsRecord * o.g);
}

uint16_t OutputCompAddress(int output) {
  if (output < CMU_OUT_MATRIX_FIRST) return static_cast<uint16_t>(kOutCompMix + kDynamicsRecord * output);
  if (output < CMU_OUT_STEREO_FIRST) {
    return static_cast<uint16_t>(kOutCompMatrix + kDynamicsRecord * (output - CMU_OUT_MATRIX_FIRST));
  }
  // Two neighbouring stereo outputs share one record: 72 and 73 give 17896, 74 and 75 give 17904.
  return static_cast<uint16_t>(kOutCompStereo + kDynamicsRecord * ((output - CMU_OUT_STEREO_FIRST) / 2));
}

uint8_t DynamicsTypeBits(const uint8_t* scene, bool output, int channel) {
  if (output) {
    if (channel < 0 || channel >= CMU_OUT_COUNT) return 0;
    return static_cast<uint8_t>((scene[OutputCompAddress(channel)] & kTypeMask) >> kTypeShift);
  }
  if (channel < 0 || channel >= CMU_INPUT_COUNT) return 0;
  const uint8_t comp = static_cast<uint8_t>((scene[InputCompAddress(channel)] & kTypeMask) >> kTypeShift);
  const uint8_t gate = static_cast<uint8_t>((scene[InputGateAddress(channel)] & kTypeMask) >> kTypeShift);
  return static_cast<uint8_t>(comp | gate << kGateTypeShift);
}

// Meter-area addresses of the channels' meter points.
#include "data/maps/meter_registry.h"
#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/system_data_meter_requests.h"

namespace {

// Inputs: eight meter points of 24 channels each, per half block of 192 and block of 512.
constexpr int kInputPoints = 8;
constexpr int kInputPointStride = 24;
// Eight points of 24 bytes fill a half block, and two halves end at 384, where the STEREO points
// begin.
constexpr int kInputHalfBlock = 192;
constexpr int kInputBlock = 512;
constexpr int kInputsPerBlock = 48;
constexpr int kInputsPerHalf = 24;
constexpr int kMonoInputs = 96;
constexpr int kStereoBase = 384;
constexpr int kStereoPointStride = 8;
// Pair meters of the inputs, and the alternative set.
constexpr int kInputPairFirst = 448;
constexpr int kInputPairLast = 454;
constexpr int kInputPairAlternative = 8;
constexpr int kStereoSecondBlockFirst = 104;
// Outputs: MIX 0-47, MATRIX 48-71, STEREO 72-75.
constexpr int kOutputs = 76;
constexpr int kMixBase = 1024;
constexpr int kMixPointStride = 48;
constexpr int kMixPoints = 7;
constexpr int kMatrixBase = 1440;
constexpr int kMatrixPointStride = 24;
constexpr int kStereoOutBase = 1360;
constexpr int kStereoOutPointStride = 4;
constexpr int kOutputPairFirst = 1388;
constexpr int kOutputPairLast = 1390;
constexpr int kOutputPairAlternative = 4;
constexpr int kMatrixPairFirst = 1608;
constexpr int kMatrixPairAlternative = 20;
// Polled pair meters.
constexpr int kPolledInputBase = 480;
constexpr int kPolledStereoBase = 504;
constexpr int kPolledMixBase = 1408;
constexpr int kPolledMatrixBase = 2152;
constexpr int kPolledStereoOutBase = 1432;
constexpr int kSpecialMeters[] = {2152, 2153, 2160};
constexpr int kSpecialWithSetup = 2;   // the third special meter moves with Console Setup byte 90

// Turns a base address into its point number 0-7. Mono bases step by 24 and STEREO bases by 8 from
// 384, so 48 and 400 both give point 2. Any other base falls back to point 0 instead of failing.
int InputPoint(int base) {
  if (base >= 0 && base < kInputPoints * kInputPointStride && base % kInputPointStride == 0) {
    return base / kInputPointStride;
  }
  if (base >= kStereoBase && base < kStereoBase + kInputPoints * kStereoPointStride &&
      base % kStereoPointStride == 0) {
    return (base - kStereoBase) / kStereoPointStride;
  }
  return 0;
}

int MixPoint(int base) {
  const int k = (base - kMixBase) / kMixPointStride;
  // The limit on k matters: 1360, the STEREO output base, is also a multiple of 48 above 1024 and
  // would otherwise count as point 7.
  const bool listed = base >= kMixBase && (base - kMixBase) % kMixPointStride == 0 && k < kMixPoints;
  return listed ? k : 0;
}

}  // namespace

// The base only selects the meter point; the channel decides between the mono and STEREO layout.
// Base 48 with channel 96 therefore gives 400. A channel out of range gives METER_NO_ADDRESS,
// which is 65535 and not negative.
int MeterInputAddress(int base, int channel) {
  if (channel < 0 || channel >= INPUT_CHANNELS) return METER_NO_ADDRESS;
  const int k = InputPoint(base);
  if (channel < kMonoInputs) {
    // Channel 75 at base 48 is 48 + 512 + 192 + 3 = 755: second block, second half, fourth channel
    // there.
    return k * kInputPointStride + kInputBlock * (channel / kInputsPerBlock) +
           kInputHalfBlock * ((channel % kInputsPerBlock) / kInputsPerHalf) + channel % kInputsPerHalf;
  }
  const int st = channel - kMonoInputs;
  return kStereoBase + k * kStereoPointStride + kInputBlock * (st / STEREO_HALVES_PER_BLOCK) + st % STEREO_HALVES_PER_BLOCK;
}

// The channel only selects the block, so all channels of a block share the same pair of addresses.
// Channel 60, base 450, member 1 and a nonzero setup byte give 450 + 8 + 512 + 1 = 971.
int MeterInputPairAddress(int base, int channel, int member, int consoleSetup90) {
  if (channel < 0 || channel >= INPUT_CHANNELS || base < kInputPairFirst || base > kInputPairLast) {
    return METER_NO_ADDRESS;
  }
  const bool secondBlock = (channel >= kInputsPerBlock && channel < kMonoInputs) || channel >= kStereoSecondBlockFirst;
  return base + (consoleSetup90 ? kInputPairAlternative : 0) + (secondBlock ? kInputBlock : 0) + (member & 1);
}

// The base is read as a MIX base for all three output kinds. Base 1120 is point 2, so output 5
// gives 1125, output 50 gives 1440 + 48 + 2 = 1490 and output 73 gives 1360 + 8 + 1 = 1369.
int MeterOutputAddress(int base, int output) {
  if (output < 0 || output >= kOutputs) return METER_NO_ADDRESS;
  const int k = MixPoint(base);
  if (output < MIX_COUNT) return kMixBase + k * kMixPointStride + output;
  if (output < OUTPUT_STEREO_FIRST) return kMatrixBase + k * kMatrixPointStride + output - MIX_COUNT;
  return kStereoOutBase + k * kStereoOutPointStride + output - OUTPUT_STEREO_FIRST;
}

int MeterOutputPairAddress(int base, int output, int member, int consoleSetup90) {
  if (output < 0 || output >= kOutputs || base < kOutputPairFirst || base > kOutputPairLast) {
    return METER_NO_ADDRESS;
  }
  const bool matrix = output >= MIX_COUNT && output < OUTPUT_STEREO_FIRST;
  // Callers pass the MIX and STEREO base for a MATRIX output too, and it is moved here: 1390
  // becomes 1610.
  const int at = matrix ? base - kOutputPairFirst + kMatrixPairFirst : base;
  const int alternative = matrix ? kMatrixPairAlternative : kOutputPairAlternative;
  return at + (consoleSetup90 ? alternative : 0) + (member & 1);
}

// Two neighbouring channels share one polled address because the channel is halved. Input 75 gives
// 480 + 13 + 512 = 1005, as input 74 does.
int PolledMeterAddress(int kind, int channel, int consoleSetup90) {
  switch (kind) {
    case 0:
      if (channel < 0 || channel >= INPUT_CHANNELS) return METER_NO_ADDRESS;
      if (channel < kMonoInputs) {
        return kPolledInputBase + (channel % kInputsPerBlock) / 2 + kInputBlock * (channel / kInputsPerBlock);
      }
      return kPolledStereoBase + ((channel - kMonoInputs) % STEREO_HALVES_PER_BLOCK) / 2 +
             kInputBlock * ((channel - kMonoInputs) / STEREO_HALVES_PER_BLOCK);
    case 1:
      if (channel < 0 || channel >= kOutputs) return METER_NO_ADDRESS;
      if (channel < MIX_COUNT) return kPolledMixBase + channel / 2;
      if (channel < OUTPUT_STEREO_FIRST) return kPolledMatrixBase + (channel - MIX_COUNT) / 2;
      return kPolledStereoOutBase + (channel - OUTPUT_STEREO_FIRST) / 2;
    case 2:
      if (channel < 0 || channel >= static_cast<int>(std::size(kSpecialMeters))) return METER_NO_ADDRESS;
      // The setup byte is added as a number here, while the pair functions only test it for
      // nonzero.
      return kSpecialMeters[channel] + (channel == kSpecialWithSetup ? consoleSetup90 : 0);
    default: return METER_NO_ADDRESS;
  }
}

/*
 * Turns a parameter's base address and a channel into an address of the slow area, or into
 * SLOW_NO_ADDRESS when the pair has none. The base is always the one for the first mono input or
 * MIX output, and stereo and MATRIX places are derived from it. The block functions also consult
 * the system data, because their result depends on the console number. The last two functions
 * reuse the Fader area maps and only translate their zero answer.
 */
#include "data/maps/slow_addresses.h"

#include <array>

#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"

namespace {

constexpr int kBlockStride = 512;
// Eight bases of 24 bytes each make up a group.
constexpr int kGroupStride = 192;
constexpr int kGroupChannels = 24;
constexpr int kInputBaseStep = 24;
constexpr int kInputBases = 8;
constexpr int kStereoBaseFirst = 384;
constexpr int kStereoBaseStep = 8;

// The three lists run in parallel: a position in one is the same parameter in the others, so
// entries must be added or moved in all of them together.
constexpr std::array<int, 7> kMixBases = {1024, 1072, 1120, 1168, 1216, 1264, 1312};
constexpr std::array<int, 7> kMatrixBases = {1440, 1464, 1488, 1512, 1536, 1560, 1584};
constexpr std::array<int, 7> kStereoOutBases = {1360, 1364, 1368, 1372, 1376, 1380, 1384};
constexpr int kStereoOutFirst = 72;

constexpr int kBlockWordShift = 8;
constexpr int kSecondBlockStereo = 104;
constexpr int kMatrixBlockOffset = 220;
constexpr int kOutputBlockShift = 4;
constexpr int kMatrixBlockShift = 20;

}  // namespace

int SlowInputAddress(int base, int ch) {
  if (ch < 0 || ch >= INPUT_CHANNELS) return SLOW_NO_ADDRESS;
  if (ch < STEREO_HALF_FIRST) {
    // Base 48 and channel 75 give 48 + 512 + 192 + 3 = 755.
    return base + kBlockStride * (ch / CHANNELS_PER_BLOCK) + kGroupStride * ((ch % CHANNELS_PER_BLOCK) / kGroupChannels) +
           ch % kGroupChannels;
  }
  // The stereo place depends on the row number of the base, so it must be a multiple of 24 from 0
  // to 168. Base 48 is row 2, whose stereo bytes start at 400.
  if (base % kInputBaseStep != 0 || base < 0 || base / kInputBaseStep >= kInputBases) return SLOW_NO_ADDRESS;
  const int stereoBase = kStereoBaseFirst + kStereoBaseStep * (base / kInputBaseStep);
  const int s = ch - STEREO_HALF_FIRST;
  return stereoBase + kBlockStride * (s / STEREO_HALVES_PER_BLOCK) + s % STEREO_HALVES_PER_BLOCK;
}

int SlowOutputAddress(int base, int ch) {
  for (size_t row = 0; row < kMixBases.size(); ++row) {
    if (kMixBases[row] != base) continue;
    if (ch >= 0 && ch < OUTPUT_MATRIX_FIRST) return base + ch;
    // Base 1072 is row 1, so output 50 gives 1464 + 2 = 1466.
    if (ch >= OUTPUT_MATRIX_FIRST && ch < kStereoOutFirst) return kMatrixBases[row] + ch - OUTPUT_MATRIX_FIRST;
    if (ch >= kStereoOutFirst && ch < OUTPUT_CHANNELS) return kStereoOutBases[row] + ch - kStereoOutFirst;
  }
  return SLOW_NO_ADDRESS;
}

// The channel only selects the block; the index is added unchecked. Without system data the
// unshifted address is used.
int SlowInputBlockAddress(int base, int ch, int index) {
  if (ch < 0 || ch >= INPUT_CHANNELS) return SLOW_NO_ADDRESS;
  const CSystemData* sd = CSystemData::Instance();
  const bool shifted = sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
  const bool secondBlock = (ch >= CHANNELS_PER_BLOCK && ch < STEREO_HALF_FIRST) || ch >= kSecondBlockStereo;
  return base + (shifted ? kBlockWordShift : 0) + (secondBlock ? kBlockStride : 0) + index;
}

int SlowOutputBlockAddress(int base, int ch, int index) {
  if (ch < 0 || ch >= OUTPUT_CHANNELS) return SLOW_NO_ADDRESS;
  const CSystemData* sd = CSystemData::Instance();
  const bool shifted = sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
  const bool matrix = ch >= OUTPUT_MATRIX_FIRST && ch < kStereoOutFirst;
  // MATRIX blocks lie further apart than the others, 20 against 4; STEREO outputs use the MIX
  // block.
  const int shift = shifted ? (matrix ? kMatrixBlockShift : kOutputBlockShift) : 0;
  return base + (matrix ? kMatrixBlockOffset : 0) + shift + index;
}

int SlowOutputBitAddress(int ch) {
  const int address = FaderOutputBitAddress(ch);
  // Zero is free to mean no answer, as the output bytes of the Fader area start at 128.
  return address ? address : SLOW_NO_ADDRESS;
}

int SlowOutputByteAddress(int ch) {
  const int address = FaderOutputLevelAddress(ch);
  return address ? address : SLOW_NO_ADDRESS;
}

// The Fader, Engine Setup and Tracking address maps.
#include "data/accessors/param_access.h"
#include "data/maps/scene_layout.h"
#include "data/maps/setup_maps.h"

using param::IsMixOutput;
using param::IsMatrixOutput;
using param::IsStereoHalf;
using param::IsStereoOutput;

namespace {

// A block's 48 mono channels take 6 bytes of ON bits or 48 level bytes; its eight stereo halves
// follow at the offsets below, which is why the strides are 8 and 56.
constexpr int kFaderOnBlockStride = 8;
constexpr int kFaderLevelBlockStride = 56;
constexpr int kStereoOnOffset = 6;     // from the block's ON bits
constexpr int kStereoLevelOffset = 48; // from the block's levels
constexpr int kBits = 8;

// The Fader area's output rows: touch bits, then one live fader byte per output.
constexpr int kTouchBitsMix = 128;
constexpr int kTouchBitsStereo = 134;
constexpr int kTouchBitsMatrix = 136;
constexpr int kLiveFaderMix = 140;
constexpr int kLiveFaderStereo = 188;
constexpr int kLiveFaderMatrix = 142;   // + ch: MATRIX 1 at 190, after the two STEREO bytes
// Two STEREO members share one live level byte.
constexpr int kStereoMembers = 2;

int StereoHalf(int ch) { return ch - STEREO_HALF_FIRST; }
int Matrix(int ch) { return ch - OUTPUT_MATRIX_FIRST; }

// MIX id, MATRIX id, STEREO byte.
struct OutputBitRow {
  // The MIX address doubles as the key that callers pass as the id; the other two are only reached
  // through it.
  int mix, matrix, stereo;
};
constexpr OutputBitRow kEngineSetupOutputBits[] = {
    {96, 102, 81}, {124, 130, 133}, {190, 196, 199}, {204, 210, 189}};
// First mono byte, which is also the id, then first stereo byte. The stereo bytes follow the 12
// bytes of the 96 mono inputs.
constexpr int kEngineSetupInputBits[][2] = {{82, 94}, {110, 122}, {176, 188}, {190, 202}};

// A byte per mono input fills 484-579, and the stereo bytes start right behind.
constexpr int kInputGroupBytes = 484;
constexpr int kStereoGroupBytes = 580;
constexpr int kMixGroupNibbles = 588;
constexpr int kMatrixGroupNibbles = 614;
constexpr int kStereoGroupNibbles = 612;

}  // namespace

// Gives the byte only; the caller picks the bit. With base 242, channel 60 is 242 + 8 + 1 = 251,
// and stereo half 9 is 242 + 6 + 8 = 256.
int FaderInputBitAddress(int base, int ch) {
  if ((base != FADER_ON_BASE && base != FADER_ON_SECOND_BASE) || !param::IsInputChannel(ch)) return 0;
  if (IsStereoHalf(ch)) return base + kStereoOnOffset + kFaderOnBlockStride * (StereoHalf(ch) / kBits);
  return base + kFaderOnBlockStride * (ch / CHANNELS_PER_BLOCK) + (ch % CHANNELS_PER_BLOCK) / kBits;
}

// With base 16, channel 60 is 16 + 56 + 12 = 84, and stereo half 9 is 16 + 48 + 56 + 1 = 121.
int FaderInputLevelAddress(int base, int ch) {
  if ((base != FADER_LEVEL_BASE && base != FADER_LEVEL_SECOND_BASE) || !param::IsInputChannel(ch)) return 0;
  if (IsStereoHalf(ch))
    return base + kStereoLevelOffset + kFaderLevelBlockStride * (StereoHalf(ch) / kBits) + StereoHalf(ch) % kBits;
  return base + kFaderLevelBlockStride * (ch / CHANNELS_PER_BLOCK) + ch % CHANNELS_PER_BLOCK;
}

// All STEREO outputs share one byte, while MIX and MATRIX advance a byte every eight outputs:
// MATRIX output 60 is 136 + 1.
int FaderOutputBitAddress(int ch) {
  if (IsMixOutput(ch)) return kTouchBitsMix + ch / kBits;
  if (IsMatrixOutput(ch)) return kTouchBitsMatrix + Matrix(ch) / kBits;
  return IsStereoOutput(ch) ? kTouchBitsStereo : 0;
}

int FaderOutputLevelAddress(int ch) {
  if (IsMixOutput(ch)) return kLiveFaderMix + ch;
  // The full output number is added, since the constant already has the MATRIX start taken off.
  if (IsMatrixOutput(ch)) return kLiveFaderMatrix + ch;
  return IsStereoOutput(ch) ? kLiveFaderStereo + (ch - OUTPUT_STEREO_FIRST) / kStereoMembers : 0;
}

// Group 9 has its bit in byte 215 and its level at 225.
int FaderDcaBitAddress(int n) { return n >= 0 && n < DCA_GROUPS ? 214 + n / kBits : 0; }
int FaderDcaLevelAddress(int n) { return n >= 0 && n < DCA_GROUPS ? 216 + n : 0; }

// Only the id of a mono row is accepted, not a stereo address such as 94. With id 110, stereo half
// 8 gives 122 + 1 = 123.
int EngineSetupInputBitAddress(int id, int ch) {
  if (!param::IsInputChannel(ch)) return 0;
  for (const auto& row : kEngineSetupInputBits) {
    if (row[0] != id) continue;
    return IsStereoHalf(ch) ? row[1] + StereoHalf(ch) / kBits : id + ch / kBits;
  }
  return 0;
}

int EngineSetupOutputBitAddress(int id, int ch) {
  for (const OutputBitRow& row : kEngineSetupOutputBits) {
    if (row.mix != id) continue;
    if (IsMixOutput(ch)) return id + ch / kBits;
    if (IsMatrixOutput(ch)) return row.matrix + Matrix(ch) / kBits;
    // Once the id has matched, an output outside the three kinds also ends in 0.
    return IsStereoOutput(ch) ? row.stereo : 0;
  }
  return 0;
}

// Stereo halves share a byte in twos: halves 2 and 3 both give 581.
int EngineSetupInputByteAddress(int ch) {
  if (!param::IsInputChannel(ch)) return 0;
  return IsStereoHalf(ch) ? kStereoGroupBytes + StereoHalf(ch) / 2 : kInputGroupBytes + ch;
}

// Two neighbouring outputs share a byte, so MIX 12 and 13 both give 594; the STEREO outputs all
// give 612.
int EngineSetupOutputByteAddress(int ch) {
  if (IsMixOutput(ch)) return kMixGroupNibbles + ch / 2;
  if (IsMatrixOutput(ch)) return kMatrixGroupNibbles + Matrix(ch) / 2;
  return IsStereoOutput(ch) ? kStereoGroupNibbles : 0;
}

// Unlike the Engine Setup maps, every stereo half gives the same byte, 44.
int InputTrackingBitAddress(int kind, int ch) {
  if (kind != 32 || !param::IsInputChannel(ch)) return 0;
  return IsStereoHalf(ch) ? 44 : 32 + ch / kBits;
}

// The order in memory is MIX 46-51, STEREO 52, then MATRIX from 53.
int OutputTrackingBitAddress(int kind, int ch) {
  if (kind != 46) return 0;
  if (IsMixOutput(ch)) return 46 + ch / kBits;
  if (IsMatrixOutput(ch)) return 53 + Matrix(ch) / kBits;
  return IsStereoOutput(ch) ? 52 : 0;
}

int TrackingGroupBitAddress(int kind, int n) {
  if ((kind != 56 && kind != 58) || n < 0 || n >= DCA_GROUPS) return 0;
  return kind + n / kBits;
}

int InputTrackingByteAddress(int kind, int ch) {
  // The stereo halves follow the mono channels directly (160 = 64 + 96).
  if ((kind != 64 && kind != 768) || !param::IsInputChannel(ch)) return 0;
  // No stereo case is needed, as the channel number simply runs on.
  return kind + ch;
}

int OutputTrackingByteAddress(int kind, int ch) {
  if (kind != 176 && kind != 880) return 0;
  // The second set is a copy of the first layout moved by 704, so one distance corrects the STEREO
  // and MATRIX starts too: MATRIX output 50 of kind 880 is 226 + 704 + 2 = 932.
  int second = kind - 176;   // 0 or 704
  if (IsMixOutput(ch)) return kind + ch;
  if (IsMatrixOutput(ch)) return 226 + second + Matrix(ch);
  return IsStereoOutput(ch) ? 224 + second + param::StereoBus(ch) : 0;
}

// The last two kinds are the first two moved by the same 704.
int TrackingGroupByteAddress(int kind, int n) {
  if ((kind != 250 && kind != 262 && kind != 954 && kind != 966) || n < 0 || n >= DCA_GROUPS) return 0;
  return kind + n;
}

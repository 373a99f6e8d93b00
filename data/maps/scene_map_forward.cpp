// Forward maps of the Scene image: (parameter id, channel[, index]) to a scene address.
// The numbers are the parameter ids of the layout (the address of the first channel's
// bytes) and, beside them, the stereo, MATRIX and STEREO-bus ids they mirror.
#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"

namespace {

bool IsStereoHalf(int channel) { return channel >= STEREO_HALF_FIRST; }
bool IsMix(int output) { return output < OUTPUT_MATRIX_FIRST; }
bool IsMatrix(int output) { return output >= OUTPUT_MATRIX_FIRST && output < OUTPUT_STEREO_FIRST; }
int MatrixIndex(int output) { return output - OUTPUT_MATRIX_FIRST; }
int StereoIndex(int output) { return output - OUTPUT_STEREO_FIRST; }
int StereoBus(int output) { return StereoIndex(output) / 2; }
// Picks the base for the group rule, since mono channels and stereo halves live in separate parts
// of a block with unrelated addresses.
int MonoOrStereo(int channel, int mono, int stereo) { return IsStereoHalf(channel) ? stereo : mono; }
// Byte of a channel's bit inside its group of 24 (or, for a stereo half, the stereo byte).
int GroupBitByte(int channel) {
  // The byte count restarts in each group of 24: channel 47 is place 23, so byte 2. The eight
  // stereo halves of a block fit in one byte, hence 0.
  return IsStereoHalf(channel) ? 0 : (channel % CHANNELS_PER_GROUP) / BITS_PER_BYTE;
}

// Mono id and the stereo id that mirrors it.
struct IdPair {
  int mono;
  int stereo;
};

// Returns 0 for an id that is not in the table, so callers use the result both as the stereo base
// and as the test that the id belongs to their family. No entry may therefore have a stereo id of
// 0.
template <int N>
int StereoIdOf(const IdPair (&pairs)[N], int id) {
  for (const IdPair& pair : pairs) {
    if (pair.mono == id) return pair.stereo;
  }
  return 0;
}

// Mono ids are 3 apart because 24 channel bits fill three bytes; the stereo ids are 1 apart
// because eight halves fill one.
constexpr IdPair kNormalBitIds[] = {{10048, 12064}, {10051, 12065}, {10054, 12066},
                                    {10057, 12067}, {10060, 12068}, {10063, 12069},
                                    {10066, 12070}, {10069, 12071}};
constexpr IdPair kNormalByteIds[] = {{10180, 12108}, {10596, 12248}};
constexpr IdPair kQuickBitIds[] = {{2834, 5809}, {2838, 5810}, {2841, 5811}, {2844, 5812},
                                   {4284, 6292}, {4287, 6293}, {4314, 5808}};
constexpr IdPair kQuickByteIds[] = {{2988, 5860}, {4164, 6252}};
constexpr IdPair kSlowChannelBitIds[] = {{456, 1188}, {462, 1189}, {832, 1304}};
constexpr IdPair kSlowChannelByteIds[] = {{640, 1238}, {664, 1246}};
// Three neighbouring bytes of one 6-byte record per channel, so each id is already the offset of
// its byte in the record.
constexpr IdPair kSlowRecord6Ids[] = {{688, 1254}, {689, 1255}, {690, 1256}};

// Output bit ids: MIX id, MATRIX byte (0 none), STEREO byte (0 none).
struct OutputIds {
  int mix;
  int matrix;
  int stereo;
};

template <int N>
const OutputIds* FindOutputIds(const OutputIds (&table)[N], int id) {
  for (const OutputIds& ids : table) {
    if (ids.mix == id) return &ids;
  }
  return nullptr;
}

constexpr OutputIds kNormalOutputBitIds[] = {{14800, 17936, 17744}, {14806, 0, 17745},
                                             {14812, 17939, 17746}, {14818, 17942, 17747},
                                             {14824, 17945, 17748}};
constexpr OutputIds kQuickOutputBitIds[] = {
    {9780, 9958, 9950}, {9786, 0, 0}, {9944, 9961, 9951}, {9888, 0, 0}};
constexpr OutputIds kQuickOutputByteIds[] = {{9792, 9964, 9952}, {9840, 0, 0}, {9894, 0, 0}};
constexpr OutputIds kOutputPairFlagIds[] = {{182, 0, 0},       {2208, 0, 0},
                                            {2211, 2300, 2292}, {2214, 2302, 2292},
                                            {2217, 2304, 2293}, {2220, 2306, 2293}};

// Three ways an output parameter is stored: MIX by MIX number, MATRIX by matrix number,
// STEREO by half or by bus.
int OutputBitByte(const OutputIds* ids, int output) {
  // A null entry (unknown id) and a 0 column both come out as 0. All STEREO outputs share one
  // byte, so no index is added for them. Example: id 14800 for output 60 is matrix 12, giving
  // 17936 + 1 = 17937.
  if (!ids) return 0;
  if (IsMix(output)) return ids->mix + output / BITS_PER_BYTE;
  if (IsMatrix(output)) return ids->matrix ? ids->matrix + MatrixIndex(output) / BITS_PER_BYTE : 0;
  return ids->stereo;
}

// A NORMAL parameter packing several channels into each byte of its group (or stereo part).
int PackedNormalAddress(int channel, int mono, int stereo, int channelsPerByte) {
  // The group rule is called with width 0 so that it adds only block and group offsets; the place
  // inside the group is then divided by the packing. Example: channel 77 with base 10168 and two
  // channels per byte is block 1, group 1, place 5, giving 10168 + 2368 + 1008 + 2 = 13546.
  int inGroup = IsStereoHalf(channel) ? (channel - STEREO_HALF_FIRST) % STEREO_HALVES_PER_BLOCK
                                      : channel % CHANNELS_PER_GROUP;
  return InputGroupRule(NORMAL_BLOCKS, MonoOrStereo(channel, mono, stereo), channel, 0) +
         inGroup / channelsPerByte;
}

// Eight mono ids, each three bytes long (48 channels, one bit per pair). A block's eight stereo
// halves make only four pairs, so two ids share each stereo byte.
constexpr int kSlowPairFlagFirst = 432;
constexpr int kSlowPairFlagLast = 453;
constexpr int kSlowPairFlagStep = 3;
constexpr int kSlowStereoPairFlags = 1184;
constexpr int kIdsPerStereoPairByte = 2;

}  // namespace

// ---- NORMAL section ---------------------------------------------------------------------

int NormalInputAddress(int base, int channel, int stride) {
  return InputGroupRule(NORMAL_BLOCKS, base, channel, stride);
}

// Stride 0 keeps the group rule from moving per channel; GroupBitByte adds the byte instead.
// Example: id 10051, channel 59 is block 1, group 0, place 11, giving 10051 + 2368 + 1 = 12420.
int NormalInputBitAddress(int id, int channel) {
  int stereo = StereoIdOf(kNormalBitIds, id);
  if (!stereo) return 0;
  return NormalInputAddress(MonoOrStereo(channel, id, stereo), channel, 0) + GroupBitByte(channel);
}

// Two bytes of group bits per channel, so groups from 8 up fall in the second byte. Any kind other
// than 0 is taken as mute groups.
int InputGroupAssignAddress(int kind, int channel, int group) {
  int base = kind == 0 ? MonoOrStereo(channel, 10072, 12072) : MonoOrStereo(channel, 10120, 12088);
  return NormalInputAddress(base, channel, 2) + group / BITS_PER_BYTE;
}

int NormalInputQuarterAddress(int channel) {
  constexpr int kChannelsPerByte = 4;
  return PackedNormalAddress(channel, 10588, 12244, kChannelsPerByte);
}

int NormalInputHalfAddress(int channel) {
  constexpr int kChannelsPerByte = 2;
  return PackedNormalAddress(channel, 10168, 12104, kChannelsPerByte);
}

int NormalInputByteAddress(int id, int channel) {
  int stereo = StereoIdOf(kNormalByteIds, id);
  return stereo ? NormalInputAddress(MonoOrStereo(channel, id, stereo), channel, 1) : 0;
}

int NormalInputWordAddress(int id, int channel) {
  return id == 11004 ? NormalInputAddress(MonoOrStereo(channel, 11004, 12384), channel, 2) : 0;
}

// A channel's record is 16 bytes: four bands of four bytes. Example: channel 25, band 2, field 1
// gives 10204 + 9 + 1008 + 16 = 11237. Band and field are not checked, and a value past the record
// lands in the next channel's bytes.
int InputEqParamAddress(int channel, int band, int field) {
  return NormalInputAddress(MonoOrStereo(channel, 10204, 12116) + 4 * band + field, channel, 16);
}

int InputGateParamAddress(int channel, int byte) {
  return NormalInputAddress(MonoOrStereo(channel, 10620, 12256) + byte, channel, 8);
}

int InputCompParamAddress(int channel, int byte) {
  return NormalInputAddress(MonoOrStereo(channel, 10812, 12320) + byte, channel, 8);
}

// The index restarts at 0 for MIX, MATRIX and STEREO, so the caller must pass the base that
// matches the output's own kind, as NormalOutputWordAddress does.
int NormalOutputAddress(int base, int output, int stride) {
  int index = IsMix(output) ? output : IsMatrix(output) ? MatrixIndex(output) : StereoIndex(output);
  return base + index * stride;
}

int NormalOutputBitAddress(int id, int output) {
  return OutputBitByte(FindOutputIds(kNormalOutputBitIds, id), output);
}

// One byte serves two neighbouring outputs. Kind 0 exists for MIX only; for other kinds all four
// STEREO outputs use the single byte 17749.
int OutputAssignAddress(int kind, int output) {
  if (kind == 0) return IsMix(output) ? 14832 + output / 2 : 0;
  if (IsMix(output)) return 14856 + output / 2;
  if (IsMatrix(output)) return 17952 + MatrixIndex(output) / 2;
  return 17749;
}

// Each source has a run of 24 bytes, one per matrix. Example: output 73 to matrix 5 is 17750 + 24
// + 5 = 17779. A MATRIX output has no such sends and gets 0.
int OutputMatrixSendAddress(int output, int matrix) {
  if (IsMix(output)) return 14880 + MATRIX_COUNT * output + matrix;
  if (IsMatrix(output)) return 0;
  return 17750 + MATRIX_COUNT * StereoIndex(output) + matrix;
}

int NormalOutputWordAddress(int id, int output) {
  if (id != 17616) return 0;
  int base = IsMix(output) ? 17616 : IsMatrix(output) ? 18804 : 17912;
  return NormalOutputAddress(base, output, 2);
}

// Six bands of four bytes make the 24-byte record. STEREO is stored per bus, so outputs 72 and 73
// return the same address, and a write through either changes both.
int OutputEqParamAddress(int output, int band, int field) {
  constexpr int kRecord = 24;
  int inRecord = 4 * band + field;
  if (IsMix(output)) return 16080 + inRecord + kRecord * output;
  if (IsMatrix(output)) return 18036 + inRecord + kRecord * MatrixIndex(output);
  return 17848 + kRecord * StereoBus(output) + inRecord;
}

int OutputCompParamAddress(int output, int byte) {
  constexpr int kRecord = 8;
  if (IsMix(output)) return 17232 + byte + kRecord * output;
  if (IsMatrix(output)) return 18612 + byte + kRecord * MatrixIndex(output);
  return 17896 + kRecord * StereoBus(output) + byte;
}

// Each GEQ takes 32 bytes: 31 band bytes, then the flag byte that GeqFlagAddress returns. Band 31
// would hit that flag, so bands must stay within 0-30.
int GeqBandAddress(int geq, int band) { return 18864 + 32 * geq + band; }
int GeqFlagAddress(int geq) { return 18895 + 32 * geq; }

// Parameters are two bytes wide and part picks one of them. The 8-byte record has room for
// parameters 0-3.
int GeqParamAddress(int geq, int parameter, int part) {
  if (part != 0 && part != 1) return 0;
  return 19632 + 8 * geq + 2 * parameter + part;
}

// Effect records are 80 bytes apart. Only the four single bytes 19860-19863 go through here; the
// words that follow them have their own map, where effect 3, word 5 is 19864 + 240 + 10 = 20114.
int EffectParamAddress(int id, int effect) {
  return id >= 19860 && id <= 19863 ? id + 80 * effect : 0;
}

int EffectParamWordAddress(int effect, int word) { return 19864 + 80 * effect + 2 * word; }

// ---- QUICK section ----------------------------------------------------------------------

int QuickInputAddress(int base, int channel, int stride) {
  return InputGroupRule(QUICK_BLOCKS, base, channel, stride);
}

// One bit covers a pair, so a group of 24 needs 12 bits in two bytes: places 0-15 use the first
// and 16-23 the second.
int QuickInputPairBitAddress(int id, int channel) {
  if (id != 2832) return 0;
  if (IsStereoHalf(channel)) return 5808 + InputBlockOffset(QUICK_BLOCKS, channel);
  return QuickInputAddress(2832, channel, 0) + (channel % CHANNELS_PER_GROUP) / PAIR_FLAGS_PER_BYTE;
}

int QuickInputBitAddress(int id, int channel) {
  int stereo = StereoIdOf(kQuickBitIds, id);
  if (!stereo) return 0;
  return QuickInputAddress(MonoOrStereo(channel, id, stereo), channel, 0) + GroupBitByte(channel);
}

int InputMixSendOnAddress(int channel, int mix) {
  return QuickInputAddress(MonoOrStereo(channel, 2844, 5812), channel, 6) + mix / BITS_PER_BYTE;
}

// Each channel holds 48 consecutive level bytes, one per mix. Example: channel 50, mix 3 is block
// 1, group 0, place 2, giving 3012 + 3472 + 96 + 3 = 6583.
int InputMixSendLevelAddress(int channel, int mix) {
  return QuickInputAddress(MonoOrStereo(channel, 3012, 5868), channel, MIX_COUNT) + mix;
}

int QuickInputByteAddress(int id, int channel) {
  int stereo = StereoIdOf(kQuickByteIds, id);
  return stereo ? QuickInputAddress(MonoOrStereo(channel, id, stereo), channel, 1) : 0;
}

int InputPanParamAddress(int channel, int byte) {
  return QuickInputAddress(MonoOrStereo(channel, 4188, 6260) + byte, channel, 4);
}

// STEREO outputs have no stored pair flag and return 0, so a caller must settle them before
// reading.
int OutputPairByteAddress(int id, int output) {
  if (id != 9776) return 0;
  if (IsMix(output)) return 9776 + output / PAIR_FLAGS_PER_BYTE;
  if (IsMatrix(output)) return 9956 + MatrixIndex(output) / PAIR_FLAGS_PER_BYTE;
  return 0;
}

int QuickOutputBitAddress(int id, int output) {
  return OutputBitByte(FindOutputIds(kQuickOutputBitIds, id), output);
}

int QuickOutputByteAddress(int id, int output) {
  const OutputIds* ids = FindOutputIds(kQuickOutputByteIds, id);
  if (!ids) return 0;
  if (IsMix(output)) return ids->mix + output;
  if (IsMatrix(output)) return ids->matrix ? ids->matrix + MatrixIndex(output) : 0;
  // The zero test must come before the index is added: without it, output 73 on an id with no
  // STEREO bytes would return 1, which looks like a real address.
  return ids->stereo ? ids->stereo + StereoIndex(output) : 0;
}

int DcaByteAddress(int group) { return 9992 + group; }

int GroupMasterBitAddress(int id, int group) {
  return id == 10004 || id == 10006 || id == 10008 ? id + group / BITS_PER_BYTE : 0;
}

// ---- SLOW section -----------------------------------------------------------------------

int InputPairFlagAddress(int id, int channel) {
  if (id < kSlowPairFlagFirst || id > kSlowPairFlagLast || (id - kSlowPairFlagFirst) % kSlowPairFlagStep)
    return 0;
  if (IsStereoHalf(channel)) {
    // Ids 438 and 441 both reach byte 1185 for stereo halves of block 0; the caller's bit tells
    // them apart. For a mono channel every id keeps its own bytes.
    int byte = (id - kSlowPairFlagFirst) / kSlowPairFlagStep / kIdsPerStereoPairByte;
    return kSlowStereoPairFlags + byte + InputBlockOffset(SLOW_BLOCKS, channel);
  }
  return id + InputBlockOffset(SLOW_BLOCKS, channel) +
         (channel % CHANNELS_PER_BLOCK) / PAIR_FLAGS_PER_BYTE;
}

int InputChannelBitAddress(int id, int channel) {
  int stereo = StereoIdOf(kSlowChannelBitIds, id);
  if (!stereo) return 0;
  if (IsStereoHalf(channel)) return stereo + InputBlockOffset(SLOW_BLOCKS, channel);
  // Id 832 is stored per group of 24, while the other two run through all 48 channels of a block
  // with no group stride. For channel 40, id 832 gives 832 + 344 + 2 = 1178, but id 456 gives 456
  // + 5 = 461.
  if (id == 832) return InputGroupRule(SLOW_BLOCKS, id, channel, 0) + GroupBitByte(channel);
  return id + InputBlockOffset(SLOW_BLOCKS, channel) + (channel % CHANNELS_PER_BLOCK) / BITS_PER_BYTE;
}

// Six bytes per channel hold one bit for each of the 48 mixes.
int InputSendPrePostAddress(int channel, int mix) {
  return InputGroupRule(SLOW_BLOCKS, MonoOrStereo(channel, 496, 1190), channel, 6) +
         mix / BITS_PER_BYTE;
}

int InputChannelByteAddress(int id, int channel) {
  int stereo = StereoIdOf(kSlowChannelByteIds, id);
  return stereo ? InputGroupRule(SLOW_BLOCKS, MonoOrStereo(channel, id, stereo), channel, 1) : 0;
}

int InputChannelRecord6Address(int id, int channel) {
  int stereo = StereoIdOf(kSlowRecord6Ids, id);
  return stereo ? InputGroupRule(SLOW_BLOCKS, MonoOrStereo(channel, id, stereo), channel, 6) : 0;
}

int OutputPairFlagAddress(int id, int output) {
  const OutputIds* ids = FindOutputIds(kOutputPairFlagIds, id);
  if (!ids) return 0;
  if (IsMix(output)) return ids->mix + output / PAIR_FLAGS_PER_BYTE;
  if (IsMatrix(output)) return ids->matrix ? ids->matrix + MatrixIndex(output) / PAIR_FLAGS_PER_BYTE : 0;
  return ids->stereo;
}

int MixOnlyBitAddress(int id, int output) {
  if (id != 2272 && id != 2278 && id != 2284) return 0;
  return IsMix(output) ? id + output / BITS_PER_BYTE : 0;
}

// One byte per MIX or MATRIX output, but one per bus for STEREO, so the left and right outputs of
// a bus share it.
int OutputInsertPointAddress(int id, int output) {
  if (id != 2224) return 0;
  if (IsMix(output)) return 2224 + output;
  if (IsMatrix(output)) return 2308 + MatrixIndex(output);
  return 2294 + StereoBus(output);
}

int EffectTempoAddress(int effect) { return 2484 + 2 * effect; }

// Mono channels have a byte each, stereo halves one per two: halves 98 and 99 both give 315.
int InputRecallGroupAddress(int channel) {
  return IsStereoHalf(channel) ? 314 + (channel - STEREO_HALF_FIRST) / 2 : 218 + channel;
}

int OutputRecallGroupAddress(int output) {
  if (IsMix(output)) return 322 + output / 2;
  if (IsMatrix(output)) return 348 + MatrixIndex(output) / 2;
  return 346;
}

namespace {
constexpr int kSlowRowBytes = 56;
constexpr int kSlowBitBytes = 8;
constexpr int kSlowMonoPerBank = 48;
constexpr int kSlowStereoPerBank = 8;

// Bank and place in the row of a channel; false outside the inputs.
bool SlowPlace(int channel, int* bank, int* place) {
  // Channels are checked here because the two public functions return 0 instead of an address when
  // this fails; bank and place are then left untouched. Example: channel 106 is stereo half 10, so
  // bank 1, place 50.
  if (channel < 0 || channel >= INPUT_CHANNELS) return false;
  if (channel < STEREO_HALF_FIRST) {
    *bank = channel / kSlowMonoPerBank;
    *place = channel % kSlowMonoPerBank;
  } else {
    *bank = (channel - STEREO_HALF_FIRST) / kSlowStereoPerBank;
    *place = kSlowMonoPerBank + (channel - STEREO_HALF_FIRST) % kSlowStereoPerBank;
  }
  return true;
}
}  // namespace

// Bits of a bank follow the row order, so the stereo halves sit in byte 6, after the six mono
// bytes. Channel 106 gives base + 8 + 6 = base + 14.
int SlowInputBitAddress(int base, int channel) {
  int bank = 0;
  int place = 0;
  return SlowPlace(channel, &bank, &place) ? base + kSlowBitBytes * bank + place / BITS_PER_BYTE : 0;
}

int SlowInputRowAddress(int base, int channel) {
  int bank = 0;
  int place = 0;
  return SlowPlace(channel, &bank, &place) ? base + kSlowRowBytes * bank + place : 0;
}

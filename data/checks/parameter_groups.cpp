/*
 * Checks small parameter groups in place, repairing bytes that break their limits and returning 1
 * if anything changed. Packed bytes have their bit fields repaired first, because a type or range
 * held there selects the limits for other bytes. Plain bytes then go through the DataCheck range
 * calls, directly or by way of a ByteRange table. All checks share the caller's field counter,
 * which must stand at the group's first field on entry and is left just past the group, so that
 * groups can be checked one after another.
 */
#include "data/checks/parameter_groups.h"

namespace {

constexpr int kFlagsAt = 3;
constexpr uint8_t kEqTypeMask = 0x07, kEqTypeMax = 4;
constexpr uint8_t kEqShapeMask = 0x18, kEqShapeShift = 3, kEqShapeMax = 1;
constexpr uint8_t kEqBit5 = 0x20;
constexpr uint8_t kDynTypeMask = 0x70, kDynTypeShift = 4;
constexpr uint8_t kDynNibble = 0x0F;
constexpr int kCompTypeLimit = 4, kCompNibbleLimit = 7;
constexpr int kGateTypeMax = 1, kGateNibbleMax = 6;
constexpr int kCompWideTypes = 2;   // types 2-3 take the second range set
constexpr uint8_t kSignMode = 0x80, kSigned7Sign = 0x40, kLow7 = 0x7F;
constexpr int kSigned7Min = -63, kSigned7Max = 63;
constexpr int kGeqBandCount = 31, kGeqRangeAt = 31;
constexpr int kGeqRangeShift = 5, kGeqRangeMask = 3;
// Indexed together by the two range bits, so both arrays must keep the same order: range 2 allows
// -12 to 12, range 3 only -48 to 0.
constexpr int kGeqRangeMin[] = {-30, -24, -12, -48};
constexpr int kGeqRangeMax[] = {30, 24, 12, 0};
constexpr int kGeqExtraPairs = 4;
constexpr int kGeqFreqMin = 8, kGeqFreqMax = 248, kGeqQMax = 42;

// Replaces the bits under `mask` by `value` after a report of the whole byte.
int RepairBits(DataCheck& check, uint8_t& byte, uint8_t mask, uint8_t value) {
  // Reports before writing, so the sink gets the faulty byte. The field counter stays put, which
  // lets several bit fields of one byte be repaired under the same field number.
  check.ReportDataError(byte);
  byte = static_cast<uint8_t>((byte & ~mask) | value);
  return 1;
}

int CheckByte(DataCheck& check, uint8_t& byte, const ByteRange& range) {
  switch (range.rule) {
    case FieldRule::S8: return check.CheckRangeS8(byte, range.min, range.max);
    case FieldRule::Low7: return check.CheckRangeLow7(byte, range.min, range.max);
    default: return check.CheckRangeU8(byte, range.min, range.max);
  }
}

int CheckBytes(DataCheck& check, uint8_t* block, const ByteRange* ranges) {
  int r = 0;
  // `|=` rather than `||`: every byte must be checked and counted even after an earlier one was
  // repaired.
  for (int i = 0; i < kDynamicsBlockSize; ++i) r |= CheckByte(check, block[i], ranges[i]);
  return r;
}

int CheckEqBand(DataCheck& check, uint8_t* band, bool output) {
  int r = check.CheckRangeU8(band[0], 0, 40);
  r |= check.CheckRangeU8(band[1], 4, 124);
  r |= check.CheckRangeS8(band[2], -36, 36);
  uint8_t& flags = band[kFlagsAt];
  // Types 5-7 are invalid. Flags 0x06 become 0x00 on an input band but 0x04 on an output band.
  if ((flags & kEqTypeMask) > kEqTypeMax) r = RepairBits(check, flags, kEqTypeMask, output ? kEqTypeMax : 0);
  // Shapes 2 and 3 are invalid: 0x10 becomes 0x00 on an input band and 0x08 on an output band.
  if (((flags & kEqShapeMask) >> kEqShapeShift) > kEqShapeMax)
    r = RepairBits(check, flags, kEqShapeMask, output ? kEqShapeMax << kEqShapeShift : 0);
  // Bit 5 is cleared on input bands only; an output band keeps it.
  if (!output && (flags & kEqBit5)) r = RepairBits(check, flags, kEqBit5, 0);
  // The range calls count their own bytes; the flags byte is counted here, once, however many of
  // its fields were repaired.
  ++check.field;
  return r;
}

}  // namespace

int CheckEqBandIn(DataCheck& check, uint8_t* band) { return CheckEqBand(check, band, false); }
int CheckEqBandOut(DataCheck& check, uint8_t* band) { return CheckEqBand(check, band, true); }

int CheckCompBlock(DataCheck& check, uint8_t* block) {
  int r = 0;
  // Bit 7 lies outside both masks and survives: 0xD3 holds type 5 and nibble 3, and becomes 0x83.
  if (((block[0] & kDynTypeMask) >> kDynTypeShift) >= kCompTypeLimit) r = RepairBits(check, block[0], kDynTypeMask, 0);
  if ((block[0] & kDynNibble) >= kCompNibbleLimit) r = RepairBits(check, block[0], kDynNibble, 0);
  // Read after the repair, so the type is 0-3 and picks a valid set. The set matters: byte 3 is 0
  // to 36 for types 0-1 but -36 to 0 for types 2-3.
  const int type = (block[0] & kDynTypeMask) >> kDynTypeShift;
  return r | CheckBytes(check, block, CompBlockRanges[type >= kCompWideTypes ? 1 : 0]);
}

int CheckGateBlock(DataCheck& check, uint8_t* block) {
  int r = 0;
  if (((block[0] & kDynTypeMask) >> kDynTypeShift) > kGateTypeMax) r = RepairBits(check, block[0], kDynTypeMask, 0);
  // A nibble above 6 falls to 0 and the type stays: 0x19 becomes 0x10.
  if ((block[0] & kDynNibble) > kGateNibbleMax) r = RepairBits(check, block[0], kDynNibble, 0);
  return r | CheckBytes(check, block, GateBlockRanges);
}

int CheckSigned7Byte(DataCheck& check, uint8_t& byte) {
  int r = 0;
  if (byte & kSignMode) {
    const int low = byte & kLow7;
    // Sign-extends seven bits: 0x41 is 65 - 128 = -63. Only 0x40, which gives -64, can fall
    // outside the limits, so 0xC0 is repaired to 0xC1.
    const int v = (low & kSigned7Sign) ? low - (kLow7 + 1) : low;
    if (v < kSigned7Min || v > kSigned7Max) {
      check.ReportDataError(byte);
      byte = static_cast<uint8_t>(kSignMode | (kSigned7Min & kLow7));
      r = 1;
    }
  }
  // A clear sign mode leaves 0-127, which the byte always holds.
  ++check.field;
  return r;
}

// The range byte is repaired before the bands are compared with its range: a band set to
// the minimum of a range the repair then drops would be out of range on the next check.
int CheckGeqBands(DataCheck& check, uint8_t* bands) {
  const int first = check.field;
  // The range byte lies behind the 31 bands but is checked first; the counter jumps there so that
  // its report carries the right field, then returns for the bands.
  check.field = first + kGeqRangeAt;
  int r = check.CheckRangeU8(bands[kGeqRangeAt], 0, kLow7);
  check.field = first;
  // Bits 5-6 select the range: 0x45 gives 2, so the bands may run from -12 to 12.
  const int range = (bands[kGeqRangeAt] >> kGeqRangeShift) & kGeqRangeMask;
  for (int i = 0; i < kGeqBandCount; ++i) r |= check.CheckRangeS8(bands[i], kGeqRangeMin[range], kGeqRangeMax[range]);
  // Steps over the range byte, which was already checked above.
  check.field = first + kGeqBandsSize;
  return r;
}

int CheckGeqExtra(DataCheck& check, uint8_t* extra) {
  int r = 0;
  for (int i = 0; i < kGeqExtraPairs; ++i) {
    r |= check.CheckRangeU8(extra[2 * i], kGeqFreqMin, kGeqFreqMax);
    r |= check.CheckRangeU8(extra[2 * i + 1], 0, kGeqQMax);
  }
  return r;
}

int CheckEffectType(DataCheck& check, uint8_t& type) {
  int r = 0;
  // Clamping to the last type keeps the byte a valid row index for EffectParamMaxima.
  if (type > kEffectTypeMax) {
    check.ReportDataError(type);
    type = kEffectTypeMax;
    r = 1;
  }
  ++check.field;
  return r;
}

int CheckEffectParams(DataCheck& check, uint8_t* params, int type) {
  int r = 0;
  for (int i = 0; i < kEffectParamCount; ++i) {
    uint8_t* word = params + 2 * i;
    // `type` is not tested here, so the caller must pass one that CheckEffectType has already
    // limited.
    const int max = EffectParamMaxima[type][i];
    if (GetWordBigEndian(word) > max) {
      check.ReportDataError(GetWordBigEndian(word));
      PutWordBigEndian(word, max);
      r = 1;
    }
    ++check.field;
  }
  return r;
}

namespace {
constexpr int kEffectLevelsEnd = 26, kEffectAnyEnd = 32;
constexpr int kEffectFlagsAt = 32, kEffectTypeAt = 33, kEffectGainsAt = 34, kEffectParamsAt = 36;
constexpr uint8_t kEffectFlagBit1 = 0x02, kEffectFlagBit3 = 0x08;
constexpr int kEffectGainMin = -96;
constexpr int kLevelMax = 127;
// The last three bytes must be 0. In the first three, a byte of 0x80 or more reads as negative and
// so is out of range.
constexpr ByteRange kSendGroupRanges[kSendGroupSize] = {
    {FieldRule::S8, 0, 100}, {FieldRule::S8, 0, 100}, {FieldRule::S8, 0, 127},
    {FieldRule::S8, 0, 0},   {FieldRule::S8, 0, 0},   {FieldRule::S8, 0, 0},
};
constexpr ByteRange kPanGroupRanges[kPanGroupSize] = {
    {FieldRule::S8, -63, 63}, {FieldRule::S8, -63, 63}, {FieldRule::U8, 0, 10}, {FieldRule::U8, 0, 255},
};
}  // namespace

int CheckSceneEffectBlock(DataCheck& check, uint8_t* block) {
  int r = 0;
  for (int i = 0; i < kEffectLevelsEnd; ++i) r |= check.CheckRangeU8(block[i], 0, kLevelMax);
  // Bytes 26-31 take any value; only the counter passes over them.
  check.field += kEffectAnyEnd - kEffectLevelsEnd;
  r |= check.CheckMaskPattern(block[kEffectFlagsAt], kEffectFlagBit1, kEffectFlagBit1);
  r |= check.CheckMaskPattern(block[kEffectFlagsAt], kEffectFlagBit3, kEffectFlagBit3);
  ++check.field;
  // Must run before the parameters: the last line reads the type back from the block and uses it
  // to index the maxima. The 22 words from offset 36 end exactly at byte 80.
  r |= CheckEffectType(check, block[kEffectTypeAt]);
  r |= check.CheckRangeS8(block[kEffectGainsAt], kEffectGainMin, 0);
  r |= check.CheckRangeS8(block[kEffectGainsAt + 1], kEffectGainMin, 0);
  return r | CheckEffectParams(check, block + kEffectParamsAt, block[kEffectTypeAt]);
}

int CheckSendGroup(DataCheck& check, uint8_t* group) {
  int r = 0;
  for (int i = 0; i < kSendGroupSize; ++i) r |= CheckByte(check, group[i], kSendGroupRanges[i]);
  return r;
}

int CheckPanGroup(DataCheck& check, uint8_t* group) {
  int r = 0;
  // The fourth byte accepts any value but still goes through the check, which keeps the counter in
  // step.
  for (int i = 0; i < kPanGroupSize; ++i) r |= CheckByte(check, group[i], kPanGroupRanges[i]);
  return r;
}

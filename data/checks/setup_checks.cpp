// The Common, Console and Engine Setup blocks: their rows, then the rules that the rows
// cannot say, then the trailer. The field counter is the byte offset in every report.
#include "data/accessors/param_access.h"
#include "data/checks/record_checks.h"
#include "data/checks/record_tables.h"
#include "data/io/card_models.h"
#include "data/io/unit_types.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"

namespace {

constexpr int kNone = 0xFFFF;
// The 255 that several byte rules accept as "no value". It lies outside the normal ranges, so
// those rules test for it before they apply a limit.
constexpr uint8_t kNoByte = 255;

// Sets the counter to `at` and repairs bits under `mask` that are set.
int ClearSetBits(DataCheck& check, uint8_t* block, int at, int mask) {
  // The counter is set even when the byte passes, so it has moved to this offset whatever the
  // result. The report comes before the write because it has to show the value that was found.
  check.field = at;
  if ((block[at] & mask) == 0) return 0;
  check.ReportDataError(block[at]);
  block[at] = static_cast<uint8_t>(block[at] & ~mask);
  return 1;
}

int MaskPatternAt(DataCheck& check, uint8_t* block, int at, int mask, int pattern) {
  check.field = at;
  return check.CheckMaskPattern(block[at], mask, pattern);
}

// Builds a one-byte row, from `at` up to but not including `at + 1`, so that a single byte goes
// through the same TwoBitFields rule as the table rows.
int TwoBitFieldsAt(DataCheck& check, uint8_t* block, int at) {
  const FieldRow row{static_cast<uint16_t>(at), static_cast<uint16_t>(at + 1), FieldRule::TwoBitFields, 0, 0};
  return ApplyFieldRow(check, block, row, FieldCounter::Offset);
}

int U8At(DataCheck& check, uint8_t* block, int at, int min, int max) {
  check.field = at;
  return check.CheckRangeU8(block[at], min, max);
}

int Low7At(DataCheck& check, uint8_t* block, int at, int min, int max) {
  check.field = at;
  return check.CheckRangeLow7(block[at], min, max);
}

// Sets the byte to `value` after a report.
int SetAt(DataCheck& check, uint8_t* block, int at, uint8_t value) {
  check.field = at;
  check.ReportDataError(block[at]);
  block[at] = value;
  return 1;
}

// An index outside the table gives 0 instead of reading past its end, so callers may pass a byte
// that was not range-checked as a function.
int PageCount(int function) {
  return function >= 0 && function < FUNCTION_COUNT ? DisplayFunctionPageCounts[function] : 0;
}

// ---- Assignment records ------------------------------------------------------------------

constexpr int kRecordCount = 8;
constexpr int kParamsAt = 2;

// `code` indexes the maxima table directly, so it must be below kAssignCodeCount. Both record
// loops check the code byte before they get here.
int CheckParam(DataCheck& check, uint8_t* record, int at, int code, int p) {
  return U8At(check, record, at + kParamsAt + p, 0, AssignParamMaxima[code][p]);
}

// Codes 1, 2, 3, 4, 9 and 12, which both record kinds share; false for the others.
bool CheckSharedCode(DataCheck& check, uint8_t* b, int at, int code) {
  // `p` points into the block itself, so a test that follows a SetAt sees the repaired value.
  // `paramAt` gives the same byte as a block offset, which the reports need.
  uint8_t* p = b + at + kParamsAt;
  const auto paramAt = [&](int n) { return at + kParamsAt + n; };
  switch (code) {
    case 1:
      // Parameter 2 takes a set of values with a gap (2 is not allowed), which a maximum cannot
      // express. It is tested by hand and left out of the loop below.
      if (p[2] != 1 && p[2] != 3 && p[2] != 4 && p[2] != 5) SetAt(check, b, paramAt(2), 1);
      for (int n : {0, 1, 3, 4, 5}) CheckParam(check, b, at, code, n);
      return true;
    case 2:
      // Bit 7 must be clear and the low five bits must stay below 25, while bits 5 and 6 are free.
      // 0x38 passes because its low bits are 24; 0x39 gives 25 and the whole byte becomes 0.
      if ((p[2] & 0x80) || (p[2] & 0x1F) >= 25) SetAt(check, b, paramAt(2), 0);
      for (int n : {0, 1, 3, 4, 5}) CheckParam(check, b, at, code, n);
      return true;
    case 3:
    case 4:
      if (p[2] != 0 && p[2] != 1 && p[2] != 16 && p[2] != 32) SetAt(check, b, paramAt(2), 0);
      for (int n : {0, 1, 3, 4, 5}) CheckParam(check, b, at, code, n);
      return true;
    case 9:
      for (int n = 0; n < 2; ++n) CheckParam(check, b, at, code, n);
      // From parameter 2 on, a byte is 0-76 or 255. A bad one becomes 255, not 0, because 0 is
      // itself a valid value here.
      for (int n = 2; n < kAssignParamCount; ++n)
        if (p[n] > 76 && p[n] != kNoByte) SetAt(check, b, paramAt(n), kNoByte);
      return true;
    case 12: {
      CheckParam(check, b, at, code, 0);
      // Parameter 2 depends on parameter 1, so parameter 1 is repaired first. With 255 in
      // parameter 1, parameter 2 must be 255 too; with FUNCTION_MENU it must be 0; otherwise the
      // page count of that function limits it.
      if (p[1] > FUNCTION_MENU && p[1] != kNoByte) SetAt(check, b, paramAt(1), kNoByte);
      if (p[1] == kNoByte) {
        if (p[2] != kNoByte) SetAt(check, b, paramAt(2), kNoByte);
      } else if (p[1] == FUNCTION_MENU) {
        if (p[2] != 0) SetAt(check, b, paramAt(2), 0);
      } else if (p[2] > PageCount(p[1])) {
        SetAt(check, b, paramAt(2), 0);
      }
      for (int n = 3; n < kAssignParamCount; ++n) CheckParam(check, b, at, code, n);
      return true;
    }
    // Tells the caller that nothing was checked, so it must apply the rules of its own record
    // kind.
    default: return false;
  }
}

void CheckAllParams(DataCheck& check, uint8_t* b, int at, int code) {
  for (int n = 0; n < kAssignParamCount; ++n) CheckParam(check, b, at, code, n);
}

// Rule A: code, a byte that must be 0, parameters.
void CheckAssignRecords(DataCheck& check, uint8_t* b, int first) {
  for (int r = 0; r < kRecordCount; ++r) {
    const int at = first + USER_KEY_RECORD_SIZE * r;
    // A reference, so a code reset to 0 below is also what the later tests and the maxima lookup
    // use.
    uint8_t& code = b[at];
    // Codes 13-15 lie inside the table but are not allowed in this record kind; the GPI records do
    // accept them.
    if ((code >= 13 && code <= 15) || code >= kAssignCodeCount) SetAt(check, b, at, 0);
    U8At(check, b, at + 1, 0, 0);
    if (CheckSharedCode(check, b, at, code)) continue;
    // The parameters from 4 on are in use while parameter 2 is 0 and must be 0 otherwise. The
    // first loop covers parameter 2, so the choice rests on a byte that has already been checked.
    if (code == 17) {
      for (int n = 0; n < 4; ++n) CheckParam(check, b, at, code, n);
      for (int n = 4; n < kAssignParamCount; ++n) {
        if (b[at + kParamsAt + 2] == 0) CheckParam(check, b, at, code, n);
        else U8At(check, b, at + kParamsAt + n, 0, 0);
      }
      continue;
    }
    CheckAllParams(check, b, at, code);
  }
}

// Rule B: the GPI records, code and enable byte, parameters.
constexpr int kGpiCodeMax = 15, kGpiEnableMax = 6;
void CheckGpiRecords(DataCheck& check, uint8_t* b, int first) {
  for (int r = 0; r < kRecordCount; ++r) {
    const int at = first + USER_KEY_RECORD_SIZE * r;
    U8At(check, b, at, 0, kGpiCodeMax);
    U8At(check, b, at + 1, 0, kGpiEnableMax);
    // Read after the range check above, so that the rules below and the maxima table work with the
    // checked code.
    const int code = b[at];
    uint8_t* p = b + at + kParamsAt;
    if (CheckSharedCode(check, b, at, code)) continue;
    switch (code) {
      case 8:
        for (int n = 0; n < kAssignParamCount; ++n) U8At(check, b, at + kParamsAt + n, 0, 0);
        break;
      case 13:
        // Parameter 1 goes first because it decides the rule for parameter 0: when it is 1,
        // parameter 0 must be 0, otherwise the table maximum applies.
        CheckParam(check, b, at, code, 1);
        if (p[1] == 1) U8At(check, b, at + kParamsAt, 0, 0);
        else CheckParam(check, b, at, code, 0);
        for (int n = 2; n < kAssignParamCount; ++n) CheckParam(check, b, at, code, n);
        break;
      case 14:
        // 255 is allowed beside 0-7, so the plain maximum from the table cannot serve for
        // parameter 2.
        if (p[2] > 7 && p[2] != kNoByte) SetAt(check, b, at + kParamsAt + 2, kNoByte);
        for (int n : {0, 1, 3, 4, 5}) CheckParam(check, b, at, code, n);
        break;
      default: CheckAllParams(check, b, at, code); break;
    }
  }
}

// ---- Card-port settings ------------------------------------------------------------------

constexpr uint8_t kModeType = 0x07, kModeRange = 0x18, kModeHigh = 0xE0;
// Both fields have more bit patterns than valid values: the type can hold 0-7 but ends at 3, and
// the range can hold 0-3 but ends at 2.
constexpr int kModeTypeMax = 3, kModeRangeMax = 2, kModeRangeShift = 3;

// Checks a mode byte and the value byte after it. A bad field in the mode byte is cleared alone,
// with its own report. 0x1D has type 5, so it becomes 0x18; that leaves range 3, so it becomes 0.
// The value byte must then be 0 as well.
void CheckPair(DataCheck& check, uint8_t* b, int at) {
  check.field = at;
  uint8_t& m = b[at];
  const auto clearBits = [&](uint8_t mask) {
    check.ReportDataError(m);
    m = static_cast<uint8_t>(m & ~mask);
  };
  if ((m & kModeType) > kModeTypeMax) clearBits(kModeType);
  if (((m & kModeRange) >> kModeRangeShift) > kModeRangeMax) clearBits(kModeRange);
  if (m & kModeHigh) clearBits(kModeHigh);
  ++check.field;
  // Taken from the repaired mode byte. The value may reach 63 for type 1 and 127 for type 2; types
  // 0 and 3 carry no value, so it must be 0.
  const int type = m & kModeType;
  const int max = type == 1 ? 63 : type == 2 ? 127 : 0;
  check.CheckRangeU8(b[at + 1], 0, max);
}

void ZeroRun(DataCheck& check, uint8_t* b, int from, int count) { check.CheckZeroBytes(b, from, from + count); }


// Reads the Unit area, not the block under check. The card-port result therefore depends on the
// unit types and cards held there at the time of the call.
int UnitByte(int address) { return param::GetByte(AREA_UNIT, address); }

// The unit's type and cards decide which bytes may hold pairs; the rest must be 0. Types 0-2 give
// four bytes to a card slot, types 7 and 8 give eight, and another type leaves the whole unit area
// zero.
void CheckSlotPorts(DataCheck& check, uint8_t* b, int at, int unit) {
  const int type = UnitByte(UNIT_TYPES_AT + unit) & 0x7F;
  if (type <= 2) {
    for (int p = 0; p < CARD_SLOTS_PER_UNIT; ++p) {
      const int card = UnitByte(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * unit + p);
      const int pos = at + 4 * p;
      // Cards 112 and 125 have two channels and use one pair, so the other two bytes of the slot
      // must be 0. Cards 118 and 126 use both pairs.
      if (card == 112 || card == 125) {
        CheckPair(check, b, pos);
        ZeroRun(check, b, pos + 2, 2);
      } else if (card == 118 || card == 126) {
        CheckPair(check, b, pos);
        CheckPair(check, b, pos + 2);
      } else {
        ZeroRun(check, b, pos, 4);
      }
    }
  } else if (type == 7 || type == 8) {
    // Types 7 and 8 are halves of one unit: type 8 reads its cards from the second half of the
    // slots. The bytes in the block still start at `at` for both.
    const int firstCard = UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * unit + (type == 8 ? CARD_SLOTS_PER_UNIT / 2 : 0);
    for (int c = 0; c < CARD_SLOTS_PER_UNIT / 2; ++c) {
      const int pos = at + 8 * c;
      // A result of 1 means that the card does not fit, so its eight bytes must be 0. A fitting
      // card has four pairs.
      if (CheckCardModelFlags(UNIT_RXZ3_IN_LOW, UnitByte(firstCard + c)) == 1) {
        ZeroRun(check, b, pos, 8);
      } else {
        for (int k = 0; k < 4; ++k) CheckPair(check, b, pos + 2 * k);
      }
    }
  } else {
    ZeroRun(check, b, at, FADER_START_UNIT_BYTES);
  }
}

// The first-unit byte counts from 1. At 0 no unit is chosen and the pairs are checked by their own
// rules, without a look at the cards. At 3 the areas belong to unit indexes 2, 3 and so on, and
// the bytes after the last area must be 0.
void CheckCardPorts(DataCheck& check, uint8_t* b) {
  const int first = b[ES_FADER_START_UNIT];
  if (first == 0) {
    for (int at = ES_FADER_START_RECORDS; at < ES_FADER_START_END; at += 2) CheckPair(check, b, at);
    return;
  }
  for (int k = 0; k < FADER_START_UNITS; ++k)
    CheckSlotPorts(check, b, ES_FADER_START_RECORDS + FADER_START_UNIT_BYTES * k, first - 1 + k);
  check.CheckZeroBytes(b, ES_FADER_START_UNUSED, ES_FADER_START_END);
}

}  // namespace

int CheckCommonSetupData(uint8_t* b, DataErrorSink* sink) {
  DataCheck check(DataKind::CommonSetup, 0, sink);
  ApplyFieldRows(check, b, CommonSetupRows, FieldCounter::Offset);
  // Twelve big-endian words, each 0-999 or 0xFFFF. 1000 is reported and becomes 0.
  for (int at = 0; at < 24; at += 2) {
    const int v = GetWordBigEndian(b + at);
    if (v != kNone && v > 999) {
      check.field = at;
      check.ReportDataError(v);
      PutWordBigEndian(b + at, 0);
    }
  }
  // Bit 7 selects the range for the other bits: 0x9E has it set and passes as 30, while a plain 41
  // is above the limit of 40.
  if (b[28] & 0x80) Low7At(check, b, 28, 30, 110);
  else U8At(check, b, 28, 0, 40);
  MaskPatternAt(check, b, 33, 0x03, 0x03);
  constexpr int kTimeMax[] = {23, 59, 59, 30};
  // 255 is a valid entry in these four bytes and would fail the range check, so it is skipped.
  for (int i = 0; i < 4; ++i)
    if (b[34 + i] != kNoByte) U8At(check, b, 34 + i, 0, kTimeMax[i]);
  const FieldRow lastScene{40, 42, FieldRule::WordOrNone, 0, 999};
  ApplyFieldRow(check, b, lastScene, FieldCounter::Offset);
  // The test ignores bit 7 but the repair clears it too: 0xE4 passes as 100, 0xE5 becomes 0.
  if ((b[39] & 0x7F) > 100) SetAt(check, b, 39, 0);
  for (int at : {90, 91}) {
    MaskPatternAt(check, b, at, 0x03, 0x03);
    MaskPatternAt(check, b, at, 0x0C, 0x0C);
  }
  for (int at = 92; at < 100; ++at) TwoBitFieldsAt(check, b, at);
  // Both bytes are judged before either changes, and one bad byte resets the pair: 0 and 7 become
  // 1 and 2, although the 7 was in range.
  const bool bad102 = b[102] < 1 || b[102] > 15, bad103 = b[103] < 1 || b[103] > 15;
  if (bad102) {
    check.field = 102;
    check.ReportDataError(b[102]);
  }
  if (bad103) {
    check.field = 103;
    check.ReportDataError(b[103]);
  }
  if (bad102 || bad103) {
    b[102] = 1;
    b[103] = 2;
  }
  ClearSetBits(check, b, 118, 0x7E);
  // Must follow the last repair, or the checksums would not match the bytes that were changed.
  RefreshTrailerChecksums(b, TrailerKind::CommonSetup, ChecksumOrder::HighFirst);
  return check.Error();
}

int CheckConsoleSetupData(uint8_t* b, DataErrorSink* sink) {
  DataCheck check(DataKind::ConsoleSetup, 0, sink);
  ApplyFieldRows(check, b, ConsoleSetupRows, FieldCounter::Offset);
  // Pages count from 0, so a function with four pages accepts 0-3.
  for (int f = 0; f < FUNCTION_COUNT; ++f) U8At(check, b, CS_FUNCTION_PAGE + f, 0, PageCount(f) - 1);
  Low7At(check, b, CS_FUNCTION, 0, FUNCTION_MENU);
  // Bytes 96-119 hold values up to their bound; only a value above it is repaired.
  for (int at = 96; at < 120; ++at) {
    const bool wide = at == 96 || at == 97 || at == 106 || at == 107 || at == 110 || at == 111;
    const int bound = wide ? 200 : 100;
    // Too high a value is lowered to its bound instead of being reset: 230 becomes 200 at offset
    // 96 and 100 at offset 98. 255 is left alone.
    if (b[at] != kNoByte && b[at] > bound) SetAt(check, b, at, static_cast<uint8_t>(bound));
  }
  MaskPatternAt(check, b, 133, 0x01, 0x01);
  MaskPatternAt(check, b, 133, 0x02, 0x02);
  Low7At(check, b, 135, 0, 8);
  MaskPatternAt(check, b, 139, 0x03, 0x02);
  MaskPatternAt(check, b, 139, 0x03, 0x03);
  ClearSetBits(check, b, 186, 0x8C);
  ClearSetBits(check, b, 191, 0x1C);
  ClearSetBits(check, b, 196, 0x02);
  ClearSetBits(check, b, 209, 0xFA);
  Low7At(check, b, 211, 4, 124);
  Low7At(check, b, 212, 4, 124);
  MaskPatternAt(check, b, 240, 0x03, 0x03);
  MaskPatternAt(check, b, 241, 0x03, 0x03);
  Low7At(check, b, 244, 0, 8);
  Low7At(check, b, 245, 0, 8);
  MaskPatternAt(check, b, 263, 0x03, 0x03);
  MaskPatternAt(check, b, 263, 0x0C, 0x0C);
  MaskPatternAt(check, b, 263, 0x30, 0x30);
  CheckAssignRecords(check, b, CS_USER_RECORDS);
  CheckGpiRecords(check, b, CS_GPI_RECORDS);
  // The two bytes are either both 255 or both real. The function is checked first because its page
  // count limits the page. A missing page beside a real function becomes 0, and a page without a
  // function becomes 255.
  if (b[CS_LAST_FUNCTION] != kNoByte) {
    U8At(check, b, CS_LAST_FUNCTION, 0, FUNCTION_COUNT - 1);
    if (b[CS_LAST_PAGE] == kNoByte) SetAt(check, b, CS_LAST_PAGE, 0);
    else U8At(check, b, CS_LAST_PAGE, 0, PageCount(b[CS_LAST_FUNCTION]) - 1);
  } else if (b[CS_LAST_PAGE] != kNoByte) {
    SetAt(check, b, CS_LAST_PAGE, kNoByte);
  }
  RefreshTrailerChecksums(b, TrailerKind::ConsoleSetup, ChecksumOrder::HighFirst);
  return check.Error();
}

// `engine` goes into the DataCheck and nowhere else; the rules are the same for each engine.
int CheckEngineSetupData(uint8_t* b, int engine, DataErrorSink* sink) {
  DataCheck check(DataKind::EngineSetup, engine, sink);
  ApplyFieldRows(check, b, EngineSetupRows, FieldCounter::Offset);
  MaskPatternAt(check, b, 158, 0x06, 0x06);
  MaskPatternAt(check, b, 173, 0x03, 0x03);
  CheckGpiRecords(check, b, 304);
  CheckCardPorts(check, b);
  for (int at = 614; at < 626; ++at) {
    if (b[at] == 0) continue;
    MaskPatternAt(check, b, at, 0x08, 0x08);
    MaskPatternAt(check, b, at, 0x80, 0x80);
  }
  for (int at : {229, 293}) {
    // Accepts 0 or exactly one of bits 0-5, so 6 and 64 both become 0.
    const int v = b[at];
    if (v != 0 && v != 1 && v != 2 && v != 4 && v != 8 && v != 16 && v != 32) SetAt(check, b, at, 0);
  }
  RefreshTrailerChecksums(b, TrailerKind::EngineSetup, ChecksumOrder::HighFirst);
  return check.Error();
}

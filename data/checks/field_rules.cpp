/*
 * Applies range table rows to a record and repairs each field by its row's rule. ApplyFieldRows
 * passes the rows on in table order; ApplyFieldRow first tries to accept a run of plain bytes or
 * words in one pass, and otherwise walks it through CheckField in steps given by FieldRuleStride.
 * The DataCheck handed along carries the error flag and the field counter, so both paths must
 * leave the counter at the same value.
 */
#include "data/checks/field_rules.h"

#include "data/checks/parameter_groups.h"

namespace {

constexpr uint8_t kNibbleFull = 0x0F;
constexpr int kTwoBitFields = 4;
constexpr uint8_t kBits2367[] = {0x04, 0x08, 0x40, 0x80};

int CheckNibbles(DataCheck& check, uint8_t& byte) {
  // Each nibble is judged and reported on its own, under one field number: 0xF3 becomes 0x03,
  // while 0xFF gives two reports, first 0xFF and then 0xF0, and ends as 0.
  int r = check.CheckMaskPattern(byte, 0x0F, kNibbleFull);
  r |= check.CheckMaskPattern(byte, 0xF0, kNibbleFull << 4);
  ++check.field;
  return r;
}

int CheckTwoBitFields(DataCheck& check, uint8_t& byte) {
  int r = 0;
  // The masks are 0x03, 0x0C, 0x30 and 0xC0. For 0xC7 the lowest and highest fields hold 3 and are
  // cleared, which leaves 0x04.
  for (int f = 0; f < kTwoBitFields; ++f) r |= check.CheckMaskPattern(byte, 3 << (2 * f), 3 << (2 * f));
  ++check.field;
  return r;
}

int CheckBits2367(DataCheck& check, uint8_t& byte) {
  int r = 0;
  // One report per set bit, so 0xFF gives four and ends as 0x33.
  for (uint8_t bit : kBits2367) r |= check.CheckMaskPattern(byte, bit, bit);
  ++check.field;
  return r;
}

int CheckWordOrNone(DataCheck& check, uint8_t* word, int min, int max) {
  constexpr int kNone = 0xFFFF;
  const int v = GetWordBigEndian(word);
  int r = 0;
  // 0xFFFF is let through before the range is looked at, because it normally lies above max. With
  // a range of 0 to 100, 101 becomes 0xFFFF here, where the Word rule would make it 0.
  if (v != kNone && (v < min || v > max)) {
    check.ReportDataError(v);
    PutWordBigEndian(word, kNone);
    r = 1;
  }
  ++check.field;
  return r;
}

// One field of the row at `at`.
int CheckField(DataCheck& check, uint8_t* at, const FieldRow& row) {
  switch (row.rule) {
    case FieldRule::U8: return check.CheckRangeU8(*at, row.min, row.max);
    case FieldRule::S8: return check.CheckRangeS8(*at, row.min, row.max);
    case FieldRule::S8Zero: return check.CheckRangeS8Zero(*at, row.min, row.max);
    case FieldRule::Low7: return check.CheckRangeLow7(*at, row.min, row.max);
    case FieldRule::Word: return check.CheckRangeU16Be(at, row.min, row.max);
    case FieldRule::WordOrNone: return CheckWordOrNone(check, at, row.min, row.max);
    case FieldRule::Text: return check.CheckRangeU8(*at, kTextFirst, kTextLast);
    case FieldRule::Signed7: return CheckSigned7Byte(check, *at);
    case FieldRule::Nibbles: return CheckNibbles(check, *at);
    case FieldRule::TwoBitFields: return CheckTwoBitFields(check, *at);
    case FieldRule::Bits2367: return CheckBits2367(check, *at);
    case FieldRule::PairSecond: {
      // The first byte of the pair is not checked but still counts, so a report names the second
      // byte.
      ++check.field;
      return check.CheckRangeU8(at[1], row.min, row.max);
    }
    case FieldRule::EqBandsIn: return CheckEqBandIn(check, at);
    case FieldRule::EqBandsOut: return CheckEqBandOut(check, at);
    case FieldRule::Gates: return CheckGateBlock(check, at);
    case FieldRule::Comps: return CheckCompBlock(check, at);
    case FieldRule::GeqBands: return CheckGeqBands(check, at);
    case FieldRule::GeqExtras: return CheckGeqExtra(check, at);
    case FieldRule::EffectBlocks: return CheckSceneEffectBlock(check, at);
    case FieldRule::SendGroups: return CheckSendGroup(check, at);
    case FieldRule::PanGroups: return CheckPanGroup(check, at);
    case FieldRule::MarkedText:
    case FieldRule::SceneMixes:
    // These rules repair nothing here and leave the counter alone.
    case FieldRule::SceneMatrices: break;
  }
  return 0;
}

}  // namespace

int FieldRuleStride(FieldRule rule) {
  switch (rule) {
    case FieldRule::Word:
    case FieldRule::WordOrNone:
    case FieldRule::PairSecond: return 2;
    case FieldRule::EqBandsIn:
    case FieldRule::EqBandsOut: return kEqBandSize;
    case FieldRule::Gates:
    case FieldRule::Comps:
    case FieldRule::GeqExtras: return kDynamicsBlockSize;
    case FieldRule::GeqBands: return kGeqBandsSize;
    case FieldRule::EffectBlocks: return kSceneEffectBlockSize;
    case FieldRule::SendGroups: return kSendGroupSize;
    case FieldRule::PanGroups: return kPanGroupSize;
    // A new rule that covers several bytes needs its own case above; with a stride of 1 the walk
    // would apply it again at every byte and overlap its own fields.
    default: return 1;
  }
}

namespace {

template <typename Value>
bool AllInRange(const uint8_t* at, int count, int min, int max, Value value) {
  for (int i = 0; i < count; ++i) {
    const int v = value(at + i);
    if (v < min || v > max) return false;
  }
  return true;
}

// True when a run of plain byte or word fields holds no value to repair, found without a
// call per field: most of a record is in range, and only a run that is not is walked field
// by field with its reports.
bool PlainRunPasses(const uint8_t* at, int size, const FieldRow& row) {
  const auto u8 = [](const uint8_t* p) { return int(*p); };
  const auto s8 = [](const uint8_t* p) { return int(static_cast<int8_t>(*p)); };
  switch (row.rule) {
    case FieldRule::U8: return AllInRange(at, size, row.min, row.max, u8);
    case FieldRule::S8:
    case FieldRule::S8Zero: return AllInRange(at, size, row.min, row.max, s8);
    case FieldRule::Word:
      for (int i = 0; i + 1 < size; i += 2)
        if (const int v = GetWordBigEndian(at + i); v < row.min || v > row.max) return false;
      return true;
    // False only means that the run must be walked, so rules without a quick test end up here
    // without harm.
    default: return false;
  }
}

}  // namespace

int ApplyFieldRow(DataCheck& check, uint8_t* record, const FieldRow& row, FieldCounter counter, int base) {
  // Marked text cannot be split into single fields, since a pair ends the check for all that
  // follows. It sets the counter to offsets in both counter modes.
  if (row.rule == FieldRule::MarkedText) {
    const int r = check.CheckTextWithMarkers(record + row.from, base + row.from, base + row.to);
    return r;
  }
  const int stride = FieldRuleStride(row.rule);
  const int fields = (row.to - row.from) / stride;
  // For a word run of bytes 64 to 67 with base 0, the Offset counter ends at 64 + 2 + 1 = 67, and
  // the Advance counter grows by 4. An empty run leaves the counter as it was.
  if (fields > 0 && PlainRunPasses(record + row.from, fields * stride, row)) {
    // The counter ends where the walk would leave it.
    if (counter == FieldCounter::Offset) check.field = base + row.from + (fields - 1) * stride + 1;
    else check.field += fields * stride;
    return 0;
  }
  int r = 0;
  // A run that does not hold a whole last field leaves it out.
  for (int at = row.from; at + stride <= row.to; at += stride) {
    if (counter == FieldCounter::Offset) check.field = base + at;
    r |= CheckField(check, record + at, row);
    // Counted by bytes, a word is two fields.
    if (counter == FieldCounter::Advance && stride == 2 && row.rule != FieldRule::PairSecond) ++check.field;
  }
  return r;
}

int ApplyFieldRows(DataCheck& check, uint8_t* record, std::span<const FieldRow> rows, FieldCounter counter, int base) {
  int r = 0;
  // The |= does not short-circuit, so later rows are still checked after a repair.
  for (const FieldRow& row : rows) r |= ApplyFieldRow(check, record, row, counter, base);
  return r;
}

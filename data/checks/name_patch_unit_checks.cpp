// The name, patch and unit records. The field counter is the byte offset in every report.
#include "data/checks/record_checks.h"
#include "data/checks/record_tables.h"
#include "data/io/card_models.h"
#include "data/io/unit_types.h"
#include "data/records/block_trailer.h"

namespace {

constexpr uint8_t kMarker168 = 0xA8, kMarker171 = 0xAB;
constexpr int kWideLast = 0xFE;
constexpr int kUnitConfigAt = 4;
constexpr int kUnitTypeMax = 8;
constexpr int kUnitUnknown = 254, kUnitNone = 255;
constexpr uint8_t kCardUnknown = 254;

constexpr int kInputUnitSlots = 10;
// The four gains of card position p in slot s start at 154 + 38 * s + 4 * p; slot 2, position 1
// has bytes 234 to 237.
constexpr int kGainAt = 154, kGainSlotStride = 38, kGainsPerCard = 4;
constexpr int kGainMin = -10, kGainMaxAnalog = 68, kGainMaxDigital = 20;
constexpr int kCardAnalog112 = 112, kCardAnalog118 = 118, kCardAnalog125 = 125, kCardAnalog126 = 126;
struct ZeroRun {
  int from, to;
};
// The end of each run is exclusive: the first one covers bytes 570 and 571.
constexpr ZeroRun kUnitReserved[] = {{570, 572}, {668, 718}, {760, 762}};

int CheckNameChar(DataCheck& check, uint8_t* record, int at, int last) {
  check.field = at;
  return check.CheckRangeU8(record[at], kTextFirst, last);
}

int CheckNames(DataCheck& check, uint8_t* record, int from, int to, int length, int marker, int firstLast) {
  int r = 0;
  for (int at = from; at < to; ++at) {
    // Names are counted from the start of the region, so with length 4 and from 100 the first
    // characters are at 100, 104 and so on. A marker is accepted only there, and it must be
    // skipped before the range check because it lies above 0x7E. The rest of a marked name is
    // still checked as text. A marker of -1 turns this off.
    const bool first = (at - from) % length == 0;
    if (first && marker >= 0 && record[at] == marker) continue;
    r |= CheckNameChar(check, record, at, first ? firstLast : kTextLast);
  }
  return r;
}

int CheckRegions(DataCheck& check, uint8_t* record, std::span<const NameRegionRow> regions) {
  int r = 0;
  // A region runs up to the first byte of the next row, so the last row only closes the table and
  // its type is not used. Rows must be in ascending order.
  for (size_t i = 0; i + 1 < regions.size(); ++i) {
    const int from = regions[i].first, to = regions[i + 1].first;
    switch (regions[i].type) {
      case NameRegion::Text: r |= CheckNames(check, record, from, to, 1, -1, kTextLast); break;
      case NameRegion::FirstWide4: r |= CheckNames(check, record, from, to, 4, -1, kWideLast); break;
      case NameRegion::Names8Marker168: r |= CheckNames(check, record, from, to, 8, kMarker168, kTextLast); break;
      case NameRegion::Names4Marker171: r |= CheckNames(check, record, from, to, 4, kMarker171, kTextLast); break;
      case NameRegion::Names8Marker171: r |= CheckNames(check, record, from, to, 8, kMarker171, kTextLast); break;
      // A region type without a case above has its bytes cleared to zero, so a new type that holds
      // data needs a case.
      default: r |= check.CheckZeroBytes(record, from, to); break;
    }
  }
  return r;
}

// The card byte that card position p of an input slot of unit type `type` uses.
int CardByteOf(int slot, int type, int p) {
  const int base = UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot;
  // For types 5 to 8 one card byte serves two positions, and the types differ in which half of the
  // slot's card bytes they use. Position 3 of a type 5 or 7 slot reads base + 1.
  switch (type) {
    case 5:
    case 7: return base + p / 2;
    case 6:
    case 8: return base + CARD_SLOTS_PER_UNIT / 2 + p / 2;
    default: return base + p;
  }
}

// The gain range of a card position, or false when it is not checked.
bool GainRange(int type, int card, int* max) {
  // Types 3 to 6 get no range, and neither do 254 and 255, which arrive here unmasked. The comma
  // form stores the maximum and then returns true.
  if (type <= 2) {
    if (card == kCardAnalog112 || card == kCardAnalog118 || card == kCardAnalog125) return *max = kGainMaxAnalog, true;
    if (card == kCardAnalog126) return *max = kGainMaxDigital, true;
    return false;
  }
  if ((type == 7 || type == 8) && CheckCardModelFlags(UNIT_RXZ3_IN_LOW, card) == 0) return *max = kGainMaxDigital, true;
  return false;
}

int CheckUnitGains(DataCheck& check, uint8_t* record) {
  int r = 0;
  for (int s = 0; s < kInputUnitSlots; ++s) {
    const int raw = record[UNIT_TYPES_AT + s];
    // Bit 7 is not part of the type: 0x87 counts as type 7. The values 254 and 255 are marks and
    // are kept whole.
    const int type = raw == kUnitUnknown || raw == kUnitNone ? raw : raw & 0x7F;
    for (int p = 0; p < CARD_SLOTS_PER_UNIT; ++p) {
      int max = 0;
      if (!GainRange(type, record[CardByteOf(s, type, p)], &max)) continue;
      const int at = kGainAt + kGainSlotStride * s + kGainsPerCard * p;
      check.field = at;
      for (int i = 0; i < kGainsPerCard; ++i) r |= check.CheckRangeS8(record[at + i], kGainMin, max);
    }
  }
  return r;
}

}  // namespace

int CheckUnitConfig(DataCheck& check, uint8_t* record, int offset) {
  int r = 0;
  check.field = offset;
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    uint8_t& type = record[offset + s];
    // These marks must bypass the low 7 bit check, which would see 127 in 255 and turn it into
    // 0x80. The counter is stepped by hand so that later reports keep their offsets.
    if (type == kUnitUnknown || type == kUnitNone) {
      ++check.field;
      continue;
    }
    r |= check.CheckRangeLow7(type, 0, kUnitTypeMax);
  }
  for (int c = 0; c < UNIT_SLOTS * CARD_SLOTS_PER_UNIT; ++c) {
    uint8_t& card = record[offset + UNIT_SLOTS + c];
    // The lookup result counts only when its row has the same id; other ids are reported and
    // become 254, unknown.
    if (static_cast<int>(CardModelTable[FindCardModel(card)].id) != card) {
      check.ReportDataError(card);
      card = kCardUnknown;
      r = 1;
    }
    ++check.field;
  }
  return r;
}

int CheckNameData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::Name, number, sink);
  CheckRegions(check, record, NameRecordRegions);
  // Comes last, so that the checksums are computed over the repaired bytes.
  RefreshTrailerChecksums(record, TrailerKind::NameRecord, ChecksumOrder::HighFirst);
  return check.Error();
}

int CheckPatchData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::Patch, number, sink);
  CheckUnitConfig(check, record, kUnitConfigAt);
  for (size_t i = 0; i + 1 < PatchRecordRules.size(); ++i) {
    const PatchRuleRow& rule = PatchRecordRules[i];
    const auto bounds = rule.side == PatchSide::Input ? InputPortRangeBounds : OutputPortRangeBounds;
    for (int at = rule.first; at < PatchRecordRules[i + 1].first; at += 2) {
      check.field = at;
      // Bit n of the mask forbids ports from bounds[n] up to but not including bounds[n + 1]; a
      // mask of 0x05 forbids ranges 0 and 2. Once a port is replaced by 0xFFFF the remaining
      // ranges let it pass, so a word is reported at most once.
      for (size_t n = 0; n + 1 < bounds.size(); ++n)
        if (rule.forbidden & (1u << n)) check.CheckPortId(record + at, bounds[n], bounds[n + 1]);
    }
  }
  RefreshTrailerChecksums(record, TrailerKind::PatchRecord, ChecksumOrder::HighFirst);
  return check.Error();
}

int CheckUnitData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::Unit, number, sink);
  CheckUnitConfig(check, record, kUnitConfigAt);
  // The gain ranges depend on the unit type and card bytes, so this follows the configuration
  // check that repairs them.
  CheckUnitGains(check, record);
  for (const ZeroRun& run : kUnitReserved) check.CheckZeroBytes(record, run.from, run.to);
  CheckRegions(check, record, UnitNameRegions);
  RefreshTrailerChecksums(record, TrailerKind::UnitRecord, ChecksumOrder::HighFirst);
  return check.Error();
}

/*
 * Merges a recalled Unit or Patch record into a destination that already holds the current data,
 * keeping what detected hardware, locks and RECALL SAFE hold in place. ApplyUnitRecord fixes the
 * conditions in a Recall, then handles input units before output units: GetUnitRecallAction picks
 * an action per unit, GetCardRecallAction one per card where the class matches, and the names
 * follow from both. The results are ORed into a flag that tells the caller the outcome may differ
 * from the record. ClearPatchForUnitRecord then fits patch and scene records to a unit record.
 */
#include "data/io/record_merge.h"

#include <cstring>
#include <vector>

#include "data/io/card_settings.h"
#include "data/io/io_images.h"
#include "data/io/patch_lock.h"
#include "data/io/port_names.h"
#include "data/io/sampling_defaults.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"

using namespace io;

// Set when the dither lock held something back during the last ApplyUnitRecord, which resets it at
// its start.
std::atomic<int> UnitRecallLockHit{0};
// Set by CopyPatchRecordWithLocks whenever a patch lock is on, even if no word was held back.
std::atomic<int> PatchRecallLockHit{0};

namespace {

// 40 bytes give 320 bits, four bytes for the 32 ports of each input unit.
constexpr int kRecallSafeFirst = 626;       // Engine Setup: bit per input port
constexpr int kRecallSafeLength = 40;
constexpr int kRecallSafeOff = 161;         // Engine Setup: not 0 switches RECALL SAFE off
constexpr int kInitialEntryByte = 762;      // 1 in the initial library entries
constexpr char kCleared = '-';
constexpr int kCardsPerHalf = 4;

int TypeOf(const uint8_t* record, int slot) { return record[UNIT_TYPES_AT + slot]; }
// The slot number counts the input units first and the output units after them.
int CardAt(int slot, int c) { return UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot + c; }
int SettingsAt(int n) { return UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * n; }
void CopyBytes(uint8_t* dest, const uint8_t* src, int address, int length) {
  std::memcpy(dest + address, src + address, static_cast<size_t>(length));
}
void CopyBits(uint8_t* dest, const uint8_t* from, int address, int mask) {
  dest[address] = static_cast<uint8_t>((dest[address] & ~mask) | (from[address] & mask));
}

// The conditions of one recall, read once so that all units are merged by the same ones. dest must
// hold the current unit data on entry, since the types, cards and safe settings to keep are read
// from it; src is not written.
struct Recall {
  uint8_t* dest;
  const uint8_t* src;
  int engine;
  int mirror;
  int simulated;
  int ditherLock;
  int safeOn;   // RECALL SAFE handled
};

int RecallSafeByte(const Recall& r, int index) { return EngineSetupByte(kRecallSafeFirst + index, r.engine); }

// The name records of card slot c of a slot as the recall leaves them.
void CopyCardNames(const Recall& r, int slot, int c, int action, int type, int card) {
  const bool analog = type >= 0 && type <= 4;
  // Output slots need no base of their own: slot 10 gives 912 + 128 * 10 = 2192, the start of the
  // output names. On a digital half c counts from 0 within the half.
  const int first = INPUT_PORT_NAMES_FIRST + PORT_NAME_BLOCK_SIZE * slot + (analog ? 16 : 32) * c;
  const int records = analog ? 4 : 8;
  auto copy = [&](int record, int count) { CopyBytes(r.dest, r.src, first + PORT_NAME_SIZE * record, PORT_NAME_SIZE * count); };
  auto clear = [&](int record, int count) {
    std::memset(r.dest + first + PORT_NAME_SIZE * record, kCleared, static_cast<size_t>(PORT_NAME_SIZE * count));
  };
  // The detected card is another model than the record's, so the names in dest stay as they are.
  if (action == CARD_RECALL_OTHER) return;
  if (action != CARD_RECALL_TAKE || card == CARD_NONE) {
    if (IsUnitType(type)) clear(0, records);
    return;
  }
  const bool safeOff = r.simulated || EngineSetupByte(kRecallSafeOff, r.engine) != 0;
  if (type <= 2) {
    // An analog card slot has half a byte of RECALL SAFE bits: c = 5 uses the high half of the
    // unit's byte 2. A set bit leaves the name in dest.
    const int byte = RecallSafeByte(r, 4 * slot + (c >> 1));
    const int mask = safeOff ? 0 : (c & 1 ? byte >> 4 : byte) & 15;
    if (IsDualInputCard(card)) {
      // Each bit covers one channel with both its A and B records, so bit 1 stands for records 2
      // and 3.
      for (int k = 0; k < 2; ++k) if (!((mask >> k) & 1)) copy(2 * k, 2);
    } else if (card == CARD_VNR4_AD || card == CARD_VNR4_MLF) {
      for (int i = 0; i < 4; ++i) if (!((mask >> i) & 1)) copy(i, 1);
    }
  } else if (type <= 4) {
    copy(0, 4);
  } else if (type <= 6) {
    copy(0, 8);
    // This card keeps four of the eight records, so the rest are blanked after the copy.
    if (card == CARD_QL2_DA) clear(4, 4);
  } else if (type <= 8) {
    // A digital card has a whole mask byte, one bit per channel.
    const int mask = safeOff ? 0 : RecallSafeByte(r, 4 * slot + c);
    const int kept = card == CARD_QL2_AD ? 4 : 8;
    for (int i = 0; i < kept; ++i) if (!((mask >> i) & 1)) copy(i, 1);
    if (card == CARD_QL2_AD) clear(4, 4);
  }
}

void CopyRecallNames(const Recall& r, int slot, int action, int type) {
  const int name = UNIT_NAME_FIRST + UNIT_NAME_SIZE * slot;
  if (action == RECALL_NO_UNIT || action == RECALL_KEEP_DETECTED) std::memset(r.dest + name, kCleared, UNIT_NAME_SIZE);
  if (action == RECALL_TAKE_RECORD || action == RECALL_SAME_CLASS) CopyBytes(r.dest, r.src, name, UNIT_NAME_SIZE);
  // RECALL_SAME_CLASS is absent from these branches because the card merges have already called
  // CopyCardNames with each card's own action. RECALL_OTHER_CLASS leaves the names untouched.
  if (action == RECALL_NO_UNIT) {
    std::memset(r.dest + INPUT_PORT_NAMES_FIRST + PORT_NAME_BLOCK_SIZE * slot, kCleared, PORT_NAME_BLOCK_SIZE);
  } else if (action == RECALL_KEEP_DETECTED || action == RECALL_TAKE_RECORD) {
    const bool half = IsUnitType(type) && type > 4;
    const int first = half ? UnitFirstCardSlotTable[type] : 0;
    const int count = type > 4 ? kCardsPerHalf : CARD_SLOTS_PER_UNIT;
    // The card is read at first + c, since a high half keeps its cards in slots 4-7, while the
    // name records are addressed by c itself.
    for (int c = 0; c < count; ++c) CopyCardNames(r, slot, c, CARD_RECALL_TAKE, type, r.dest[CardAt(slot, first + c)]);
  }
}

int CopyOutputDither(const Recall& r, int n, int c) {
  // Under the lock the dither in dest stays, and the 1 returned makes the recall report a
  // difference.
  if (r.ditherLock) {
    UnitRecallLockHit = 1;
    return 1;
  }
  const int base = UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * n;
  // The type byte in dest must already be settled, as it decides between two dither bytes per card
  // for an analog unit and four for a digital half.
  const int type = TypeOf(r.dest, UnitSlot(n, 1)) & UNIT_TYPE_MASK;
  if (c == ALL_CARD_SLOTS) CopyBytes(r.dest, r.src, base, UNIT_DITHER_SIZE);
  else if (type == UNIT_RW3 || type == UNIT_RW3 + 1) CopyBytes(r.dest, r.src, base + 2 * c, 2);
  else CopyBytes(r.dest, r.src, base + 4 * c, 4);
  return 0;
}

void ClearUndetectedCards(int n, int isOutput, uint8_t* dest, int engine) {
  const int slot = UnitSlot(n, isOutput);
  for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
    if (GetUnitSlotInfo(slot, c, engine) == CARD_NONE) dest[CardAt(slot, c)] = CARD_NONE;
  }
}

// The engine and detected type the card merge compares with: the other engine's in mirror
// mode when this one detects nothing.
void MergeSource(const Recall& r, int det, int other, int* engine, int* d) {
  *engine = r.engine;
  *d = det;
  // In mirror mode the other engine's detection stands in when this engine finds no unit. Engine
  // and type change together, so the card slots are read from the engine that reported the type.
  if (r.mirror && det == UNIT_TYPE_NONE) {
    *engine = 1 - r.engine;
    *d = other;
  }
}

// Returns 1 where the result departs from the record. The card byte is settled before
// CopyCardNames runs, because that call is passed the new value.
int MergeAnalogInputCards(const Recall& r, int n, int det, int other, int usable) {
  int engine, d;
  MergeSource(r, det, other, &engine, &d);
  int differs = 0;
  for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
    const int detCard = GetUnitSlotInfo(n, c, engine);
    const int action = GetCardRecallAction(r.src, CardAt(n, c), d, detCard);
    // Clearing a slot is a difference just when the record had a card to lose.
    const bool srcHad = r.src[CardAt(n, c)] != CARD_NONE;
    if (action == CARD_RECALL_CLEAR) {
      r.dest[CardAt(n, c)] = CARD_NONE;
      ResetCardGroupSettings(n, c, r.dest, usable, 0);
      ClearGroupGlyphBits(n, c, r.dest);
      differs |= srcHad;
    } else if (action == CARD_RECALL_DETECTED) {
      ResetCardGroupSettings(n, c, r.dest, usable, (CardFlags(detCard) & CARD_FLAGS_GAIN_PRESET) != 0);
      ClearGroupGlyphBits(n, c, r.dest);
      differs = 1;
    } else if (action == CARD_RECALL_TAKE) {
      // With a detected card the byte in dest stays. Two different dual-input models also give
      // CARD_RECALL_TAKE, so then the settings are taken over but not the record's card id.
      if (detCard == CARD_NONE) r.dest[CardAt(n, c)] = r.src[CardAt(n, c)];
      CopyCardGroupSettings(n, c, r.dest, r.src, usable);
    } else {
      differs = 1;
    }
    // Type 0 selects the analog input rules in CopyCardNames.
    CopyCardNames(r, n, c, action, 0, r.dest[CardAt(n, c)]);
  }
  r.dest[UNIT_BIT_LENGTH_FIRST + n] = BIT_LENGTH_ANALOG;
  return differs;
}

int MergeDigitalInputCards(const Recall& r, int n, int det, int other, int srcType) {
  int engine, d;
  MergeSource(r, det, other, &engine, &d);
  // The record and the detected unit can sit in different halves: record slot 4 + c is then
  // compared with detected slot c. In mirror mode both count from 0.
  const int recordFirst = !r.mirror && srcType == UNIT_RXZ3_IN_HIGH ? kCardsPerHalf : 0;
  const int detectedFirst = !r.mirror && d == UNIT_RXZ3_IN_HIGH ? kCardsPerHalf : 0;
  int differs = 0;
  for (int c = 0; c < kCardsPerHalf; ++c) {
    const int card = CardAt(n, recordFirst + c);
    const int detCard = GetUnitSlotInfo(n, detectedFirst + c, engine);
    const int action = GetCardRecallAction(r.src, card, d, detCard);
    auto resetGroups = [&] {
      // A digital card takes up two settings groups and one glyph byte: card 3 has groups 6 and 7.
      for (int g = 2 * c; g <= 2 * c + 1; ++g) ResetCardGroupSettings(n, g, r.dest, 1, 0);
      r.dest[UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n + c] = 0;
      SetGroupBitLength(n, c, r.dest);
    };
    if (action == CARD_RECALL_CLEAR) {
      r.dest[card] = CARD_NONE;
      resetGroups();
      differs |= r.src[card] != CARD_NONE;
    } else if (action == CARD_RECALL_DETECTED) {
      resetGroups();
      differs = 1;
    } else if (action == CARD_RECALL_TAKE) {
      if (detCard == CARD_NONE) r.dest[card] = r.src[card];
      for (int g = 2 * c; g <= 2 * c + 1; ++g) CopyCardGroupSettings(n, g, r.dest, r.src, 1);
      // Two bits per card, so card 2 has the mask 0x30. Just this card model takes its bit length
      // from the record; for the others SetGroupBitLength sets it without seeing the record.
      if (r.src[card] == CARD_QL4_TD) CopyBits(r.dest, r.src, UNIT_BIT_LENGTH_FIRST + n, 3 << (2 * c));
      else SetGroupBitLength(n, c, r.dest);
    } else {
      differs = 1;
    }
    CopyCardNames(r, n, c, action, UNIT_RXZ3_IN_LOW, r.dest[card]);
  }
  return differs;
}

int MergeOutputCards(const Recall& r, int n, int det, int other, int srcType) {
  const int slot = UnitSlot(n, 1);
  int engine, d;
  MergeSource(r, det, other, &engine, &d);
  // The detected unit decides the layout: eight cards with one dither group each, or four cards
  // with two each.
  const bool analog = IsSameUnitClass(d, UNIT_RW3);
  const int count = analog ? CARD_SLOTS_PER_UNIT : kCardsPerHalf;
  const int recordFirst = !analog && !r.mirror && srcType == UNIT_RXZ3_OUT_HIGH ? kCardsPerHalf : 0;
  const int detectedFirst = !analog && !r.mirror && d == UNIT_RXZ3_OUT_HIGH ? kCardsPerHalf : 0;
  auto resetDither = [&](int c) {
    if (analog) {
      ResetOutputDither(n, c, r.dest);
    } else {
      ResetOutputDither(n, 2 * c, r.dest);
      ResetOutputDither(n, 2 * c + 1, r.dest);
    }
  };
  int differs = 0;
  for (int c = 0; c < count; ++c) {
    const int card = CardAt(slot, recordFirst + c);
    const int detCard = GetUnitSlotInfo(slot, detectedFirst + c, engine);
    const int action = GetCardRecallAction(r.src, card, d, detCard);
    if (action == CARD_RECALL_CLEAR) {
      r.dest[card] = CARD_NONE;
      resetDither(c);
      differs |= r.src[card] != CARD_NONE;
    } else if (action == CARD_RECALL_DETECTED) {
      // A locked dither is left alone and noted as a lock hit, while the detected card still
      // counts as a difference.
      if (r.ditherLock) UnitRecallLockHit = 1;
      else resetDither(c);
      differs = 1;
    } else if (action == CARD_RECALL_TAKE) {
      if (detCard == CARD_NONE) r.dest[card] = r.src[card];
      // Gives 1 when the dither lock refuses, so the recall reports a difference although the card
      // itself was taken.
      differs |= CopyOutputDither(r, n, c);
    } else {
      differs = 1;
    }
    CopyCardNames(r, slot, c, action, analog ? UNIT_RW3 : UNIT_RXZ3_OUT_LOW, r.dest[card]);
  }
  return differs;
}

// Head-amp settings of RECALL SAFE ports whose card the recall kept.
int RestoreSafeAnalogSettings(const Recall& r, int n, const uint8_t* kept) {
  // Settings come back from the copy made before the merge, where the safe bit is set and the card
  // is the same as before. A setting put back is reported without comparing it with the record.
  const int s = SettingsAt(n);
  int restored = 0;
  for (int k = 0; k < 4; ++k) {
    const int mask = RecallSafeByte(r, 4 * n + k);
    if (mask == 0) continue;
    int bit = 0;
    // Each mask byte covers two card slots of four bits. bit has to move on by four for a skipped
    // slot too, or the second slot would read the first one's bits.
    for (int c = 2 * k; c <= 2 * k + 1; ++c) {
      const int card = r.dest[CardAt(n, c)];
      if (card != kept[CardAt(n, c)]) {
        bit += 4;
        continue;
      }
      const int v48 = s + UNIT_48V_OFFSET + (c >> 1), v48Shift = 4 * (c & 1);
      if (IsDualInputCard(card)) {
        for (int ch = 0; ch < 2; ++ch, ++bit) {
          if (!((mask >> bit) & 1)) continue;
          // For slot 5, second channel, l is 22: gain bytes 22 and 23, A/B bit 3 of byte 1, and
          // glyph bits 6-7 of byte 2.
          const int l = 4 * c + 2 * ch;
          CopyBits(r.dest, kept, s + (c >> 2), 1 << (2 * (c & 3) + ch));
          CopyBits(r.dest, kept, v48, 3 << (v48Shift + 2 * ch));
          CopyBytes(r.dest, kept, s + UNIT_GAIN_OFFSET + l, 2);
          CopyBits(r.dest, kept, UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n + (l >> 3), 3 << (l & 7));
          restored = 1;
        }
        // A dual-input card uses two of its four bits; the other two are passed over here.
        bit += 2;
      } else if (card == CARD_VNR4_MLF || card == CARD_VNR4_AD) {
        for (int i = 0; i < 4; ++i, ++bit) {
          if (!((mask >> bit) & 1)) continue;
          const int l = 4 * c + i;
          if (card == CARD_VNR4_MLF) CopyBits(r.dest, kept, v48, 1 << (v48Shift + i));
          CopyBytes(r.dest, kept, s + UNIT_GAIN_OFFSET + l, 1);
          CopyBits(r.dest, kept, UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n + (l >> 3), 1 << (l & 7));
          restored = 1;
        }
      } else {
        bit += 4;
      }
    }
  }
  return restored;
}

int RestoreSafeDigitalSettings(const Recall& r, int n, const uint8_t* kept) {
  // Settings and RECALL SAFE bytes count from 0 in both halves; just the card bytes lie four slots
  // higher in the high half.
  const int first = (TypeOf(r.dest, n) & UNIT_TYPE_MASK) == UNIT_RXZ3_IN_HIGH ? kCardsPerHalf : 0;
  int restored = 0;
  for (int c = 0; c < kCardsPerHalf; ++c) {
    const int mask = RecallSafeByte(r, 4 * n + c);
    const int card = r.dest[CardAt(n, first + c)];
    if (mask == 0 || card != kept[CardAt(n, first + c)] || card == CARD_NONE || !(CardFlags(card) & CARD_FLAG_DIGITAL_UNIT)) {
      continue;
    }
    for (int i = 0; i < 8; ++i) {
      if (!((mask >> i) & 1)) continue;
      CopyBytes(r.dest, kept, SettingsAt(n) + UNIT_GAIN_OFFSET + 8 * c + i, 1);
      CopyBits(r.dest, kept, UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n + c, 1 << i);
      restored = 1;
    }
  }
  return restored;
}

int ApplyInputUnit(const Recall& r, int n) {
  const int det = GetUnitSlotState(n, r.engine), other = GetUnitSlotState(n, 1 - r.engine);
  const int usable = r.mirror ? 1 : IsUnitSlotUsable(n, r.engine, 0);
  const int srcType = TypeOf(r.src, n);
  const int action = GetUnitRecallAction(n, det, other, srcType, 0, r.mirror);
  uint8_t* dest = r.dest;
  // This copy and sameClass both have to be taken before the switch changes dest: one holds the
  // settings to put back, the other compares the former type with the record's.
  std::vector<uint8_t> kept(dest, dest + UNIT_IMAGE_SIZE);
  const int sameClass = srcType == UNIT_TYPE_NONE || IsSameUnitClass(TypeOf(dest, n) & UNIT_TYPE_MASK, srcType & UNIT_TYPE_MASK);
  int result = 0;
  auto resetSettings = [&] {
    ResetUnitGainDefaults(n, dest, usable);
    ClearUnitGlyphBits(n, dest);
    dest[UNIT_BIT_LENGTH_FIRST + n] = BIT_LENGTH_ANALOG;
  };
  switch (action) {
    case RECALL_NO_UNIT:
      dest[UNIT_TYPES_AT + n] = UNIT_TYPE_NONE;
      std::memset(dest + CardAt(n, 0), CARD_NONE, CARD_SLOTS_PER_UNIT);
      resetSettings();
      // Ending with no unit is a difference if the record had one.
      result = srcType != UNIT_TYPE_NONE;
      break;
    case RECALL_KEEP_DETECTED:
      // An ordinary record without this unit reports a difference. An initial library entry
      // doesn't; instead the card bytes of slots with no detected card are set to CARD_NONE.
      if (r.src[kInitialEntryByte] == 0) result = 1;
      else ClearUndetectedCards(n, 0, dest, r.mirror && det == UNIT_TYPE_NONE ? 1 - r.engine : r.engine);
      resetSettings();
      break;
    case RECALL_TAKE_RECORD:
      // The mask drops a not-usable flag that the record may carry.
      dest[UNIT_TYPES_AT + n] = static_cast<uint8_t>(srcType & UNIT_TYPE_MASK);
      CopyUnitSlotCards(n, 0, dest, r.src);
      CopyBytes(dest, r.src, SettingsAt(n), UNIT_PORT_SETTINGS_SIZE);
      CopyBytes(dest, r.src, UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n, UNIT_GLYPH_SIZE);
      CopyBytes(dest, r.src, UNIT_BIT_LENGTH_FIRST + n, 1);
      break;
    case RECALL_OTHER_CLASS: result = 1; break;
    // Same class: the type in dest stays, its not-usable flag is set anew from the slot's present
    // state, and the settings are merged card by card.
    default: {
      dest[UNIT_TYPES_AT + n] =
          static_cast<uint8_t>((TypeOf(dest, n) & UNIT_TYPE_MASK) | (usable ? 0 : UNIT_TYPE_NOT_USABLE));
      const int d = r.mirror && det == UNIT_TYPE_NONE ? other : det;
      result |= IsSameUnitClass(d, UNIT_RQ3) ? MergeAnalogInputCards(r, n, det, other, usable)
                                             : MergeDigitalInputCards(r, n, det, other, srcType & UNIT_TYPE_MASK);
    }
  }
  const int destType = TypeOf(dest, n) & UNIT_TYPE_MASK;
  // Comes after the switch so that the former settings of safe ports overwrite the recalled ones.
  // It is skipped when the record's class differs from that of the unit held before.
  if (sameClass && r.safeOn) {
    if (IsSameUnitClass(destType, UNIT_RQ3)) result |= RestoreSafeAnalogSettings(r, n, kept.data());
    else if (TypeOf(dest, n) != UNIT_TYPE_NONE) result |= RestoreSafeDigitalSettings(r, n, kept.data());
  }
  // Comes last, since it goes by the type and cards that dest ends up with.
  CopyRecallNames(r, n, action, UnitTypeFromByte(TypeOf(dest, n)));
  return result;
}

int ApplyOutputUnit(const Recall& r, int n) {
  const int slot = UnitSlot(n, 1);
  const int det = GetUnitSlotState(slot, r.engine), other = GetUnitSlotState(slot, 1 - r.engine);
  const int usable = r.mirror ? 1 : IsUnitSlotUsable(n, r.engine, 1);
  const int srcType = TypeOf(r.src, slot);
  const int action = GetUnitRecallAction(n, det, other, srcType, 1, r.mirror);
  uint8_t* dest = r.dest;
  int result = 0;
  switch (action) {
    case RECALL_NO_UNIT:
      dest[UNIT_TYPES_AT + slot] = UNIT_TYPE_NONE;
      std::memset(dest + CardAt(slot, 0), CARD_NONE, CARD_SLOTS_PER_UNIT);
      ResetOutputDither(n, ALL_CARD_SLOTS, dest);
      result = srcType != UNIT_TYPE_NONE;
      break;
    case RECALL_KEEP_DETECTED:
      if (r.src[kInitialEntryByte] == 0) result = 1;
      else ClearUndetectedCards(n, 1, dest, r.mirror && det == UNIT_TYPE_NONE ? 1 - r.engine : r.engine);
      // Under the lock the old dither stays in place, which is reported both as a difference and
      // as a lock hit, even for an initial entry.
      if (r.ditherLock) {
        result = 1;
        UnitRecallLockHit = 1;
      } else {
        ResetOutputDither(n, ALL_CARD_SLOTS, dest);
      }
      break;
    case RECALL_TAKE_RECORD:
      dest[UNIT_TYPES_AT + slot] = static_cast<uint8_t>(srcType & UNIT_TYPE_MASK);
      CopyUnitSlotCards(n, 1, dest, r.src);
      result |= CopyOutputDither(r, n, ALL_CARD_SLOTS);
      break;
    case RECALL_OTHER_CLASS: result = 1; break;
    default:
      dest[UNIT_TYPES_AT + slot] =
          static_cast<uint8_t>((TypeOf(dest, slot) & UNIT_TYPE_MASK) | (usable ? 0 : UNIT_TYPE_NOT_USABLE));
      result |= MergeOutputCards(r, n, det, other, srcType & UNIT_TYPE_MASK);
  }
  // Output units have no RECALL SAFE step before this, so their names are taken without a mask.
  CopyRecallNames(r, slot, action, UnitTypeFromByte(TypeOf(dest, slot)));
  return result;
}

}  // namespace

int GetUnitRecallAction(int unit, int det, int other, int srcType, int side, int mirror) {
  const bool srcNone = srcType == UNIT_TYPE_NONE;
  const int src = UnitTypeFromByte(srcType);
  if (!mirror) {
    if (srcNone && det == UNIT_TYPE_NONE) return RECALL_NO_UNIT;
    // The order matters: a detected unit of the wrong kind for its side gives no unit, whatever
    // the record holds. After that, a record with nothing detected is taken whole, and a detected
    // unit is merged just if it shares the record's class.
    if (det != UNIT_TYPE_NONE && IsUnitKindMismatch(det, side)) return RECALL_NO_UNIT;
    if (srcNone) return RECALL_KEEP_DETECTED;
    if (det == UNIT_TYPE_NONE) return RECALL_TAKE_RECORD;
    return IsSameUnitClass(det, src) ? RECALL_SAME_CLASS : RECALL_OTHER_CLASS;
  }
  // In mirror mode a kind mismatch or a line flag on either engine rules the unit out. For a merge
  // it is enough that one of the two detected units has the record's class.
  if (srcNone && det == UNIT_TYPE_NONE && other == UNIT_TYPE_NONE) return RECALL_NO_UNIT;
  if (det != UNIT_TYPE_NONE && IsUnitKindMismatch(det, side)) return RECALL_NO_UNIT;
  if (other != UNIT_TYPE_NONE && IsUnitKindMismatch(other, side)) return RECALL_NO_UNIT;
  if (GetUnitSlotLineFlag(0, unit, side) || GetUnitSlotLineFlag(1, unit, side)) return RECALL_NO_UNIT;
  if (srcNone) return RECALL_KEEP_DETECTED;
  if (det == UNIT_TYPE_NONE && other == UNIT_TYPE_NONE) return RECALL_TAKE_RECORD;
  return IsSameUnitClass(det, src) || IsSameUnitClass(other, src) ? RECALL_SAME_CLASS : RECALL_OTHER_CLASS;
}

int GetCardRecallAction(const uint8_t* src, int cardOffset, int detType, int detCard) {
  const int srcCard = src[cardOffset];
  // Tested first, so a detected card that fails the model check for this unit clears the slot even
  // if the record names the same card.
  if (detType != UNIT_TYPE_NONE && detCard != CARD_NONE && CheckCardModelFlags(detType, detCard)) return CARD_RECALL_CLEAR;
  if (srcCard == CARD_NONE && detCard == CARD_NONE) return CARD_RECALL_CLEAR;
  if (srcCard == CARD_NONE) return CARD_RECALL_DETECTED;
  if (detCard == CARD_NONE || detCard == srcCard) return CARD_RECALL_TAKE;
  // Dual-input cards can stand in for one another though their ids differ; other unequal ids give
  // CARD_RECALL_OTHER.
  if (!IsDualInputCard(detCard)) return CARD_RECALL_OTHER;
  return IsDualInputCard(srcCard) ? CARD_RECALL_TAKE : CARD_RECALL_OTHER;
}

int CopyPatchRecordWithLocks(uint8_t* dest, const uint8_t* src, int simulated) {
  PatchRecallLockHit = 0;
  const int lock = CommonWord(PARAMETER_LOCK_WORD);
  const bool on = !simulated && (lock & LOCK_ON);
  const bool lockIn = on && (lock & LOCK_INPUT_PATCH), lockOut = on && (lock & LOCK_OUTPUT_PATCH);
  // The words before the input sources, and the special words further down, are copied under
  // either lock.
  CopyBytes(dest, src, 0, PATCH_INPUT_SOURCES);
  if (!lockIn) CopyBytes(dest, src, PATCH_INPUT_SOURCES, PATCH_OUTPUT_INSERTS - PATCH_INPUT_SOURCES);
  if (!lockOut) CopyBytes(dest, src, PATCH_OUTPUT_INSERTS, PATCH_SPECIAL_WORDS - PATCH_OUTPUT_INSERTS);
  CopyBytes(dest, src, PATCH_SPECIAL_WORDS, PATCH_OUTPUT_PORTS - PATCH_SPECIAL_WORDS);
  if (!lockIn && !lockOut) {
    CopyBytes(dest, src, PATCH_OUTPUT_PORTS, PATCH_END - PATCH_OUTPUT_PORTS);
    return 0;
  }
  for (int a = PATCH_OUTPUT_PORTS; a < PATCH_END; a += 2) {
    // With the input lock alone, a change from source 230 to 300 is copied, but 10 to 230 and 230
    // to 10 leave the word in dest.
    if (!IsPortSourceLocked(GetWordBigEndian(dest + a), lock) && !IsPortSourceLocked(GetWordBigEndian(src + a), lock)) CopyBytes(dest, src, a, 2);
  }
  PatchRecallLockHit = 1;
  // The 2 tells a recall under a lock from the plain 0, whether or not a word was held back.
  return 2;
}

int ApplyUnitRecord(uint8_t* dest, const uint8_t* src, int simulated) {
  const int lock = CommonWord(PARAMETER_LOCK_WORD);
  // The engine has to be 0 or 1, because the other engine is worked out as 1 - engine.
  Recall r{dest, src, ConsoleSetupByte(CS_SELECTED_ENGINE) ? 1 : 0, IsMirrorMode(), simulated,
           !simulated && (lock & LOCK_ON) && (lock & LOCK_DITHER), 0};
  // Needs r.engine set first, as the RECALL SAFE switch lies in that engine's own setup.
  r.safeOn = !simulated && EngineSetupByte(kRecallSafeOff, r.engine) == 0;
  UnitRecallLockHit = 0;
  int result = 0;
  for (int n = 0; n < INPUT_UNIT_SLOTS; ++n) result |= ApplyInputUnit(r, n);
  for (int n = 0; n < OUTPUT_UNIT_SLOTS; ++n) result |= ApplyOutputUnit(r, n);
  if (r.safeOn) {
    // One set bit makes the result 1, even for a port whose settings were not put back.
    for (int i = 0; i < kRecallSafeLength; ++i) result |= RecallSafeByte(r, i) != 0;
  }
  // Runs after the units, so its defaults overwrite whatever they copied into the same ranges.
  SetUnitTypeDefaults(dest, CommonByte(CM_SAMPLING_MODE));
  return result;
}

int ClearPatchForUnitRecord(const uint8_t* unitRecord, uint8_t* patchRecord, uint8_t* scene) {
  int changed = 0;
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    // Tells the clearing calls that the record has no unit at all in this slot.
    const int force = TypeOf(unitRecord, s) == UNIT_TYPE_NONE;
    if (s < INPUT_UNIT_SLOTS) {
      for (const PatchWordBlock& b : INPUT_PORT_WORD_BLOCKS) {
        // An input port appears as a value in these words, so each block is handed over whole
        // together with the slot.
        changed |= ClearUnitPortsInWords(s, unitRecord, patchRecord + b.address, b.words, force, 0);
      }
      changed |= ClearUnitPortsInWords(s, unitRecord, scene + SC_KEY_IN_SOURCES, KEY_IN_COUNT, force, 1);
    } else {
      const int n = s - INPUT_UNIT_SLOTS;
      // An output port is the position of its word, so a unit owns a run of 32 words: unit 2
      // starts 2 * 32 * 2 = 128 bytes in.
      changed |= ClearOutputUnitPortsInWords(n, unitRecord, patchRecord + PATCH_OUTPUT_PORTS + 2 * PORTS_PER_UNIT * n, force);
    }
  }
  // The unit configuration has the same offset in both records. This copy is not counted in the
  // returned change flag.
  CopyBytes(patchRecord, unitRecord, UNIT_CONFIG_FIRST, UNIT_CONFIG_LENGTH);
  return changed;
}

void SetUnitTypeDefaults(uint8_t* record, int mode) {
  const SamplingDefaults* d = SamplingDefaultsFor(mode);
  // A mode without defaults leaves the record as it is.
  if (!d) return;
  // memset repeats one byte value over the range, so both halves of each word come out equal.
  std::memset(record + SAMPLING_DEFAULT_WORDS, d->word, SAMPLING_DEFAULT_LENGTH);
  if (d->hasTails) std::memcpy(record + SAMPLING_UNIT_TAIL, d->unitTail, SAMPLING_TAIL_LENGTH);
}

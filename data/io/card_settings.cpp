/*
 * Edits unit records and patch words in place, at offsets worked out from a unit slot and a card
 * group. The group functions clear or copy packed fields and must keep the neighbouring groups
 * that share a byte. The two word cleaners read the unit type and cards from the record and blank
 * words for ports that those cards do not offer. The record must therefore hold the new type and
 * cards before a cleaner runs.
 */
#include "data/io/card_settings.h"

#include <cstring>

#include "data/io/io_images.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/scene_addresses.h"

namespace {

constexpr int kGroupPorts = 4;
constexpr int kHalfCardPorts = 8;

uint8_t* Settings(uint8_t* record, int n) { return record + UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * n; }

int StoredType(const uint8_t* record, int slot) { return record[UNIT_TYPES_AT + slot] & UNIT_TYPE_MASK; }

void ClearBits(uint8_t& byte, int mask) { byte = static_cast<uint8_t>(byte & ~mask); }

// Blanks the words whose value lies in `first` up to but not including `end`. `changed` is set but
// not reset, so one flag can collect the result of several calls.
void ClearRange(uint8_t* words, int count, int first, int end, int* changed) {
  for (int i = 0; i < count; ++i) {
    const int value = GetWordBigEndian(words + 2 * i);
    if (value >= first && value < end) {
      PutWordBigEndian(words + 2 * i, io::kWordNone);
      *changed = 1;
    }
  }
}

}  // namespace

// A group owns two bits, then four bits, then four gain bytes. Group 5 uses bits 2-3 of settings
// byte 1, bits 4-7 of byte 4 and bytes 26-29. The record stays untouched when `apply` is 0.
void ResetCardGroupSettings(int n, int g, uint8_t* record, int apply, int preset) {
  if (!apply) return;
  uint8_t* s = Settings(record, n);
  ClearBits(s[g >> 2], 3 << (2 * (g & 3)));
  ClearBits(s[UNIT_48V_OFFSET + (g >> 1)], 15 << (4 * (g & 1)));
  std::memset(s + UNIT_GAIN_OFFSET + kGroupPorts * g, preset ? GAIN_PRESET : 0, kGroupPorts);
}

void ClearGroupGlyphBits(int n, int g, uint8_t* record) {
  ClearBits(record[UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n + (g >> 1)], 15 << (4 * (g & 1)));
}

void ClearUnitGlyphBits(int n, uint8_t* record) {
  std::memset(record + UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n, 0, UNIT_GLYPH_SIZE);
}

// Both bits are set by OR and the others stay. The index wraps at four, so slot 5 sets bits 2-3
// just as slot 1 does.
void SetGroupBitLength(int n, int c, uint8_t* record) {
  record[UNIT_BIT_LENGTH_FIRST + n] |= static_cast<uint8_t>(3 << (2 * (c % 4)));
}

void ResetUnitGainDefaults(int n, uint8_t* record, int apply) {
  if (!apply) return;
  uint8_t* s = Settings(record, n);
  std::memset(s, 0, UNIT_GAIN_OFFSET);
  const int type = StoredType(record, n);
  for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
    const int card = record[UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * n + c];
    // The gain preset needs both a unit in the class of UNIT_RQ3 and a card with one of the preset
    // flags; the other slots get 0.
    const bool preset = IsSameUnitClass(type, UNIT_RQ3) && (CardFlags(card) & CARD_FLAGS_GAIN_PRESET);
    std::memset(s + UNIT_GAIN_OFFSET + kGroupPorts * c, preset ? GAIN_PRESET : 0, kGroupPorts);
  }
}

void ResetOutputDither(int n, int c, uint8_t* record) {
  uint8_t* d = record + UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * n;
  if (c == ALL_CARD_SLOTS) std::memset(d, DITHER_RESET, UNIT_DITHER_SIZE);
  else std::memset(d + 2 * c, DITHER_RESET, 2);
}

// `apply` governs the selection, 48V and gain fields; the glyph bits are copied even when it is 0.
void CopyCardGroupSettings(int n, int g, uint8_t* dest, const uint8_t* src, int apply) {
  auto copyBits = [&](int address, int mask) {
    dest[address] = static_cast<uint8_t>((dest[address] & ~mask) | (src[address] & mask));
  };
  const int s = UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * n;
  if (apply) {
    copyBits(s + (g >> 2), 3 << (2 * (g & 3)));
    copyBits(s + UNIT_48V_OFFSET + (g >> 1), 15 << (4 * (g & 1)));
    std::memcpy(dest + s + UNIT_GAIN_OFFSET + kGroupPorts * g, src + s + UNIT_GAIN_OFFSET + kGroupPorts * g, kGroupPorts);
  }
  copyBits(UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * n + (g >> 1), 15 << (4 * (g & 1)));
}

void CopyUnitSlotCards(int n, int isOutput, uint8_t* dest, const uint8_t* src) {
  const int a = UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * UnitSlot(n, isOutput);
  std::memcpy(dest + a, src + a, CARD_SLOTS_PER_UNIT);
}

int ClearUnitPortsInWords(int unit, const uint8_t* unitRecord, uint8_t* words, int count, int force, int keyIn) {
  if (!IsUnitOfSide(unit, 0)) return 0;
  int t = StoredType(unitRecord, unit);
  // An unusable stored type is handled as a forced clear. Forcing also puts a known type in `t`,
  // which keeps the table lookups below within range.
  if (!IsUnitType(t)) force = 1;
  if (force) t = UNIT_RQ3;
  const int base = PORTS_PER_UNIT * unit + (keyIn ? SC_KEY_IN_PORT_FIRST : 0);
  const bool analog = UnitHalfTable[t] == 0;
  int changed = 0;
  for (int i = 0; i < UnitCardSlotCountTable[t]; ++i) {
    const int id = unitRecord[UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * unit + UnitFirstCardSlotTable[t] + i];
    int kind = 0;
    // Kind 1 clears all ports of the card, kind 2 the upper two of four, and kind 3 the upper four
    // of eight. CARD_NONE needs its own test because IsCardWrongSide returns 0 for it.
    if (force || id == CARD_NONE || IsCardWrongSide(id, SIDE_INPUT)) kind = 1;
    else if (IsDualInputCard(id)) kind = 2;
    else if (id == CARD_QL2_AD) kind = 3;
    if (kind == 0) continue;
    int first, end;
    if (analog) {
      // For a two-channel card in position 3 this gives base + 14 up to base + 16, so ports 14 and
      // 15 are cleared and 12 and 13 are kept.
      first = base + kGroupPorts * i + (kind == 2 ? 2 : 0);
      end = base + kGroupPorts * i + kGroupPorts;
    } else {
      first = base + kHalfCardPorts * i + (kind == 3 ? kGroupPorts : 0);
      end = base + kHalfCardPorts * i + kHalfCardPorts;
    }
    ClearRange(words, count, first, end, &changed);
  }
  return changed;
}

// Here the position of a word is the output port, so words are cleared by index and not by the
// value they hold, as the input cleaner does. Returns 1 if a word changed.
int ClearOutputUnitPortsInWords(int unit, const uint8_t* unitRecord, uint8_t* words, int force) {
  if (!IsUnitOfSide(unit, 1)) return 0;
  const int slot = UnitSlot(unit, 1);
  int t = StoredType(unitRecord, slot);
  if (!IsUnitType(t)) force = 1;
  if (force) t = UNIT_RW3;
  const bool analog = UnitHalfTable[t] == 0;
  const int perSlot = analog ? kGroupPorts : kHalfCardPorts;
  int changed = 0;
  auto clearWords = [&](int first, int end) {
    for (int w = first; w < end && w < PORTS_PER_UNIT; ++w) {
      if (GetWordBigEndian(words + 2 * w) != io::kWordNone) {
        PutWordBigEndian(words + 2 * w, io::kWordNone);
        changed = 1;
      }
    }
  };
  for (int i = 0; i < UnitCardSlotCountTable[t]; ++i) {
    const int id = unitRecord[UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot + UnitFirstCardSlotTable[t] + i];
    if (!force && id != CARD_NONE && (CardFlags(id) & CARD_FLAG_OUTPUT)) {
      // In a digital unit this card serves four of its eight ports, so the upper half is cleared:
      // words 12-15 for position 1.
      if (id == CARD_QL2_DA && !analog) clearWords(kHalfCardPorts * i + kGroupPorts, kHalfCardPorts * i + kHalfCardPorts);
      continue;
    }
    clearWords(perSlot * i, perSlot * i + perSlot);
  }
  return changed;
}

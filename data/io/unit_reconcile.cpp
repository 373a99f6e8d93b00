/*
 * Brings the configured units into line with what the engines detect. ReconcileEngineUnits takes a
 * received status range, compares the slots it covers with their remembered state and either
 * adopts the finding or leaves a pending code to report; ReconcileDetectedUnits settles all slots
 * in one pass over the images. Both share helpers that reset the settings of changed cards, merge
 * card ids and clear ports that no longer fit. Slot memory must be updated before
 * ApplyUnitSlotConfig, which reads it. Images are edited under the image lock, and sending waits
 * until it is released.
 */
#include "data/io/unit_reconcile.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "data/io/card_settings.h"
#include "data/io/io_images.h"
#include "data/io/port_names.h"
#include "data/io/sampling_defaults.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"

using namespace io;

namespace {

constexpr int kFaderStartCardBytes = 4;

int SideOf(int slot) { return slot >= INPUT_UNIT_SLOTS ? SIDE_OUTPUT : SIDE_INPUT; }
int UnitOf(int slot) { return slot >= INPUT_UNIT_SLOTS ? slot - INPUT_UNIT_SLOTS : slot; }
int Configured(int slot) { return GetSlotUnitType(slot); }

SlotHeader HeaderOf(int slot, int engine) {
  SlotHeader h;
  GetUnitSlotHeader(slot, h.data(), engine);
  return h;
}

// Reads the bytes directly instead of through GetSlotCardType, so ids come back even when the slot
// has no configured type.
SlotHeader ConfiguredCards(int slot) {
  SlotHeader h = EMPTY_SLOT_HEADER;
  for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c)
    h[c] = static_cast<uint8_t>(UnitByte(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot + c));
  return h;
}

int IsVirtual(int unit, int engine, int side) {
  return side ? IsOutputUnitVirtual(unit, engine) : IsInputUnitVirtual(unit, engine);
}

// Sends what the Unit image holds at `address`; the copy is taken under the image lock.
void SendUnit(int address, int length) {
  CSystemData* sd = Store();
  if (!sd) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (sd->GetUnitStr(address, bytes.data(), length)) sd->SetUnitStr(address, bytes.data(), length);
}

// RememberUnitSlot must have stored the new state first, since the configuration is taken from
// slot memory. The patch is fixed afterwards because the cleaning works from the Unit image.
void Adopt(int engine, int side, int unit, int allNames) {
  ApplyUnitSlotConfig(engine, side, unit, 0);
  FixPatchForUnit(engine, side, unit, 0);
  ResetUnitSlotNames(UnitSlot(unit, side), allNames);
}

// Clears the ports the slot no longer has from the patch and key-in words; `intoImages`
// also writes the cleaned words into the images. Sends each changed block.
int CleanPatchForUnit(int isOutput, int unit, int force, bool intoImages) {
  CSystemData* sd = Store();
  if (!sd) return 0;
  int changed = 0;
  // Edits a copy under the lock and sends it after the release. If the cleaner changes nothing,
  // the block is neither stored nor sent. A port word is two bytes, hence 2 * words.
  auto clean = [&](uint8_t* image, int address, int words, bool scene, auto cleaner) {
    std::vector<uint8_t> copy;
    {
      std::lock_guard lock(sd->m_csImages);
      copy.assign(image + address, image + address + 2 * words);
      if (!cleaner(copy.data(), words)) return;
      if (intoImages) std::memcpy(image + address, copy.data(), copy.size());
    }
    changed = 1;
    if (scene) sd->SetSceneStr(address, copy.data(), static_cast<int>(copy.size()));
    else sd->SetPatchStr(address, copy.data(), static_cast<int>(copy.size()));
  };
  if (isOutput) {
    clean(sd->m_abyPatch, PATCH_OUTPUT_PORTS + 2 * PORTS_PER_UNIT * unit, PORTS_PER_UNIT, false,
          [&](uint8_t* w, int) { return ClearOutputUnitPortsInWords(unit, sd->m_abyUnit, w, force); });
    return changed;
  }
  // An input port can be the source in many words, so each input block and the key-in words are
  // searched, while an output unit owns one run of PORTS_PER_UNIT words.
  for (const PatchWordBlock& b : INPUT_PORT_WORD_BLOCKS) {
    clean(sd->m_abyPatch, b.address, b.words, false,
          [&](uint8_t* w, int n) { return ClearUnitPortsInWords(unit, sd->m_abyUnit, w, n, force, 0); });
  }
  clean(sd->m_abyScene, SC_KEY_IN_SOURCES, KEY_IN_COUNT, true,
        [&](uint8_t* w, int n) { return ClearUnitPortsInWords(unit, sd->m_abyUnit, w, n, force, 1); });
  return changed;
}

void ResetSettingsForUnit(int isOutput, int unit, int force) {
  CSystemData* sd = Store();
  if (!sd) return;
  int reset = 0;
  {
    std::lock_guard lock(sd->m_csImages);
    reset = isOutput ? ResetOutputUnitSettings(unit, sd->m_abyUnit, force) : ResetInputUnitSettings(unit, sd->m_abyUnit, force);
  }
  if (!reset) return;
  if (isOutput) {
    SendUnit(UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * unit, UNIT_DITHER_SIZE);
  } else {
    SendInputSettings(unit, true);
  }
}

}  // namespace

void SendInputSettings(int unit, bool bitLength) {
  SendUnit(UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * unit, UNIT_PORT_SETTINGS_SIZE);
  SendUnit(UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * unit, UNIT_GLYPH_SIZE);
  if (bitLength) SendUnit(UNIT_BIT_LENGTH_FIRST + unit, 1);
}

// The test is one-sided: a configured card with nothing detected in its place is no conflict. With
// 5 configured, a detected 255 passes and a detected 7 gives 1.
int SlotHeaderConflicts(int slot, const uint8_t* header) {
  for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
    if (header[c] != CARD_NONE && header[c] != UnitByte(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot + c)) return 1;
  }
  return 0;
}

// Updates `cards` in place. A configured card survives if the unit class is unchanged, nothing is
// detected in its position and it fits the new type; otherwise the detected card replaces it, or
// CARD_NONE if that does not fit. Within one class, configured {5, 6} and detected {none, 7} give
// {5, 7} when all of them fit.
void MergeDetectedCards(int oldType, uint8_t* cards, int newType, const uint8_t* detected) {
  for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
    if (cards[c] != CARD_NONE && CheckCardModelFlags(newType, cards[c])) cards[c] = CARD_NONE;
    if (!IsSameUnitClass(oldType, newType) || detected[c] != CARD_NONE || cards[c] == CARD_NONE) {
      cards[c] = CheckCardModelFlags(newType, detected[c]) ? CARD_NONE : detected[c];
    }
  }
}

// Must run while the Unit image still holds the old card ids, because a changed card is found by
// comparing them with the detected ones. Output units are left alone.
void ClearChangedCardSettings(int engine, int isOutput, int unit, int newType) {
  CSystemData* sd = Store();
  if (!sd || isOutput || !IsUnitOfSide(unit, 0)) return;
  const int usable = IsMirrorMode() ? 1 : IsUnitSlotUsable(unit, engine, isOutput);
  uint8_t* record = sd->m_abyUnit;
  bool any = false;
  bool bitLength = false;
  std::unique_lock images(sd->m_csImages);
  auto differs = [&](int c) {
    const int det = GetUnitSlotInfo(unit, c, engine);
    return det != CARD_NONE && det != UnitByte(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * unit + c);
  };
  if (IsSameUnitClass(newType, UNIT_RQ3)) {
    for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
      if (!differs(c)) continue;
      const int det = GetUnitSlotInfo(unit, c, engine);
      const int cfg = UnitByte(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * unit + c);
      // Replacing one two-channel card with another keeps the settings.
      if ((CardFlags(det) & CARD_FLAG_TWO_CHANNELS) && (CardFlags(cfg) & CARD_FLAG_TWO_CHANNELS)) continue;
      ResetCardGroupSettings(unit, c, record, usable, (CardFlags(det) & CARD_FLAGS_GAIN_PRESET) != 0);
      ClearGroupGlyphBits(unit, c, record);
      any = true;
    }
  } else if (newType == UNIT_RXZ3_IN_LOW || newType == UNIT_RXZ3_IN_HIGH) {
    const int first = UnitFirstCardSlotTable[newType];
    for (int i = 0; i < UnitCardSlotCountTable[newType]; ++i) {
      if (!differs(first + i)) continue;
      // One card covers two channel groups here: i = 1 resets groups 2 and 3. The card position is
      // offset by `first`, the group numbers are not.
      for (int g = 2 * i; g <= 2 * i + 1; ++g) {
        ResetCardGroupSettings(unit, g, record, 1, 0);
        ClearGroupGlyphBits(unit, g, record);
      }
      SetGroupBitLength(unit, i, record);
      any = true;
      bitLength = true;
    }
  }
  images.unlock();
  if (any) SendInputSettings(unit, bitLength);
}

void ClearCardFaderStart(int unit, int c) {
  CSystemData* sd = Store();
  const int m = EngineSetupByte(ES_FADER_START_UNIT, -1);
  // `m` counts from one and names the first of three neighbouring units that have records. With m
  // = 3 these are units 2, 3 and 4, and unit 4 uses record 4 + 1 - 3 = 2.
  if (!sd || m < 1 || m > CARD_SLOTS_PER_UNIT || unit < m - 1 || unit > m + 1 || !IsCardSlot(c)) return;
  const uint8_t zeros[kFaderStartCardBytes] = {};
  sd->SetEngineSetupStr(ES_FADER_START_RECORDS + FADER_START_UNIT_BYTES * (unit + 1 - m) + kFaderStartCardBytes * c, zeros,
                        kFaderStartCardBytes, -1);
}

// Takes no lock, so a caller passing the live image must hold it. With `reset`, gain, bit length
// and glyph bits all go back to their defaults; without it, a group is reset when its card lacks
// the flags that the unit type calls for. The result reports changes in the port settings and
// glyph bytes.
int ResetInputUnitSettings(int unit, uint8_t* record, int reset) {
  if (!IsUnitOfSide(unit, 0)) return 0;
  uint8_t* settings = record + UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * unit;
  uint8_t* glyphs = record + UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * unit;
  std::vector<uint8_t> before(settings, settings + UNIT_PORT_SETTINGS_SIZE);
  before.insert(before.end(), glyphs, glyphs + UNIT_GLYPH_SIZE);
  const int type = record[UNIT_TYPES_AT + unit] & UNIT_TYPE_MASK;
  const int cards = UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * unit;
  if (reset) ResetUnitGainDefaults(unit, record, 1);
  if (reset || type < UNIT_RW3) record[UNIT_BIT_LENGTH_FIRST + unit] = BIT_LENGTH_ANALOG;
  if (!reset && type < UNIT_RW3) {
    for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
      const int flags = CardFlags(record[cards + c]);
      if ((flags & CARD_FLAG_ANALOG_UNIT) && (flags & CARD_FLAG_INPUT)) continue;
      ResetCardGroupSettings(unit, c, record, 1, 0);
      ClearGroupGlyphBits(unit, c, record);
    }
  } else if (!reset) {
    // A byte that is no known type is handled as UNIT_RXZ3_IN_LOW, so the card offset stays
    // defined. The high type has its cards in positions 4 to 7.
    const int t = IsUnitType(type) ? type : UNIT_RXZ3_IN_LOW;
    const int first = t == UNIT_RXZ3_IN_HIGH ? 4 : 0;
    for (int i = 0; i < 4; ++i) {
      const int id = record[cards + first + i];
      if (!(CardFlags(id) & CARD_FLAG_DIGITAL_UNIT)) {
        for (int g = 2 * i; g <= 2 * i + 1; ++g) {
          ResetCardGroupSettings(unit, g, record, 1, 0);
          ClearGroupGlyphBits(unit, g, record);
        }
      }
      // A CARD_QL4_TD keeps the bit length that is already stored.
      if (id != CARD_QL4_TD) SetGroupBitLength(unit, i, record);
    }
  }
  if (reset) ClearUnitGlyphBits(unit, record);
  return std::memcmp(before.data(), settings, UNIT_PORT_SETTINGS_SIZE) != 0 ||
         std::memcmp(before.data() + UNIT_PORT_SETTINGS_SIZE, glyphs, UNIT_GLYPH_SIZE) != 0;
}

int ResetOutputUnitSettings(int unit, uint8_t* record, int reset) {
  if (!IsUnitOfSide(unit, 1)) return 0;
  uint8_t* dither = record + UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * unit;
  const std::vector<uint8_t> before(dither, dither + UNIT_DITHER_SIZE);
  const int slot = UnitSlot(unit, 1);
  const int type = record[UNIT_TYPES_AT + slot] & UNIT_TYPE_MASK;
  const int cards = UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot;
  // A type outside this range is reported as changed without a comparison, so the caller sends the
  // block even if it already held the defaults. The check also keeps the table lookup below within
  // known types.
  if (!reset && (type < UNIT_RW3 || type > UNIT_RXZ3_OUT_HIGH)) {
    ResetOutputDither(unit, ALL_CARD_SLOTS, record);
    return 1;
  }
  if (reset) {
    ResetOutputDither(unit, ALL_CARD_SLOTS, record);
  } else if (type < UNIT_RXZ3_OUT_LOW) {
    for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
      if (!(CardFlags(record[cards + c]) & CARD_FLAG_ANALOG_UNIT)) ResetOutputDither(unit, c, record);
    }
  } else {
    const int first = UnitFirstCardSlotTable[type];
    for (int i = 0; i < 4; ++i) {
      if (CardFlags(record[cards + first + i]) & CARD_FLAG_DIGITAL_UNIT) continue;
      ResetOutputDither(unit, 2 * i, record);
      ResetOutputDither(unit, 2 * i + 1, record);
    }
  }
  return std::memcmp(before.data(), dither, UNIT_DITHER_SIZE) != 0;
}

// Sends the cleaned words without copying them into the images here. The result covers the patch
// and key-in words, not the settings.
int FixPatchForUnit(int /*engine*/, int isOutput, int unit, int reset) {
  if (!IsUnitOfSide(unit, isOutput)) return 0;
  const int changed = CleanPatchForUnit(isOutput, unit, reset, false);
  ResetSettingsForUnit(isOutput, unit, reset);
  return changed;
}

void ApplyUnitSlotConfig(int engine, int isOutput, int unit, int reset) {
  if (!IsUnitOfSide(unit, isOutput) || !IsIoEngine(engine)) return;
  const int slot = UnitSlot(unit, isOutput);
  int newType = UNIT_TYPE_NONE;
  SlotHeader cards = EMPTY_SLOT_HEADER;
  if (reset) {
    if (!isOutput) {
      for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) ClearCardFaderStart(unit, c);
    }
  } else {
    // The new type and the detected cards come from slot memory, not from the status image, so the
    // caller records them beforehand.
    const UnitSlotMemory m = GetUnitSlotMemory(engine, slot);
    newType = m.lastState;
    cards = ConfiguredCards(slot);
    // This compares against the old card ids, and the merge needs the old configured type, so both
    // come before the writes at the end. The not-usable mark is added after the merge, which is
    // given the bare type.
    if (cards != m.lastHeader) ClearChangedCardSettings(engine, isOutput, unit, newType);
    MergeDetectedCards(Configured(slot), cards.data(), newType, m.lastHeader.data());
    newType = MarkUnitTypeUsable(newType, unit, engine);
  }
  SetInputUnitType(slot, newType);
  SetUnitSlotCards(slot, cards.data());
}

// Handles one engine's update of `length` status bytes from `address` and returns the first slot
// to report, or -1; later slots still get their pending codes. A slot is judged by its detected
// state, its remembered state and its configured type. Mode 1 also checks an unchanged unit
// against the configuration, which mode 0 does not.
int ReconcileEngineUnits(int e, int address, int length, int mode) {
  if (!IsIoEngine(e)) return -1;
  const int selected = SelectedEngine();
  const CSystemData* sd = Store();
  if (!sd) return -1;
  if (StatusWord(EST_CONSOLE_ATTACHED, selected) != 0 && ((sd->GetConsoleStatusByte(CST_LINK_DOWN, 0) >> e) & 1)) {
    return -1;
  }
  const bool mirror = IsMirrorMode();
  if (!mirror && e != selected) return -1;
  const int other = 1 - e;
  int result = -1;
  auto report = [&](int s) {
    if (result == -1) result = s;
  };
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    const int r = STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * s;
    // The update must cover the slot's whole card header. Slot 2 has its record at 96 + 2 * 160 =
    // 416, so bytes 424 to 431 have to be included. Without mirror mode an update that reaches the
    // flags is enough.
    const bool header = address <= r + STATUS_SLOT_HEADER && r + STATUS_SLOT_HEADER + SLOT_HEADER_SIZE <= address + length;
    const bool flags = !mirror && address <= r + STATUS_SLOT_FLAGS && r + STATUS_SLOT_FLAGS <= address + length;
    if (!header && !flags) continue;
    const int side = SideOf(s), unit = UnitOf(s);
    // Without mirror mode both engines share one history, so engine 1 takes over the memory of
    // engine 0 and skips the comparison.
    if (!mirror && e == 1) {
      const UnitSlotMemory a = GetUnitSlotMemory(0, s);
      RememberUnitSlot(1, s, a.lastState, a.lastType, a.lastHeader);
      SetUnitSlotPending(1, s, PENDING_NONE);
      report(s);
      continue;
    }
    const int det = GetUnitSlotState(s, e);
    SlotHeader hdr = HeaderOf(s, e);
    const SlotHeader hdrOther = HeaderOf(s, other);
    const int cfg = Configured(s);
    const bool flagged = GetUnitSlotLineFlag(e, unit, side) != 0;
    const UnitSlotMemory m = GetUnitSlotMemory(e, s);
    const int L = m.lastState;
    const int otherL = GetUnitSlotMemory(other, s).lastState;
    auto ofSide = [&](int type) { return !IsUnitKindMismatch(type, side); };
    const bool sameUnit = L == det || (det != UNIT_TYPE_NONE && L != UNIT_TYPE_NONE && IsSameUnitClass(det, L));
    if (sameUnit) {
      // The unit was already known and nothing is configured, so it is adopted without a report.
      // The memory is written first because Adopt reads it.
      if (mode == 1 && cfg == UNIT_TYPE_NONE && L != UNIT_TYPE_NONE && ofSide(L) && !flagged) {
        RememberUnitSlot(e, s, det, cfg, hdr);
        Adopt(e, side, unit, 0);
      } else if (mode == 1 && cfg != UNIT_TYPE_NONE && (!ofSide(L) || flagged)) {
        SetUnitSlotPending(e, s, PENDING_ILLEGAL);
        RememberUnitSlot(e, s, det, cfg, EMPTY_SLOT_HEADER);
        report(s);
      } else if (mode == 1 && !flagged &&
                 ((cfg != det && det != UNIT_TYPE_NONE) || (cfg == det && SlotHeaderConflicts(s, hdr.data())))) {
        SetUnitSlotPending(e, s, PENDING_CHANGED);
        RememberUnitSlot(e, s, det, cfg, hdr);
        report(s);
      } else if (mirror || hdr == m.lastHeader) {
        // Both engines see the same type but differ in cards or link words. Each engine's header
        // is remembered, yet the conflict is raised on the selected engine alone.
        if (mirror && det != UNIT_TYPE_NONE && GetUnitSlotState(s, other) == det &&
            (hdrOther != hdr || !SlotLinkAgrees(unit, e, side, mode != 0))) {
          RememberUnitSlotHeader(e, s, hdr);
          if (e == selected) {
            SetUnitSlotPending(e, s, PENDING_CONFLICT);
            report(s);
          }
        } else if (e == selected) {
          const int stored = UnitByte(UNIT_TYPES_AT + s);
          // This engine sees an empty slot while the other has a fitting unit, so the
          // configuration follows the other engine. Its cards are taken over in mode 0; in mode 1
          // just the type is.
          if (det == UNIT_TYPE_NONE && mirror && otherL != UNIT_TYPE_NONE && ofSide(otherL) &&
              !GetUnitSlotLineFlag(other, unit, side)) {
            const int type = MarkUnitTypeUsable(otherL, unit, e);
            if (side) SetOutputUnitType(unit, type);
            else SetInputUnitType(s, type);
            if (mode == 0) {
              if (side) SetOutputUnitCardsIfChanged(unit, hdrOther.data());
              else SetInputUnitCardsIfChanged(unit, hdrOther.data());
            }
          } else if (det != UNIT_TYPE_NONE && stored != UNIT_TYPE_NONE && det == (stored & UNIT_TYPE_MASK) &&
                     MarkUnitTypeUsable(det, unit, e) != stored) {
            // The type is right but its usability has changed, so the type byte is rewritten with
            // the new mark.
            const int type = MarkUnitTypeUsable(det, unit, e);
            if (side) SetOutputUnitType(unit, type);
            else SetInputUnitType(s, type);
          }
        }
      } else {
        RememberUnitSlotHeader(e, s, hdr);
        if (e == selected && m.pending != PENDING_SHOWN) {
          SetUnitSlotPending(e, s, PENDING_CHANGED);
          report(s);
        }
      }
      continue;
    }
    // Another unit.
    if (L == UNIT_TYPE_NONE) {
      if (ofSide(det) && !flagged) {
        if (cfg == UNIT_TYPE_NONE) {
          SetUnitSlotPending(e, s, PENDING_UNIT_APPEARED);
        } else if (mode == 1 && mirror) {
          // With two engines in mode 1, a unit that has just appeared is a conflict if both know
          // the same type with different cards or links, and a change if it matches the remembered
          // type. Otherwise the pending code stays as it was.
          if (det != UNIT_TYPE_NONE && otherL == det && (hdrOther != hdr || !SlotLinkAgrees(unit, e, side, 1))) {
            SetUnitSlotPending(e, s, PENDING_CONFLICT);
          } else if (m.lastType == det) {
            SetUnitSlotPending(e, s, PENDING_CHANGED);
          }
        } else {
          SetUnitSlotPending(e, s, PENDING_CHANGED);
        }
      } else {
        SetUnitSlotPending(e, s, PENDING_ILLEGAL);
        hdr = EMPTY_SLOT_HEADER;
      }
    } else if (det == UNIT_TYPE_NONE) {
      const bool masked = (EngineSetupWord(ES_VIRTUAL_UNITS, e) >> s) & 1;
      // With nothing detected, IsVirtual comes down to whether a type is configured. A pending
      // code on a configured, unmasked slot is therefore cleared; in the other cases the slot
      // becomes disconnected if it is configured and its last unit was on the right side.
      if (m.pending == PENDING_NONE || !IsVirtual(unit, e, side) || masked) {
        SetUnitSlotPending(e, s, ofSide(L) && cfg != UNIT_TYPE_NONE ? PENDING_DISCONNECTED : PENDING_NONE);
      } else {
        SetUnitSlotPending(e, s, PENDING_NONE);
      }
    } else if (mode == 1 && cfg == UNIT_TYPE_NONE && ofSide(L) && !flagged) {
      SetUnitSlotPending(e, s, PENDING_NONE);
      RememberUnitSlot(e, s, det, cfg, hdr);
      ApplyUnitSlotConfig(e, side, unit, 0);
      FixPatchForUnit(e, side, unit, 0);
      ResetUnitSlotNames(s, 1);
    } else if (mode == 1 && cfg != UNIT_TYPE_NONE && (!ofSide(L) || flagged)) {
      SetUnitSlotPending(e, s, PENDING_ILLEGAL);
      hdr = EMPTY_SLOT_HEADER;
    } else if (ofSide(det)) {
      SetUnitSlotPending(e, s, PENDING_CONFLICT);
    } else {
      SetUnitSlotPending(e, s, PENDING_ILLEGAL);
      hdr = EMPTY_SLOT_HEADER;
    }
    // Read again because a branch above may have stored a new type.
    const int type = Configured(s);
    RememberUnitSlot(e, s, det, type, hdr);
    if (!mirror) RememberUnitSlot(other, s, det, type, hdr);
    if (e == selected) {
      report(s);
    } else {
      // The engine that is not selected reports nothing, so a unit that appeared there is adopted
      // at once and its pending code dropped.
      if (GetUnitSlotPending(e, s) == PENDING_UNIT_APPEARED) Adopt(e, side, unit, 0);
      SetUnitSlotPending(e, s, PENDING_NONE);
    }
  }
  return result;
}

int ReconcileDetectedUnits() {
  CSystemData* sd = Store();
  if (!sd) return 0;
  const bool mirror = IsMirrorMode();
  int changed = 0;
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    const int unit = UnitOf(s), side = SideOf(s);
    int e = SelectedEngine();
    int det = GetUnitSlotState(s, e);
    // When the selected engine sees nothing, the other engine's unit stands in, unless its line
    // flag is set.
    if (mirror && det == UNIT_TYPE_NONE && GetUnitSlotState(s, 1 - e) != UNIT_TYPE_NONE &&
        !GetUnitSlotLineFlag(1 - e, unit, side)) {
      e = 1 - e;
      det = GetUnitSlotState(s, e);
    }
    const SlotHeader hdr = HeaderOf(s, e);
    // The UI thread writes the Unit image too: the slot's bytes are touched under the image
    // lock, which is let go around whatever sends.
    std::unique_lock images(sd->m_csImages);
    // These point into the live image, so they may change while the lock is released below and
    // must be used with it held.
    uint8_t& stored = sd->m_abyUnit[UNIT_TYPES_AT + s];
    uint8_t* cards = sd->m_abyUnit + UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * s;
    const bool flagged = GetUnitSlotLineFlag(e, unit, side) != 0;
    // `act` lets the slot be rewritten, `force` blanks it, `classChange` forces the port and
    // settings cleanup, and `fix` allows that cleanup at all.
    bool act = true, force = false, classChange = false, fix = true;
    if (stored == UNIT_TYPE_NONE) {
      if (!IsUnitKindMismatch(det, side) && det != UNIT_TYPE_NONE) {
        fix = false;
        if (mirror && flagged) act = false;
      } else {
        act = false;
      }
    } else if (IsUnitKindMismatch(det, side)) {
      act = false;
    } else if (det == UNIT_TYPE_NONE) {
      stored = static_cast<uint8_t>(stored & ~UNIT_TYPE_NOT_USABLE);
      act = false;
    } else {
      if (mirror && flagged) force = true;
      if (!IsSameUnitClass(UnitTypeFromByte(stored), det)) {
        classChange = true;
        images.unlock();
        ResetUnitSlotNames(s, 1);
        images.lock();
      } else if (std::memcmp(cards, hdr.data(), SLOT_HEADER_SIZE) == 0) {
        const bool marked = (stored & UNIT_TYPE_NOT_USABLE) != 0;
        // Cards and class match, so just the mark can be out of date. Equal values mean that it
        // is, for example marked = 1 and usable = 1; the byte is then rewritten and the cleanup
        // skipped.
        act = marked == (IsUnitSlotUsable(unit, e, side) != 0);
        fix = !act;
      } else {
        images.unlock();
        // Has to come before the merge below, while the image still holds the old card ids.
        ClearChangedCardSettings(e, side, unit, det);
        ResetUnitSlotNames(s, 0);
        images.lock();
      }
    }
    if (act) {
      const std::vector<uint8_t> before = {stored};
      const SlotHeader oldCards = ConfiguredCards(s);
      if (force) {
        stored = UNIT_TYPE_NONE;
        std::memset(cards, CARD_NONE, CARD_SLOTS_PER_UNIT);
        changed = 1;
      } else {
        stored = static_cast<uint8_t>(MarkUnitTypeUsable(det, unit, e));
        if (std::memcmp(cards, hdr.data(), SLOT_HEADER_SIZE) != 0) {
          MergeDetectedCards(stored & UNIT_TYPE_MASK, cards, det, hdr.data());
        }
        if (before[0] != stored || oldCards != ConfiguredCards(s)) changed = 1;
      }
    }
    const bool clean = act && stored != UNIT_TYPE_NONE && fix;
    images.unlock();
    if (clean) {
      const int patchForce = force || classChange;
      // Runs unlocked because it sends. Unlike FixPatchForUnit, it also writes the cleaned words
      // into the images.
      CleanPatchForUnit(side, unit, patchForce, true);
      ResetSettingsForUnit(side, unit, patchForce);
    }
  }
  std::lock_guard images(sd->m_csImages);
  // The loop changed types and cards in the Unit image, so the block is copied to bring the Patch
  // image level with it.
  std::memcpy(sd->m_abyPatch + UNIT_CONFIG_FIRST, sd->m_abyUnit + UNIT_CONFIG_FIRST, UNIT_CONFIG_LENGTH);
  return changed;
}

// Makes the present state the baseline for later comparisons, so units already there do not count
// as new. Without mirror mode both engines get what engine 0 detects.
void SnapshotUnitSlotStates() {
  const bool mirror = IsMirrorMode();
  for (int e = 0; e < IO_ENGINES; ++e) {
    for (int s = 0; s < UNIT_SLOTS; ++s) {
      const int from = mirror ? e : 0;
      const int state = GetUnitSlotState(s, from);
      RememberUnitSlot(e, s, state, state, HeaderOf(s, from));
      SetUnitSlotPending(e, s, PENDING_NONE);
    }
  }
}

void ApplyUnitDefaultsForMode() {
  CSystemData* sd = Store();
  const SamplingDefaults* d = SamplingDefaultsFor(CommonByte(CM_SAMPLING_MODE));
  if (!sd || !d) return;
  const std::vector<uint8_t> words(SAMPLING_DEFAULT_LENGTH, d->word);
  sd->SetUnitStr(SAMPLING_DEFAULT_WORDS, words.data(), SAMPLING_DEFAULT_LENGTH);
  if (!d->hasTails) return;
  sd->SetUnitStr(SAMPLING_UNIT_TAIL, d->unitTail, SAMPLING_TAIL_LENGTH);
  sd->SetEngineSetupStr(SAMPLING_SETUP_FIRST, d->setupFirst, SAMPLING_TAIL_LENGTH, -1);
  sd->SetEngineSetupStr(SAMPLING_SETUP_SECOND, d->setupSecond, SAMPLING_TAIL_LENGTH, -1);
}

// The memory is refreshed before ApplyUnitSlotConfig reads it, and the port cleanup follows so
// that it works from the stored result. Cleanup and name reset are forced on a reset, or when
// `simulatedType` is of another class than the detected unit.
void ApplyUnitSlotChange(int engine, int isOutput, int unit, int reset, int simulatedType) {
  if (!IsUnitOfSide(unit, isOutput) || !IsIoEngine(engine)) return;
  const int slot = UnitSlot(unit, isOutput);
  const int det = GetUnitSlotState(slot, engine);
  const UnitSlotMemory m = GetUnitSlotMemory(engine, slot);
  RememberUnitSlot(engine, slot, det, m.lastType, HeaderOf(slot, engine));
  ApplyUnitSlotConfig(engine, isOutput, unit, reset);
  const int force = reset || !IsSameUnitClass(UnitTypeFromByte(simulatedType), det);
  FixPatchForUnit(engine, isOutput, unit, force);
  ResetUnitSlotNames(slot, force);
}

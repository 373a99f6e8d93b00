/*
 * Answers what sits in an I/O slot by combining the configured types and cards in the Unit image
 * with what each engine reports in its Engine Status image. Input and output units share one slot
 * numbering, so functions given a unit and a side first turn them into a slot. Raw detected states
 * are normalised, the usable and virtual tests build on that, and the presence and card statuses
 * build on those tests. Configuration writers go through one helper that changes the images under
 * the image lock and sends after releasing it.
 */
#include "data/io/unit_model.h"

#include <cstring>
#include <mutex>

#include "data/io/io_images.h"
#include "data/maps/setup_addresses.h"

using namespace io;

namespace {

constexpr int kActiveBit = 7;
constexpr int kHalfFoldBit = 4;
constexpr int kLinkOutputBit = 0x10;
constexpr int kLinkSlotMask = 0x0F;

// Raw detected types that a console engine's line flags as not its own, in mirror mode.
constexpr uint8_t LineFlagTable[IO_ENGINES][UNIT_TYPE_COUNT] = {
    {0, 1, 1, 0, 1, 0, 1, 0, 1},
    {1, 0, 1, 1, 0, 1, 0, 1, 0},
};

// Output slots follow the input slots. With ten input slots, slot 9 is input unit 9 and slot 12 is
// output unit 2.
int SideOfSlot(int slot) { return slot >= INPUT_UNIT_SLOTS ? SIDE_OUTPUT : SIDE_INPUT; }
int UnitOfSlot(int slot) { return slot >= INPUT_UNIT_SLOTS ? slot - INPUT_UNIT_SLOTS : slot; }

int RawSlotState(int slot, int engine) {
  if (!IsUnitSlot(slot)) return UNIT_TYPE_NONE;
  const int raw = StatusByte(STATUS_SLOT_STATE + slot, engine);
  return IsUnitType(raw) || IsNoUnit(raw) ? raw : UNIT_TYPE_UNKNOWN;
}

// Does no range check, so the caller must have checked the slot. Card 2 of slot 3 lies at 96 + 160
// * 3 + 8 + 2 = 586.
int SlotRecordByte(int slot, int offset, int engine) {
  return StatusByte(STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * slot + offset, engine);
}

int VirtualMaskBit(int slot, int engine) { return (EngineSetupWord(ES_VIRTUAL_UNITS, engine) >> slot) & 1; }

int ConfiguredOfSide(int unit, int isOutput) { return isOutput ? GetOutputUnitType(unit) : GetInputUnitType(unit); }

// Builds the word that names this very slot: the engine id in the high byte, then the side bit and
// the unit number plus one. Output slot 12 is unit 2, so its low byte is 0x10 | 3 = 0x13.
int OwnLinkWord(int slot, int engine) {
  const int id = CommonByte(CM_ENGINE_IDS + (engine ? 1 : 0));
  const int isOutput = SideOfSlot(slot);
  return id << 8 | (isOutput ? kLinkOutputBit : 0) | (UnitOfSlot(slot) + 1);
}

// `address` is the same offset in both areas. The two images change under one lock, so a reader
// holding it cannot find this write in just one of them.
void SendConfigBytes(int address, const uint8_t* bytes, int length) {
  CSystemData* sd = Store();
  if (!sd) return;
  {
    std::lock_guard lock(sd->m_csImages);
    std::memcpy(sd->m_abyUnit + address, bytes, static_cast<size_t>(length));
    std::memcpy(sd->m_abyPatch + address, bytes, static_cast<size_t>(length));
  }
  if (length == 1) {
    sd->SetPatchByte(address, bytes[0]);
    sd->SetUnitByte(address, bytes[0]);
  } else {
    sd->SetPatchStr(address, bytes, length);
    sd->SetUnitStr(address, bytes, length);
  }
}

void SetCardsIfChanged(int address, const uint8_t* cards) {
  const CSystemData* sd = Store();
  if (!sd) return;
  {
    std::lock_guard lock(sd->m_csImages);
    if (std::memcmp(sd->m_abyUnit + address, cards, CARD_SLOTS_PER_UNIT) == 0) return;
  }
  SendConfigBytes(address, cards, CARD_SLOTS_PER_UNIT);
}

void SetDetectedCard(int slot, int c, int value, int engine) {
  CSystemData* sd = Store();
  if (!sd || !IsIoEngine(engine) || !IsCardSlot(c)) return;
  std::lock_guard lock(sd->m_csImages);
  sd->m_abyEngineStatus[engine][STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * slot + STATUS_SLOT_HEADER + c] =
      static_cast<uint8_t>(value);
}

}  // namespace

int IsMirrorMode() { return CommonByte(CM_SYSTEM) & 1; }

// ---- Configured ------------------------------------------------------------------------

int GetSlotUnitType(int slot) {
  if (!IsUnitSlot(slot)) return UNIT_TYPE_NONE;
  return UnitTypeFromByte(UnitByte(UNIT_TYPES_AT + slot));
}

int GetSlotCardType(int slot, int c) {
  if (IsNoUnit(GetSlotUnitType(slot)) || !IsCardSlot(c)) return CARD_NONE;
  return UnitByte(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot + c);
}

int GetInputUnitType(int n) { return IsUnitOfSide(n, 0) ? GetSlotUnitType(n) : UNIT_TYPE_NONE; }
int GetOutputUnitType(int n) { return IsUnitOfSide(n, 1) ? GetSlotUnitType(UnitSlot(n, 1)) : UNIT_TYPE_NONE; }
int GetInputUnitCardType(int n, int c) { return IsUnitOfSide(n, 0) ? GetSlotCardType(n, c) : CARD_NONE; }
int GetOutputUnitCardType(int n, int c) { return IsUnitOfSide(n, 1) ? GetSlotCardType(UnitSlot(n, 1), c) : CARD_NONE; }

// ---- Detected --------------------------------------------------------------------------

int IsSlotHalfFolded(int slot, int engine) {
  if (!IsUnitSlot(slot)) return 0;
  return (SlotRecordByte(slot, STATUS_SLOT_FLAGS, engine) >> kHalfFoldBit) & 1;
}

// Folds the raw state into the type that callers work with. Mirror mode merges raw 1 and 2 into
// UNIT_RQ3 and lowers the high RXZ3 types; without it a high type is lowered when the slot is
// half-folded. Code that must tell the raw types apart has to use RawSlotState.
int GetUnitSlotState(int slot, int engine) {
  const int raw = RawSlotState(slot, engine);
  const bool mirror = IsMirrorMode();
  switch (raw) {
    case 1:
    case 2: return mirror ? UNIT_RQ3 : raw;
    case 4: return mirror ? UNIT_RW3 : 4;
    case UNIT_RXZ3_IN_HIGH: return mirror || IsSlotHalfFolded(slot, engine) ? UNIT_RXZ3_IN_LOW : raw;
    case UNIT_RXZ3_OUT_HIGH: return mirror || IsSlotHalfFolded(slot, engine) ? UNIT_RXZ3_OUT_LOW : raw;
    default: return raw;
  }
}

int GetUnitSlotInfo(int slot, int field, int engine) {
  if (IsNoUnit(GetUnitSlotState(slot, engine)) || !IsCardSlot(field)) return CARD_NONE;
  return SlotRecordByte(slot, STATUS_SLOT_HEADER + field, engine);
}

int GetUnitSlotStatusWord(int slot, int engine) {
  if (!IsUnitSlot(slot)) return kWordNone;
  return StatusWord(STATUS_SLOT_LINK + 2 * slot, engine);
}

void GetUnitSlotHeader(int slot, uint8_t* dest, int engine) {
  for (int c = 0; c < SLOT_HEADER_SIZE; ++c) {
    dest[c] = static_cast<uint8_t>(IsUnitSlot(slot) ? SlotRecordByte(slot, STATUS_SLOT_HEADER + c, engine) : CARD_NONE);
  }
}

// Slot -1 is invalid on purpose: it makes GetUnitSlotHeader fill `dest` with CARD_NONE, so the
// buffer is written either way.
void GetSlotHeader(int n, uint8_t* dest, int engine) { GetUnitSlotHeader(IsUnitOfSide(n, 0) ? n : -1, dest, engine); }
void GetOutputSlotHeader(int n, uint8_t* dest, int engine) {
  GetUnitSlotHeader(IsUnitOfSide(n, 1) ? UnitSlot(n, 1) : -1, dest, engine);
}

// The side is looked up from the type, so `unit` must be the number within that side, not a slot.
// An old mark is stripped first, so a marked byte can be passed again and judged afresh.
int MarkUnitTypeUsable(int type, int unit, int engine) {
  if (IsNoUnit(type)) return type;
  type &= ~UNIT_TYPE_NOT_USABLE & 0xFF;
  if (IsUnitType(type) && !IsUnitSlotUsable(unit, engine, UnitSideTable[type])) type |= UNIT_TYPE_NOT_USABLE;
  return type;
}

// ---- Slot tests ------------------------------------------------------------------------

int IsUnitSlotUsable(int unit, int engine, int isOutput) {
  if (!IsUnitOfSide(unit, isOutput)) return 0;
  const int slot = UnitSlot(unit, isOutput);
  if (GetUnitSlotState(slot, engine) != UNIT_TYPE_NONE && VirtualMaskBit(slot, engine)) return 0;
  if (!((SlotRecordByte(slot, STATUS_SLOT_FLAGS, engine) >> kActiveBit) & 1)) return 0;
  if (IsMirrorMode()) return CompareSlotStatusWords(unit, engine, unit, 1 - engine, isOutput, 0);
  return GetUnitSlotStatusWord(slot, engine) != kWordNone;
}

// Zero and kWordNone both count as no link. The lenient test ignores the engine id, so 0x4101 and
// 0x4201 agree. The strict test is not symmetric, so the order of the engines matters: a real
// first word accepts a second that is none or equal, a zero first word accepts anything but
// kWordNone, and a first word of kWordNone fails.
int CompareSlotStatusWords(int unitA, int engineA, int unitB, int engineB, int isOutput, int lenient) {
  const int a = GetUnitSlotStatusWord(UnitSlot(unitA, isOutput), engineA);
  const int b = GetUnitSlotStatusWord(UnitSlot(unitB, isOutput), engineB);
  auto none = [](int w) { return w == 0 || w == kWordNone; };
  if (lenient) return none(a) || none(b) || (a & 0xFF) == (b & 0xFF);
  if (a == 0) return b != kWordNone;
  if (a == kWordNone) return 0;
  return none(b) || a == b;
}

int SlotLinkAgrees(int unit, int engine, int isOutput, int lenient) {
  return CompareSlotStatusWords(unit, engine, unit, 1 - engine, isOutput, lenient);
}

namespace {
int IsUnitVirtual(int n, int engine, int isOutput) {
  if (!IsUnitOfSide(n, isOutput)) return 0;
  const int slot = UnitSlot(n, isOutput);
  if (GetUnitSlotState(slot, engine) != UNIT_TYPE_NONE) return VirtualMaskBit(slot, engine);
  return ConfiguredOfSide(n, isOutput) != UNIT_TYPE_NONE;
}

int IsUnitControllable(int n, int engine, int isOutput) {
  if (!IsUnitOfSide(n, isOutput)) return 0;
  const int slot = UnitSlot(n, isOutput);
  // A detected unit with its mask bit set gets 1 here as virtual and is put back to 0 by the next
  // test. What remains is 1 for a configured unit that is not detected, and the usable test
  // otherwise.
  int result = IsUnitVirtual(n, engine, isOutput) ? 1 : IsUnitSlotUsable(n, engine, isOutput);
  if (GetUnitSlotState(slot, engine) != UNIT_TYPE_NONE && VirtualMaskBit(slot, engine)) result = 0;
  return result;
}
}  // namespace

int IsInputUnitVirtual(int n, int engine) { return IsUnitVirtual(n, engine, 0); }
int IsOutputUnitVirtual(int n, int engine) { return IsUnitVirtual(n, engine, 1); }
int IsInputUnitControllable(int n, int engine) { return IsUnitControllable(n, engine, 0); }
int IsOutputUnitControllable(int n, int engine) { return IsUnitControllable(n, engine, 1); }

// Uses the raw type because GetUnitSlotState merges 1 and 2 in mirror mode while the table
// separates them: for engine 1, raw 1 gives 0 and raw 2 gives 1.
int GetUnitSlotLineFlag(int engine, int unit, int isOutput) {
  if (!IsMirrorMode() || !IsIoEngine(engine) || !IsUnitOfSide(unit, isOutput)) return 0;
  const int raw = RawSlotState(UnitSlot(unit, isOutput), engine);
  return IsUnitType(raw) ? LineFlagTable[engine][raw] : 0;
}

int GetConsoleEngineLineFlag(int unit, int isOutput) {
  return GetUnitSlotLineFlag(ConsoleSetupByte(CS_SELECTED_ENGINE) ? 1 : 0, unit, isOutput);
}

int IsUnitSlotSkipped(int slot, int side) { return GetConsoleEngineLineFlag(slot, side); }

// Decodes the link word into the slot it points at. The out pointers may be null and stay
// unwritten when the result is 0. A low byte of 0x13 means output unit 3 - 1 = 2, hence slot 12; a
// low nibble of 0 gives unit -1, which the side check turns away.
int GetUnitSlotLink(int slot, int engine, int isOutput, int* outSlot, int* outEngine, int* outIsOutput) {
  if (!IsUnitSlot(slot)) return 0;
  const int w = GetUnitSlotStatusWord(slot, engine);
  (void)isOutput;   // the slot number says which side it is on
  const int unit = UnitOfSlot(slot);
  const bool controllable = SideOfSlot(slot) ? IsOutputUnitControllable(unit, engine) : IsInputUnitControllable(unit, engine);
  // A controllable unit whose word names its own slot counts as not linked.
  if (controllable && w == OwnLinkWord(slot, engine)) return 0;
  if (w == 0 || w == kWordNone) return 0;
  const int hi = w >> 8;
  const int idA = CommonByte(CM_ENGINE_IDS), idB = CommonByte(CM_ENGINE_IDS + 1);
  if (hi != idA && hi != idB) return 0;
  const int linkedOutput = (w & kLinkOutputBit) ? 1 : 0;
  const int linkedUnit = (w & kLinkSlotMask) - 1;
  if (!IsUnitOfSide(linkedUnit, linkedOutput)) return 0;   // a slot number outside its side links nowhere
  if (outEngine) *outEngine = hi == idA ? 0 : 1;
  if (outIsOutput) *outIsOutput = linkedOutput;
  if (outSlot) *outSlot = UnitSlot(linkedUnit, linkedOutput);
  return 1;
}

// Returns 0 for nothing, 1 for a detected unit, 2 for a virtual or offline one and 3 for a unit of
// the wrong kind or with its line flag set. The order is a priority: offline hides a mismatch, and
// a mismatch hides the virtual state.
int GetUnitSlotPresence(int unit, int engine, int isOutput) {
  if (!IsUnitOfSide(unit, isOutput)) return 0;
  const int st = GetUnitSlotState(UnitSlot(unit, isOutput), engine);
  const int cfg = ConfiguredOfSide(unit, isOutput);
  // Mirror mode skips this exit, so an empty slot can give 2 when offline; IsUnitSlotOccupied
  // therefore checks the configured type again.
  if (!IsMirrorMode() && st == UNIT_TYPE_NONE && cfg == UNIT_TYPE_NONE) return 0;
  if (IsOffline()) return 2;
  if (IsUnitKindMismatch(st, isOutput)) return 3;
  if (GetUnitSlotLineFlag(engine, unit, isOutput)) return 3;
  if (IsUnitVirtual(unit, engine, isOutput)) return 2;
  if (st == UNIT_TYPE_NONE && cfg != UNIT_TYPE_NONE) return 2;
  if (st != UNIT_TYPE_NONE) return 1;
  return 0;
}

// Returns 0 for an empty card slot, 1 for a detected card, 2 for a configured card that is not
// detected, 3 for a card of the wrong side and 4 when the unit itself is the wrong kind. Offline
// turns each nonzero case into 2.
int GetCardSlotStatus(int unit, int c, int engine, int isOutput) {
  if (!IsUnitOfSide(unit, isOutput) || !IsCardSlot(c)) return 0;
  const int slot = UnitSlot(unit, isOutput);
  const int st = GetUnitSlotState(slot, engine);
  const int det = GetUnitSlotInfo(slot, c, engine);
  const int cfg = GetSlotCardType(slot, c);
  const bool missing = det == CARD_NONE && cfg != CARD_NONE;
  const bool kind = IsUnitKindMismatch(st, isOutput);
  if (det == CARD_NONE && cfg == CARD_NONE && !kind) return 0;
  if (IsOffline()) return 2;
  if (IsCardWrongSide(det, isOutput)) return 3;
  if (missing) return kind ? 4 : 2;
  return kind ? 4 : 1;
}

int IsUnitSlotOccupied(int unit, int isOutput) {
  const int engine = SelectedEngine();
  switch (GetUnitSlotPresence(unit, engine, isOutput)) {
    case 1: return 1;
    case 2: return ConfiguredOfSide(unit, isOutput) != UNIT_TYPE_NONE;
    // Presence 3 has two causes: a unit with just its line flag set still occupies the slot, one
    // of the wrong kind does not.
    case 3: return !IsUnitKindMismatch(GetUnitSlotState(UnitSlot(unit, isOutput), engine), isOutput);
    default: return 0;
  }
}

int IsCardSlotUsable(int unit, int c, int isOutput) {
  const int engine = SelectedEngine();
  const int s = GetCardSlotStatus(unit, c, engine, isOutput);
  if (s != 1 && s != 2) return 0;
  const int slot = UnitSlot(unit, isOutput);
  int t = ConfiguredOfSide(unit, isOutput);
  if (t == UNIT_TYPE_NONE) t = GetUnitSlotState(slot, engine);
  int id = GetSlotCardType(slot, c);
  if (id == CARD_NONE) id = GetUnitSlotInfo(slot, c, engine);
  const int bit = isOutput ? CARD_FLAG_OUTPUT : CARD_FLAG_INPUT;
  return (CardFlags(id) & bit) && !CheckCardModelFlags(t, id);
}

// ---- Writers ---------------------------------------------------------------------------

void SetInputUnitType(int slot, int type) {
  // Output slots are accepted too, and ApplyUnitSlotConfig relies on that. Unlike
  // SetOutputUnitType, this sends even when the byte is unchanged.
  if (!IsUnitSlot(slot)) return;
  const uint8_t byte = static_cast<uint8_t>(type);
  SendConfigBytes(UNIT_TYPES_AT + slot, &byte, 1);
}

void SetOutputUnitType(int n, int type) {
  if (!IsUnitOfSide(n, 1) || UnitByte(UNIT_OUTPUT_TYPE_BYTE + n) == (type & 0xFF)) return;
  const uint8_t byte = static_cast<uint8_t>(type);
  SendConfigBytes(UNIT_OUTPUT_TYPE_BYTE + n, &byte, 1);
}

void SetUnitSlotCards(int slot, const uint8_t* cards) {
  if (!IsUnitSlot(slot)) return;
  SendConfigBytes(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot, cards, CARD_SLOTS_PER_UNIT);
}

void SetInputUnitCardsIfChanged(int n, const uint8_t* cards) {
  if (IsUnitOfSide(n, 0)) SetCardsIfChanged(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * n, cards);
}

void SetOutputUnitCardsIfChanged(int n, const uint8_t* cards) {
  if (IsUnitOfSide(n, 1)) SetCardsIfChanged(UNIT_OUTPUT_CARD_BYTE + CARD_SLOTS_PER_UNIT * n, cards);
}

namespace {
void SetCardType(int slot, int c, int id) {
  if (!IsUnitSlot(slot) || !IsCardSlot(c)) return;
  // Without a configured unit CARD_NONE is stored whatever `id` says, so the type has to be set
  // before its cards.
  const uint8_t byte = static_cast<uint8_t>(IsNoUnit(GetSlotUnitType(slot)) ? CARD_NONE : id);
  SendConfigBytes(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot + c, &byte, 1);
}
}  // namespace

void SetInputUnitCardType(int n, int c, int id) {
  if (IsUnitOfSide(n, 0)) SetCardType(n, c, id);
}
void SetOutputUnitCardType(int n, int c, int id) {
  if (IsUnitOfSide(n, 1)) SetCardType(UnitSlot(n, 1), c, id);
}

// Without a configured input unit the detected id is overwritten with CARD_NONE instead of
// `value`.
void SetInputSlotCardInfo(int n, int c, int value, int engine) {
  if (!IsUnitOfSide(n, 0)) return;
  SetDetectedCard(n, c, IsNoUnit(GetInputUnitType(n)) ? CARD_NONE : value, engine);
}

void SetOutputSlotCardInfo(int n, int c, int value, int engine) {
  if (!IsUnitOfSide(n, 1)) return;
  const int slot = UnitSlot(n, 1);
  SetDetectedCard(slot, c, IsNoUnit(GetUnitSlotState(slot, SelectedEngine())) ? CARD_NONE : value, engine);
}

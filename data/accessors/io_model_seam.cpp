/*
 * Answers which I/O units and cards are present and guards writes to the Patch area. Configured
 * types come from the Unit area, detected ones from an engine's status bytes, and card queries
 * first ask for the unit so that an absent unit has no cards. The card table, lock test and
 * message display sit in one shared seam object that other code fills. Checked writes ask the lock
 * first and send only when it does not refuse.
 */
#include "data/accessors/io_model_seam.h"

#include "data/accessors/param_access.h"
#include "data/store/system_data.h"

namespace {

constexpr int kInputUnitTypeByte = 4;
constexpr int kOutputUnitTypeByte = 14;
constexpr int kInputCardTypeByte = 20;
// Ten input units of 8 card bytes fill 20-99, so the output cards follow at 100.
constexpr int kOutputCardTypeByte = 100;
constexpr int kCardSlotsPerUnit = 8;
constexpr int kUnitTypeModulo = 128;

constexpr int kSlotStateByte = 80;
constexpr int kSlotRecordSize = 160;
constexpr int kSlotFlagsByte = 97;
constexpr int kSlotInfoByte = 104;
constexpr int kUnitSlots = INPUT_UNIT_SLOTS + OUTPUT_UNIT_SLOTS;
constexpr int kCompatibilityByte = 47;   // Common Setup: bit 0 reads newer units as older ones
constexpr int kSlotHalfFlagBit = 4;

IoModelSeam gSeam;

// 254 and 255 are kept as markers; any lower byte loses its top bit, so 130 reads as type 2.
int UnitTypeFrom(int byte) { return byte < UNIT_TYPE_UNKNOWN ? byte % kUnitTypeModulo : byte; }

bool IsNoUnit(int type) { return type == UNIT_TYPE_UNKNOWN || type == UNIT_TYPE_NONE; }

}  // namespace

IoModelSeam& CurrentIoModel() { return gSeam; }
// Assigns into the same object: references from CurrentIoModel stay valid, but the callbacks are
// dropped and pointers into the old lists are not.
void ResetIoModel() { gSeam = IoModelSeam{}; }

int FindCardModel(int cardId) {
  int unknown = 0;
  for (size_t row = 0; row < gSeam.cardModels.size(); ++row) {
    if (gSeam.cardModels[row].id == cardId) return static_cast<int>(row);
    if (gSeam.cardModels[row].id == CARD_UNKNOWN) unknown = static_cast<int>(row);
  }
  // Row 0 is the fallback when the table has no unknown row; with an empty table CardModelFlags
  // then returns 0 for it.
  return unknown;
}

int CardModelFlags(int row) {
  if (row < 0 || row >= static_cast<int>(gSeam.cardModels.size())) return 0;
  return gSeam.cardModels[static_cast<size_t>(row)].flags;
}

int GetInputUnitType(int unit) {
  if (unit < 0 || unit >= INPUT_UNIT_SLOTS) return UNIT_TYPE_NONE;
  return UnitTypeFrom(param::GetByte(param::Area::Unit, kInputUnitTypeByte + unit));
}

int GetOutputUnitType(int unit) {
  if (unit < 0 || unit >= OUTPUT_UNIT_SLOTS) return UNIT_TYPE_NONE;
  return UnitTypeFrom(param::GetByte(param::Area::Unit, kOutputUnitTypeByte + unit));
}

int GetInputUnitCardType(int unit, int slot) {
  if (IsNoUnit(GetInputUnitType(unit)) || slot < 0 || slot >= kCardSlotsPerUnit) return CARD_NONE;
  return param::GetByte(param::Area::Unit, kInputCardTypeByte + kCardSlotsPerUnit * unit + slot);
}

int GetOutputUnitCardType(int unit, int slot) {
  if (IsNoUnit(GetOutputUnitType(unit)) || slot < 0 || slot >= kCardSlotsPerUnit) return CARD_NONE;
  return param::GetByte(param::Area::Unit, kOutputCardTypeByte + kCardSlotsPerUnit * unit + slot);
}

int GetUnitSlotState(int slot, int engine) {
  const CSystemData* sd = param::Store();
  if (!sd || slot < 0 || slot >= kUnitSlots) return UNIT_TYPE_NONE;
  int state = sd->GetEngineStatusByte(kSlotStateByte + slot, engine);
  bool older = sd->GetCommonSetupBit(kCompatibilityByte, 0) != 0;
  bool halfFlag = sd->GetEngineStatusBit(kSlotFlagsByte + kSlotRecordSize * slot, kSlotHalfFlagBit, engine) != 0;
  if (older && (state == 1 || state == 2)) return 0;
  if (older && state == 4) return 3;
  // Either flag is enough here, unlike the two cases above. 6 becomes 5 and 8 becomes 7, types
  // that UnitPortCardSlot places on card slots 0-3 instead of 4-7.
  if ((older || halfFlag) && (state == 8 || state == 6)) return state - 1;
  return state;
}

int GetUnitSlotInfo(int slot, int field, int engine) {
  const CSystemData* sd = param::Store();
  // Tests the state after its compatibility mapping; without a store it returns before the status
  // read.
  if (!sd || IsNoUnit(GetUnitSlotState(slot, engine))) return CARD_NONE;
  return sd->GetEngineStatusByte(kSlotInfoByte + kSlotRecordSize * slot + field, engine);
}

void ShowParameterLockedMessage() {
  if (gSeam.showViewMessage) {
    gSeam.showViewMessage(PARAMETER_LOCKED_MESSAGE);
  } else if (const CSystemData* sd = param::Store()) {
    sd->m_ErrorLog.LogOut("SOME PARAMETERS ARE LOCKED!\n");
  }
}

namespace {
bool Refused(int address, int value) {
  // With no lock function set, nothing is refused.
  if (!gSeam.isPatchLocked || !gSeam.isPatchLocked(address, value)) return false;
  ShowParameterLockedMessage();
  return true;
}
}  // namespace

int SetPatchWordChecked(int address, int value) {
  if (Refused(address, value)) return 1;
  param::SendWord(param::Area::Patch, address, value);
  return 0;
}

int SetPatchStrChecked(int address, const uint8_t* words, int length) {
  // Too short to hold the first word the lock test needs; the result is 0 although nothing is
  // sent.
  if (length < 2) return 0;
  if (Refused(address, (words[0] << 8) | words[1])) return 1;
  param::SendBytes(param::Area::Patch, address, words, length);
  return 0;
}

// Card slot of a port position inside its unit: the two halves of a digital I/O unit
// carry 8 ports per card, every other unit 4.
void UnitPortCardSlot(int unitType, int q, int* slot, int* channel) {
  constexpr int kWideCard = 8;
  constexpr int kNarrowCard = 4;
  constexpr int kSecondHalfSlots = 4;
  // Position 13 gives slot 1, channel 5 for types 5 and 7, slot 5, channel 5 for types 6 and 8,
  // and slot 3, channel 1 for the rest.
  if (unitType == 5 || unitType == 7) {
    *slot = q / kWideCard;
    *channel = q % kWideCard;
  } else if (unitType == 6 || unitType == 8) {
    *slot = q / kWideCard + kSecondHalfSlots;
    *channel = q % kWideCard;
  } else {
    *slot = q / kNarrowCard;
    *channel = q % kNarrowCard;
  }
}

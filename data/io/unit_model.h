#pragma once
// What is configured (Unit area, copied into the Patch area), what each engine detects
// (Engine Status) and how the two agree, as free functions over the store's images.
// Out-of-range units, slots and card slots read as "nothing" (255, 0); writers given one
// out of range send nothing.
#include <cstdint>

#include "data/io/card_models.h"
#include "data/io/unit_types.h"

// Unit-area layout of the configuration.
// The output units' type bytes (+ output unit) and card ids (+ 8 output unit + card slot).
constexpr int UNIT_OUTPUT_TYPE_BYTE = UNIT_TYPES_AT + INPUT_UNIT_SLOTS;
constexpr int UNIT_OUTPUT_CARD_BYTE = UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * INPUT_UNIT_SLOTS;
constexpr int UNIT_CONFIG_FIRST = UNIT_TYPES_AT;
constexpr int UNIT_CONFIG_LENGTH = 144;    // bytes 4-147, also in the Patch area

// Engine Status layout of what an engine detects.
constexpr int STATUS_SLOT_STATE = 80;      // + slot
constexpr int STATUS_SLOT_RECORD = 96;     // + 160 slot
constexpr int STATUS_SLOT_RECORD_SIZE = 160;
constexpr int STATUS_SLOT_FLAGS = 1;       // in the record: bit 7 active, bit 4 half-folded
constexpr int STATUS_SLOT_HEADER = 8;      // in the record: the eight detected card ids
constexpr int STATUS_SLOT_LINK = 2702;     // + 2 slot, big-endian
constexpr int SLOT_HEADER_SIZE = 8;

// Configured types and cards.
int GetInputUnitType(int n);
int GetOutputUnitType(int n);
int GetInputUnitCardType(int n, int c);
int GetOutputUnitCardType(int n, int c);
// The configured type of a slot 0-15 (255 out of range).
int GetSlotUnitType(int slot);
int GetSlotCardType(int slot, int c);

// Detected units and cards.
int GetUnitSlotState(int slot, int engine);
int GetUnitSlotInfo(int slot, int field, int engine);
int IsSlotHalfFolded(int slot, int engine);
int GetUnitSlotStatusWord(int slot, int engine);
// The eight detected card ids of a unit; all 255 for a unit out of range.
void GetSlotHeader(int n, uint8_t* dest, int engine);
void GetOutputSlotHeader(int n, uint8_t* dest, int engine);
void GetUnitSlotHeader(int slot, uint8_t* dest, int engine);

int MarkUnitTypeUsable(int type, int unit, int engine);
int IsMirrorMode();

// Slot tests.
int IsUnitSlotUsable(int unit, int engine, int isOutput);
int IsInputUnitVirtual(int n, int engine);
int IsOutputUnitVirtual(int n, int engine);
int IsInputUnitControllable(int n, int engine);
int IsOutputUnitControllable(int n, int engine);
int GetUnitSlotLineFlag(int engine, int unit, int isOutput);
int GetConsoleEngineLineFlag(int unit, int isOutput);
// With a second engine, the flag of the unit's type seen from the engine Console Setup A byte
// 130 names (unit 0-9 input / 0-5 output); 0 without a second engine.
int IsUnitSlotSkipped(int slot, int side);
int CompareSlotStatusWords(int unitA, int engineA, int unitB, int engineB, int isOutput, int lenient);
int SlotLinkAgrees(int unit, int engine, int isOutput, int lenient);
int GetUnitSlotLink(int slot, int engine, int isOutput, int* outSlot, int* outEngine, int* outIsOutput);
int GetUnitSlotPresence(int unit, int engine, int isOutput);
int GetCardSlotStatus(int unit, int c, int engine, int isOutput);
int IsUnitSlotOccupied(int unit, int isOutput);
int IsCardSlotUsable(int unit, int c, int isOutput);

// Writers of the configuration: the Unit and Patch images first, then the Patch write and
// the Unit write go out.
void SetInputUnitType(int slot, int type);
void SetOutputUnitType(int n, int type);
void SetUnitSlotCards(int slot, const uint8_t* cards);
void SetInputUnitCardsIfChanged(int n, const uint8_t* cards);
void SetOutputUnitCardsIfChanged(int n, const uint8_t* cards);
void SetInputUnitCardType(int n, int c, int id);
void SetOutputUnitCardType(int n, int c, int id);
// Local writes of the detected image (nothing is sent).
void SetInputSlotCardInfo(int n, int c, int value, int engine);
void SetOutputSlotCardInfo(int n, int c, int value, int engine);

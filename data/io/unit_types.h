#pragma once
// Unit slots, unit types and the constant tables indexed by unit type.
//
// Unit slots 0-9 are input units 1-10, slots 10-15 output units 1-6. A stored type byte below
// 254 carries the not-usable mark in bit 7; every reader masks it off.
#include <cstdint>

constexpr int UNIT_TYPE_UNKNOWN = 254;
constexpr int UNIT_TYPE_NONE = 255;
constexpr int UNIT_TYPE_COUNT = 9;              // 0-8
constexpr int UNIT_TYPE_NOT_USABLE = 0x80;      // the mark in a stored type byte
constexpr int UNIT_TYPE_MASK = 0x7F;            // the type without the mark
constexpr int INPUT_UNIT_SLOTS = 10;
constexpr int OUTPUT_UNIT_SLOTS = 6;
constexpr int UNIT_SLOTS = INPUT_UNIT_SLOTS + OUTPUT_UNIT_SLOTS;
constexpr int CARD_SLOTS_PER_UNIT = 8;
// A Unit record (the Unit image, a unit library entry): the type byte of each slot, then the
// card ids, CARD_SLOTS_PER_UNIT per slot.
constexpr int UNIT_TYPES_AT = 4;
constexpr int UNIT_CARDS_AT = 20;
constexpr int PORTS_PER_UNIT = 32;
constexpr int IO_ENGINES = 2;

// Named unit types.
constexpr int UNIT_RQ3 = 0;           // analog input unit, variants 0-2
constexpr int UNIT_RW3 = 3;           // analog output unit, variants 3-4
constexpr int UNIT_RXZ3_OUT_LOW = 5;  // digital unit, output half [1-4]
constexpr int UNIT_RXZ3_OUT_HIGH = 6;
constexpr int UNIT_RXZ3_IN_LOW = 7;   // digital unit, input half [1-4]
constexpr int UNIT_RXZ3_IN_HIGH = 8;

constexpr int SIDE_INPUT = 0;
constexpr int SIDE_OUTPUT = 1;

constexpr uint8_t UnitSideTable[UNIT_TYPE_COUNT] = {0, 0, 0, 1, 1, 1, 1, 0, 0};
constexpr uint8_t UnitHalfTable[UNIT_TYPE_COUNT] = {0, 0, 0, 0, 0, 1, 2, 1, 2};
constexpr uint8_t UnitFirstCardSlotTable[UNIT_TYPE_COUNT] = {0, 0, 0, 0, 0, 0, 4, 0, 4};
constexpr uint8_t UnitCardSlotCountTable[UNIT_TYPE_COUNT] = {8, 8, 8, 8, 8, 4, 4, 4, 4};
constexpr uint8_t UnitClassTable[UNIT_TYPE_COUNT] = {0, 0, 0, 3, 3, 5, 6, 7, 8};

inline bool IsUnitType(int type) { return type >= 0 && type < UNIT_TYPE_COUNT; }
inline bool IsNoUnit(int type) { return type == UNIT_TYPE_UNKNOWN || type == UNIT_TYPE_NONE; }

// A stored type byte as a type: 254 and 255 stay, bit 7 is masked off, and anything else
// outside 0-8 reads as unknown so that it never indexes the tables.
inline int UnitTypeFromByte(int byte) {
  if (byte == UNIT_TYPE_UNKNOWN || byte == UNIT_TYPE_NONE) return byte;
  const int type = byte & ~UNIT_TYPE_NOT_USABLE & 0xFF;
  return IsUnitType(type) ? type : UNIT_TYPE_UNKNOWN;
}

// 0 for 255; else 1 when the type is not of `side` (254 is of neither side).
inline int IsUnitKindMismatch(int type, int side) {
  if (type == UNIT_TYPE_NONE) return 0;
  return !IsUnitType(type) || UnitSideTable[type] != side;
}

inline int IsSameUnitClass(int a, int b) {
  return IsUnitType(a) && IsUnitType(b) && UnitClassTable[a] == UnitClassTable[b];
}

// The unit slot of an input or output unit.
inline int UnitSlot(int unit, int isOutput) { return isOutput ? unit + INPUT_UNIT_SLOTS : unit; }
inline int UnitsOfSide(int isOutput) { return isOutput ? OUTPUT_UNIT_SLOTS : INPUT_UNIT_SLOTS; }
inline bool IsUnitOfSide(int unit, int isOutput) { return unit >= 0 && unit < UnitsOfSide(isOutput); }
inline bool IsUnitSlot(int slot) { return slot >= 0 && slot < UNIT_SLOTS; }
inline bool IsCardSlot(int c) { return c >= 0 && c < CARD_SLOTS_PER_UNIT; }
inline bool IsIoEngine(int engine) { return engine == 0 || engine == 1; }

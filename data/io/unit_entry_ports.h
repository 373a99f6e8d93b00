#pragma once
// The per-port settings of a unit record (a unit library entry, the Unit image) addressed by
// unit slot of a side, card position, channel of the card and A/B input: where the A/B select,
// +48V, second-switch and gain bits and bytes and the 4-character name of each port lie, which
// depends on the card model at that position. Every address stays inside its unit's block;
// a port the card has no such setting for gives -1.
#include <cstdint>

struct UnitEntryPort {
  int side;       // SIDE_INPUT / SIDE_OUTPUT
  int unit;       // 0-9 input, 0-5 output
  int position;   // card position 0-7
  int channel;    // channel of the card, 0-7
  int ab;         // 0 input A, 1 input B of a two-input channel
};

// A byte and the bit in it.
struct UnitEntryBit {
  int byte = -1;
  int bit = 0;
  bool Valid() const { return byte >= 0; }
};

constexpr int UNIT_ENTRY_FLAG_BYTE = 762;   // every stored entry has it 0
constexpr int UNIT_ENTRY_GAIN_KNOB_MAX = 78;
// Cards without the deep gain range keep their knob at or below this.
constexpr int UNIT_ENTRY_SHALLOW_GAIN_MAX = 30;

// Unit type of slot u of a side (255 outside the side's slots); bit 7 masked off.
int UnitEntryType(const uint8_t* record, int side, int unit);
// Card model at (unit, position), 255 when the unit type does not hold cards of the side.
int UnitEntryCard(const uint8_t* record, int side, int unit, int position);

UnitEntryBit UnitEntryInputBBit(const uint8_t* record, const UnitEntryPort& port);
UnitEntryBit UnitEntryPhantomBit(const uint8_t* record, const UnitEntryPort& port);
UnitEntryBit UnitEntrySwitch2Bit(const uint8_t* record, const UnitEntryPort& port);
int UnitEntryGainAddress(const uint8_t* record, const UnitEntryPort& port);
int UnitEntryPortNameAddress(const uint8_t* record, const UnitEntryPort& port);
int UnitEntryUnitNameAddress(int side, int unit);

// Whether the card's knob runs the whole 0-78 range.
bool UnitEntryDeepGain(int cardModel);
// Gain as knob value 0-78 (stored byte + 10, modulo 256, shown at most 78), and the write of
// a knob value clamped to the card's range.
int UnitEntryGain(const uint8_t* record, const UnitEntryPort& port);
int SetUnitEntryGain(uint8_t* record, const UnitEntryPort& port, int knob);

// A bit of the record: -1 when the port has none.
int UnitEntryGetBit(const uint8_t* record, UnitEntryBit at);
void UnitEntrySetBit(uint8_t* record, UnitEntryBit at, bool on);

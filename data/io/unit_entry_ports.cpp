/*
 * Works out where in a unit record the settings of one port lie, and reads or writes gains and
 * single bits there. A port address first needs the card, which counts only if the slot's unit
 * type belongs to the side asked for. The card then decides the packing: two channels with inputs
 * A and B, four channels, or eight. A missing setting comes back as -1 or an invalid bit, which
 * the gain and bit functions check before they touch the record.
 */
#include "data/io/unit_entry_ports.h"

#include <algorithm>

#include "data/accessors/unit_port_accessors.h"
#include "data/io/card_models.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"

namespace {

// Offsets in an input unit's 38-byte settings block.
constexpr int kEntryPhantomAt = 2;
constexpr int kEntryGainsAt = 6;
constexpr int kEntrySwitch2First = 528;   // + 4 unit
constexpr int kEntrySwitch2Size = 4;
constexpr int kEntryOutputCardsAt = 100;

bool IsTwoInput(int card) { return card == CARD_VNR2_MLAB || card == CARD_VNR2_ML; }

int SlotsOf(int side) { return side == SIDE_OUTPUT ? OUTPUT_UNIT_SLOTS : INPUT_UNIT_SLOTS; }

bool InRange(const UnitEntryPort& p) {
  return (p.side == SIDE_INPUT || p.side == SIDE_OUTPUT) && p.unit >= 0 && p.unit < SlotsOf(p.side) && p.position >= 0 &&
         p.position < CARD_SLOTS_PER_UNIT && p.channel >= 0 && p.channel < CARD_SLOTS_PER_UNIT && (p.ab == 0 || p.ab == 1);
}

// The card of an input port whose settings block the port may address.
int InputCard(const uint8_t* record, const UnitEntryPort& p) {
  if (!InRange(p) || p.side != SIDE_INPUT) return CARD_NONE;
  return UnitEntryCard(record, SIDE_INPUT, p.unit, p.position);
}

int SettingsBlock(int unit) { return UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * unit; }

}  // namespace

int UnitEntryType(const uint8_t* record, int side, int unit) {
  if (unit < 0 || unit >= SlotsOf(side)) return UNIT_TYPE_NONE;
  return UnitTypeFromByte(record[(side == SIDE_OUTPUT ? UNIT_OUTPUT_TYPE_BYTE : UNIT_TYPES_AT) + unit]);
}

int UnitEntryCard(const uint8_t* record, int side, int unit, int position) {
  if (position < 0 || position >= CARD_SLOTS_PER_UNIT) return CARD_NONE;
  const int type = UnitEntryType(record, side, unit);
  // The type test must come first: the type indexes UnitSideTable, and 255 for an empty slot would
  // read far outside it.
  if (!IsUnitType(type) || UnitSideTable[type] != side) return CARD_NONE;
  const int first = side == SIDE_OUTPUT ? kEntryOutputCardsAt : UNIT_CARDS_AT;
  return record[first + CARD_SLOTS_PER_UNIT * unit + position];
}

UnitEntryBit UnitEntryInputBBit(const uint8_t* record, const UnitEntryPort& p) {
  // InRange lets channels up to 7 through, but above 1 they would land in a neighbouring card's
  // bits. Position 5, channel 1 gives byte 1 of the settings block, bit 3.
  if (!IsTwoInput(InputCard(record, p)) || p.channel > 1) return {};
  return {SettingsBlock(p.unit) + p.position / 4, 2 * (p.position % 4) + p.channel};
}

UnitEntryBit UnitEntryPhantomBit(const uint8_t* record, const UnitEntryPort& p) {
  const int card = InputCard(record, p);
  const int byte = SettingsBlock(p.unit) + kEntryPhantomAt + p.position / 2;
  // Four bits per card, two cards per byte: position 3, channel 1, input A gives byte 3 of the
  // block, bit 6.
  if (IsTwoInput(card) && p.channel <= 1) return {byte, 4 * (p.position % 2) + 2 * p.channel + p.ab};
  if (card == CARD_VNR4_MLF && p.channel <= 3) return {byte, 4 * (p.position % 2) + p.channel};
  return {};
}

UnitEntryBit UnitEntrySwitch2Bit(const uint8_t* record, const UnitEntryPort& p) {
  const int card = InputCard(record, p);
  if (card == CARD_NONE) return {};
  const int first = kEntrySwitch2First + kEntrySwitch2Size * p.unit;
  if (IsTwoInput(card)) return p.channel <= 1 ? UnitEntryBit{first + p.position / 2, 4 * (p.position % 2) + 2 * p.channel + p.ab} : UnitEntryBit{};
  if (card == CARD_VNR4_MLF || card == CARD_VNR4_AD)
    return p.channel <= 3 ? UnitEntryBit{first + p.position / 2, 4 * (p.position % 2) + p.channel} : UnitEntryBit{};
  // Here a card fills a whole byte with its eight channels. Modulo 4 keeps the address in the
  // unit's four bytes, so positions 1 and 5 share one.
  return {first + p.position % 4, p.channel};
}

int UnitEntryGainAddress(const uint8_t* record, const UnitEntryPort& p) {
  const int card = InputCard(record, p);
  if (card == CARD_NONE) return -1;
  const int gains = SettingsBlock(p.unit) + kEntryGainsAt;
  if (IsTwoInput(card)) return p.channel <= 1 ? gains + 4 * p.position + 2 * p.channel + p.ab : -1;
  if (card == CARD_VNR4_MLF || card == CARD_VNR4_AD) return p.channel <= 3 ? gains + 4 * p.position + p.channel : -1;
  // Eight gains per card in the same 32 bytes: position 5, channel 2 lies at gain 10, while on a
  // four-channel card it lies at gain 22.
  return gains + 8 * (p.position % 4) + p.channel;
}

int UnitEntryPortNameAddress(const uint8_t* record, const UnitEntryPort& p) {
  if (!InRange(p)) return -1;
  const int card = UnitEntryCard(record, p.side, p.unit, p.position);
  if (card == CARD_NONE) return -1;
  const int block = (p.side == SIDE_OUTPUT ? OUTPUT_PORT_NAMES_FIRST : INPUT_PORT_NAMES_FIRST) + PORT_NAME_BLOCK_SIZE * p.unit;
  // Names are 4 bytes apart, 16 bytes per card: position 3, channel 1, input B starts at 48 + 8 +
  // 4 = 60 in the unit's name block.
  if (IsTwoInput(card)) return p.channel <= 1 ? block + 16 * p.position + 8 * p.channel + 4 * p.ab : -1;
  if (card == CARD_VNR4_MLF || card == CARD_VNR4_AD || card == CARD_VNR4_DA)
    return p.channel <= 3 ? block + 16 * p.position + 4 * p.channel : -1;
  return block + 32 * (p.position % 4) + 4 * p.channel;
}

int UnitEntryUnitNameAddress(int side, int unit) {
  if (unit < 0 || unit >= SlotsOf(side)) return -1;
  return UnitNameOffset((side == SIDE_OUTPUT ? INPUT_UNIT_SLOTS : 0) + unit);
}

bool UnitEntryDeepGain(int cardModel) { return IsTwoInput(cardModel) || cardModel == CARD_VNR4_MLF; }

int UnitEntryGain(const uint8_t* record, const UnitEntryPort& port) {
  const int at = UnitEntryGainAddress(record, port);
  // A port without a gain also reads as 0, the same as the lowest knob value; UnitEntryGainAddress
  // tells them apart.
  if (at < 0) return 0;
  // The mask makes the sum wrap: byte 246 gives 256 and so knob 0, byte 20 gives 30, and byte 200
  // gives 210, capped to 78.
  return std::min((record[at] + PORT_GAIN_OFFSET) & 0xFF, UNIT_ENTRY_GAIN_KNOB_MAX);
}

int SetUnitEntryGain(uint8_t* record, const UnitEntryPort& port, int knob) {
  const int at = UnitEntryGainAddress(record, port);
  if (at < 0) return 0;
  const int card = UnitEntryCard(record, port.side, port.unit, port.position);
  // Knob 50 on a shallow card becomes 30 and is stored as 20, and the caller gets 30 back.
  knob = std::clamp(knob, 0, UnitEntryDeepGain(card) ? UNIT_ENTRY_GAIN_KNOB_MAX : UNIT_ENTRY_SHALLOW_GAIN_MAX);
  record[at] = static_cast<uint8_t>((knob - PORT_GAIN_OFFSET) & 0xFF);
  return knob;
}

int UnitEntryGetBit(const uint8_t* record, UnitEntryBit at) {
  return at.Valid() ? (record[at.byte] >> at.bit) & 1 : -1;
}

void UnitEntrySetBit(uint8_t* record, UnitEntryBit at, bool on) {
  // Only the -1 case is caught; a bit built by hand must lie inside the record.
  if (!at.Valid()) return;
  const auto mask = static_cast<uint8_t>(1 << at.bit);
  record[at.byte] = static_cast<uint8_t>(on ? record[at.byte] | mask : record[at.byte] & ~mask);
}

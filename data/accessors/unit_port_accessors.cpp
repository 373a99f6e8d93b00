/*
 * Translates a port number into the memory byte and bit that hold its head-amp settings, then
 * reads or writes them there. Ports 0 to 319 lie in the Unit memory, where the unit and the index
 * within it give the byte and the card in the slot decides the bit layout; ports 320 to 371 are
 * internal sources kept in Console Setup or Scene. A setting a port lacks ends as NO_FLAG or
 * address -1. The channel functions look up the patched port first and then go through the port
 * functions.
 */
#include "data/accessors/unit_port_accessors.h"

#include "data/accessors/param_access.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"

using namespace param;

namespace {

constexpr int kUnitPortCount = 320;
// Ten blocks of 38 bytes fill 148 to 527, just before the switch blocks at 528. Within a block
// come 2 bytes of A/B select, 4 of phantom and 32 of gain.
constexpr int kUnitBlocks = 148;
constexpr int kUnitBlockSize = 38;
constexpr int kAbSelect = 0;
constexpr int kPhantom = 2;
constexpr int kGain = 6;
constexpr int kSwitchBlocks = 528;
constexpr int kSwitchBlockSize = 4;

// Card models with their own bit layouts.
constexpr int kTwoChannelAbCard = 112;
constexpr int kTwoChannelAbCard2 = 125;
constexpr int kBitPerPortCard = 118;
constexpr int kNoSwitchCard = 127;

// Internal sources without a card.
constexpr int kInternalInputs = 320;
constexpr int kEffectReturns = 332;
constexpr int kGeqReturns = 348;
constexpr int kInternalEnd = 372;
constexpr int kInternalGainFromPort = CS_TWO_TRACK_GAINS - kInternalInputs;   // Console Setup byte
// Added to the port number itself, not to its distance from the start of the range: port 332 gives
// Scene byte 12400, and with the next constant port 348 gives 14776.
constexpr int kEffectGainFromPort = 12068;    // Scene byte
constexpr int kGeqGainFromPort = 14428;       // Scene byte
constexpr int kSwitchPairedInputs = 324;
constexpr int kSwitchPairedFirstBit = 2;

constexpr int kOutputWordsPerUnit = 64;
constexpr int kOutputWordsPerSlot = 8;

constexpr int kPairFlag438 = 438;
constexpr int kPairFlag441 = 441;

bool IsUnitPort(int p) { return p >= 0 && p < kUnitPortCount; }
int Unit(int p) { return p / PORTS_PER_UNIT; }
// The mask equals a remainder only while PORTS_PER_UNIT is a power of two.
int Index(int p) { return p & (PORTS_PER_UNIT - 1); }
int Block(int p) { return kUnitBlocks + kUnitBlockSize * Unit(p); }

int CardOf(int p) {
  int type = 0;
  int card = CARD_NONE;
  GetPortUnitAndCard(0, p, &type, &card);
  return card;
}
bool IsTwoChannelAb(int card) { return card == kTwoChannelAbCard || card == kTwoChannelAbCard2; }
// A two-channel A/B card keeps each channel's B input beside its A input; `ab` names the input
// (0 A, 1 B), -1 the one the port has selected.
int AbOffset(int p, int ab) { return (p & 1) + (ab < 0 ? (GetPortInputB(p) ? 1 : 0) : (ab ? 1 : 0)); }

// Sets *area on every path, even when it returns -1, because PortGainAddress tests the area before
// it looks at the address.
int GainAddressOf(int p, AreaCode* area, int ab) {
  *area = AREA_UNIT;
  if (IsUnitPort(p)) {
    int card = CardOf(p);
    if (card == CARD_NONE) return -1;
    // On a two-channel A/B card the inputs interleave: index 0 has A at offset 6 and B at 7, index
    // 1 has A at 6 + 1 + 1 = 8 and B at 9.
    const int offset = kGain + Index(p) + (IsTwoChannelAb(card) ? AbOffset(p, ab) : 0);
    // The last port positions of a two-channel card's last slot would reach past the unit's
    // block into the next unit's A/B select bytes; such a port has no gain byte.
    return offset < kUnitBlockSize ? Block(p) + offset : -1;
  }
  if (p >= kInternalInputs && p < kEffectReturns) {
    *area = AREA_CONSOLE_SETUP;
    return p + kInternalGainFromPort;
  }
  *area = AREA_SCENE;
  if (p >= kEffectReturns && p < kGeqReturns) return p + kEffectGainFromPort;
  if (p >= kGeqReturns && p < kInternalEnd) return p + kGeqGainFromPort;
  return -1;
}

// Ports 320 to 323 sit two to a byte at bits 2 and 3, so port 323 is bit 3 of the second byte.
// Ports 324 to 331 are bits 0 to 7 of a single byte.
FlagTarget Switch2(int p, int ab) {
  if (p >= kInternalInputs && p < kSwitchPairedInputs)
    return FlagInArea(AREA_CONSOLE_SETUP, CS_TWO_TRACK_IN + (p - kInternalInputs) / 2, (p & 1) + kSwitchPairedFirstBit);
  if (p >= kSwitchPairedInputs && p < kEffectReturns)
    return FlagInArea(AREA_CONSOLE_SETUP, CS_TWO_TRACK_SWITCHES, p - kSwitchPairedInputs);
  int byte = 0;
  int bit = 0;
  return PortSwitch2Bit(0, p, &byte, &bit, ab) ? FlagInArea(AREA_UNIT, byte, bit) : NO_FLAG;
}

FlagTarget UnitFlag(bool (*position)(int, int*, int*), int p) {
  int byte = 0;
  int bit = 0;
  return position(p, &byte, &bit) ? FlagInArea(AREA_UNIT, byte, bit) : NO_FLAG;
}

FlagTarget PhantomFlag(int p, int ab) {
  int byte = 0;
  int bit = 0;
  return PortPhantomBit(p, &byte, &bit, ab) ? FlagInArea(AREA_UNIT, byte, bit) : NO_FLAG;
}

FlagTarget PairFlag(int ch, int id, int stereoFirstBit) {
  if (!IsInputChannel(ch)) return NO_FLAG;
  // The halves of stereo channels use four consecutive bits from stereoFirstBit on, one per pair:
  // channel 5 with first bit 4 gives ((5 >> 1) & 3) + 4 = 6, the same as channel 4.
  int bit = IsStereoHalf(ch) ? ((ch >> 1) & 3) + stereoFirstBit : PairBit(ch);
  return FlagInArea(AREA_SCENE, InputPairFlagAddress(id, ch), bit);
}

}  // namespace

// Depends on the port number alone, the card is not asked. Index 8 gives bit 4 and index 9 gives
// bit 5 of the first byte; index 17 gives bit 1 of the second.
bool PortAbSelectBit(int p, int* byte, int* bit) {
  if (!IsUnitPort(p)) return false;
  *byte = Block(p) + kAbSelect + (Index(p) >> 4);
  *bit = ((p & 15) >> 1) + (p & 1);
  return true;
}

bool PortPhantomBit(int p, int* byte, int* bit, int ab) {
  if (!IsUnitPort(p)) return false;
  int card = CardOf(p);
  *byte = Block(p) + kPhantom + (Index(p) >> 3);
  // On an A/B card the bits interleave like the gains: the B input of index 1 is bit 1 + 1 + 1 =
  // 3. On a card with one shared bit, a write for one port switches the phantom power of its whole
  // group of eight.
  if (IsTwoChannelAb(card)) {
    *bit = (p & 7) + AbOffset(p, ab);
  } else {
    *bit = card == kBitPerPortCard ? p & 7 : 0;   // others: one +48V bit per 8 ports
  }
  return true;
}

bool PortSwitch2Bit(int /*side*/, int p, int* byte, int* bit, int ab) {
  if (!IsUnitPort(p)) return false;
  int card = CardOf(p);
  // An empty slot or this card model has no such switch; false becomes NO_FLAG in Switch2.
  // Otherwise port 41, which is unit 1, index 9, lands on byte 528 + 4 + 1 = 533, bit 1 on an
  // ordinary card.
  if (card == kNoSwitchCard || card == CARD_NONE) return false;
  *byte = kSwitchBlocks + kSwitchBlockSize * Unit(p) + (Index(p) >> 3);
  *bit = IsTwoChannelAb(card) ? (p & 7) + AbOffset(p, ab) : p & 7;
  return true;
}

// Internal sources have gain bytes too, but in other areas; they give -1 here because the result
// is used as a Unit address.
int PortGainAddress(int p, int ab) {
  AreaCode area;
  int address = GainAddressOf(p, &area, ab);
  return area == AREA_UNIT ? address : -1;
}

void SetPortInputB(int ch, int p, int on) {
  int byte = 0;
  int bit = 0;
  if (!PortAbSelectBit(p, &byte, &bit)) return;
  // With A/B link on, the neighbouring port's select bit follows: flipping the lowest bit turns 4
  // into 5 and 5 into 4. Passing EDIT_RECORD as channel leaves the link out, so only the port's
  // own bit is sent.
  if (ch != EDIT_RECORD && GetInputAbLink(ch)) SendBit(AREA_UNIT, byte, bit ^ 1, on);
  SendBit(AREA_UNIT, byte, bit, on);
}
int GetPortInputB(int p) { return ReadFlag(UnitFlag(PortAbSelectBit, p)); }
void SetPortPhantom(int p, int on, int ab) { WriteFlag(PhantomFlag(p, ab), on); }
int GetPortPhantom(int p, int ab) { return ReadFlag(PhantomFlag(p, ab)); }

void SetPortGain(int p, int shown, int ab) {
  AreaCode area;
  int address = GainAddressOf(p, &area, ab);
  if (address >= 0) Write(InArea(area, address), shown - PORT_GAIN_OFFSET);
}
// Adds back the offset that SetPortGain takes off, so a stored 0 reads as 10. PORT_NO_GAIN tells
// the caller that the port has no gain byte.
int GetPortGain(int p, int ab) {
  AreaCode area;
  int address = GainAddressOf(p, &area, ab);
  return address >= 0 ? Read(InArea(area, address)) + PORT_GAIN_OFFSET : PORT_NO_GAIN;
}

void SetPortSwitch2(int /*side*/, int p, int on, int ab) { WriteFlag(Switch2(p, ab), on); }
int GetPortSwitch2(int /*side*/, int p, int ab) { return ReadFlag(Switch2(p, ab)); }

void GetPortUnitAndCard(int isOutput, int value, int* unitType, int* cardModel) {
  *unitType = UNIT_TYPE_NONE;
  *cardModel = CARD_NONE;
  if (isOutput) {
    // An output value does not show where it is patched, so the output words are searched and the
    // first match counts. Its byte offset gives the place: offset 72 is unit 72 / 64 = 1, slot 8 /
    // 8 = 1. Without a match the NONE values set above remain.
    for (int a = PATCH_OUTPUT_PORTS; a < PATCH_EFFECT_INPUTS; a += 2) {
      if (GetWord(AREA_PATCH, a) != value) continue;
      int unit = (a - PATCH_OUTPUT_PORTS) / kOutputWordsPerUnit;
      *unitType = GetOutputUnitType(unit);
      *cardModel = GetOutputUnitCardType(unit, ((a - PATCH_OUTPUT_PORTS) % kOutputWordsPerUnit) / kOutputWordsPerSlot);
      return;
    }
    return;
  }
  if (!IsUnitPort(value)) return;
  int type = GetInputUnitType(Unit(value));
  int slot = 0;
  int channel = 0;
  UnitPortCardSlot(type, Index(value), &slot, &channel);
  *unitType = type;
  *cardModel = GetInputUnitCardType(Unit(value), slot);
}

// Byte and bit are set to -1 first, so they stay so on each return of PATCH_NONE, including for a
// channel fed by an internal source.
int GetChannelPortRecallSafeBit(int ch, int* byte, int* bit) {
  *byte = -1;
  *bit = -1;
  int p = GetInputChannelPort(ch);
  if (!IsUnitPort(p)) return PATCH_NONE;
  int type = GetInputUnitType(Unit(p));
  // Only units with head amps: the analogue input unit and the digital I/O unit's halves 7 and 8.
  if (!(type <= 2 || type == 7 || type == 8)) return PATCH_NONE;
  *byte = ES_HEAD_AMP_RECALL_SAFE + HEAD_AMP_RECALL_SAFE_BYTES * Unit(p) + Index(p) / 8;
  *bit = p & 7;
  return p;
}

int GetInputChannelPort(int ch) { return IsInputChannel(ch) ? GetWord(AREA_PATCH, PATCH_INPUT_SOURCES + 2 * ch) : PATCH_NONE; }
void SetInputChannelInputB(int ch, int on) { if (IsInputChannel(ch)) SetPortInputB(ch, GetInputChannelPort(ch), on); }
// No input is named here, so on a two-input card the write goes to whichever of A and B the port
// has selected at that moment.
void SetInputChannelPhantom(int ch, int on) { if (IsInputChannel(ch)) SetPortPhantom(GetInputChannelPort(ch), on); }
void SetInputChannelSwitch2(int ch, int on) { if (IsInputChannel(ch)) SetPortSwitch2(0, GetInputChannelPort(ch), on); }

// The last argument is the first bit for stereo channels: 0 puts gain gang in bits 0 to 3, 4 puts
// A/B link in bits 4 to 7. Setter and getter of a flag must pass the same id and first bit.
void SetInputGainGang(int ch, int on) { WriteFlag(PairFlag(ch, SC_INPUT_GAIN_GANG, 0), on); }
int GetInputGainGang(int ch) { return ReadFlag(PairFlag(ch, SC_INPUT_GAIN_GANG, 0)); }
void SetInputAbLink(int ch, int on) { WriteFlag(PairFlag(ch, SC_INPUT_AB_LINK, 4), on); }
int GetInputAbLink(int ch) { return ReadFlag(PairFlag(ch, SC_INPUT_AB_LINK, 4)); }
int GetInputPairFlag438(int ch) { return ReadFlag(PairFlag(ch, kPairFlag438, 0)); }
int GetInputPairFlag441(int ch) { return ReadFlag(PairFlag(ch, kPairFlag441, 4)); }

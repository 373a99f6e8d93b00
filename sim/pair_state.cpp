/*
 * Answers, from single bits and two-bit fields in the scene image, whether a channel's neighbour
 * has to follow it, and reshapes link messages so that they cover both. The readers build on each
 * other: the pair flag and the LR-MONO field combine into the linked test, and PassesPairTest
 * picks the combination that a handler's rule names. Nothing is cached, so a result holds only for
 * the image as it stands at the call. The message functions work in buffers owned by the caller
 * and leave length and room to it.
 */
#include "sim/pair_state.h"

#include <cstring>

#include "data/maps/scene_addresses.h"
#include "sim/scene_range_table.h"

namespace {

constexpr uint16_t kNoByte = 0;
constexpr int kInputKinds = 6;

// Pair bits, one per pair, eight pairs per byte (indexed by kind; 0 = the kind has none).
constexpr uint16_t kPairBitBase[] = {2832, 4320, 6304, 7792, kNoByte, kNoByte, 9776, 9956, kNoByte, 19824};
// Two-bit fields per input pair, four pairs per byte.
constexpr uint16_t kLrMonoBase[kInputKinds] = {4314, 5802, 7786, 9274, 5808, 9280};
constexpr uint16_t kPanModeBase[kInputKinds] = {2834, 4322, 6306, 7794, 5809, 9281};
// One bit per input channel.
constexpr uint16_t kVariPanLinkBase[kInputKinds] = {4287, 5775, 7759, 9247, 6293, 9765};
constexpr uint16_t kGainAdjustBase = 360;    // one bit per input channel 0-111

constexpr int kPairsPerByte = 8;
constexpr int kFieldPairsPerByte = 4;
constexpr uint8_t kFieldMask = 0x03;
constexpr uint8_t kPanByteLowBits = 0x3F;
constexpr uint8_t kSendPanValueMask = 0x7F;
constexpr uint8_t kSendPanSignBit = 0x40;

// Index 18 is pair 9: byte base + 18 / 16 = base + 1, bit 9 & 7 = 1. Both members give the same
// place, so either may be passed. The kind must have a base in the table.
int PairBit(int kind, int index, SimImage scene) {
  const uint16_t base = kPairBitBase[kind];
  return SceneBit(scene, base + index / (2 * kPairsPerByte), (index >> 1) & 7);
}

// index & 6 is twice the pair's position within its byte, which is already the shift: index 13 is
// pair 6, byte base + 1, shift 4. The tables cover input kinds only, so callers test IsInputKind
// first.
int PairField(const uint16_t (&bases)[kInputKinds], int kind, int index, SimImage scene) {
  const uint8_t byte = scene[bases[kind] + index / (2 * kFieldPairsPerByte)];
  return (byte >> (index & 6)) & kFieldMask;
}

// Turns away KIND_NONE, the kinds past the end of the table and those inside it that hold kNoByte.
bool HasPairBit(int kind) {
  return kind >= 0 && kind < static_cast<int>(std::size(kPairBitBase)) && kPairBitBase[kind] != kNoByte;
}

}  // namespace

SceneBitPlace VirtualCmuPairBitPlace(int kind, int index) {
  return {static_cast<uint16_t>(kPairBitBase[kind] + index / (2 * kPairsPerByte)), (index >> 1) & 7};
}

SceneBitPlace VirtualCmuLrMonoPlace(int kind, int index) {
  return {static_cast<uint16_t>(kLrMonoBase[kind] + index / (2 * kFieldPairsPerByte)), index & 6};
}

SceneBitPlace VirtualCmuPanModePlace(int kind, int index) {
  return {static_cast<uint16_t>(kPanModeBase[kind] + index / (2 * kFieldPairsPerByte)), index & 6};
}

// This bit belongs to one channel, not to the pair, so the two members have separate bits in the
// same byte.
SceneBitPlace VirtualCmuVariPanLinkPlace(int kind, int index) {
  return {static_cast<uint16_t>(kVariPanLinkBase[kind] + index / kPairsPerByte), index & 7};
}

int SceneBit(SimImage scene, size_t address, int bit) { return (scene[address] >> bit) & 1; }

int VirtualCmuIsPaired(int kind, int index, SimImage scene) {
  // Has to come before HasPairBit, which would report ST IN as unpaired because its table entries
  // are kNoByte.
  if (IsStInKind(kind)) return 1;
  if (!HasPairBit(kind)) return 0;
  return PairBit(kind, index, scene);
}

// Kinds without the field count as stereo. VirtualCmuIsPairLinked is therefore 1 for outputs too
// and does not show that they are paired.
int VirtualCmuPairLrMonoType(int kind, int index, SimImage scene) {
  return IsInputKind(kind) ? PairField(kLrMonoBase, kind, index, scene) : LR_MONO_STEREO;
}

int VirtualCmuPairPanMode(int kind, int index, SimImage scene) {
  return IsInputKind(kind) ? PairField(kPanModeBase, kind, index, scene) : PAN_MODE_INDEPENDENT;
}

int VirtualCmuIsPairLinked(int kind, int index, SimImage scene) {
  return VirtualCmuPairLrMonoType(kind, index, scene) == LR_MONO_STEREO ? 1 : 0;
}

int VirtualCmuIsPairPanBal(int kind, int index, SimImage scene) {
  return IsInputKind(kind) && VirtualCmuPairPanMode(kind, index, scene) == PAN_MODE_BAL ? 1 : 0;
}

int VirtualCmuIsVariPanLink(int kind, int index, SimImage scene) {
  if (!IsInputKind(kind)) return 0;
  return SceneBit(scene, kVariPanLinkBase[kind] + index / kPairsPerByte, index & 7);
}

int VirtualCmuIsMixBusFixed(int mix, SimImage scene) {
  return SceneBit(scene, SC_MIX_BUS_MODE + mix / (2 * kPairsPerByte), (mix >> 1) & 7);
}

int VirtualCmuIsGeqPaired(int geq, SimImage scene) { return PairBit(KIND_GEQ, geq, scene); }

// Takes the channel number counted across all input blocks. Channel 13 checks 12 and 13, which are
// bits 4 and 5 of byte 361; one set bit is enough to return 0.
int VirtualCmuIsPairFreeOfGainAdjust(int channel, SimImage scene) {
  const int even = channel & ~1;
  auto selected = [&scene](int c) { return SceneBit(scene, kGainAdjustBase + c / kPairsPerByte, c & 7); };
  return !selected(even) && !selected(even + 1) ? 1 : 0;
}

int VirtualCmuKindOfRangeStart(uint16_t rowStart) {
  const uint16_t row = VirtualCmuFindSceneRange(rowStart);
  if (row == SCENE_RANGE_NONE) return KIND_NONE;
  return VirtualCmuAddressRangeTable[row].kind;
}

bool VirtualCmuIsLinkedInputPair(int kind, int index, SimImage scene) {
  if (IsChKind(kind)) return VirtualCmuIsPaired(kind, index, scene) && VirtualCmuIsPairLinked(kind, index, scene);
  if (IsStInKind(kind)) return VirtualCmuIsPairLinked(kind, index, scene);
  return false;
}

bool PassesPairTest(PairTest test, int kind, int index, SimImage scene) {
  switch (test) {
    case PairTest::PairedAndLinked:
      return VirtualCmuIsPaired(kind, index, scene) && VirtualCmuIsPairLinked(kind, index, scene);
    case PairTest::Linked:
      return VirtualCmuIsPairLinked(kind, index, scene);
    case PairTest::Paired:
      return VirtualCmuIsPaired(kind, index, scene);
    case PairTest::Always:
      return true;
    // Both fail alike here. Handlers that tell them apart look at the rule's value themselves.
    case PairTest::None:
    case PairTest::Never:
      break;
  }
  return false;
}

// Pan 0 gives -63, which is 0x41 in seven bits and 0xC1 with the flag; pan 126 gives 0x3F and
// 0xBF.
uint8_t VirtualCmuPanToSendForm(int pan) {
  return static_cast<uint8_t>(((pan - PAN_CENTRE) & kSendPanValueMask) | SEND_PAN_FLAG);
}

int VirtualCmuSendFormToPan(uint8_t byte) {
  int value = byte & kSendPanValueMask;
  // Extends the sign from bit 6: 0xC1 is masked to 65, less 128 is -63, which is pan 0.
  if (value & kSendPanSignBit) value -= kSendPanValueMask + 1;
  return value + PAN_CENTRE;
}

uint8_t VirtualCmuSendFormToPanByte(uint8_t byte) {
  // With the sign bit set, the flag in bit 7 already completes a negative pan byte (0xC1 is -63),
  // so it must stay. Otherwise it has to go: 0xBF becomes 0x3F.
  return (byte & kSendPanSignBit) ? byte : static_cast<uint8_t>(byte & kPanByteLowBits);
}

uint8_t VirtualCmuPanToPanByte(int pan) { return static_cast<uint8_t>(pan - PAN_CENTRE); }

void SetLinkAddress(uint8_t* message, uint16_t address) {
  message[LINK_OFS_ADDRESS] = static_cast<uint8_t>(address >> 8);
  message[LINK_OFS_ADDRESS + 1] = static_cast<uint8_t>(address & 0xFF);
}

// Expects exactly one code and room for a second. Bits 2k and 2k + 1 share a byte, so flipping the
// lowest bit number leaves the offset valid.
void VirtualCmuAddPartnerBit(uint8_t* message, int value, int offset, int bit) {
  message[LINK_OFS_COUNT] += 1;
  LinkData(message)[1] = MakeBitWriteCode(value, offset, bit ^ 1);
}

void VirtualCmuSpreadToPairBytes(uint8_t* message) {
  message[LINK_OFS_COUNT] += 1;
  // Finds the even member only in rows that start at an even address: a write to row + 5 becomes
  // two equal bytes at row + 4.
  SetLinkAddress(message, LinkAddress(message) & ~1u);
  LinkData(message)[1] = LinkData(message)[0];
}

int VirtualCmuCopyShifted(const uint8_t* source, uint8_t* destination, int delta) {
  std::memmove(destination, source, LinkTotalLength(source));
  SetLinkAddress(destination, static_cast<uint16_t>(LinkAddress(source) + delta));
  return 1;
}

void VirtualCmuSetPairWrite(uint8_t* message, uint16_t address, uint8_t count, uint8_t byte0,
                            uint8_t byte1) {
  SetLinkAddress(message, address);
  message[LINK_OFS_COUNT] = count;
  LinkData(message)[0] = byte0;
  LinkData(message)[1] = byte1;
}

void VirtualCmuSetBlockWrite(uint8_t* message, size_t length, uint16_t base, uint16_t offset) {
  SetLinkHeader(message, length, AREA_SCENE | LINK_OP_DATA, 0, LinkSourceId(message),
                static_cast<uint16_t>(base + offset));
}

void VirtualCmuFoldBitWrite(uint8_t* message, SimImage image) {
  const size_t address = LinkAddress(message);
  // The codes name single bits, so the others come from the image's present byte, or from 0 past
  // its end.
  uint8_t result = address < image.size() ? image[address] : 0;
  const int codes = LinkDataLength(message);
  for (int i = 0; i < codes; ++i) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[i]);
    const uint8_t mask = static_cast<uint8_t>(1u << code.bit);
    // Codes apply in order, so the last one for a bit wins. Image byte 0x01 with "set bit 2, clear
    // bit 0" gives 0x04.
    result = code.value ? (result | mask) : (result & ~mask);
  }
  message[LINK_OFS_COUNT] = static_cast<uint8_t>(LINK_COUNT_OVERHEAD + 1);
  message[LINK_OFS_TYPE] &= ~LINK_OP_MASK;
  // Stored after the loop because the first code occupies this byte until then.
  LinkData(message)[0] = result;
}

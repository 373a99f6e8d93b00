#pragma once
// Whether two channels are linked is read from the engine's own scene image at each write.
// These are those tests, the pan forms, and the reshaping of a message so that it covers
// the partner too.
#include <cstdint>

#include "data/maps/scene_map.h"
#include "sim/virtual_cmu.h"

// Channel kinds of the scene's blocks; a pair is always (2k, 2k + 1) within a kind.
enum ChannelKind : int {
  KIND_NONE = -1,
  KIND_CH_1_24 = 0,
  KIND_CH_25_48 = 1,
  KIND_CH_49_72 = 2,
  KIND_CH_73_96 = 3,
  KIND_ST_IN_1_4 = 4,
  KIND_ST_IN_5_8 = 5,
  KIND_MIX = 6,
  KIND_MATRIX = 7,
  KIND_STEREO = 8,
  KIND_GEQ = 9,
  KIND_DCA = 10,     // DCA faders: never paired
  KIND_SUB_IN = 11,  // the SUB IN matrix sources: never paired
};

constexpr bool IsChKind(int kind) { return kind >= KIND_CH_1_24 && kind <= KIND_CH_73_96; }
constexpr bool IsStInKind(int kind) { return kind == KIND_ST_IN_1_4 || kind == KIND_ST_IN_5_8; }
constexpr bool IsInputKind(int kind) { return IsChKind(kind) || IsStInKind(kind); }
constexpr int PartnerOf(int index) { return index ^ 1; }
constexpr bool IsOddMember(int index) { return (index & 1) != 0; }

// LR-MONO types of an input pair.
constexpr int LR_MONO_STEREO = 0;
constexpr int LR_MONO_L = 1;
constexpr int LR_MONO_R = 2;
constexpr int LR_MONO_LR = 3;
// Pair pan modes of an input pair.
constexpr int PAN_MODE_INDEPENDENT = 0;
constexpr int PAN_MODE_GANGED = 1;
constexpr int PAN_MODE_MIRROR = 2;
constexpr int PAN_MODE_BAL = 3;

constexpr int PAN_LEFT = 0;
constexpr int PAN_RIGHT = 126;

int VirtualCmuIsPaired(int kind, int index, SimImage scene);
int VirtualCmuIsPairLinked(int kind, int index, SimImage scene);
int VirtualCmuIsPairPanBal(int kind, int index, SimImage scene);
int VirtualCmuIsVariPanLink(int kind, int index, SimImage scene);
int VirtualCmuIsMixBusFixed(int mix, SimImage scene);
int VirtualCmuIsGeqPaired(int geq, SimImage scene);
int VirtualCmuIsPairFreeOfGainAdjust(int channel, SimImage scene);
// The channel kind a range row serves, KIND_NONE for rows of no channel.
int VirtualCmuKindOfRangeStart(uint16_t rowStart);

int VirtualCmuPairLrMonoType(int kind, int index, SimImage scene);
// Where a pair's flag and its two-bit fields live (kinds with a pair flag; input kinds).
struct SceneBitPlace {
  uint16_t address;
  int shift;
};
SceneBitPlace VirtualCmuPairBitPlace(int kind, int index);
SceneBitPlace VirtualCmuLrMonoPlace(int kind, int index);
SceneBitPlace VirtualCmuPanModePlace(int kind, int index);
SceneBitPlace VirtualCmuVariPanLinkPlace(int kind, int index);
int SceneBit(SimImage scene, size_t address, int bit);
int VirtualCmuPairPanMode(int kind, int index, SimImage scene);
// CH pairs must be paired and stereo, ST IN pairs (always paired) stereo.
bool VirtualCmuIsLinkedInputPair(int kind, int index, SimImage scene);

// How a handler decides whether a write also covers the partner, per block kind.
enum class PairTest : uint8_t {
  None,              // the handler has no such row
  Never,
  PairedAndLinked,   // paired, and LR-MONO type 0
  Linked,            // LR-MONO type 0
  Paired,
  Always,
};
bool PassesPairTest(PairTest test, int kind, int index, SimImage scene);

// Pan forms: a channel pan byte holds pan - 63; a send byte to the even bus of a paired bus
// holds ((pan - 63) & 0x7F) | 0x80.
constexpr uint8_t SEND_PAN_FLAG = 0x80;
uint8_t VirtualCmuPanToSendForm(int pan);
int VirtualCmuSendFormToPan(uint8_t byte);
uint8_t VirtualCmuSendFormToPanByte(uint8_t byte);
uint8_t VirtualCmuPanToPanByte(int pan);

// Message shaping, in place.
void VirtualCmuAddPartnerBit(uint8_t* message, int value, int offset, int bit);
void VirtualCmuSpreadToPairBytes(uint8_t* message);
int VirtualCmuCopyShifted(const uint8_t* source, uint8_t* destination, int delta);
void VirtualCmuSetPairWrite(uint8_t* message, uint16_t address, uint8_t count, uint8_t byte0,
                            uint8_t byte1);
void VirtualCmuSetBlockWrite(uint8_t* message, size_t length, uint16_t base, uint16_t offset);
void VirtualCmuFoldBitWrite(uint8_t* message, SimImage image);
void SetLinkAddress(uint8_t* message, uint16_t address);

#pragma once
// What every parameter accessor shares: the channel ranges, the live data store, and the
// reads and sends of one area byte. A send goes through the store's Set form for the area's
// code (the image changes on the echo); a byte shared by several parameters is composed from the last value
// sent for it until that echo has arrived.
#include <cstdint>

#include "data/link/link_message.h"
#include "data/maps/scene_map.h"

class CSystemData;

namespace param {

// Channel -1 addresses the library edit record instead of a console channel.
constexpr int EDIT_RECORD = -1;

// Value forms.
constexpr uint8_t PAN_FORM_BIT = 0x80;   // a send byte that holds a pan
constexpr uint8_t SEVEN_BITS = 0x7F;
constexpr uint16_t PATCH_NONE = 0xFFFF;

// The live store, or nullptr before it exists.
CSystemData* Store();

inline bool IsInputChannel(int ch) { return ch >= 0 && ch < INPUT_CHANNELS; }
inline bool IsOutputChannel(int ch) { return ch >= 0 && ch < OUTPUT_CHANNELS; }
inline bool IsStereoHalf(int ch) { return ch >= STEREO_HALF_FIRST && ch < INPUT_CHANNELS; }
inline bool IsMixOutput(int ch) { return ch >= 0 && ch < OUTPUT_MATRIX_FIRST; }
inline bool IsMatrixOutput(int ch) { return ch >= OUTPUT_MATRIX_FIRST && ch < OUTPUT_STEREO_FIRST; }
inline bool IsStereoOutput(int ch) { return ch >= OUTPUT_STEREO_FIRST && ch < OUTPUT_CHANNELS; }
inline bool IsMix(int m) { return m >= 0 && m < MIX_COUNT; }
// STEREO A (72, 73) is bus 0, STEREO B (74, 75) bus 1.
inline int StereoBus(int ch) { return (ch - OUTPUT_STEREO_FIRST) >> 1; }
// The bit of a channel in its byte: MIX and MATRIX by channel, the STEREO halves of a bus share one.
inline int OutputBit(int ch) { return IsStereoOutput(ch) ? (ch & 7) >> 1 : ch & 7; }
// One bit per channel pair.
inline int PairBit(int ch) { return (ch >> 1) & 7; }

// Centred values and the send-byte form.
inline uint8_t CentredByte(int value) { return static_cast<uint8_t>(value - PAN_CENTRE); }
inline uint8_t PanFormByte(int value) {
  return static_cast<uint8_t>((CentredByte(value) & SEVEN_BITS) | PAN_FORM_BIT);
}
// Bits 0-6 of b with bit 6 copied into bit 7.
uint8_t SignExtend7(uint8_t b);
// A pan-form send byte becomes its pan 0..126 (and 1 is returned); a level byte stays (0).
int DecodeSendPanByte(uint8_t& byte);

// The areas these accessors address: AREA_SCENE, AREA_PATCH, AREA_UNIT, AREA_ENGINE_SETUP,
// AREA_CONSOLE_SETUP and AREA_COMMON_SETUP, each resolved once per access by the store's
// SelectedEngineArea, so they mean the selected engine's Scene, Patch, Unit and Engine Setup
// and console A's Console Setup. The Patch area has no bit writes.
int GetBit(AreaCode area, int address, int bit);
int GetByte(AreaCode area, int address);
int GetWord(AreaCode area, int address);   // big-endian
// The byte a field setter starts from: the last value sent while its echo is on the way.
int ComposedByte(AreaCode area, int address);
// The same for a big-endian word: multi-step operations see their own earlier writes.
int ComposedWord(AreaCode area, int address);

bool SendBit(AreaCode area, int address, int bit, int value);   // non-zero value counts as 1
bool SendByte(AreaCode area, int address, int value);
bool SendWord(AreaCode area, int address, int value);
bool SendBytes(AreaCode area, int address, const uint8_t* data, int length);
// The same on a given store.
bool SendBytes(CSystemData& sd, AreaCode area, int address, const uint8_t* data, int length);
// Replaces the bits of `mask` in the composed byte with those of `bits` and sends the byte.
bool SendField(AreaCode area, int address, uint8_t mask, uint8_t bits);

// Replaces the bits of `mask` in `byte`.
inline uint8_t WithField(uint8_t byte, uint8_t mask, uint8_t bits) {
  return static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}
inline uint8_t WithBit(uint8_t byte, int bit, int value) {
  return WithField(byte, static_cast<uint8_t>(1u << bit), value ? 0xFF : 0);
}

// A byte that an accessor reads and writes: the edit record's byte when `record` is set (read
// and written at once, nothing sent), else the area byte. An address below 0 marks a channel
// or index out of range: reads give 0 and writes do nothing. The address maps answer 0 for a
// channel that has no such field, and no accessor's field lies at address 0, so InArea takes
// 0 as "no field" too.
struct ByteTarget {
  AreaCode area = AREA_SCENE;
  int address = -1;
  uint8_t* record = nullptr;
};
inline ByteTarget InRecord(uint8_t* byte) { return {AREA_SCENE, 0, byte}; }
inline ByteTarget InArea(AreaCode area, int address) { return {area, address > 0 ? address : -1, nullptr}; }
constexpr ByteTarget OUT_OF_RANGE{};

int Read(const ByteTarget& target);
void Write(const ByteTarget& target, int value);
void WriteField(const ByteTarget& target, uint8_t mask, uint8_t bits);

// A flag that is one bit of an area byte, or a 0/1 byte of the edit record.
struct FlagTarget {
  AreaCode area = AREA_SCENE;
  int address = -1;
  int bit = 0;
  uint8_t* record = nullptr;
};
inline FlagTarget FlagInRecord(uint8_t* byte) { return {AREA_SCENE, 0, 0, byte}; }
inline FlagTarget FlagInArea(AreaCode area, int address, int bit) {
  return {area, address > 0 ? address : -1, bit, nullptr};
}
constexpr FlagTarget NO_FLAG{};

int ReadFlag(const FlagTarget& target);
void WriteFlag(const FlagTarget& target, int on);

}  // namespace param

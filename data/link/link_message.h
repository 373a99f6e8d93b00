#pragma once
// The vocabulary of the console link: area codes, image sizes, the data-change window
// messages, the byte layout of a link message, its operations, ids and special forms.
// Everything that builds or parses a link message (senders, receive path, simulation,
// interface libraries) uses these names.
#include <cstddef>
#include <cstdint>

#include "iface/common/interface_contract.h"
#include "platform/sys/message.h"
#include "platform/sys/program_messages.h"

// ---- Area codes (6 bits, 0-63) ------------------------------------------------------------
using AreaCode = uint8_t;

constexpr AreaCode AREA_SCENE = 0;
constexpr AreaCode AREA_PATCH = 1;
constexpr AreaCode AREA_UNIT = 2;
constexpr AreaCode AREA_NAME = 3;
constexpr AreaCode AREA_METER = 4;
constexpr AreaCode AREA_FADER = 5;
constexpr AreaCode AREA_ENGINE_SETUP = 10;
constexpr AreaCode AREA_CONSOLE_SETUP = 11;
constexpr AreaCode AREA_ENGINE_STATUS = 12;
constexpr AreaCode AREA_CONSOLE_STATUS = 13;
constexpr AreaCode AREA_TRACKING = 15;
constexpr AreaCode AREA_TC_EVENT = 39;
constexpr AreaCode AREA_MIDI = 40;
constexpr AreaCode AREA_COMMON_SETUP = 41;
constexpr AreaCode AREA_EVENT = 48;
constexpr AreaCode AREA_TRANSFER = 56;          // transfer channel of the console link
constexpr AreaCode AREA_TRANSFER_ENGINE_A = 57;
constexpr AreaCode AREA_TRANSFER_ENGINE_B = 58;
// Codes 16-31 address the area of code - 16 on engine B or console 2.
constexpr AreaCode AREA_SECOND_OFFSET = 16;
// Bit 15 of a Scene write's address: the console is told that the write belongs to a copy of
// one channel's data onto another.
constexpr int LINK_SCENE_COPY_MARK = 0x8000;
// Area 55 is never wrapped into a remote-origin event by the senders.
constexpr AreaCode AREA_REMOTE_EXEMPT = 55;
constexpr int AREA_CODE_COUNT = 64;

// ---- Image sizes in bytes --------------------------------------------------------------
constexpr size_t SCENE_IMAGE_SIZE = 20480;
constexpr size_t PATCH_IMAGE_SIZE = 1280;
constexpr size_t UNIT_IMAGE_SIZE = 2976;
constexpr size_t NAME_IMAGE_SIZE = 2560;
constexpr size_t METER_IMAGE_SIZE = 2688;
constexpr size_t FADER_IMAGE_SIZE = 512;
constexpr size_t ENGINE_SETUP_IMAGE_SIZE = 688;
constexpr size_t CONSOLE_SETUP_IMAGE_SIZE = 416;
constexpr size_t ENGINE_STATUS_IMAGE_SIZE = 2816;
constexpr size_t CONSOLE_STATUS_IMAGE_SIZE = 168;
constexpr size_t TRACKING_IMAGE_SIZE = 1280;
constexpr size_t TC_EVENT_IMAGE_SIZE = 8016;
constexpr size_t MIDI_IMAGE_SIZE = 4352;
constexpr size_t COMMON_SETUP_IMAGE_SIZE = 128;

// ---- Data-change and bit-change messages to the main view -------------------------------
// Data change: wParam = first address written, lParam = number of bytes.
// Bit change: wParam = the message's address, lParam = pointer to BitChangeInfo.

// What a bit-change message's lParam points to.
struct BitChangeInfo {
  int32_t bit;     // 0-7
  int32_t count;   // bits from `bit` on (the store sends 1)
};

// Runs fn(bit) for each bit a bit-change message names, kept within the byte.
template <class Fn>
void ForEachChangedBit(const BitChangeInfo& change, Fn fn) {
  constexpr int kByteBits = 8;
  for (int bit = change.bit < 0 ? 0 : change.bit; bit < change.bit + change.count && bit < kByteBits; ++bit) fn(bit);
}

// ---- Link message layout ---------------------------------------------------------------
// count (bytes that follow), type (area | operation), destination, source, address (BE), data.
constexpr size_t LINK_OFS_COUNT = 0;
constexpr size_t LINK_OFS_TYPE = 1;
constexpr size_t LINK_OFS_DEST = 2;
constexpr size_t LINK_OFS_SOURCE = 3;
constexpr size_t LINK_OFS_ADDRESS = 4;
constexpr size_t LINK_OFS_DATA = 6;
constexpr size_t LINK_HEADER_SIZE = LINK_OFS_DATA;
// count = data length + LINK_COUNT_OVERHEAD (type, ids and address).
constexpr size_t LINK_COUNT_OVERHEAD = LINK_HEADER_SIZE - 1;
constexpr size_t LINK_MAX_DATA = 240;
constexpr size_t LINK_MESSAGE_MAX_SIZE = 256;

constexpr uint8_t LINK_AREA_MASK = 0x3F;
constexpr uint8_t LINK_OP_MASK = 0xC0;
constexpr uint8_t LINK_OP_DATA = 0x00;
constexpr uint8_t LINK_OP_BIT = 0x40;
constexpr uint8_t LINK_OP_ANSWER = 0x80;
constexpr uint8_t LINK_OP_REQUEST = 0xC0;

// The PC sends one code per bit write: a message of 7 bytes in all.
constexpr size_t LINK_BIT_WRITE_SIZE = LINK_HEADER_SIZE + 1;
// Two-address messages of the bulk transfer: two big-endian addresses before the data.
constexpr size_t LINK_TWO_ADDRESS_HEADER_SIZE = LINK_HEADER_SIZE + 2;

// ---- Request forms ---------------------------------------------------------------------
constexpr size_t LINK_REQUEST_NORMAL_SIZE = 8;   // 16-bit length
constexpr size_t LINK_REQUEST_LONG_SIZE = 10;    // item and memory-block requests
// Item request: address 0 with length 0 or 2 carries the item (scene) number.
constexpr uint16_t LINK_ITEM_REQUEST_ADDRESS = 0;
// Memory-block requests: event addresses 344-347 carry the block offset before the length.
constexpr uint16_t EVENT_MEMORY_BLOCK_FIRST = 344;
constexpr uint16_t EVENT_MEMORY_BLOCK_LAST = 347;

// ---- Ids -------------------------------------------------------------------------------
constexpr uint8_t LINK_ID_SIMULATION = 15;       // default destination; the simulated console
constexpr uint8_t LINK_ID_CONNECTING = 31;       // default destination while connecting
constexpr uint8_t LINK_ID_PC_CONSOLE = 2;        // own source id on a console link
constexpr uint8_t LINK_ID_PC_ENGINE = 18;        // own source id on an engine link
constexpr uint8_t LINK_ID_ENGINE_PREVIEW = 17;   // live image of an engine whose preview is on
constexpr int LINK_ID_DEFAULT = -1;              // sender argument: use the default id

// ---- Special messages ------------------------------------------------------------------
// Link-status message: count 1; the second byte (LINK_STATUS_CONSOLE, LINK_STATUS_ENGINE)
// tells which link the peer addresses.
constexpr uint8_t LINK_STATUS_COUNT = 1;
// Data writes on the Meter area at this address or above carry compressed meter frames.
constexpr uint16_t METER_FRAME_ADDRESS = 4096;
// An event the senders still route to the simulation while a connection is being made.
constexpr uint16_t EVENT_CONNECT_SIMULATED = 421;

// ---- Field access on a whole message (count byte first) --------------------------------
inline uint8_t LinkCount(const uint8_t* m) { return m[LINK_OFS_COUNT]; }
inline size_t LinkTotalLength(const uint8_t* m) { return size_t{m[LINK_OFS_COUNT]} + 1; }
inline AreaCode LinkArea(const uint8_t* m) { return m[LINK_OFS_TYPE] & LINK_AREA_MASK; }
inline uint8_t LinkOperation(const uint8_t* m) { return m[LINK_OFS_TYPE] & LINK_OP_MASK; }
inline uint8_t LinkDestId(const uint8_t* m) { return m[LINK_OFS_DEST]; }
inline uint8_t LinkSourceId(const uint8_t* m) { return m[LINK_OFS_SOURCE]; }
inline uint16_t LinkAddress(const uint8_t* m) {
  return static_cast<uint16_t>(m[LINK_OFS_ADDRESS] << 8 | m[LINK_OFS_ADDRESS + 1]);
}
// Data bytes after the header; negative for a message shorter than a header.
inline int LinkDataLength(const uint8_t* m) {
  return int{m[LINK_OFS_COUNT]} - static_cast<int>(LINK_COUNT_OVERHEAD);
}
inline const uint8_t* LinkData(const uint8_t* m) { return m + LINK_OFS_DATA; }
inline uint8_t* LinkData(uint8_t* m) { return m + LINK_OFS_DATA; }

// Fills the six header bytes for `dataLength` data bytes.
inline void SetLinkHeader(uint8_t* m, size_t dataLength, uint8_t type, uint8_t dest,
                          uint8_t source, uint16_t address) {
  m[LINK_OFS_COUNT] = static_cast<uint8_t>(dataLength + LINK_COUNT_OVERHEAD);
  m[LINK_OFS_TYPE] = type;
  m[LINK_OFS_DEST] = dest;
  m[LINK_OFS_SOURCE] = source;
  m[LINK_OFS_ADDRESS] = static_cast<uint8_t>(address >> 8);
  m[LINK_OFS_ADDRESS + 1] = static_cast<uint8_t>(address & 0xFF);
}

// One whole link message in a buffer of the largest size.
struct LinkMessage {
  uint8_t bytes[LINK_MESSAGE_MAX_SIZE] = {};

  uint8_t Count() const { return LinkCount(bytes); }
  size_t TotalLength() const { return LinkTotalLength(bytes); }
  AreaCode Area() const { return LinkArea(bytes); }
  uint8_t Operation() const { return LinkOperation(bytes); }
  uint8_t DestId() const { return LinkDestId(bytes); }
  uint8_t SourceId() const { return LinkSourceId(bytes); }
  uint16_t Address() const { return LinkAddress(bytes); }
  int DataLength() const { return LinkDataLength(bytes); }
  const uint8_t* Data() const { return LinkData(bytes); }
  uint8_t* Data() { return LinkData(bytes); }
};

// ---- Bit-write code byte ---------------------------------------------------------------
// bit 6 the new value, bits 3-5 a byte offset added to the message's address, bits 0-2 the bit.
constexpr uint8_t BIT_CODE_VALUE = 0x40;
constexpr int BIT_CODE_OFFSET_SHIFT = 3;
constexpr uint8_t BIT_CODE_FIELD_MASK = 0x07;

constexpr uint8_t MakeBitWriteCode(int value, int offset, int bit) {
  return static_cast<uint8_t>((value & 1) * BIT_CODE_VALUE |
                              (offset & BIT_CODE_FIELD_MASK) << BIT_CODE_OFFSET_SHIFT |
                              (bit & BIT_CODE_FIELD_MASK));
}

struct BitWriteCode {
  int value;    // 0 or 1
  int offset;   // 0-7
  int bit;      // 0-7
};

constexpr BitWriteCode SplitBitWriteCode(uint8_t code) {
  return {(code & BIT_CODE_VALUE) ? 1 : 0, (code >> BIT_CODE_OFFSET_SHIFT) & BIT_CODE_FIELD_MASK,
          code & BIT_CODE_FIELD_MASK};
}

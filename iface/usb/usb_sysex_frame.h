#pragma once
// One link message as one MIDI system-exclusive message: F0, a fixed 13-byte header with
// the length and the model tag, the compressed frame repacked 8-to-7 bits, a checksum, F7.
#include <cstddef>
#include <cstdint>

#include "iface/common/frame_compression.h"

namespace iface {

constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr size_t kSysexHeaderBytes = 13;            // after F0: 43 00 7E, length, tag
constexpr size_t kSysexPayloadOffset = 1 + kSysexHeaderBytes;
constexpr size_t kSysexOverheadBytes = kSysexPayloadOffset + 2;   // checksum and F7
// Bytes of a body (without F0 and F7) around its payload: header and checksum.
constexpr size_t kSysexBodyOverheadBytes = kSysexHeaderBytes + 1;

// Packs `size` payload bytes 8-to-7 bits into `out` (room for size + size / 7 + 3 bytes).
// `sum` receives the sum of the packed bytes. Returns the number of packed bytes M.
size_t Pack7Bit(uint8_t* out, const uint8_t* payload, size_t size, uint32_t* sum);

// Writes F0, the header, the checksum and F7 around the M packed bytes already at offset
// kSysexPayloadOffset of `frame`. Returns M + 16.
size_t BuildSysexFrame(uint8_t* frame, size_t packedBytes, uint32_t sum);

// Checks a received body (without F0 and F7) against the header; the length bytes are not
// compared. Returns the checksum byte, or -1.
int CheckSysexHeader(const uint8_t* body, size_t bodyBytes);

// Unpacks M packed bytes into `out` (at most `capacity` bytes) and checks the checksum.
// Returns the bytes rebuilt, or -1 on a checksum failure or when `out` is too small.
int Unpack7Bit(uint8_t* out, size_t capacity, const uint8_t* packed, size_t packedBytes, int checksum);

// Largest whole sysex message PackSysexMessage writes.
constexpr size_t kMaxSysexFrameBytes = kMaxFrameBytes + kMaxFrameBytes / 7 + kSysexOverheadBytes + 4;

// A link message (count byte first, at most 253 body bytes) as one whole sysex message in
// `frame` (kMaxSysexFrameBytes): compressed with the USB head, packed 8-to-7 bits, framed.
// Returns the bytes written.
size_t PackSysexMessage(uint8_t* frame, const uint8_t* message);

// A received body (without F0 and F7) back to its link message in `out` (kMaxMessageBytes):
// header and checksum checked, unpacked 7-to-8 bits, the frame expanded (a payload of one or
// two bytes is a message as it stands, when its count byte agrees). Returns the message's bytes with its count byte,
// kBodyHeaderRefused when the header or its size is wrong, 0 when the payload does not
// rebuild a message.
constexpr int kBodyHeaderRefused = -1;
int UnpackSysexBody(uint8_t* out, const uint8_t* body, size_t bodyBytes);

}  // namespace iface

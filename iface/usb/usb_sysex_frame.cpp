/*
 * Turns link messages into system-exclusive frames and back. Outbound, the message is compressed,
 * its payload is spread into bytes below 0x80 directly at its final place in the frame, and the
 * header, checksum and F7 are then written around it. Inbound, the header is checked first, then
 * the checksum over the packed bytes, and only then is the payload rebuilt and expanded.
 */
#include "iface/usb/usb_sysex_frame.h"

#include <algorithm>
#include <cstring>

namespace iface {
namespace {

constexpr uint8_t kHeaderTemplate[kSysexHeaderBytes] = {0x43, 0x00, 0x7E, 0x00, 0x00, 'J', 'W',
                                                        ' ',  ' ',  '8',  'B',  '4',  '2'};
constexpr size_t kLengthHigh = 3;   // positions in the header
constexpr size_t kLengthLow = 4;
constexpr size_t kTagOffset = 5;
constexpr size_t kTagBytes = 8;
constexpr uint8_t kSevenBits = 0x7F;
constexpr uint8_t kTopBit = 0x80;
constexpr size_t kGroupBytes = 7;
constexpr int kHighBitsShift = 6;           // a split first byte: bits 7-6, then bits 5-0
constexpr uint8_t kLowSixBits = 0x3F;
constexpr size_t kMinPayloadToSplit = 3;
constexpr size_t kMinPackedToJoin = 4;

// The checksum covers the tag but neither the first three header bytes nor the length, so an empty
// payload gives 449 & 0x7F = 65.
uint32_t TagSum() {
  uint32_t sum = 0;
  for (size_t i = 0; i < kTagBytes; ++i) sum += kHeaderTemplate[kTagOffset + i];
  return sum;
}

}  // namespace

// From three bytes on, the first byte is split in two and the rest goes in groups of up to seven,
// each behind a byte holding their top bits. C5 81 02 becomes 03 05, then 40 (only the 81 had its
// top bit set), then 01 02.
size_t Pack7Bit(uint8_t* out, const uint8_t* payload, size_t size, uint32_t* sum) {
  size_t w = 0;
  size_t r = 0;
  if (size >= kMinPayloadToSplit) {
    out[w++] = static_cast<uint8_t>(payload[0] >> kHighBitsShift);
    out[w++] = static_cast<uint8_t>(payload[0] & kLowSixBits);
    r = 1;
  }
  while (r < size) {
    const size_t group = std::min(kGroupBytes, size - r);
    uint8_t& lead = out[w++];
    lead = 0;
    for (size_t j = 0; j < group; ++j) {
      const uint8_t byte = payload[r + j];
      // Bit 6 belongs to a group's first byte even when the group is short, so unpacking needs no
      // group size.
      if (byte & kTopBit) lead |= static_cast<uint8_t>(1u << (kGroupBytes - 1 - j));
      out[w++] = byte & kSevenBits;
    }
    r += group;
  }
  uint32_t total = 0;
  for (size_t i = 0; i < w; ++i) total += out[i];
  if (sum) *sum = total;
  return w;
}

size_t BuildSysexFrame(uint8_t* frame, size_t packedBytes, uint32_t sum) {
  frame[0] = kSysexStart;
  std::memcpy(frame + 1, kHeaderTemplate, kSysexHeaderBytes);
  // The length counts the tag and the packed bytes but not the checksum: 200 packed bytes give
  // 208, sent as 1 and 80.
  const size_t length = packedBytes + kTagBytes;
  frame[1 + kLengthHigh] = static_cast<uint8_t>((length >> 7) & kSevenBits);
  frame[1 + kLengthLow] = static_cast<uint8_t>(length & kSevenBits);
  frame[kSysexPayloadOffset + packedBytes] = static_cast<uint8_t>((sum + TagSum()) & kSevenBits);
  frame[kSysexPayloadOffset + packedBytes + 1] = kSysexEnd;
  return packedBytes + kSysexOverheadBytes;
}

int CheckSysexHeader(const uint8_t* body, size_t bodyBytes) {
  // The size check also keeps UnpackSysexBody's subtraction of the 14 overhead bytes from
  // wrapping.
  if (body == nullptr || bodyBytes < kSysexBodyOverheadBytes) return -1;
  for (size_t i = 0; i < kSysexHeaderBytes; ++i) {
    if (i != kLengthHigh && i != kLengthLow && body[i] != kHeaderTemplate[i]) return -1;
  }
  return body[bodyBytes - 1];
}

int Unpack7Bit(uint8_t* out, size_t capacity, const uint8_t* packed, size_t packedBytes, int checksum) {
  uint32_t sum = 0;
  for (size_t i = 0; i < packedBytes; ++i) sum += packed[i];
  if (static_cast<int>(((sum & 0xFF) + TagSum()) & kSevenBits) != checksum) return -1;
  size_t w = 0;
  size_t r = 0;
  auto put = [&](uint8_t byte) {
    if (w == capacity) return false;
    out[w++] = byte;
    return true;
  };
  // Two payload bytes pack into three and three into five, so four or more means a split first
  // byte.
  if (packedBytes >= kMinPackedToJoin) {
    if (!put(static_cast<uint8_t>((packed[0] << kHighBitsShift) | packed[1]))) return -1;
    r = 2;
  }
  while (r < packedBytes) {
    const uint8_t lead = packed[r++];
    for (size_t j = 0; j < kGroupBytes && r < packedBytes; ++j) {
      const uint8_t top = (lead >> (kGroupBytes - 1 - j)) & 1u ? kTopBit : 0;
      if (!put(static_cast<uint8_t>(packed[r++] | top))) return -1;
    }
  }
  return static_cast<int>(w);
}

size_t PackSysexMessage(uint8_t* frame, const uint8_t* message) {
  uint8_t compressed[kMaxFrameBytes + 1];
  const size_t packedFrom = PackFrame(compressed, message, FrameHead::Usb);
  // When PackFrame returns 0 the frame carries no payload, and UnpackSysexBody answers 0 for it.
  const size_t payload = packedFrom == 0 ? 0 : packedFrom + 1;   // the leading type byte travels too
  uint32_t sum = 0;
  const size_t packed = Pack7Bit(frame + kSysexPayloadOffset, compressed, payload, &sum);
  return BuildSysexFrame(frame, packed, sum);
}

int UnpackSysexBody(uint8_t* out, const uint8_t* body, size_t bodyBytes) {
  const int checksum = CheckSysexHeader(body, bodyBytes);
  if (checksum < 0) return kBodyHeaderRefused;
  // The packed frame is at most a frame of kMaxFrameBytes; a longer payload is refused.
  uint8_t payload[kMaxFrameBytes];
  const int rebuilt = Unpack7Bit(payload, sizeof payload, body + kSysexHeaderBytes,
                                 bodyBytes - kSysexBodyOverheadBytes, checksum);
  if (rebuilt > 2) return static_cast<int>(UnpackFrame(out, payload, static_cast<size_t>(rebuilt), FrameHead::Usb));
  // A short payload is the message itself: its count byte must say what it holds, or the
  // receiver would read a longer message than was rebuilt.
  if (rebuilt <= 0 || payload[0] + 1 != rebuilt) return 0;
  std::memcpy(out, payload, static_cast<size_t>(rebuilt));
  return rebuilt;
}

}  // namespace iface

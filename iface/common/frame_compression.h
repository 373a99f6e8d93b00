#pragma once
// Run-length byte stuffing of link messages, framed by 0xD0 ... 0xD1.
//
// The codes 0xD0-0xDF never appear raw between the two frame marks, so a receiver can find
// frame boundaries in a byte stream. Runs of 4 to 14 equal ordinary bytes become
// (0xD0 + length, byte); runs of 1 to 16 reserved bytes (0xD0-0xDF) become
// (0xDF, ((length - 1) << 4) | (byte & 0x0F)).
#include <cstddef>
#include <cstdint>

namespace iface {

constexpr uint8_t kFrameStart = 0xD0;
constexpr uint8_t kFrameEnd = 0xD1;
constexpr uint8_t kReservedFirst = 0xD0;
constexpr uint8_t kReservedLast = 0xDF;
constexpr uint8_t kReservedRun = 0xDF;

// Largest link message with its count byte; the expander never writes more.
constexpr size_t kMaxMessageBytes = 256;
// Compression at most doubles the body; the frame adds a head of 3 or 4 bytes and the end.
constexpr size_t kMaxFrameBytes = 2 * kMaxMessageBytes + 8;

// Serial head: D0 Lh Ll <L bytes> D1. USB head: the type byte uncompressed in front of that.
enum class FrameHead { Serial, Usb };

// Compresses `message` (count byte, then that many body bytes) into `out`, which holds at
// least kMaxFrameBytes. Returns L + 4 (serial: the whole frame; USB: the frame without its
// leading type byte). The USB head refuses a count of 0 or 1 (returns 0, writes nothing).
size_t PackFrame(uint8_t* out, const uint8_t* message, FrameHead head);

// Expands a frame into `out` (kMaxMessageBytes), rebuilding the count byte. `frame` starts
// at the byte after 0xD0 (serial) or at the leading type byte (USB); `frameBytes` is how many
// bytes of it are available. Returns the bytes written with the count byte, or 0 when the
// frame is cut short or would expand beyond kMaxMessageBytes (a faulty peer).
size_t UnpackFrame(uint8_t* out, const uint8_t* frame, size_t frameBytes, FrameHead head);

// Serial frames: `countField` points at the 16-bit count after 0xD0. Returns count + 2, the
// number of bytes a complete frame holds between its 0xD0 and 0xD1.
size_t ReadFrameLength(const uint8_t* countField);

}  // namespace iface

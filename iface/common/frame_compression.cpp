/*
 * Packs count-prefixed messages into frames for the serial and USB links and unpacks them again.
 * PackFrame has CompressBody shorten runs, then puts a start byte, a two-byte length and an end
 * byte around the result; UnpackFrame reads the length and expands the codes. The two directions
 * must agree on the codes, so a change to one needs the other.
 */
#include "iface/common/frame_compression.h"

namespace iface {
namespace {

constexpr uint8_t kRunBase = 0xD1;          // 0xD1 + extra copies: run of 4..14
constexpr uint8_t kRunFirst = 0xD4;
constexpr uint8_t kRunLast = 0xDE;
constexpr int kMinExtraForRun = 3;          // a run of 4 equal bytes is worth a run code
constexpr int kMaxExtraOrdinary = 14;       // the 15th equal byte closes a run of 14
constexpr int kMaxExtraReserved = 12;       // a reserved run code holds at most 13
constexpr uint8_t kLowNibble = 0x0F;
constexpr int kNoByte = -1;

bool IsReserved(int byte) { return byte >= kReservedFirst && byte <= kReservedLast; }

// Compresses `count` body bytes to `out`; returns the number of compressed bytes.
size_t CompressBody(uint8_t* out, const uint8_t* body, size_t count) {
  // The output can reach twice count, as a lone reserved byte takes two.
  size_t w = 0;
  int prev = kNoByte;
  int run = 0;
  // A finished run of ordinary bytes (run + 1 copies of prev) becomes one run code.
  auto closeRun = [&] {
    if (run >= kMinExtraForRun && prev != kNoByte && !IsReserved(prev)) {
      // Takes back the run + 1 copies already written: six of 0x40 (run 5) become D6 40.
      w -= static_cast<size_t>(run) + 1;
      out[w++] = static_cast<uint8_t>(kRunBase + run);
      out[w++] = static_cast<uint8_t>(prev);
      prev = kNoByte;
    }
  };
  for (size_t i = 0; i < count; ++i) {
    const int x = body[i];
    if (x != prev) {
      closeRun();
      run = 0;
    }
    if (IsReserved(x)) {
      if (run == 0) {
        out[w++] = kReservedRun;
        out[w++] = static_cast<uint8_t>(x & kLowNibble);
        run = 1;
        prev = x;
      } else {
        // The high nibble holds the extra copies: 17 equal reserved bytes give two codes with high
        // nibbles 12 and 3, for 13 + 4.
        out[w - 1] = static_cast<uint8_t>((run << 4) | (x & kLowNibble));
        run = (run == kMaxExtraReserved) ? 0 : run + 1;
      }
      continue;
    }
    if (x == prev && ++run == kMaxExtraOrdinary) {
      // The 14 copies written become one code and the current byte starts a new run below, so 20
      // of 0x40 give DE 40 D6 40.
      w -= kMaxExtraOrdinary;
      out[w++] = kRunLast;
      out[w++] = static_cast<uint8_t>(prev);
      run = 0;
    }
    out[w++] = static_cast<uint8_t>(x);
    prev = x;
  }
  closeRun();
  return w;
}

void WriteCount(uint8_t* at, size_t count) {
  at[0] = static_cast<uint8_t>(count >> 8);
  at[1] = static_cast<uint8_t>(count);
}

}  // namespace

// For USB the first body byte is also put in front of the frame, and the returned size leaves it
// out: the caller must add one.
size_t PackFrame(uint8_t* out, const uint8_t* message, FrameHead head) {
  const size_t count = message[0];
  const uint8_t* body = message + 1;
  if (head == FrameHead::Usb) {
    if (count < 2) return 0;
    out[0] = body[0];
    ++out;
  }
  out[0] = kFrameStart;
  const size_t l = CompressBody(out + 3, body, count);
  WriteCount(out + 1, l);
  out[3 + l] = kFrameEnd;
  return l + 4;
}

// Counts the two length bytes too: 01 04 gives 262.
size_t ReadFrameLength(const uint8_t* countField) {
  return ((static_cast<size_t>(countField[0]) << 8) | countField[1]) + 2;
}

size_t UnpackFrame(uint8_t* out, const uint8_t* frame, size_t frameBytes, FrameHead head) {
  // A serial frame is passed without its start byte, a USB one with its head and start bytes.
  const size_t headBytes = head == FrameHead::Usb ? 4 : 2;
  if (frameBytes < headBytes) return 0;
  const size_t l = ReadFrameLength(frame + headBytes - 2) - 2;
  if (frameBytes < headBytes + l) return 0;
  const uint8_t* in = frame + headBytes;
  const uint8_t* end = in + l;
  const size_t limit = kMaxMessageBytes - 1;   // body bytes behind the count byte
  size_t w = 1;
  auto put = [&](size_t copies, uint8_t value) {
    if (w - 1 + copies > limit) return false;
    for (size_t i = 0; i < copies; ++i) out[w++] = value;
    return true;
  };
  while (in < end) {
    const uint8_t code = *in;
    bool ok;
    // A code in the last place has no operand to read, so it falls through and is copied as a
    // plain byte.
    if (code == kReservedRun && in + 1 < end) {
      ok = put((in[1] >> 4) + 1u, static_cast<uint8_t>(kReservedFirst | (in[1] & kLowNibble)));
      in += 2;
    } else if (code >= kRunFirst && code <= kRunLast && in + 1 < end) {
      ok = put(code & kLowNibble, in[1]);
      in += 2;
    } else {
      ok = put(1, code);
      ++in;
    }
    // One run too long rejects the whole message, though out may already be partly filled.
    if (!ok) return 0;
  }
  out[0] = static_cast<uint8_t>(w - 1);
  return w;
}

}  // namespace iface

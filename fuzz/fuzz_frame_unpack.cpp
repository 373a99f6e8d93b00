// Any bytes as a frame, both heads: the expander writes at most kMaxMessageBytes, its count
// byte agrees with what it wrote, and what PackFrame packs unpacks to itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "iface/common/frame_compression.h"

namespace {

using iface::FrameHead;
using iface::kMaxMessageBytes;

constexpr uint8_t kCanary = 0xA5;
constexpr size_t kCanaryBytes = 64;

// Unpacks into a buffer with a canary behind the kMaxMessageBytes the expander may use.
size_t CheckedUnpack(uint8_t* out, const uint8_t* frame, size_t n, FrameHead head) {
  std::array<uint8_t, kMaxMessageBytes + kCanaryBytes> buffer;
  buffer.fill(kCanary);
  const size_t length = iface::UnpackFrame(buffer.data(), frame, n, head);
  if (length > kMaxMessageBytes) abort();
  if (std::any_of(buffer.begin() + kMaxMessageBytes, buffer.end(), [](uint8_t b) { return b != kCanary; })) abort();
  if (length > 0 && buffer[0] + 1u != length) abort();
  std::memcpy(out, buffer.data(), kMaxMessageBytes);
  return length;
}

// Packs a message and unpacks the frame again: the message must come back unchanged.
void RoundTrip(const uint8_t* message, FrameHead head) {
  uint8_t frame[iface::kMaxFrameBytes];
  const size_t framed = iface::PackFrame(frame, message, head);
  if (framed == 0) {
    if (head == FrameHead::Usb && message[0] < 2) return;
    abort();
  }
  // The serial frame is handed over from the byte after its 0xD0, the USB one whole.
  const size_t skip = head == FrameHead::Serial ? 1 : 0;
  const size_t frameBytes = framed + (head == FrameHead::Usb ? 1 : 0) - skip;
  // An exact copy, so reading past the frame shows.
  const std::vector<uint8_t> exact(frame + skip, frame + skip + frameBytes);
  uint8_t back[kMaxMessageBytes];
  const size_t length = CheckedUnpack(back, exact.data(), exact.size(), head);
  if (length != message[0] + 1u || std::memcmp(back, message, length) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const FrameHead head = (data[0] & 1) != 0 ? FrameHead::Usb : FrameHead::Serial;
  const std::vector<uint8_t> frame(data + 1, data + size);
  uint8_t message[kMaxMessageBytes];
  if (CheckedUnpack(message, frame.data(), frame.size(), head) > 0) RoundTrip(message, head);

  // The input's bytes as a message of their own (count byte first).
  uint8_t own[kMaxMessageBytes] = {};
  const size_t count = std::min<size_t>(size - 1, kMaxMessageBytes - 1);
  own[0] = static_cast<uint8_t>(count);
  std::copy_n(data + 1, count, own + 1);
  RoundTrip(own, head);
  return 0;
}

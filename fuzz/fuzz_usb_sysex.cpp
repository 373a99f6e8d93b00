// The USB-MIDI receive path without devices: MIDI input blocks of any size into the sysex
// assembler, each body through the header check, the 7-bit unpacking and the frame expander,
// then the sequence check, as the USB interface library does with what the MIDI input hands it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "iface/common/frame_compression.h"
#include "iface/common/sequence_number.h"
#include "iface/usb/sysex_assembler.h"
#include "iface/usb/usb_sysex_frame.h"

namespace {

constexpr uint8_t kCanary = 0x5A;
constexpr size_t kCanaryBytes = 64;

iface::ReceiveSequenceCheck sequence;

void OnBody(const uint8_t* body, size_t n) {
  if (n > iface::SysexAssembler::kBufferSize) abort();
  // An exact copy, so a decoder reading past the body shows.
  const std::vector<uint8_t> exact(body, body + n);
  std::array<uint8_t, iface::kMaxMessageBytes + kCanaryBytes> message;
  message.fill(kCanary);
  const int length = iface::UnpackSysexBody(message.data(), exact.data(), exact.size());
  if (std::any_of(message.begin() + iface::kMaxMessageBytes, message.end(), [](uint8_t b) { return b != kCanary; })) {
    abort();
  }
  if (length <= 0) return;
  if (static_cast<size_t>(length) > iface::kMaxMessageBytes || message[0] + 1 != length) abort();
  sequence.Check(message.data(), nullptr);
}

void OnOverflow(size_t n) {
  if (n != iface::SysexAssembler::kBufferSize) abort();
}

}  // namespace

// Each block: one byte giving its size, then that many bytes of MIDI input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  iface::SysexAssembler assembler(OnBody, OnOverflow);
  sequence.Reset();
  size_t at = 0;
  while (at < size) {
    const size_t wanted = data[at++];
    const size_t n = std::min(wanted, size - at);
    const std::vector<uint8_t> block(data + at, data + at + n);
    assembler.Feed(block.data(), block.size());
    at += n;
  }
  return 0;
}

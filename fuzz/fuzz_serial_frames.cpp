// The serial line's receive path without a port: reads of any size into the frame scanner,
// each frame checked against its count field, expanded and its sequence number taken off,
// as the serial interface library does with what it reads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "iface/common/frame_compression.h"
#include "iface/common/sequence_number.h"
#include "iface/serial/serial_frame_scanner.h"

namespace {

class Receiver : public iface::SerialFrameScanner::Sink {
 public:
  void OnFrame(const uint8_t* afterStart, size_t n) override {
    if (n < 2) abort();   // the scanner never hands over a frame without its count field
    // An exact copy, so a decoder reading past the frame shows.
    const std::vector<uint8_t> frame(afterStart, afterStart + n);
    if (n != iface::ReadFrameLength(frame.data())) return;
    uint8_t message[iface::kMaxMessageBytes];
    const size_t length = iface::UnpackFrame(message, frame.data(), frame.size(), iface::FrameHead::Serial);
    if (length == 0) return;
    if (length > iface::kMaxMessageBytes || message[0] + 1u != length) abort();
    sequence_.Check(message, nullptr);
    if (message[0] + 1u > length) abort();
  }
  void OnOverflow(size_t n) override {
    if (n != iface::SerialFrameScanner::kBufferSize) abort();
  }

 private:
  iface::ReceiveSequenceCheck sequence_;
};

}  // namespace

// Each read: one byte giving its size, then that many bytes of the line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  iface::SerialFrameScanner scanner;
  Receiver receiver;
  size_t at = 0;
  while (at < size) {
    const size_t wanted = data[at++];
    const size_t n = std::min({wanted, size - at, scanner.FreeSpace()});
    std::copy_n(data + at, n, scanner.FreeArea());
    at += n;
    scanner.Scan(n, receiver);
  }
  return 0;
}

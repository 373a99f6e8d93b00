/*
 * Walks each newly read byte once, reports the frames it completes and moves an unfinished one to
 * the buffer's front for the next read.
 */
#include "iface/serial/serial_frame_scanner.h"

#include <cstring>

#include "iface/common/frame_compression.h"

namespace iface {
namespace {
// A 0xD0 or 0xD1 this close behind the frame's 0xD0 is a byte of its count field.
constexpr size_t kCountFieldBytes = 2;
}  // namespace

void SerialFrameScanner::Scan(size_t newBytes, Sink& sink) {
  const size_t end = used_ + newBytes;
  for (size_t i = used_; i < end; ++i) {
    const uint8_t byte = buffer_[i];
    if (!inside_) {
      if (byte == kFrameStart) inside_ = true, start_ = i;
      continue;
    }
    // With the start at 10, indexes 11 and 12 are the count field; a 0xD0 is recognised from 13
    // on, a 0xD1 from 14.
    const size_t between = i - start_ - 1;
    if (byte == kFrameEnd && between > kCountFieldBytes) {
      sink.OnFrame(buffer_ + start_ + 1, between);
      inside_ = false;
    } else if (byte == kFrameStart && between >= kCountFieldBytes) {
      sink.OnCutOffFrame(buffer_ + start_ + 1, between);
      start_ = i;
    }
  }
  used_ = 0;
  if (!inside_) return;
  const size_t kept = end - start_;
  // Keeping a full buffer would leave no room for another read.
  if (kept == kBufferSize) {
    sink.OnOverflow(kept);
    Reset();
    return;
  }
  std::memmove(buffer_, buffer_ + start_, kept);
  used_ = kept;
  start_ = 0;
}

}  // namespace iface

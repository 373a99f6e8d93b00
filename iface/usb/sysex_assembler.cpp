/*
 * Keeps its place between calls, so a body may be split across blocks at any byte.
 */
#include "iface/usb/sysex_assembler.h"

#include "iface/usb/usb_sysex_frame.h"

namespace iface {

void SysexAssembler::Feed(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t byte = bytes[i];
    if (byte == kSysexStart) {
      index_ = 0;
      inBody_ = true;
    } else if (byte == kSysexEnd) {
      if (inBody_) body_(buffer_, index_);
      Reset();
    } else if (inBody_) {
      // A body of exactly 540 bytes still fits; one more gives it up.
      if (index_ == kBufferSize) {
        overflow_(index_);
        Reset();
      } else {
        buffer_[index_++] = byte;
      }
    }
  }
}

}  // namespace iface

#pragma once
// Finds 0xD0 ... 0xD1 frames in the byte stream of the serial line. Reads land in the
// scanner's buffer behind an unfinished frame, so a frame split over reads is joined.
#include <cstddef>
#include <cstdint>

namespace iface {

class SerialFrameScanner {
 public:
  static constexpr size_t kBufferSize = 1024;

  class Sink {
   public:
    virtual ~Sink() = default;
    // A frame: the `n` bytes after its 0xD0 (count field first), ended by 0xD1.
    virtual void OnFrame(const uint8_t* afterStart, size_t n) = 0;
    // The same, cut off by the next 0xD0 before its 0xD1; taken as a frame unless the sink
    // treats it otherwise.
    virtual void OnCutOffFrame(const uint8_t* afterStart, size_t n) { OnFrame(afterStart, n); }
    // An unfinished frame filled the whole buffer; its bytes are dropped.
    virtual void OnOverflow(size_t n) = 0;
  };

  // Where the next read goes, and how much room it has.
  uint8_t* FreeArea() { return buffer_ + used_; }
  size_t FreeSpace() const { return kBufferSize - used_; }
  // Scans `newBytes` bytes just read into FreeArea().
  void Scan(size_t newBytes, Sink& sink);
  void Reset() { used_ = 0, inside_ = false, start_ = 0; }

 private:
  uint8_t buffer_[kBufferSize] = {};
  size_t used_ = 0;      // bytes of an unfinished frame kept at the buffer's start
  bool inside_ = false;
  size_t start_ = 0;     // index of the current frame's 0xD0
};

}  // namespace iface

#pragma once
// Joins the bytes of a system-exclusive body between F0 and F7, across as many input
// blocks as it takes. A body longer than the buffer is dropped up to the next F0.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace iface {

class SysexAssembler {
 public:
  static constexpr size_t kBufferSize = 540;
  // A whole body, without its F0 and F7.
  using BodySink = std::function<void(const uint8_t* body, size_t n)>;
  // A body that did not fit; `n` is the number of bytes it had when it was given up.
  using OverflowSink = std::function<void(size_t n)>;

  SysexAssembler(BodySink body, OverflowSink overflow) : body_(std::move(body)), overflow_(std::move(overflow)) {}

  void Feed(const uint8_t* bytes, size_t n);
  void Reset() { index_ = 0, inBody_ = false; }

 private:
  BodySink body_;
  OverflowSink overflow_;
  uint8_t buffer_[kBufferSize] = {};
  size_t index_ = 0;
  bool inBody_ = false;
};

}  // namespace iface

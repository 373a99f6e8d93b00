#pragma once
// The meter levels a console keeps sending for what the PC asked last: a fixed meter block
// (one frame of the block's form), or the address ranges of the PC's last run of range
// requests (one direct-form frame per range, cut where a range is longer than one message).
// Every level of a frame differs from the one the frame before carried at the same place. A
// request past the frame forms (0xF000) stops the levels until the next meter request.
#include <cstdint>
#include <mutex>
#include <vector>

#include "tests/support/scripted_console.h"

namespace testsupport {

class MeterStream {
 public:
  struct Frame {
    AreaCode area;
    int address;
    Bytes data;   // the levels, then the two status bytes
  };
  struct Request {
    AreaCode area;
    int address;   // as the PC sent it: a block, or a range's first address with the range flag
    int length;
  };

  // Takes a message of the PC; a meter request replaces what is streamed or, for a range
  // following the ranges before it, adds to it. Returns whether the message was one (and
  // gives it in `taken`).
  bool Take(const Bytes& message, Request* taken = nullptr);
  // The frames of the next frame period; none while nothing is asked for.
  std::vector<Frame> NextFrames();

 private:
  std::mutex lock_;
  std::vector<Request> requests_;
  uint32_t frame_ = 0;
};

}  // namespace testsupport

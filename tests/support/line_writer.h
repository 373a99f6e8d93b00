#pragma once
// A peer that keeps writing a few bytes of one image over the test interface library while a
// test runs a road of the program: the receive thread takes each write into the store's image
// under the image lock, as it takes the console's edits online and the simulation's answers
// offline. Run under the thread checker, any access of that image by the road without the lock
// is reported. The receive thread waits for the view after each write, and the road keeps the
// view's thread busy: while the writer runs the store has no view, so that the writes go on
// during the road.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "data/link/link_message.h"
#include "data/store/system_data.h"
#include "tests/support/test_interface.h"

namespace testsupport {

class LineWriter {
 public:
  static constexpr int kValues = 200;   // a write's bytes step through these many values

  LineWriter(const TestInterface& line, CSystemData& store, AreaCode area, int address, int length)
      : store_(store),
        view_(store.m_pView.load()),
        area_(area),
        address_(address),
        before_(static_cast<uint8_t>(store.ImageByte(area, address))) {
    store_.SetView(store_.m_pTopBar, nullptr);
    thread_ = std::thread([this, &line, length] {
      for (int k = 0; !stop_; ++k) {
        // Never the value the image held at the start, so that its arrival can be seen.
        const auto value = static_cast<uint8_t>(before_ + 1 + k % kValues);
        std::vector<uint8_t> message = {static_cast<uint8_t>(length + 5), static_cast<uint8_t>(area_ | LINK_OP_DATA),
                                        LINK_ID_PC_CONSOLE, LINK_ID_SIMULATION, static_cast<uint8_t>(address_ >> 8),
                                        static_cast<uint8_t>(address_)};
        message.insert(message.end(), static_cast<size_t>(length), value);
        // The next write as soon as the receive thread waits for one: it writes all the time.
        while (!stop_ && line.Status().receiving == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        line.Feed(message);
      }
    });
  }
  ~LineWriter() {
    stop_ = true;
    thread_.join();
    store_.SetView(store_.m_pTopBar, view_);
  }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // What the store's image holds at the written address now.
  uint8_t Current() const { return static_cast<uint8_t>(store_.ImageByte(area_, address_)); }
  // A write has reached the store's image since it held `seen` (by default, since the writer
  // started): no write carries the value of the one before it.
  bool Arrived() const { return ArrivedSince(before_); }
  bool ArrivedSince(uint8_t seen) const { return Current() != seen; }

 private:
  CSystemData& store_;
  const plat::HWND view_;
  const AreaCode area_;
  const int address_;
  const uint8_t before_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testsupport

#pragma once
// One meter drawing thread: it sleeps until the data store signals a new meter frame (the
// wake event it publishes through the skin host), runs one drawing pass, and sleeps again.
#include <atomic>
#include <cstdint>

#include "controls/base/skin_host.h"
#include "platform/sys/sync.h"
#include "platform/sys/thread.h"

class MeterDrawThread {
 public:
  MeterDrawThread(MeterThreadKind kind, void (*pass)()) : kind_(kind), pass_(pass) {}

  // Starts the thread once; the wake event is published before it runs, so that no frame
  // arriving meanwhile is missed.
  void Start();
  // Withdraws the wake event and joins the thread within `waitMs`; false when it did not end.
  bool Stop(uint32_t waitMs);
  uint32_t Passes() const { return passes_.load(); }

 private:
  void Run();

  const MeterThreadKind kind_;
  void (*const pass_)();
  plat::Event quit_{plat::Event::Reset::Auto};
  plat::Event draw_{plat::Event::Reset::Auto};
  plat::Thread thread_;
  std::atomic<bool> started_{false};
  std::atomic<uint32_t> passes_{0};
};

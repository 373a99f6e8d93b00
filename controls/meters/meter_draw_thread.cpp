/*
 * Runs the drawing pass once per wake event on its own thread, from Start until Stop withdraws the
 * event and joins.
 */
#include "controls/meters/meter_draw_thread.h"

void MeterDrawThread::Start() {
  if (started_.exchange(true)) return;
  GetSkinHost().PublishMeterWakeEvent(kind_, &draw_);
  thread_.Start([this] { Run(); });
}

bool MeterDrawThread::Stop(uint32_t waitMs) {
  if (!started_) return true;
  GetSkinHost().PublishMeterWakeEvent(kind_, nullptr);
  quit_.Set();
  if (!thread_.Join(waitMs)) return false;
  // A leftover quit signal would end a restarted thread at once.
  quit_.ResetEvent();
  draw_.ResetEvent();
  started_ = false;
  return true;
}

void MeterDrawThread::Run() {
  for (;;) {
    // Index 1 is draw_; quit_ or any other result ends the loop.
    if (plat::WaitForObjects({&quit_, &draw_}, false, plat::kInfinite) != plat::kWaitObject0 + 1) break;
    pass_();
    passes_.fetch_add(1);
  }
}

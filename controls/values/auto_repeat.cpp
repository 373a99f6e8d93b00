/*
 * Runs the wait and the repeat as two window timers with neighbouring ids, the first starting the
 * second if the control is still held.
 */
#include "controls/values/auto_repeat.h"

void AutoRepeat::Begin(ui::Window& control) const {
  control.KillTimer(timer_);
  control.SetTimer(timer_ + 1, REPEAT_WAIT_MS);
}

void AutoRepeat::Stop(ui::Window& control) const {
  control.KillTimer(timer_ + 1);
  control.KillTimer(timer_);
}

bool AutoRepeat::OnTimer(ui::Window& control, ui::UINT id, bool stillHeld) const {
  if (id == timer_ + 1) {
    // Window timers keep ticking until killed; this makes the wait one-shot.
    control.KillTimer(id);
    if (stillHeld) control.SetTimer(timer_, period_);
    return false;
  }
  return id == timer_;
}

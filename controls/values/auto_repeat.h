#pragma once
// The auto-repeat of a held control: a one-shot wait after the press, then the repeat timer.
// Both are timers of the control's own window, so everything runs on the UI thread.
#include "platform/ui/window.h"

// Every held control waits this long before its repeat timer starts.
constexpr ui::UINT REPEAT_WAIT_MS = 200;

class AutoRepeat {
 public:
  // The repeat timer `timerId` ticks every `periodMs`; the wait uses `timerId` + 1.
  AutoRepeat(ui::UINT timerId, ui::UINT periodMs) : timer_(timerId), period_(periodMs) {}

  // Arms the wait (again).
  void Begin(ui::Window& control) const;
  void Stop(ui::Window& control) const;
  void StopRepeat(ui::Window& control) const { control.KillTimer(timer_); }
  // For WM_TIMER: at the wait's end the repeat timer starts when `stillHeld`; answers true for
  // a tick of the repeat timer, false for anything else.
  bool OnTimer(ui::Window& control, ui::UINT id, bool stillHeld) const;
  bool IsOwnTimer(ui::UINT id) const { return id == timer_ || id == timer_ + 1; }

 private:
  ui::UINT timer_;
  ui::UINT period_;
};

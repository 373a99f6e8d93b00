#pragma once
// What a Common Setup write means to an owner of the DELAY SCALE panel and of delay times
// shown in its units: the DELAY page and the delay parameter popup follow it alike.
class CCDelayScale;

enum DelayScaleChange : int {
  DELAY_SCALE_UNCHANGED = 0,
  DELAY_TIMES_STALE = 1,     // every delay time must be shown again
  DELAY_TEMPO_CHANGED = 2,   // the tempo changed while the scale is BEAT
};

// Shows the Common Setup bytes [address, address + length) on the panel; `lastRate` is the
// sampling mode (byte 48) the owner saw last, and follows it. Answers DelayScaleChange bits.
int FollowDelayScale(CCDelayScale& scale, int address, int length, int& lastRate);
// The sampling mode byte now.
int SamplingModeNow();

/*
 * Brings the DELAY SCALE panel up to date after a Common Setup write and tells the caller whether
 * its delay times need showing again. FollowDelayScale walks the written bytes and collects the
 * change bits, while the caller keeps the last sampling mode.
 */
#include "screens/processing/delay/delay_scale_follow.h"

#include "data/accessors/delay_accessors.h"
#include "data/accessors/param_access.h"
#include "data/maps/setup_addresses.h"
#include "sections/delay/delay_scale.h"

namespace {
// The Common Setup byte that tells the panel the temperature: only a refresh shows it.
constexpr int kSoundSpeedByte = 28;

int Byte(int address) { return param::GetByte(AREA_COMMON_SETUP, address); }
}  // namespace

int SamplingModeNow() { return Byte(CM_SAMPLING_MODE); }

int FollowDelayScale(CCDelayScale& scale, int address, int length, int& lastRate) {
  int change = DELAY_SCALE_UNCHANGED;
  // Read once before the walk, so every byte in the range is judged against the scale stored now.
  const int delayScale = Byte(CM_DELAY_SCALE);
  for (int a = address; a < address + length; ++a) {
    switch (a) {
      case kSoundSpeedByte:
        scale.Refresh();
        change |= DELAY_TIMES_STALE;
        break;
      case CM_FRAME_RATE:
        scale.ShowFrameRate(Byte(CM_FRAME_RATE));
        // The frame rate affects the shown times only while they are counted in frames.
        if (delayScale == SCALE_FRAME) change |= DELAY_TIMES_STALE;
        break;
      case CM_TEMPO:
        scale.ShowTempo(param::GetWord(AREA_COMMON_SETUP, CM_TEMPO));
        if (delayScale == SCALE_BEAT) change |= DELAY_TEMPO_CHANGED;
        ++a;   // the word's second byte
        break;
      case CM_DELAY_SCALE:
        scale.ShowScale(delayScale);
        change |= DELAY_TIMES_STALE;
        break;
      case CM_SAMPLING_MODE: {
        const int rate = Byte(CM_SAMPLING_MODE);
        // A repeated write of the same mode changes nothing and skips the panel refresh.
        if (rate == lastRate) break;
        scale.Refresh();
        if (delayScale == SCALE_SAMPLE) change |= DELAY_TIMES_STALE;
        lastRate = rate;
        break;
      }
      default: break;
    }
  }
  return change;
}

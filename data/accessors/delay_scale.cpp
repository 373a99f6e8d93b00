// Conversion of delay times between the stored 0.02-ms steps and the DELAY SCALE's units.
#include <algorithm>
#include <cstdint>

#include "data/accessors/delay_accessors.h"
#include "data/accessors/param_access.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

namespace {

constexpr double kSoundMetersPerSecond = 343.59;
constexpr double kSoundFeetPerSecond = 1127.26;
constexpr uint64_t kMeterNumerator = 500000;   // 0.1 m in 0.02-ms steps: x 500000 / 34359
constexpr uint64_t kMeterDivisor = 34359;
// A tenth of a foot takes 0.1 / 1127.26 s, which at 50000 steps a second is 5000 / 1127.26 steps.
constexpr double kFeetNumerator = 5000.0;
constexpr uint64_t kSampleNumerator = 5000;
// The unit is a thousandth of a beat: 0.001 x 60 / BPM seconds is 3000 / BPM steps.
constexpr uint64_t kBeatNumerator = 3000;
// The unit is a hundredth of a frame and the divisor 100 times the frame rate: one frame (100) at
// 25 fps gives 5000000 / 2500 = 2000 steps, or 40 ms.
constexpr uint64_t kFrameNumerator = 50000;
constexpr double kMsPerStep = 0.02;
constexpr int kMsPerSecond = 1000;

constexpr int kOfflineRateSelect = 53;
constexpr int kOfflineRateKinds = 54;
constexpr int kRate441Kind = 2;
constexpr double kRate48 = 48.0;
constexpr double kRate441 = 44.1;

int CommonByte(int address) { return param::GetByte(AREA_COMMON_SETUP, address); }
int Scale() { return CommonByte(CM_DELAY_SCALE); }
int Bpm() { return param::GetWord(AREA_COMMON_SETUP, CM_TEMPO) + TEMPO_BPM_OFFSET; }

double FramesPerSecond() {
  switch (CommonByte(CM_FRAME_RATE)) {
    case 0:
    case 1: return 30.0;
    case 4: return 25.0;
    case 5: return 24.0;
    default: return 29.97;
  }
}

// Unsigned quotient, plus 1 when the remainder exceeds half the divisor.
uint64_t RoundedDivision(uint64_t n, uint64_t d) { return n / d + (n % d > (d >> 1) ? 1 : 0); }

// Rounds a display value by its next decimal, as the console shows it.
int RoundedTenths(double x, double step) {
  int display = static_cast<int>(x * 10);
  // The second decimal decides: 1.275 first gives 12, its 7 exceeds 4, and (1.275 + 0.1) x 10
  // truncates to 13.
  if (static_cast<int64_t>(x * 100) % 10 > 4) display = static_cast<int>((x + step) * 10);
  return display;
}

}  // namespace

// A kind other than input or output gets the monitor maximum.
int GetDelayMax(int kind) {
  if (kind == DELAY_INPUT) return DELAY_MAX_INPUT;
  return kind == DELAY_OUTPUT ? DELAY_MAX_OUTPUT : DELAY_MAX_MONITOR;
}

double GetSampleRateKhz() {
  const CSystemData* sd = param::Store();
  if (!sd) return kRate48;
  // Offline, a select byte of 0-3 picks one of four rate bytes, in which 1 means 44.1 kHz; the
  // sampling mode byte used online has 2 for that rate. Other values fall back to 48 kHz.
  if (sd->m_bOffline) {
    int s = CommonByte(kOfflineRateSelect);
    return s >= 0 && s <= 3 && CommonByte(kOfflineRateKinds + s) == 1 ? kRate441 : kRate48;
  }
  return CommonByte(CM_SAMPLING_MODE) == kRate441Kind ? kRate441 : kRate48;
}

uint16_t DelayUnitsToTime(int kind, int value) {
  if (value <= 0) return 0;
  uint64_t v = static_cast<uint64_t>(value);
  int64_t time = 0;
  switch (Scale()) {
    // 10 units (1.0 m) make 5000000 / 34359 = 145 with remainder 17945, more than half the
    // divisor, so 146 steps.
    case SCALE_METER: time = static_cast<int64_t>(RoundedDivision(v * kMeterNumerator, kMeterDivisor)); break;
    // Feet are truncated, not rounded: 10 units make 44.36, stored as 44, which DelayTimeToUnits
    // still shows as 10.
    case SCALE_FEET: time = static_cast<int64_t>(static_cast<double>(v) * kFeetNumerator / kSoundFeetPerSecond); break;
    case SCALE_SAMPLE:
      time = static_cast<int64_t>(RoundedDivision(v * kSampleNumerator, static_cast<uint64_t>(GetSampleRateKhz() * 100.0)));
      break;
    // In this scale the value already counts stored steps, which is why GetMaxDelayInUnits halves
    // its hundredths.
    case SCALE_MSEC: time = value; break;
    case SCALE_BEAT: time = static_cast<int64_t>(RoundedDivision(v * kBeatNumerator, static_cast<uint64_t>(Bpm()))); break;
    case SCALE_FRAME:
      time = static_cast<int64_t>(RoundedDivision(v * kFrameNumerator, static_cast<uint64_t>(FramesPerSecond() * 100.0)));
      break;
    default: break;
  }
  // The clamp comes before the narrowing, and the largest maximum, 50000, fits 16 bits. An unknown
  // scale arrives here with time 0.
  return static_cast<uint16_t>(std::clamp<int64_t>(time, 0, GetDelayMax(kind)));
}

int DelayTimeToUnits(int time, int* hundredths, int* display) {
  *hundredths = time * 2;
  double ms = time * kMsPerStep;
  switch (Scale()) {
    case SCALE_METER: *display = RoundedTenths(ms * kSoundMetersPerSecond / kMsPerSecond, 0.1); return 1;
    case SCALE_FEET: *display = RoundedTenths(ms * kSoundFeetPerSecond / kMsPerSecond, 0.1); return 1;
    case SCALE_SAMPLE: {
      // x counts tenths of a sample so that its last digit can decide the rounding: 50 steps at 48
      // kHz are 1 ms, 480 tenths, 48 samples.
      int64_t x = static_cast<int64_t>(static_cast<int64_t>(GetSampleRateKhz() * 10) * ms);
      *display = static_cast<int>(x / 10 + (x % 10 > 4 ? 1 : 0));
      return 0;
    }
    case SCALE_MSEC: *display = *hundredths; return 2;
    case SCALE_BEAT: {
      // BPM x ms / 60000 is beats, so x / 6000 is thousandths of a beat: 500 ms at 120 BPM gives
      // 6000000 / 6000 = 1000.
      uint64_t x = static_cast<uint64_t>(Bpm() * ms) * 100;
      *display = static_cast<int>(RoundedDivision(x, 6000));
      return 3;
    }
    case SCALE_FRAME: {
      double f = ms * FramesPerSecond() / kMsPerSecond;
      int64_t thousandths = static_cast<int64_t>(f * 1000);
      *display = static_cast<int>(thousandths / 10);
      if (thousandths % 10 > 4) *display = static_cast<int>((f + 0.001) * 100);
      return 2;
    }
    default: return 0;
  }
}

int GetMaxDelayInUnits(int kind) {
  int hundredths = 0;
  int display = 0;
  DelayTimeToUnits(GetDelayMax(kind), &hundredths, &display);
  // The msec knob counts stored steps.
  return Scale() == SCALE_MSEC ? display >> 1 : display;
}

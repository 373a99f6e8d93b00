#pragma once
// The texts the dynamics sections show: compressor ratios and gains, and the release (decay)
// and hold times, which depend on the sampling rate. The rate comes from Common Setup: the
// current choice of each time table is program-wide and is updated at every lookup.
#include <array>
#include <cstdint>

#include "data/maps/setup_addresses.h"

constexpr int COMP_RATIO_TEXTS = 16;
constexpr int RELEASE_TEXTS = 160;
constexpr int HOLD_TEXTS = 216;
constexpr int COMP_GAIN_STEPS = 36;   // 0 to 18 dB in 0.5 dB

extern const std::array<const char*, COMP_RATIO_TEXTS> CompRatioTexts;
// The ratio text of a stored ratio (above 15 read as 15).
const char* CompRatioText(int ratio);
// The gain text of a stored gain: types 0 and 1 from 0 (0.0 dB) to 36 (18.0 dB), types 2 and 3
// from -36 (-18.0 dB) to 0; out of range clamped.
const char* CompGainText(int type, int gain);

enum class DynaClock { Fs48k = 0, Fs44k1 = 1 };

// What the time tables are chosen by: the Common Setup bytes of the rate and whether the
// program is offline.
struct DynaClockInputs {
  bool offline = true;
  uint8_t onlineRate = 0;    // Common Setup byte 48: 2 is 44.1 kHz, 3 is 48 kHz
  uint8_t offlineIndex = 0;  // Common Setup byte 53: which of bytes 54-57 holds the rate
  std::array<uint8_t, 4> offlineRates{};   // bytes 54-57: 0 is 48 kHz, 1 is 44.1 kHz
};
constexpr int DYNA_OFFLINE_INDEX_BYTE = 53;
constexpr int DYNA_OFFLINE_RATE_BYTE = 54;

// The choice after a lookup with `inputs`, `current` being the choice before.
DynaClock ChooseDynaClock(DynaClock current, const DynaClockInputs& inputs);
// The inputs as the live store holds them (offline at 48 kHz without a store).
DynaClockInputs StoreDynaClockInputs();

// The release texts (shared with the gate's decay) and the hold texts: each lookup updates
// its table's own current choice from the store.
const std::array<const char*, RELEASE_TEXTS>& GetReleaseTexts();
const std::array<const char*, HOLD_TEXTS>& GetHoldTexts();
// Records `clock` as the program-wide HOLD choice and gives its table: for a page whose own
// rule picks the rate.
const std::array<const char*, HOLD_TEXTS>& ChooseHoldTexts(DynaClock clock);
const std::array<const char*, RELEASE_TEXTS>& ReleaseTexts(DynaClock clock);
const std::array<const char*, HOLD_TEXTS>& HoldTexts(DynaClock clock);
// Both choices back to 48 kHz, as at start-up.
void ResetDynaClockChoices();

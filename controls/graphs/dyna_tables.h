#pragma once
// The compressor's transfer-curve tables: the slope of each ratio and the soft knees.
#include <array>
#include <cstdint>
#include <span>

struct CompRatio {
  uint8_t a;   // slope above a compressor threshold a/b, below an expander threshold b/a
  uint8_t b;
};
constexpr int COMP_RATIO_COUNT = 16;
extern const std::array<CompRatio, COMP_RATIO_COUNT> CompRatioTable;

// Soft knees 1-4: by the distance from the threshold in 1/6 dB, how far the curve is lowered,
// in 1/30 dB before the ratio factor (1 - a/b). Beyond a table the knee is 0.
constexpr int COMP_KNEE_TABLES = 4;
constexpr int COMP_KNEE_STEPS_PER_DB = 6;
extern const std::array<std::span<const uint8_t>, COMP_KNEE_TABLES> CompKneeTable;
// The knee entry of soft knee `knee` (1 to 5; the fifth draws with the fourth's table) at
// `sixths` from the threshold.
int CompKneeEntry(int knee, int sixths);

// The fader dB-step table and the tracking offsets computed over it.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "data/maps/setup_maps.h"

namespace {

constexpr int kPositionMask = FADER_POSITIONS - 1;

// One step per fader position, rising: a steep start, a run of 4-5 per position, then 2 per
// position up to 67, 1 per position up to 123, and 2 per position to the top.
constexpr std::array<int16_t, FADER_POSITIONS> BuildTable() {
  std::array<int16_t, FADER_POSITIONS> t{};
  constexpr int16_t kHead[] = {0,   96,  128, 160, 192, 197, 201, 206, 210, 215,
                               219, 224, 228, 232, 236, 240, 244, 248, 252, 256};
  int p = 0;
  for (int16_t v : kHead) t[p++] = v;
  while (p <= 67) { t[p] = static_cast<int16_t>(t[p - 1] + 2); ++p; }
  while (p <= 123) { t[p] = static_cast<int16_t>(t[p - 1] + 1); ++p; }
  while (p < FADER_POSITIONS) { t[p] = static_cast<int16_t>(t[p - 1] + 2); ++p; }
  return t;
}

constexpr std::array<int16_t, FADER_POSITIONS> kFaderDbTable = BuildTable();
static_assert(kFaderDbTable[67] == 352 && kFaderDbTable[68] == 353 && kFaderDbTable[123] == 408 &&
              kFaderDbTable[127] == 416);

}  // namespace

int FaderDbStep(int position) { return kFaderDbTable[static_cast<size_t>(position & kPositionMask)]; }

int FaderDbDifference(int a, int b) {
  return std::clamp(FaderDbStep(b) - FaderDbStep(a), -FADER_DB_STEP_LIMIT, FADER_DB_STEP_LIMIT);
}

int OffsetFaderByDb(int position, int steps) {
  position &= kPositionMask;
  if (steps == 0) return position;
  bool up = steps > 0;
  steps = std::clamp(steps, -FADER_DB_STEP_LIMIT, FADER_DB_STEP_LIMIT);
  int low = up ? position : 0;
  int high = up ? kPositionMask : position;
  int target = FaderDbStep(position) + steps;
  if (target >= FaderDbStep(kPositionMask)) return kPositionMask;
  if (target <= FaderDbStep(0)) return 0;
  while (high - low >= 2) {
    int middle = (low + high) / 2;
    int value = FaderDbStep(middle);
    if (value == target) return middle;
    if (value < target) low = middle; else high = middle;
  }
  int toLow = std::abs(target - FaderDbStep(low));
  int toHigh = std::abs(FaderDbStep(high) - target);
  if (toLow == toHigh) return up ? low : high;   // the one nearer the starting position
  return toLow < toHigh ? low : high;
}

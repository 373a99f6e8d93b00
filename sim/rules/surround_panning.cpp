// The surround pan laws. A channel's power is shared between left, right and centre: the
// centre takes a part that grows with the divergence and falls off towards the sides, and
// the rest is panned between left and right over a width that narrows as the divergence
// rises, so that at full divergence the pan runs through the centre alone. Gains have full
// scale 38968 and keep constant power at every position.
#include <algorithm>
#include <array>
#include <cmath>

#include "sim/rules/surround.h"

namespace {

constexpr int kFullScale = 38968;
constexpr int kPositions = 127;    // -63..63
constexpr int kMaxPosition = 63;
constexpr int kDivergences = 101;  // 0-100
constexpr int kLevels = 128;
constexpr int64_t kTopLevelGain = 1637739690;
constexpr double kQuarterTurn = 1.5707963267948966;

// The centre's share at the middle rises to 22076 / 38968 at divergence 50, and the panned
// width (where the far side's gain reaches 0) shrinks from 63 through 42 to 0.
const double kCentreExponent = std::log(22076.0 / kFullScale) / std::log(0.5);
const double kWidthExponent = std::log(3.0) / std::log(2.0);

struct PanTables {
  std::array<std::array<uint16_t, kPositions>, kDivergences> pan;
  std::array<std::array<uint16_t, kPositions>, kDivergences> centre;
};

double CentreShare(int d) { return std::pow(d / 100.0, kCentreExponent); }
double PanWidth(int d) { return kMaxPosition * (1.0 - std::pow(d / 100.0, kWidthExponent)); }

PanTables BuildPanTables() {
  PanTables t{};
  for (int d = 0; d < kDivergences; ++d) {
    const double share = CentreShare(d);
    const double width = PanWidth(d);
    for (int p = -kMaxPosition; p <= kMaxPosition; ++p) {
      const double q = kFullScale * share * std::cos(kQuarterTurn * std::abs(p) / kMaxPosition);
      const double rest = std::sqrt(std::max(0.0, double{kFullScale} * kFullScale - q * q));
      double side = 0.0;
      if (p <= -width && p < width) {
        side = 1.0;
      } else if (p < width) {
        side = std::cos(kQuarterTurn * (p + width) / (2.0 * width));
      }
      t.pan[d][p + kMaxPosition] = static_cast<uint16_t>(std::lround(rest * side));
      t.centre[d][p + kMaxPosition] = static_cast<uint16_t>(std::lround(q));
    }
  }
  return t;
}

const PanTables& Tables() {
  static const PanTables tables = BuildPanTables();
  return tables;
}

// dB below the top level: 0.625 dB steps to level 124, -2.34375 at 123, 0.3125 dB steps to
// 68, -20 at 67, 0.625 dB steps to 20, then coarser steps to about -120 at level 1.
double LevelDb(int level) {
  if (level >= 124) return -0.625 * (127 - level);
  if (level >= 68) return -2.34375 - 0.3125 * (123 - level);
  if (level == 67) return -20.0;
  if (level >= 20) return -20.0 - 0.625 * (67 - level);
  if (level >= 4) return -49.375 - (74.6875 - 49.375) * (20 - level) / 16.0;
  return -74.6875 - (119.7 - 74.6875) * (4 - level) / 3.0;
}

std::array<int64_t, kLevels> BuildLevelTable() {
  std::array<int64_t, kLevels> t{};
  for (int level = 1; level < kLevels; ++level) {
    t[level] = std::llround(static_cast<double>(kTopLevelGain) * std::pow(10.0, LevelDb(level) / 20.0));
  }
  t[kLevels - 1] = kTopLevelGain;
  return t;
}

const std::array<int64_t, kLevels>& LevelTable() {
  static const std::array<int64_t, kLevels> table = BuildLevelTable();
  return table;
}

int ClampPosition(int p) { return std::clamp(p, -kMaxPosition, kMaxPosition); }
int ClampDivergence(int d) { return std::clamp(d, 0, kDivergences - 1); }

}  // namespace

const uint8_t SurroundBusTable[SURROUND_MODES][SURROUND_SLOTS] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {17, 18, 19, 20, 0, 0, 0, 0, 0},
    {17, 18, 19, 0, 21, 22, 0, 0, 24},
    {17, 18, 19, 20, 21, 22, 0, 0, 24},
};

int SurroundPanGain(int divergence, int position) {
  return Tables().pan[ClampDivergence(divergence)][ClampPosition(position) + kMaxPosition];
}

int SurroundCentreGain(int divergence, int position) {
  return Tables().centre[ClampDivergence(divergence)][ClampPosition(position) + kMaxPosition];
}

int64_t SurroundLevelGain(int level) { return LevelTable()[std::clamp(level, 0, kLevels - 1)]; }

int VirtualCmuGainToLevel(int64_t gain) {
  int low = 0;
  int high = kLevels - 1;
  while (high - low >= 2) {
    const int middle = (low + high) / 2;
    if (LevelTable()[middle] < gain) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

void VirtualCmuSurroundSendLevels(int x, int y, int frontDivergence, int rearDivergence, int mode,
                                  uint8_t* sends) {
  if (mode < 0 || mode >= SURROUND_MODES) return;
  auto P = [](int d, int p) { return int64_t{SurroundPanGain(d, p)}; };
  auto Q = [](int d, int p) { return int64_t{SurroundCentreGain(d, p)}; };
  const int64_t front = P(0, -y);
  const int64_t rear = P(0, y);
  int64_t slot[SURROUND_SLOTS] = {};
  slot[0] = P(frontDivergence, x) * front;
  slot[1] = P(frontDivergence, -x) * front;
  slot[2] = Q(frontDivergence, x) * front;
  if (mode == 2) slot[3] = P(0, y) * kFullScale;
  if (mode == 3) {
    slot[4] = P(0, x) * rear;
    slot[5] = P(0, -x) * rear;
  }
  if (mode == 4) {
    slot[4] = P(rearDivergence, x) * rear;
    slot[5] = P(rearDivergence, -x) * rear;
    slot[3] = Q(rearDivergence, x) * rear;
  }
  const uint8_t* buses = SurroundBusTable[mode];
  const int lfe = buses[SURROUND_LFE_SLOT];
  for (int k = 0; k < SURROUND_SENDS; ++k) {
    if (lfe != 0 && k == lfe - 1 - SURROUND_FIRST_MIX) continue;
    sends[k] = 0;
  }
  for (int s = 0; s < 6; ++s) {
    const int bus = buses[s];
    if (bus < SURROUND_FIRST_MIX + 1 || bus > SURROUND_FIRST_MIX + SURROUND_SENDS) continue;
    sends[bus - 1 - SURROUND_FIRST_MIX] = static_cast<uint8_t>(VirtualCmuGainToLevel(slot[s] >> 1));
  }
}

/*
 * Converts levels between the local scale and the remote console's scales, in both directions. The
 * forward functions clamp the level and read a table; the output scale is the input table with a
 * few entries replaced. The way back reads inverse tables computed from the forward scales on
 * first use, so a changed forward entry carries over to its inverse.
 */
#include "remote/remote_levels.h"

#include <algorithm>
#include <array>

namespace {

// Remote level by local level 0-127.
constexpr int16_t kInputLevelToRemote[128] = {
    0,   21,  31,  73,  123, 130, 138, 145, 152, 159, 166, 173, 179, 186, 192, 198, 204, 211, 217, 223, 229, 235,
    241, 248, 254, 260, 267, 273, 279, 285, 291, 298, 304, 310, 317, 323, 329, 335, 341, 348, 354, 360, 367, 373,
    379, 385, 391, 398, 404, 410, 417, 423, 435, 447, 459, 473, 485, 497, 511, 523, 535, 547, 559, 573, 585, 597,
    611, 622, 629, 635, 641, 647, 655, 661, 667, 673, 679, 685, 691, 697, 705, 711, 717, 723, 729, 735, 741, 747,
    755, 761, 767, 773, 779, 785, 791, 797, 805, 811, 817, 823, 829, 835, 841, 849, 855, 861, 867, 873, 879, 885,
    891, 899, 905, 911, 917, 923, 929, 935, 941, 949, 955, 961, 967, 973, 985, 999, 1011, 1023};
// Some neighbouring levels share a value, so the way back cannot restore them: levels 4, 5 and 6
// send 9, and 9 comes back as 4.
constexpr int16_t kLfeLevelToRemote[128] = {
    0,   3,   5,   7,   9,   9,   9,   10,  10,  10,  11,  11,  13,  14,  15,  17,  19,  20,  21,  23,  24,  25,
    27,  28,  29,  30,  32,  33,  34,  35,  37,  38,  39,  40,  42,  43,  45,  47,  49,  52,  54,  56,  59,  61,
    63,  65,  67,  70,  72,  74,  77,  79,  82,  85,  88,  92,  95,  98,  102, 105, 109, 114, 119, 124, 128, 133,
    138, 143, 145, 147, 149, 151, 154, 157, 159, 161, 163, 165, 167, 170, 172, 175, 177, 179, 181, 182, 184, 186,
    188, 190, 191, 193, 195, 196, 198, 200, 202, 204, 205, 207, 208, 210, 211, 213, 215, 216, 218, 219, 220, 222,
    223, 225, 227, 228, 230, 231, 232, 234, 235, 237, 239, 240, 242, 243, 246, 249, 252, 255};
// Where the output scale leaves the input one: local level and remote level.
struct OutputLevelException {
  int level;
  int remote;
};
constexpr OutputLevelException kOutputLevelExceptions[] = {{1, 39}, {2, 59}, {3, 79}, {67, 623}};

int ClampRemoteLevel(int level) { return std::clamp(level, 0, 127); }

// Expects a level already within 0-127. With the exceptions in place the scale still rises from
// level to level (0, 39, 59, 79, 123), which InvertRemoteScale depends on.
int OutputLevelForward(int level) {
  for (const auto& e : kOutputLevelExceptions) {
    if (e.level == level) return e.remote;
  }
  return kInputLevelToRemote[level];
}

// The local level a remote value stands for: the lowest level sending exactly that value, else
// the level sending the nearest value; a value halfway between two goes up when `tieUp`.
template <int N, typename Forward>
std::array<uint8_t, N> InvertRemoteScale(Forward forward, bool tieUp) {
  std::array<uint8_t, N> out{};
  // k carries over from one v to the next, so the forward scale must not fall as the level rises.
  int k = 0;
  for (int v = 0; v < N; ++v) {
    while (k < 127 && forward(k) < v) ++k;
    const int above = forward(k);
    int level = k;
    if (above != v && k > 0) {
      const int below = forward(k - 1);
      const int dBelow = v - below;
      const int dAbove = above - v;
      // On the input scale 26 lies halfway between 21 (level 1) and 31 (level 2) and becomes 2; on
      // the LFE scale 4 lies halfway between 3 and 5 and becomes 1.
      if (dBelow < dAbove || (dBelow == dAbove && !tieUp)) level = k - 1;
    }
    out[static_cast<size_t>(v)] = static_cast<uint8_t>(level);
  }
  return out;
}

// The remote console's LFE scale does not come back one-to-one at these two values; its own
// readings are kept so both consoles agree.
struct LfeInverseException {
  int remote;
  int level;
};
// The search alone would give level 10 for 11, which levels 10 and 11 both send, and level 108 for
// 220.
constexpr LfeInverseException kLfeInverseExceptions[] = {{11, 11}, {220, 107}};

// The table is built on the first call; a local static is initialised once even when several
// threads arrive together.
const std::array<uint8_t, 1024>& InputInverse() {
  static const auto table = InvertRemoteScale<1024>([](int k) { return int(kInputLevelToRemote[k]); }, true);
  return table;
}
const std::array<uint8_t, 1024>& OutputInverse() {
  static const auto table = InvertRemoteScale<1024>(OutputLevelForward, true);
  return table;
}
const std::array<uint8_t, 256>& LfeInverse() {
  static const auto table = [] {
    auto t = InvertRemoteScale<256>([](int k) { return int(kLfeLevelToRemote[k]); }, false);
    for (const auto& e : kLfeInverseExceptions) t[static_cast<size_t>(e.remote)] = static_cast<uint8_t>(e.level);
    return t;
  }();
  return table;
}

}  // namespace

int InputLevelToRemote(int level) { return kInputLevelToRemote[ClampRemoteLevel(level)]; }

int OutputLevelToRemote(int level) { return OutputLevelForward(ClampRemoteLevel(level)); }

int LfeLevelToRemote(int level) { return kLfeLevelToRemote[ClampRemoteLevel(level)]; }

// Clamping keeps the index inside the table: 1500 reads entry 1023, which gives level 127.
int RemoteFaderToInputLevel(int value) { return InputInverse()[static_cast<size_t>(std::clamp(value, 0, 1023))]; }
int RemoteFaderToOutputLevel(int value) { return OutputInverse()[static_cast<size_t>(std::clamp(value, 0, 1023))]; }
int RemoteLfeToLevel(int value) { return LfeInverse()[static_cast<size_t>(std::clamp(value, 0, 255))]; }

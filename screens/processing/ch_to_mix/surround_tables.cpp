/*
 * Holds the per-mode surround tables and the queries over them. The queries turn the mode byte
 * into a row through SurroundModeOf, so an out-of-range mode reads row 0, whose buttons have no
 * bus, and they answer false. Code that indexes a table directly must convert the byte itself.
 */
#include "screens/processing/ch_to_mix/surround_tables.h"

#include <algorithm>

namespace {
constexpr const char* N = "---";
constexpr int X = SURROUND_BUS_NONE;

// True when each listed bus stands somewhere in the mode's button row, whatever its position.
bool UsesBuses(int mode, std::initializer_list<int> buses) {
  const auto& row = SurroundButtonTable[static_cast<size_t>(SurroundModeOf(mode))];
  return std::all_of(buses.begin(), buses.end(), [&](int b) { return std::find(row.begin(), row.end(), b) != row.end(); });
}
}  // namespace

const std::array<std::array<const char*, SURROUND_BUS_NONE + 1>, SURROUND_MODES> SurroundBusNameTable = {{
    {"L", "R", N, N, N, N, N, N, N, N},
    {"L", "R", N, N, "Ls", "Rs", N, N, N, N},
    {"L", "R", "C", "S", N, N, N, N, N, N},
    {"L", "R", "C", N, "Ls", "Rs", N, N, "LFE", N},
    {"L", "R", "C", "Bs", "Ls", "Rs", N, N, "LFE", N},
    {"L", "R", "C", N, "Ls", "Rs", "Ls2", "Rs2", "LFE", N},
}};

const std::array<std::array<int, SURROUND_POSITIONS>, SURROUND_MODES> SurroundButtonTable = {{
    {X, X, X, X, X, X, X, X},
    {0, X, 1, 4, X, 5, X, X},
    {0, 2, 1, X, 3, X, X, X},
    {0, 2, 1, 4, X, 5, X, 8},
    {0, 2, 1, 4, 3, 5, X, 8},
    {0, 2, 1, 4, 6, 5, 7, 8},
}};

const std::array<std::array<int, SURROUND_METERS>, SURROUND_MODES> SurroundMeterTable = {{
    {X, X, X, X, X, X, X, X},
    {X, X, X, X, 0, 1, 4, 5},
    {X, X, X, X, 0, 1, 2, 3},
    {0, 1, 2, X, 4, 5, X, 8},
    {0, 1, 2, 3, 4, 5, X, 8},
    {0, 1, 4, 5, 6, 7, 2, 8},
}};

const std::array<std::array<int, 2>, SURROUND_BUTTONS> SurroundSpeakerTable = {{
    {-63, 63}, {0, 63}, {63, 63}, {-63, -63}, {0, -63}, {63, -63},
}};

int SurroundModeOf(int byte) { return byte >= 0 && byte < SURROUND_MODES ? byte : 0; }
bool SurroundHasLfe(int mode) {
  return SurroundButtonTable[static_cast<size_t>(SurroundModeOf(mode))][SURROUND_LFE_POSITION] == SURROUND_LFE_BUS;
}
bool SurroundHasFront(int mode) { return UsesBuses(mode, {0, 1, 2}); }
// Only the 6.1ch row holds 3, 4 and 5 together: 7.1ch has 4 and 5 but 6 and 7 for its rear pair,
// so it answers false.
bool SurroundHasRear(int mode) { return UsesBuses(mode, {3, 4, 5}); }

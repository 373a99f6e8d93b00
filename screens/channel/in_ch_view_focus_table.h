#pragma once
// The input CH VIEW page's keyboard map: for each control its neighbour up, down, left and
// right (-1 none), and the page's overrides where what is visible changes with the channel,
// the units and the MIX layout.
#include <array>
#include <cstdint>
#include <span>

struct FocusRow {
  int32_t id, up, down, left, right;
};

constexpr int IN_CH_VIEW_FOCUS_ROWS = 113;
extern const std::array<FocusRow, IN_CH_VIEW_FOCUS_ROWS + 1> InChViewFocusTable;   // closed by a row of -1

// The row of `id`, or null.
const FocusRow* FindFocusRow(int id);

// A fixed override: for `key` on ids first-last, the first shown candidate, else `fallback`.
struct FocusOverride {
  int key;
  int first, last;
  std::span<const int> candidates;
  int fallback;
};
std::span<const FocusOverride> InChViewFocusOverrides();

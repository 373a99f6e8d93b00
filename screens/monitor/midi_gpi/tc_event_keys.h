#pragma once
// The arrow-key routes of the TC EVENT page and popup: per focused control the control each
// arrow leads to. A target that is missing or unavailable passes the walk on in the same
// direction from its own row.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

// Targets in key order: up, down, right, left; 0 for no move.
struct TcFocusRow {
  uint16_t id;
  std::array<uint16_t, 4> to;
};

std::span<const TcFocusRow> TcEventPageFocusRows();
std::span<const TcFocusRow> TcEventPopupFocusRows();

// The target of `key` (KEY_UP .. KEY_LEFT) from `from`, walking past ids `available` turns
// down; `next` gives the move of an id the rows do not hold (0 none); `replace` names a fixed
// landing for an unavailable target (0 walks on). 0 when nothing is reached.
using TcFocusMove = std::function<int(int id, int key)>;
int WalkTcFocus(std::span<const TcFocusRow> rows, int from, int key, const std::function<bool(int)>& available,
                const TcFocusMove& next = {}, const TcFocusMove& replace = {});

#pragma once
// The DIRECT RECALL page's cursor-key focus moves.
#include <span>

#include "platform/ui/window.h"

constexpr ui::UINT DR_NO_MOVE = 0;

// A control and its Up, Down, Left and Right targets (DR_NO_MOVE: none).
struct DirectRecallFocusRow {
  ui::UINT from, up, down, left, right;
};
std::span<const DirectRecallFocusRow> DirectRecallFocusTable();

// Where a cursor key (KEY_UP .. KEY_LEFT) moves the focus from `from`; a target that does not
// exist is passed over in the same direction.
template <class Exists>
ui::UINT DirectRecallFocusTarget(ui::UINT from, int key, Exists exists);

const DirectRecallFocusRow* FindDirectRecallFocusRow(ui::UINT from);
ui::UINT DirectRecallStep(const DirectRecallFocusRow& row, int key);

template <class Exists>
ui::UINT DirectRecallFocusTarget(ui::UINT from, int key, Exists exists) {
  for (const DirectRecallFocusRow* row = FindDirectRecallFocusRow(from); row;) {
    const ui::UINT target = DirectRecallStep(*row, key);
    if (target == DR_NO_MOVE || exists(target)) return target;
    row = FindDirectRecallFocusRow(target);
  }
  return DR_NO_MOVE;
}

#pragma once
// Arrow-key routes of the MIDI/GPI/TC pages and popups as tables: per focused control the
// control each arrow leads to. A target that is missing or unavailable passes the walk on in
// the same direction from its own row.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/ui/window.h"

// Targets in key order: up, down, right, left; 0 for no move.
struct FocusWalkRow {
  uint16_t id;
  std::array<uint16_t, 4> to;
};

// The target of `key` (KEY_UP .. KEY_LEFT) from `from`, walking past ids `available` turns
// down; `next` gives the move of an id the rows do not hold (0 none); `replace` names a fixed
// landing for an unavailable target (0 walks on). 0 when nothing is reached.
using FocusWalkMove = std::function<int(int id, int key)>;
int WalkFocusRows(std::span<const FocusWalkRow> rows, int from, int key, const std::function<bool(int)>& available,
                  const FocusWalkMove& next = {}, const FocusWalkMove& replace = {});

// A control can take the focus from a key: it exists, is shown and is enabled.
bool CanTakeKeyFocus(const ui::Window* control);
// Gives `control` the keyboard focus and records `id` as the focused control.
void GiveKeyFocus(ui::Window* control, int id);
// A page shown again gives the focus back to its remembered control (`controlOf` finds it by
// id), when that is shown.
void RestorePageKeyFocus(const std::function<ui::Window*(int id)>& controlOf);

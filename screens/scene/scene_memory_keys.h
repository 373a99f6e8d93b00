#pragma once
// The MEMORY page's cursor-key focus moves: where each direction goes from each control, and
// where it goes instead when that target is disabled.
#include <array>
#include <cstdint>
#include <span>

#include "platform/ui/window.h"

constexpr ui::UINT SCENE_NO_MOVE = 0;

enum SceneKeyDirection : int { SCENE_KEY_UP, SCENE_KEY_DOWN, SCENE_KEY_LEFT, SCENE_KEY_RIGHT, SCENE_KEY_DIRECTIONS };

// A control and its targets by direction (SCENE_NO_MOVE: none).
struct SceneFocusRow {
  ui::UINT from;
  std::array<ui::UINT, SCENE_KEY_DIRECTIONS> to;
};

// A disabled target reached in a direction: the focus goes to the first enabled of the
// candidates, else to `otherwise` whether or not that is enabled (SCENE_NO_MOVE: stays).
struct SceneFocusDetour {
  int direction;
  ui::UINT disabled;
  std::array<ui::UINT, 5> candidates;
  ui::UINT otherwise;
};

std::span<const SceneFocusRow> SceneMemoryFocusTable();
std::span<const SceneFocusDetour> SceneMemoryFocusDetours();

// Where the key moves the focus from `from`; `enabled` tells a control's state. SCENE_NO_MOVE
// when the focus stays.
template <class Enabled>
ui::UINT SceneMemoryFocusTarget(ui::UINT from, int direction, Enabled enabled);

const SceneFocusRow* FindSceneFocusRow(ui::UINT from);
const SceneFocusDetour* FindSceneFocusDetour(int direction, ui::UINT disabled);
bool InSceneList(ui::UINT id);

template <class Enabled>
ui::UINT SceneMemoryFocusTarget(ui::UINT from, int direction, Enabled enabled) {
  for (const SceneFocusRow* row = FindSceneFocusRow(from); row;) {
    const ui::UINT target = row->to[static_cast<size_t>(direction)];
    if (target == SCENE_NO_MOVE || enabled(target)) return target;
    // A list target that cannot take the focus is passed over in the same direction.
    if (InSceneList(target)) {
      row = FindSceneFocusRow(target);
      continue;
    }
    const SceneFocusDetour* detour = FindSceneFocusDetour(direction, target);
    if (!detour) return SCENE_NO_MOVE;
    for (ui::UINT candidate : detour->candidates)
      if (candidate != SCENE_NO_MOVE && enabled(candidate)) return candidate;
    return detour->otherwise;
  }
  return SCENE_NO_MOVE;
}

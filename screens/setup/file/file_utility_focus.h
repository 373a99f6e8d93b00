#pragma once
// The LOAD / SAVE page's arrow-key map: from each control the next one Up, Down, Left and
// Right, and the controls to try instead when that one is missing or disabled.
#include <cstdint>
#include <functional>

constexpr uint16_t FILE_FOCUS_NONE = 0xFFFF;

// The next id from `id` for `key` (KEY_UP .. KEY_LEFT); FILE_FOCUS_NONE when there is none.
uint16_t FileUtilityFocusMap(uint16_t id, int key);
// The control that takes the focus: the map's target, or, while that one cannot take it, the
// substitute for it or the next in the same direction. FILE_FOCUS_NONE when the walk ends.
uint16_t NextFileUtilityFocus(uint16_t id, int key, const std::function<bool(uint16_t)>& canFocus);

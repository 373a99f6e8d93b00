#pragma once
// Button and knob rectangles are written with inclusive edges: the right and bottom pixels
// belong to the control. Their window is one pixel wider and higher than right - left and
// bottom - top. Labels and progress bars take exclusive rectangles; a layout that writes one
// of theirs inclusive converts it here as well.
#include "platform/ui/geometry.h"

constexpr ui::Rect InclusiveWindowRect(const ui::Rect& inclusive) {
  return {inclusive.left, inclusive.top, inclusive.right + 1, inclusive.bottom + 1};
}

// The inclusive rectangle of a button or knob whose window is `width` x `height` at (x, y).
constexpr ui::Rect InclusiveRectOfSize(int x, int y, int width, int height) {
  return {x, y, x + width - 1, y + height - 1};
}

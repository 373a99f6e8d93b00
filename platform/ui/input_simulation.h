#pragma once
// Input as a user gives it, for tests: the events go through the toolkit to the window under
// them, so capture, focus and the message translation take part as they do on screen.
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/window_messages.h"

namespace ui {

class Window;

// A mouse message (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTON..., WM_MOUSEMOVE)
// at `at` in `window`'s client coordinates; `keys` adds MK_SHIFT / MK_CONTROL.
void SimulateMouse(Window* window, UINT msg, Point at, WPARAM keys = 0);
// A press and release of the left button.
void SimulateClick(Window* window, Point at, WPARAM keys = 0);
// A wheel turn by `delta` (120 a notch) over `window`; `keys` adds MK_SHIFT / MK_CONTROL.
void SimulateWheel(Window* window, Point at, int delta, WPARAM keys = 0);
// A key press (and release) of virtual key `key` with the text it types, if any.
void SimulateKey(Window* window, WPARAM key, const std::string& text = {}, WPARAM keys = 0);

}  // namespace ui

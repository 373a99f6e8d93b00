#pragma once
// Toolkit key codes to the window layer's virtual key codes.
#include "platform/ui/window_messages.h"

namespace ui {

// The virtual key of a toolkit key, 0 when it has none.
WPARAM VirtualKeyOf(int toolkitKey);

}  // namespace ui

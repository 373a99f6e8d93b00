#pragma once
// The left and right mouse buttons act alike: a press while the other button is held is
// ignored, and so is its release; a double click counts as a press.
#include "platform/ui/window_messages.h"

class MouseButtonRule {
 public:
  enum class Action { None, Down, Up };
  // What a mouse-button message means for the control (None for any other message).
  Action Filter(ui::UINT msg, ui::WPARAM keys);

 private:
  bool ignoreUp_[2] = {false, false};   // left, right
};

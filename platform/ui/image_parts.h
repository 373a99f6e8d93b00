#pragma once
// Pictures drawn on another thread for many windows at once: one picture holds the parts of
// every window, and one hand-over to the UI thread puts each part on its window. A drawing
// pass over many small windows (the level meters) then costs one wake of the UI thread and
// one picture instead of one of each per window.
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/geometry.h"

namespace ui {

class Window;

struct ImagePart {
  Window* window;
  Rect from;   // in the picture
  Point at;    // on the window's surface
};

// Callable from any thread. Windows destroyed before the hand-over are skipped. False when
// the UI thread takes no work (before the application runs or after it ended).
bool PresentImageParts(Bitmap picture, std::vector<ImagePart> parts);

}  // namespace ui

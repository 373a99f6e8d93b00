#pragma once
// Window classes: what all windows of one kind share, a cursor and a background brush.
// Registering equal parameters gives the one class already registered.
#include <string>

#include "platform/ui/dc.h"

namespace ui {

class Cursor;

struct WindowClass {
  std::string name;
  const Cursor* cursor = nullptr;       // null: the cursor of the window below (the arrow at the top)
  const Brush* background = nullptr;    // null: the surface is not erased before WM_PAINT
};

// Returns the class with this cursor and this background brush object (compared by identity,
// so two brushes of one colour make two classes), registering it on first use.
const WindowClass* RegisterWindowClass(const Cursor* cursor, const Brush* background);

}  // namespace ui

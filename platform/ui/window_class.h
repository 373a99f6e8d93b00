#pragma once
// Window classes: what all windows of one kind share, a cursor, a background brush and whether
// they cover what lies behind them. Registering equal parameters gives the one class already
// registered.
#include <string>

#include "platform/ui/dc.h"

namespace ui {

class Cursor;

struct WindowClass {
  std::string name;
  const Cursor* cursor = nullptr;       // null: the cursor of the window below (the arrow at the top)
  const Brush* background = nullptr;    // null: the surface is not erased before WM_PAINT
  // Windows of an opaque class paint every pixel of their rectangle, so the screen need not
  // repaint what lies behind them when they change alone (small windows that change often,
  // the meters). Other child windows are see-through to the screen: when a page shows, its
  // parent's pixels are then put on the screen as one rectangle instead of one cut around
  // every control.
  bool opaque = false;
};

// Returns the class with this cursor, this background brush object (compared by identity, so
// two brushes of one colour make two classes) and opacity, registering it on first use.
const WindowClass* RegisterWindowClass(const Cursor* cursor, const Brush* background, bool opaque = false);

}  // namespace ui

#pragma once
// Mouse cursors: the system arrow and the program's own cursors by resource number.
#include <memory>

#include "platform/ui/geometry.h"

namespace ui {

class DC;

class Cursor {
 public:
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // The system arrow; one shared object for the life of the program.
  static const Cursor* Arrow();
  // The embedded resource cursor with this number, with the hot spot stored in the resource;
  // null when there is none. Loaded once and kept for the life of the program.
  static const Cursor* FromResource(int resourceId);

  Point HotSpot() const;
  Size GetSize() const;   // 0 x 0 for the system arrow

  // Draws the cursor's picture with its top-left at `at` in the context (nothing for the
  // system arrow): controls that hide the real cursor while they drag show it this way.
  void DrawImage(DC& dc, Point at) const;

  struct Impl;
  Impl* Internal() const { return impl_.get(); }

 private:
  explicit Cursor(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Hides the mouse cursor program-wide (show false) until it is shown again.
void ShowCursor(bool show);
// Moves the mouse cursor to a point on the screen.
void SetCursorPos(Point screen);
// Where the mouse cursor is on the screen.
Point GetCursorPos();

// The busy cursor over every window of the program while an operation blocks the UI thread,
// for the life of the object; the cursor before comes back when it ends.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  // Whether the busy cursor is the one shown now.
  static bool Shown();
};

}  // namespace ui

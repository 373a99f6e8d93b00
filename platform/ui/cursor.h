#pragma once
// Mouse cursors: the system arrow and the program's own cursors by resource number.
#include <memory>

#include "platform/ui/geometry.h"

namespace ui {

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

  struct Impl;
  Impl* Internal() const { return impl_.get(); }

 private:
  explicit Cursor(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui

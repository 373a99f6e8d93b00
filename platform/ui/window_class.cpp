/*
 * Looks window classes up by linear search in one table that only grows, appending an entry when
 * none matches.
 */
#include "platform/ui/window_class.h"

#include <deque>
#include <string>

namespace ui {

const WindowClass* RegisterWindowClass(const Cursor* cursor, const Brush* background, bool opaque) {
  static std::deque<WindowClass> classes;   // stable addresses; classes live for the program
  for (const WindowClass& known : classes)
    if (known.cursor == cursor && known.background == background && known.opaque == opaque) return &known;
  // The size is read before the entry is added, so the first class's name ends in 1.
  classes.push_back({"Vx4eWindowClass" + std::to_string(classes.size() + 1), cursor, background, opaque});
  return &classes.back();
}

}  // namespace ui

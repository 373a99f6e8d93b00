#pragma once
// The cursor moves of a library window's preview as a table: one row per focusable control,
// the control to focus for Up, Down, Right and Left (0 stays where it is).
#include "platform/ui/window.h"

struct LibraryFocusRow {
  ui::UINT focused;
  ui::UINT to[4];   // by key: KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT
};

template <size_t N>
ui::UINT LibraryFocusMove(const LibraryFocusRow (&table)[N], ui::UINT focus, int key) {
  if (key < 0 || key > 3) return 0;
  for (const LibraryFocusRow& row : table)
    if (row.focused == focus) return row.to[key];
  return 0;
}

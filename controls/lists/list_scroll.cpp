/*
 * Turns scroll requests into a first visible row inside the list's range and builds the request
 * handed on afterwards.
 */
#include "controls/lists/list_scroll.h"

#include <algorithm>

bool IsThumbCode(ui::WPARAM wParam) {
  const int code = ui::LOWORD(wParam);
  return code == ui::SB_THUMBPOSITION || code == ui::SB_THUMBTRACK;
}

int ScrollTarget(ui::WPARAM wParam, int current, int page, int min, int max) {
  int next = current;
  switch (ui::LOWORD(wParam)) {
    case ui::SB_LINEUP: next = current - 1; break;
    case ui::SB_LINEDOWN: next = current + 1; break;
    case ui::SB_PAGEUP: next = current - page; break;
    case ui::SB_PAGEDOWN: next = current + page; break;
    // The bar reports its thumb from the start of its range.
    case ui::SB_THUMBPOSITION:
    // With min 5, a thumb position of 3 asks for row 8.
    case ui::SB_THUMBTRACK: next = min + ui::HIWORD(wParam); break;
    case ui::SB_TOP: next = min; break;
    case ui::SB_BOTTOM: next = max; break;
    default: return current;
  }
  // clamp needs an upper bound that is not below the lower one; a range such as 0..-3 therefore
  // gives min, here 0.
  return std::clamp(next, min, std::max(min, max));
}

ui::WPARAM PassedScroll(ui::WPARAM wParam, int top) {
  return ui::MAKEWPARAM(IsThumbCode(wParam) ? ui::LOWORD(wParam) : static_cast<int>(ui::SB_ENDSCROLL), top);
}

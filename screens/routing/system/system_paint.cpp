/*
 * Paints edge rules as solid one-pixel strips and copies matching parts of the page background,
 * into a device context the caller supplies.
 */
#include "screens/routing/system/system_paint.h"

#include <algorithm>

#include "platform/ui/shell_state.h"

void Draw3dRect(ui::DC& dc, const ui::Rect& rect, ui::COLORREF topLeft, ui::COLORREF bottomRight) {
  const int right = std::max(rect.right, rect.left + 1);
  const int bottom = std::max(rect.bottom, rect.top + 1);
  dc.FillSolidRect({rect.left, rect.top, right - 1, rect.top + 1}, topLeft);
  dc.FillSolidRect({rect.left, rect.top, rect.left + 1, bottom - 1}, topLeft);
  // These strips own the top-right and bottom-left corner pixels; the strips above stop one pixel
  // short.
  dc.FillSolidRect({right - 1, rect.top, right, bottom}, bottomRight);
  dc.FillSolidRect({rect.left, bottom - 1, right, bottom}, bottomRight);
}

void CopyPageBack(ui::DC& dc, const ui::Rect& rect) {
  dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), ui::gbmPageBack, rect.left, rect.top, ui::SRCCOPY);
}

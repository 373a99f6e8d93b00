#pragma once
// What the SYSTEM CONNECTION function's pages paint alike: etched and flat rules along a
// rectangle's edges, and the application's page background copied onto a page at the same
// place.
#include "platform/ui/dc.h"

// The top and left edges of `rect` in `topLeft`, the bottom and right edges in `bottomRight`,
// one pixel each; a rectangle without width or height gives a two-pixel line.
void Draw3dRect(ui::DC& dc, const ui::Rect& rect, ui::COLORREF topLeft, ui::COLORREF bottomRight);
// The page background bitmap's pixels of `rect`, at the same coordinates.
void CopyPageBack(ui::DC& dc, const ui::Rect& rect);

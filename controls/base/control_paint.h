#pragma once
// Painting and showing that every skin control does the same way.
#include <cstdint>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"

// Controls are see-through: what they do not paint shows their parent. Each window keeps its
// own surface, so a control starts its paint from its parent's pixels under it.
void PaintBehind(ui::Window& control, ui::DC& dc);
// The focus mark: a red frame on the two outermost pixel rings.
constexpr ui::COLORREF FOCUS_FRAME_COLOUR = 0x0000FF;
constexpr int FOCUS_FRAME_WIDTH = 2;
// A frame `width` pixels wide along the inside of `rect`.
void DrawFocusFrame(ui::DC& dc, ui::Rect rect, ui::COLORREF colour, int width);
// Window edges drawn along the inside of a control: a black border, a sunken one-pixel edge
// (the static edge, also a label's bevel) and the raised double edge of a modal frame.
constexpr uint32_t EDGE_BORDER = 1;
constexpr uint32_t EDGE_STATIC = 2;
constexpr uint32_t EDGE_MODAL_FRAME = 4;
void DrawEdges(ui::DC& dc, const ui::Rect& rect, uint32_t edges);
// Invalidate with erase and paint at once.
void RedrawNow(ui::Window& control);
// Invalidate with erase, with everything inside, for the next paint.
void InvalidateWithDescendants(ui::Window& window);
// The same for every child of `parent` over `area` (client coordinates): see-through children
// show the parent as it was when they last painted, so they repaint with a change under them.
void InvalidateChildrenOver(ui::Window& parent, const ui::Rect& area);
// Shows or hides a control that remembers whether it should be visible. Showing with the
// remembered value does nothing unless the window is not actually visible; hiding gives the
// focus back to the page when the control held it (and `returnsFocus`) and repaints the area
// behind it.
void ShowControl(ui::Window& control, bool& remembered, bool visible, ui::Show how, bool returnsFocus);

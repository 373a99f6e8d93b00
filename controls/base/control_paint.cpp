/*
 * Gives the controls shared helpers for background, frames, repainting and visibility. A control
 * copies its parent's pixels first and draws edges and focus frame over its own face, while
 * RedrawNow and ShowControl do nothing until the window exists.
 */
#include "controls/base/control_paint.h"

#include "controls/base/skin_host.h"

void PaintBehind(ui::Window& control, ui::DC& dc) {
  ui::Window* parent = control.GetParent();
  if (!parent || !parent->IsCreated()) return;
  // A parent that has not painted yet paints first, so that its pixels are there to show.
  parent->UpdateSurface();
  // The rectangle serves directly as the source position, so it has to be in the coordinates of
  // the parent's surface.
  const ui::Rect at = control.GetWindowRect();
  dc.BitBlt(0, 0, at.Width(), at.Height(), parent->Surface(), at.left, at.top, ui::SRCCOPY);
}

void InvalidateWithDescendants(ui::Window& window) {
  window.Invalidate(true);
  for (ui::Window* child : window.Children()) InvalidateWithDescendants(*child);
}

void InvalidateChildrenOver(ui::Window& parent, const ui::Rect& area) {
  for (ui::Window* child : parent.Children())
    if (!child->GetWindowRect().Intersect(area).IsEmpty()) InvalidateWithDescendants(*child);
}

// Each pass moves one pixel inward, so the frame grows into the control and not beyond it.
void DrawFocusFrame(ui::DC& dc, ui::Rect rect, ui::COLORREF colour, int width) {
  for (int i = 0; i < width; ++i) {
    dc.FrameRect(rect, colour);
    rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  }
}

namespace {

constexpr ui::COLORREF kEdgeShadow = 0x848484;
constexpr ui::COLORREF kEdgeLight = 0xFFFFFF;
constexpr ui::COLORREF kFrameOuterDark = 0x404040;
constexpr ui::COLORREF kFrameInnerLight = 0xC6C6C6;

// One ring: `topLeft` along the top and left edges, `bottomRight` along the others.
void Ring(ui::DC& dc, const ui::Rect& r, ui::COLORREF topLeft, ui::COLORREF bottomRight) {
  dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, topLeft);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
  // Drawn after the top and left edges, so the shared top-right and bottom-left corner pixels take
  // this colour.
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

ui::Rect Inset(const ui::Rect& r) { return {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

}  // namespace

void DrawEdges(ui::DC& dc, const ui::Rect& rect, uint32_t edges) {
  if (edges & EDGE_BORDER) dc.FrameRect(rect, ui::kBlack);
  if (edges & EDGE_STATIC) Ring(dc, rect, kEdgeShadow, kEdgeLight);
  if (edges & EDGE_MODAL_FRAME) {
    Ring(dc, rect, kEdgeLight, kFrameOuterDark);
    Ring(dc, Inset(rect), kFrameInnerLight, kEdgeShadow);
  }
}

void RedrawNow(ui::Window& control) {
  if (!control.IsCreated()) return;
  control.Invalidate(true);
  control.UpdateWindow();
}

void ShowControl(ui::Window& control, bool& remembered, bool visible, ui::Show how, bool returnsFocus) {
  if (!control.IsCreated()) return;
  // A remembered "visible" is not trusted alone: if the window is in fact not visible, it is shown
  // again.
  if (visible == remembered && (!visible || control.IsWindowVisible())) return;
  remembered = visible;
  if (visible) {
    control.ShowWindow(how);
    return;
  }
  // Asked before hiding, since hiding may itself move the focus.
  const bool hadFocus = returnsFocus && ui::Window::GetFocus() == &control;
  control.ShowWindow(ui::Show::Hide);
  if (hadFocus) GetSkinHost().RestoreFocus();
  InvalidateControlArea(&control);
}

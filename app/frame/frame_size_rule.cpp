#include "app/frame/frame_size_rule.h"

#include "platform/ui/window_messages.h"

namespace {

constexpr uint32_t kCaptionedStyle = ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX;

// Halves rounded toward minus infinity, so a window larger than the screen sits the same way
// on either side.
int CentredOffset(int screen, int window) {
  const int room = screen - window;
  return room >= 0 ? room / 2 : -((-room + 1) / 2);
}

}  // namespace

FrameLayout ComputeFrameLayout(ui::Size screen, int menuBarHeight) {
  if (screen.cx == kViewWidth || screen.cy == kViewHeight) {
    const ui::Rect rect = ui::Rect::FromSize(CentredOffset(screen.cx, kViewWidth), CentredOffset(screen.cy, kViewHeight),
                                             kViewWidth, kViewHeight);
    return {FrameKind::Popup, ui::WS_POPUP, false, rect};
  }
  if (screen.cx < kViewWidth && screen.cy < kViewHeight) {
    // Sized without counting the menu bar: the menu takes its height from the client area.
    return {FrameKind::CaptionedTopLeft, kCaptionedStyle, true, ui::Rect::FromSize(0, 0, kViewWidth, kViewHeight)};
  }
  const int height = kViewHeight + menuBarHeight;
  const ui::Rect rect = ui::Rect::FromSize(CentredOffset(screen.cx, kViewWidth), CentredOffset(screen.cy, height),
                                           kViewWidth, height);
  return {FrameKind::CaptionedCentred, kCaptionedStyle, true, rect};
}

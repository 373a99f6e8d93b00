#pragma once
// Where the main frame goes and how it looks, from the screen size: an 800 x 600 screen gets a
// bare popup filling it, a smaller one a captioned window at the top-left, a larger one a
// captioned window with the menu in the middle.
#include <cstdint>

#include "platform/ui/geometry.h"

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

enum class FrameKind { Popup, CaptionedTopLeft, CaptionedCentred };

struct FrameLayout {
  FrameKind kind;
  uint32_t style;
  bool hasMenu;
  ui::Rect rect;   // on the screen: the menu bar (when there is one) and the client area
};

// `menuBarHeight` is what the menu takes above the client area.
FrameLayout ComputeFrameLayout(ui::Size screen, int menuBarHeight);

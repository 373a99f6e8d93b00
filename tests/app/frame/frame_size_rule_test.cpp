/*
 * Runs ComputeFrameLayout over a table of screen sizes and checks the kind, rectangle, menu flag
 * and style bits of each result, with the screen size traced into any failure message.
 */
#include "app/frame/frame_size_rule.h"

#include <gtest/gtest.h>

#include "platform/ui/window_messages.h"

namespace {

constexpr int kMenu = 20;

TEST(FrameSizeRule, ScreenSizeChoosesKindPlaceAndMenu) {
  struct Case {
    ui::Size screen;
    FrameKind kind;
    ui::Rect rect;
  };
  // Centred captioned frames are 800 by 620, the view plus kMenu: on 1024x768 the left is (1024 -
  // 800) / 2 = 112 and the top (768 - 620) / 2 = 74. The top-left frame stays 600 high.
  const Case cases[] = {
      {{800, 600}, FrameKind::Popup, {0, 0, 800, 600}},
      {{800, 1024}, FrameKind::Popup, {0, 212, 800, 812}},        // exactly 800 wide is enough
      {{1280, 600}, FrameKind::Popup, {240, 0, 1040, 600}},       // exactly 600 high too
      {{1024, 768}, FrameKind::CaptionedCentred, {112, 74, 912, 694}},
      {{1025, 769}, FrameKind::CaptionedCentred, {112, 74, 912, 694}},
      {{640, 480}, FrameKind::CaptionedTopLeft, {0, 0, 800, 600}},
      {{640, 768}, FrameKind::CaptionedCentred, {-80, 74, 720, 694}},   // narrower but higher
      {{1024, 599}, FrameKind::CaptionedCentred, {112, -11, 912, 609}}, // halves toward minus infinity
  };
  for (const Case& c : cases) {
    const FrameLayout layout = ComputeFrameLayout(c.screen, kMenu);
    SCOPED_TRACE(testing::Message() << c.screen.cx << "x" << c.screen.cy);
    EXPECT_EQ(layout.kind, c.kind);
    EXPECT_EQ(layout.rect, c.rect);
    EXPECT_EQ(layout.hasMenu, c.kind != FrameKind::Popup);
    if (c.kind == FrameKind::Popup) {
      EXPECT_EQ(layout.style, ui::WS_POPUP);
    } else {
      // Comparing with the whole mask demands every bit of WS_CAPTION, where a test for nonzero
      // would accept just part of it.
      EXPECT_EQ(layout.style & ui::WS_CAPTION, ui::WS_CAPTION);
      EXPECT_EQ(layout.style & (ui::WS_MAXIMIZEBOX | ui::WS_THICKFRAME), 0u);
      EXPECT_NE(layout.style & ui::WS_MINIMIZEBOX, 0u);
    }
  }
}

}  // namespace

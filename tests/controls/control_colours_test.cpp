// Each control drawn in each look, one pixel read back per look: the colours are the layout's
// own 0xBBGGRR values, and the image holds them as red, green and blue bytes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/progress_bar.h"
#include "controls/values/pair_button.h"
#include "controls/values/scroll_bar.h"
#include "tests/controls/skin_fixture.h"

namespace {

// A table pairs each look of a control with one pixel and the colour expected there. For each row
// the test builds a new control on the page, brings it into the look by calls or mouse messages,
// forces it to paint and reads the pixel from its own surface. Small helpers build the buttons,
// pair buttons and scroll bars that several rows share. The press point packs y into the high word
// and x into the low word, so it is (5, 5).
constexpr ui::LPARAM kPressAt = 0x00050005;

class ControlColoursTest : public SkinTest {};

TEST_F(ControlColoursTest, EachLookDrawsItsColour) {
  struct Case {
    const char* look;
    // Runs only when its row is reached. It returns a reference to a control that the test's list
    // owns, so the reference stays good after the call.
    std::function<ui::Window&(ui::Window& parent)> draw;   // the control, drawn
    // In the control's own coordinates, since the pixel is read from its surface and not from the
    // page.
    ui::Point at;
    uint32_t colour;   // 0xBBGGRR
  };
  // Every look is a control of its own: a look left behind must not colour the next one.
  std::vector<std::unique_ptr<ui::Window>> made;
  // Takes ownership of the new control and hands it back under its own type, so that a row can go
  // on to call methods of that class. The list may grow freely, because it moves the pointers and
  // not the controls. It is destroyed at the end of the test body, before the fixture and its
  // page.
  auto make = [&made]<class Control>(Control* control) -> Control& {
    made.emplace_back(control);
    return *control;
  };
  // The kind is left to the row: the toggle kind serves the released, pressed and on faces, and
  // the LED row needs BUTTON_HOLD_LED.
  auto plainButton = [&](ui::Window& parent, int kind) -> CCButton& {
    CCButton& button = make(new CCButton);
    button.Create("", ui::WS_VISIBLE, {0, 0, 59, 19}, &parent, 900, kind, false, 0xFFFFFF, 0);
    return button;
  };
  // The pair state is set before the press, so that the pressed face is drawn for a button that is
  // already paired.
  auto pairButton = [&](ui::Window& parent, bool paired, bool pressed) -> ui::Window& {
    CCPairButton& pair = make(new CCPairButton);
    pair.Create({0, 0}, &parent, 901, false)->SetPairState(paired, 0);
    pair.SetBitmap(BUTTON_NO_BITMAP);   // the heart covers the whole face
    if (pressed) pair.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kPressAt);
    return pair;
  };
  // One bar serves several rows: the track is read at row 150 of its 200 pixels, and the arrow
  // button near the top.
  auto scrollBar = [&](ui::Window& parent, bool enabled) -> ui::Window& {
    CCScrollBar& bar = make(new CCScrollBar);
    bar.Create({0, 0}, &parent, 200, true, false, 902)->SetRange(0, 100, false);
    bar.SetEnable(enabled);
    return bar;
  };
  const Case cases[] = {
      {"button released", [&](ui::Window& p) -> ui::Window& { return plainButton(p, BUTTON_TOGGLE); }, {30, 10}, 0xC6C6C6},
      {"button pressed",
       [&](ui::Window& p) -> ui::Window& {
         CCButton& button = plainButton(p, BUTTON_TOGGLE);
         // There is no button-up message, so the button is still held down when its pixel is read.
         button.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kPressAt);
         return button;
       },
       {30, 10}, 0x848484},
      {"button on",
       [&](ui::Window& p) -> ui::Window& {
         CCButton& button = plainButton(p, BUTTON_TOGGLE);
         button.SetState(1, false);
         return button;
       },
       {30, 10}, 0x42FF52},
      {"button on, pressed",
       [&](ui::Window& p) -> ui::Window& {
         CCButton& button = plainButton(p, BUTTON_TOGGLE);
         // The button is switched on first and then pressed. The on, pressed colour differs both
         // from plain on and from plain pressed.
         button.SetState(1, false);
         button.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kPressAt);
         return button;
       },
       {30, 10}, 0x7BAD5A},
      {"LED lit",
       [&](ui::Window& p) -> ui::Window& {
         CCButton& button = plainButton(p, BUTTON_HOLD_LED);
         button.SetLed(1);
         return button;
       },
       {30, 9}, 0x2939F7},
      {"pair button single", [&](ui::Window& p) -> ui::Window& { return pairButton(p, false, false); }, {10, 10}, 0xC6C6C6},
      {"pair button paired", [&](ui::Window& p) -> ui::Window& { return pairButton(p, true, false); }, {10, 10}, 0x42FF52},
      {"pair button paired, pressed", [&](ui::Window& p) -> ui::Window& { return pairButton(p, true, true); }, {10, 10}, 0x7BAD5A},
      {"scroll bar track", [&](ui::Window& p) -> ui::Window& { return scrollBar(p, true); }, {8, 150}, 0xC6E7CE},
      {"scroll bar button light", [&](ui::Window& p) -> ui::Window& { return scrollBar(p, true); }, {1, 1}, 0xE7E7E7},
      {"scroll bar button dark", [&](ui::Window& p) -> ui::Window& { return scrollBar(p, true); }, {11, 4}, 0x39424A},
      {"scroll bar disabled", [&](ui::Window& p) -> ui::Window& { return scrollBar(p, false); }, {8, 150}, 0xA5A5A5},
      {"group panel",
       [&](ui::Window& p) -> ui::Window& {
         CCGroupPanel& panel = make(new CCGroupPanel);
         panel.Create(nullptr, {0, 0, 60, 40}, &p, 903, GROUP_FILL_DEFAULT);
         return panel;
       },
       {30, 20}, 0x393939},
      {"progress bar",
       [&](ui::Window& p) -> ui::Window& {
         CCProgressBar& progress = make(new CCProgressBar);
         // Position 100 of 100 fills the whole bar, so the pixel read is in the fill at any
         // column.
         progress.Create({0, 0, 197, 18}, &p, 904)->SetRange(100)->SetPos(100);
         return progress;
       },
       {20, 2}, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    ui::Window& control = c.draw(page_);
    // Marks the whole control for erasing, and the update then paints it at once, so the surface
    // shows the final state before it is read.
    control.Invalidate(true);
    control.UpdateWindow();
    const ui::COLORREF pixel = control.Surface().GetPixel(c.at.x, c.at.y);
    // The lowest byte is red, then green, then blue. The lit LED's 0x2939F7 thus means red F7,
    // green 39 and blue 29, and the progress bar's 0xFF0000 is pure blue. Checking the bytes one
    // by one shows which channel is off.
    EXPECT_EQ(ui::GetRValue(pixel), c.colour & 0xFF);
    EXPECT_EQ(ui::GetGValue(pixel), (c.colour >> 8) & 0xFF);
    EXPECT_EQ(ui::GetBValue(pixel), (c.colour >> 16) & 0xFF) << std::hex << "drawn 0x" << pixel;
  }
}

}  // namespace

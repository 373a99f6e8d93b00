// Channel and GEQ faders: the send throttle, the auto-repeat, knob hits and the readouts.
#include "controls/values/fader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/values/geq_fader.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::UINT kId = 740;

class FaderTest : public SkinTest {
 protected:
  // The values the page was asked for, in the order of arrival and with repeats kept. A proposal
  // does not move the fader; only SetValue does, which is how these tests play the owner's echo.
  std::vector<ui::LPARAM> Proposals() const {
    std::vector<ui::LPARAM> out;
    for (const Notice& n : page_.Of(WMU_FADER_CHANGED)) out.push_back(n.lParam);
    return out;
  }
};

TEST_F(FaderTest, ADragWithoutEchoSendsOneProposalInEleven) {
  CCFader f;
  f.Create({100, 100}, {100, 262, 146, 276}, &page_, kId, 127, true, true);
  f.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(10, 141));   // on the knob at level 0
  // Thirty moves of one row each, and one row is one step. Proposals go out at y 140, 129 and 118,
  // giving 1, 12 and 23; the next would be 34, which the drag does not reach.
  for (int y = 140; y >= 111; --y) f.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(10, y));
  f.WindowProc(ui::WM_LBUTTONUP, 0, At(10, 111));
  EXPECT_EQ(Proposals(), (std::vector<ui::LPARAM>{1, 12, 23}));
  // Nothing echoed the proposals, so the fader still holds its old value after the release.
  EXPECT_EQ(f.GetValue(), 0);

  page_.notices.clear();
  f.SetValue(0);   // the same value: the sender stays disarmed
  f.Step(1);
  // A changed value counts as the echo and arms the sender. The step then starts from 5 and
  // proposes 6, while the step before it left no trace in the list.
  f.SetValue(5);
  f.Step(1);
  EXPECT_EQ(Proposals(), std::vector<ui::LPARAM>{6});
}

TEST_F(FaderTest, TheDragCursorLastsOnlyAsLongAsTheDrag) {
  CCFader f;
  f.Create({100, 100}, {100, 262, 146, 276}, &page_, kId, 127, true, true);
  f.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(10, 141));
  f.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(10, 130));
  EXPECT_EQ(f.GetCursor(), ui::ghGrabCursor);
  f.WindowProc(ui::WM_LBUTTONUP, 0, At(10, 130));
  EXPECT_EQ(f.GetCursor(), ui::ghHandCursor);

  CCGeqFader g;
  g.Create({200, 100}, &page_, kId + 1, false, 0);
  g.SetValue(0);
  // The knob's place depends on type and value, so it is asked for after SetValue and not written
  // as a number.
  const int top = g.KnobTop();
  g.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(8, top));
  g.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(8, top));
  g.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(8, top - 6));
  EXPECT_EQ(g.GetCursor(), ui::ghGrabCursor);
  // No button-up reaches the fader here, so the loss of focus alone has to end the drag and give
  // the hand cursor back.
  page_.SetFocus();   // a drag cut short by the focus leaving ends the same way
  EXPECT_EQ(g.GetCursor(), ui::ghHandCursor);
}

TEST_F(FaderTest, ClicksFocusFirstThenStepAndHoldingRepeats) {
  CCFader f;
  f.Create({100, 100}, {100, 262, 146, 276}, &page_, kId, 127, true, true);
  f.SetValue(50);
  f.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(40, 20));
  f.WindowProc(ui::WM_LBUTTONUP, 0, At(40, 20));
  EXPECT_TRUE(Proposals().empty()) << "the first click only focuses";
  // The fader has the focus from the first click, so this press counts. It starts the wait timer,
  // whose id is one above that of the repeat timer.
  f.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(40, 20));
  EXPECT_EQ(f.TimerInterval(FADER_REPEAT_TIMER + 1), REPEAT_WAIT_MS);
  // Timer messages are delivered by hand, which keeps the test from sleeping through the real
  // intervals.
  f.WindowProc(ui::WM_TIMER, FADER_REPEAT_TIMER + 1, 0);
  EXPECT_EQ(f.TimerInterval(FADER_REPEAT_TIMER), FADER_REPEAT_PERIOD_MS) << "steps come 400 ms after the press, then every 200";
  f.WindowProc(ui::WM_TIMER, FADER_REPEAT_TIMER, 0);
  // Plays the echo. Each proposal is one below the current value: 49 from 50, 48 from 49, and 47
  // from 48 at the release. Without the echoes the throttle would hold back the later ones.
  f.SetValue(49);
  f.WindowProc(ui::WM_TIMER, FADER_REPEAT_TIMER, 0);
  f.SetValue(48);
  f.WindowProc(ui::WM_LBUTTONUP, 0, At(40, 20));
  EXPECT_EQ(Proposals(), (std::vector<ui::LPARAM>{49, 48, 47})) << "and once more at the release";
  // An interval of 0 means the timer is not running, so the release has stopped the repeat.
  EXPECT_EQ(f.TimerInterval(FADER_REPEAT_TIMER), 0u);
}

TEST_F(FaderTest, ReadoutsShowTheDecibelTexts) {
  EXPECT_STREQ(FaderDbText[0], " -\x10\x11 ");
  // The literal is split so that the 0 after \x08 is not taken as a further hex digit.
  EXPECT_STREQ(FaderDbText[99], " \x08" "0.0");
  EXPECT_STREQ(FaderDbText[127], "+10.0");
  EXPECT_STREQ(FaderDbText[1], "-90.0");
  EXPECT_STREQ(FaderDbText[67], "-10.0");
  EXPECT_STREQ(FaderDbText[123], " +7.5");
  // All texts have the same width of five characters, padded with blanks on the left where needed.
  for (const char* t : FaderDbText) EXPECT_EQ(std::strlen(t), 5u);

  CCFader f;
  f.Create({100, 100}, {100, 262, 146, 276}, &page_, kId, 127, true, true);
  f.SetValue(127);
  EXPECT_STREQ(f.Readout().GetText(), "+10.0");
  // 200 lies above the maximum of 127 given to Create and is clamped, not refused.
  f.SetValue(200);
  EXPECT_EQ(f.GetValue(), 127);
}

TEST_F(FaderTest, GeqLabelsByType) {
  struct Case {
    int type;
    int value;
    const char* text;
  };
  // Type 4 spreads 15 dB over 48 steps, 0.3125 dB each: 1 gives 0.3 and -47 gives -14.6875, shown
  // as -14.7. Types 0, 1 and 3 count in half decibels, so -30 is -15.0 and 24 is 12.0. Type 5 at
  // 99 shows the same text as the channel fader there.
  const Case cases[] = {{4, 0, "  0.0"}, {4, 48, "+15.0"}, {4, -48, "-15.0"}, {4, -1, " -0.3"}, {4, 1, " +0.3"},
                        {4, -47, "-14.7"}, {0, -30, "-15.0"}, {1, 24, "12.0"},   {3, -1, "-0.5"},   {5, 99, " \x08" "0.0"}};
  for (const Case& c : cases) {
    CCGeqFader g;
    g.Create({200, 100}, &page_, kId, false, c.type);
    g.SetValue(c.value);
    EXPECT_STREQ(g.Label().GetText(), c.text) << "type " << c.type << " at " << c.value;
  }
  // The offset counts rows from the top, so the highest value has the smallest offset: 96 steps
  // cover 60 rows. The drag function is the reverse at both ends and in the middle, but 97 values
  // cannot each have a row of their own.
  EXPECT_EQ(GeqFineKnobOffset(-48), 60);
  EXPECT_EQ(GeqFineKnobOffset(0), 30);
  EXPECT_EQ(GeqFineKnobOffset(48), 0);
  EXPECT_EQ(GeqFineDragValue(0), 48);
  EXPECT_EQ(GeqFineDragValue(30), 0);
  EXPECT_EQ(GeqFineDragValue(60), -48);
}

TEST_F(FaderTest, GeqKnobIsHitWhereItIsDrawn) {
  for (int type : {0, 4, 5}) {
    CCGeqFader g;
    g.Create({200, 100}, &page_, kId, false, type);
    // Type 5 counts from 0 at the bottom like the channel fader, so it gets a value well up its
    // range; for the others 0 is the middle.
    g.SetValue(type == 5 ? 100 : 0);
    g.UpdateWindow();
    const int top = g.KnobTop();
    // The knob's line is drawn 8 rows below its top; a press just above the knob misses it.
    g.SetKnobColour(0x00FF00);
    g.UpdateWindow();
    EXPECT_EQ(g.Surface().GetPixel(8, top + 8), 0x00FF00u) << "type " << type;
    page_.notices.clear();
    g.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(8, top - 1));
    g.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(8, top - 2));
    EXPECT_TRUE(Proposals().empty()) << "type " << type;
    // The button is still down from the press that missed. Moving onto the knob and then six rows
    // up gives exactly one proposal, and the release adds none.
    g.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(8, top));
    g.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(8, top - 6));
    g.WindowProc(ui::WM_LBUTTONUP, 0, At(8, top - 6));
    EXPECT_EQ(Proposals().size(), 1u) << "type " << type;
    // The next type must not start with the mouse still captured by this fader, which is destroyed
    // at the end of the pass.
    ui::Window::ReleaseCapture();
  }
}

}  // namespace

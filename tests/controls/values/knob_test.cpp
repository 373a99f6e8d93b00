// The knob's requests: drags, clicks, the online throttle, the auto-repeat and the pointer.
#include "controls/values/knob.h"

#include <gtest/gtest.h>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "platform/sys/tick.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::UINT kId = 710;
// Drags are measured from this point, so a target of {20, 10} means ten pixels up.
const ui::Point kPress{20, 20};

class KnobTest : public SkinTest {
 protected:
  // Returns the fixture's knob at 50 and already focused, since a click on a knob without the
  // focus only focuses it. The notices are cleared last to drop whatever the set-up itself caused.
  CCKnob& Make(int max, int type = 0) {
    knob_.CreateAt({100, 100}, {92, 140}, &page_, kId, max, type);
    knob_.SetValue(50);
    knob_.SetFocusSelf();
    page_.notices.clear();
    return knob_;
  }
  // The values asked of the page, in order. The knob stays where it is until SetValue is called,
  // so successive requests start from the same value unless a test echoes them.
  std::vector<ui::LPARAM> Requests() const {
    std::vector<ui::LPARAM> out;
    for (const Notice& n : page_.Of(WMU_VALUE_CHANGED)) out.push_back(n.lParam);
    return out;
  }
  void Drag(ui::WPARAM button, ui::Point to) {
    const ui::UINT down = button == ui::MK_LBUTTON ? ui::WM_LBUTTONDOWN : ui::WM_RBUTTONDOWN;
    const ui::UINT up = button == ui::MK_LBUTTON ? ui::WM_LBUTTONUP : ui::WM_RBUTTONUP;
    knob_.WindowProc(down, button, At(kPress.x, kPress.y));
    knob_.WindowProc(ui::WM_MOUSEMOVE, button, At(to.x, to.y));
    knob_.WindowProc(up, 0, At(to.x, to.y));
  }
  CCKnob knob_;
};

TEST_F(KnobTest, DragsAskForFineOrCoarseSteps) {
  struct Case {
    const char* name;
    int max;
    ui::WPARAM button;
    ui::Point to;
    ui::LPARAM wanted;
  };
  // All cases start at 20, and two pixels make one step. Right and up count as plus, left and down
  // as minus, and both directions add up: 7 right and 1 down is 6 pixels, 3 steps, so 23. The
  // right button multiplies the steps by a factor that depends on the maximum: 10 pixels on 100
  // are 5 steps of 2, so 30, and 2 pixels on 10000 are 1 step of 100, so 120.
  const Case cases[] = {
      {"right 10 px up: coarse x2", 100, ui::MK_RBUTTON, {20, 10}, 30},
      {"left 10 px up", 100, ui::MK_LBUTTON, {20, 10}, 25},
      {"left 7 px right, 1 down", 100, ui::MK_LBUTTON, {27, 21}, 23},
      {"left 10 px down", 100, ui::MK_LBUTTON, {20, 30}, 15},
      {"coarse on max 40 is 1", 40, ui::MK_RBUTTON, {20, 18}, 21},
      {"coarse on max 10000 is 100", 10000, ui::MK_RBUTTON, {20, 18}, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new knob for each case, because the maximum is given to Create and no drag state may carry
    // over.
    CCKnob k;
    k.CreateAt({100, 100}, {92, 140}, &page_, kId, c.max, 0);
    k.SetValue(20);
    k.SetFocusSelf();
    page_.notices.clear();
    k.WindowProc(c.button == ui::MK_LBUTTON ? ui::WM_LBUTTONDOWN : ui::WM_RBUTTONDOWN, c.button, At(kPress.x, kPress.y));
    k.WindowProc(ui::WM_MOUSEMOVE, c.button, At(c.to.x, c.to.y));
    k.WindowProc(c.button == ui::MK_LBUTTON ? ui::WM_LBUTTONUP : ui::WM_RBUTTONUP, 0, At(c.to.x, c.to.y));
    // One move makes one request, and the release after a drag adds no click step of its own.
    EXPECT_EQ(Requests(), std::vector<ui::LPARAM>{c.wanted});
    EXPECT_EQ(k.GetValue(), 20) << "the knob waits for SetValue";
    EXPECT_EQ(ui::Window::GetCapture(), nullptr);
  }
}

TEST_F(KnobTest, AClickStepsOnceOnlyWhenTheKnobHadTheFocus) {
  CCKnob& k = Make(100);
  k.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(20, 20));
  k.WindowProc(ui::WM_LBUTTONUP, 0, At(20, 20));
  k.WindowProc(ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, At(20, 20));
  k.WindowProc(ui::WM_RBUTTONUP, ui::MK_SHIFT, At(20, 20));
  // Left steps down and right steps up. Shift, seen at the release, makes the step the coarse 2 of
  // a maximum of 100. The second request is 50 + 2 = 52 because the first was never echoed.
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{49, 52}));

  CCKnob other;
  // This knob has not been given the focus, unlike the one from Make.
  other.CreateAt({200, 100}, {192, 140}, &page_, kId + 1, 100, 0);
  page_.notices.clear();
  other.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(20, 20));
  other.WindowProc(ui::WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_TRUE(Requests().empty()) << "a click that gives the focus only focuses";
  EXPECT_EQ(ui::Window::GetFocus(), &other);
}

TEST_F(KnobTest, OnlineTheThrottleDropsStepsUntilTheEchoOrThreeHundredMs) {
  CCKnob& k = Make(100);
  // The throttle applies only while the host is online, so this has to be set before the first
  // step.
  host_.offline = false;
  k.SetValue(60);   // an echo arms the next send
  k.Step(1, false);
  // Moving the recorded send time back stands in for waiting. 100 ms is less than the send
  // interval, and no echo has come, so the next step is held.
  gdwKnobSendTick -= 100;   // the next step comes 100 ms later
  k.Step(2, false);
  EXPECT_EQ(Requests(), std::vector<ui::LPARAM>{61}) << "the second step, 100 ms later, is dropped";
  k.SetValue(61);
  // Starts from the echoed 61 and asks for 62. The dropped step of 2 is not made up for later.
  k.Step(1, false);
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{61, 62})) << "the echo re-arms the sender";
  // Sets the last send exactly one interval into the past, without an echo in between.
  gdwKnobSendTick = plat::TickCount() - KNOB_SEND_INTERVAL_MS;
  k.Step(1, false);
  EXPECT_EQ(Requests().back(), 62) << "300 ms after the last send a step goes out again";

  host_.offline = true;
  page_.notices.clear();
  k.Step(1, false);
  // Both steps start from 61, as there is no echo, and give 62 and 63.
  k.Step(2, false);
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{62, 63})) << "offline every step is sent";
}

TEST_F(KnobTest, HoldingRepeatsAfterTheWaitAndADragEndsIt) {
  CCKnob& k = Make(100);
  k.WindowProc(ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, At(20, 20));
  EXPECT_EQ(k.TimerInterval(KNOB_REPEAT_TIMER + 1), REPEAT_WAIT_MS);
  // The end of the wait only starts the repeat timer and asks for nothing. The two requests below
  // come from the two repeat ticks, both 51 because the knob still holds 50.
  k.WindowProc(ui::WM_TIMER, KNOB_REPEAT_TIMER + 1, 0);
  EXPECT_EQ(k.TimerInterval(KNOB_REPEAT_TIMER), KNOB_REPEAT_PERIOD_MS);
  k.WindowProc(ui::WM_TIMER, KNOB_REPEAT_TIMER, 0);
  k.WindowProc(ui::WM_TIMER, KNOB_REPEAT_TIMER, 0);
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{51, 51}));
  // Four pixels are enough to turn the press into a drag. That stops the repeat and makes the
  // third request; the release then adds no fourth.
  k.WindowProc(ui::WM_MOUSEMOVE, ui::MK_RBUTTON, At(20, 16));
  EXPECT_EQ(k.TimerInterval(KNOB_REPEAT_TIMER), 0u);
  k.WindowProc(ui::WM_RBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(Requests().size(), 3u) << "a release after a drag steps no more";
}

TEST_F(KnobTest, PointerAngleFollowsTheDisplayRange) {
  CCKnob& k = Make(200);
  struct Case {
    int start, end, value, angle;
  };
  // The sweep runs down from 245 at the start to -65 at the end, 310 degrees. Halfway is 245 - 155
  // = 90, straight up. The angle follows the range set for display, not the knob's maximum: 100 of
  // 0..100 is at the end although the maximum is 200. An empty range such as 50..50 gives the
  // start angle, with no division by its zero width.
  const Case cases[] = {{0, 200, 100, 90}, {0, 200, 0, 245}, {0, 200, 200, -65}, {0, 100, 100, -65}, {50, 50, 50, 245}};
  for (const Case& c : cases) {
    k.SetRange(c.start, c.end);
    k.SetValue(c.value);
    EXPECT_EQ(k.PointerAngle(), c.angle) << c.start << ".." << c.end << " at " << c.value;
  }
  k.SetValue(150);
  // Lowering the maximum pulls the current 150 down with it, and later values are clamped to the
  // new limit too.
  k.SetMax(100, true);
  EXPECT_EQ(k.GetValue(), 100);
  k.SetValue(300);
  EXPECT_EQ(k.GetValue(), 100);
}

TEST_F(KnobTest, StraightUpPointerIsDrawnAboveTheCentre) {
  CCKnob& k = Make(200);
  k.SetColourMode(0x00FF00);
  k.SetRange(0, 200);
  // The middle of the range puts the pointer at 90 degrees, so it can be checked straight above
  // the centre. Rows grow downwards, hence c.y - 10.
  k.SetValue(100);
  k.UpdateWindow();
  const ui::Point c = k.PointerCentre();
  EXPECT_EQ(k.Surface().GetPixel(c.x, c.y - 10), 0x00FF00u);
  // A point below and to the right must not have the pointer's colour, which rules out a face
  // filled with it all over.
  EXPECT_NE(k.Surface().GetPixel(c.x + 8, c.y + 8), 0x00FF00u);
}

// The scale captions show the knob through them: turned from where it first painted, the knob
// looks as it does painted anew, with no piece of the old pointer left in a caption.
TEST_F(KnobTest, ATurnedKnobLooksAsItDoesPaintedAnew) {
  constexpr int kScaleCaptionType = 11;
  CCKnob& k = Make(100, kScaleCaptionType);
  // The two ends of the range, so the second pass turns the pointer across the whole sweep.
  for (int value : {0, 100}) {
    k.SetValue(value);
    // Taken before the invalidation, so it holds only what the value change itself repainted.
    // Swapping the two would compare a full repaint with itself.
    const ui::Bitmap turned = k.Grab();
    // The captions have to be included, since remains of the old pointer could sit there.
    InvalidateWithDescendants(k);
    const ui::Bitmap anew = k.Grab();
    int differing = 0;
    for (int y = 0; y < anew.Height(); ++y)
      for (int x = 0; x < anew.Width(); ++x) differing += turned.GetPixel(x, y) != anew.GetPixel(x, y);
    EXPECT_EQ(differing, 0) << "at " << value;
  }
}

TEST_F(KnobTest, ShiftEnterOpensTheSendOperationOfALinkedKnob) {
  CCKnob& k = Make(100);
  k.SetSendLink(2, 0x01, 0x02);
  k.SendMessage(WMU_KEY, KEY_ENTER, 1);
  // The last two link numbers travel in one value, the first of them in the high byte: 0x01 and
  // 0x02 become 0x0102.
  EXPECT_EQ(page_.Of(WMU_OPEN_SEND_OPERATION), (std::vector<Notice>{{WMU_OPEN_SEND_OPERATION, 5, 0x0102}}));
}

TEST_F(KnobTest, ADisabledKnobGreysItsPointerAndAPressOnlyFocuses) {
  CCKnob& k = Make(100);
  CCKnob other;
  other.CreateAt({200, 100}, {192, 140}, &page_, kId + 1, 100, 0);
  // Takes the focus away from the knob that Make focused, so that the press below can be seen to
  // bring it back.
  other.SetFocusSelf();
  k.SetEnable(false, true);
  page_.notices.clear();
  k.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(20, 20));
  k.WindowProc(ui::WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(ui::Window::GetFocus(), &k);
  // Without the capture no drag can begin, so a disabled knob keeps nothing to undo at the
  // release.
  EXPECT_EQ(ui::Window::GetCapture(), nullptr);
  k.SetRange(0, 200);
  k.SetValue(100);
  k.UpdateWindow();
  // The value is in the middle again, so the pointer is looked for at the same place as on an
  // enabled knob, now in grey.
  EXPECT_EQ(k.Surface().GetPixel(k.PointerCentre().x, k.PointerCentre().y - 10), 0x848484u);
}

}  // namespace

// The scroll bar's thumb placement, its requests and its auto-repeat.
#include "controls/values/scroll_bar.h"

#include <gtest/gtest.h>

#include "controls/base/control_messages.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::UINT kId = 720;

// Stands in for the window that owns the bar and notes each scroll request before passing it on.
// It does not move the bar, so the position changes only when a test calls SetPos. The last
// parameter is stored as 0, as only the code and position are compared.
class ScrollTestPage : public RecordingWindow {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
    if (msg == ui::WM_VSCROLL || msg == ui::WM_HSCROLL) requests.push_back({msg, w, 0});
    return RecordingWindow::WindowProc(msg, w, l);
  }
  std::vector<Notice> requests;
};

class ScrollBarTest : public SkinTest {
 protected:
  // The page from the base fixture has to exist first, then the parent on it, then the bar on the
  // parent. Destruction runs the other way: bar_ is declared after parent_ and so goes first.
  void SetUp() override {
    SkinTest::SetUp();
    parent_.Create(&page_, {0, 0, 400, 400}, 1, ui::WS_CHILD | ui::WS_VISIBLE);
    bar_.Create({10, 10}, &parent_, 200, true, false, kId);
  }
  // The second message parameter of each request, with the scroll code in the low word and, for
  // thumb requests, the position in the high word.
  std::vector<ui::WPARAM> Codes() const {
    std::vector<ui::WPARAM> out;
    for (const Notice& n : parent_.requests) out.push_back(n.wParam);
    return out;
  }
  ScrollTestPage parent_;
  CCScrollBar bar_;
};

TEST_F(ScrollBarTest, ThumbPlacesByPositionAndClampsBelowTheMinimum) {
  struct Case {
    int position;
    int thumb;
  };
  // The thumb starts at 18 and ends at 167, a travel of 149 for positions 0 to 100, rounded up: 50
  // gives 18 + 74.5, so 93, and 1 gives 18 + 1.49, so 20. Positions outside the range land on the
  // nearest end.
  for (const Case c : {Case{50, 93}, {100, 167}, {0, 18}, {1, 20}, {99, 166}, {-5, 18}, {150, 167}}) {
    bar_.SetPos(c.position, true);
    EXPECT_EQ(bar_.ThumbStart(), c.thumb) << "position " << c.position;
  }
  CCScrollBar paged;
  paged.Create({40, 10}, &parent_, 200, true, true, kId + 1);
  paged.SetPos(100, false);
  // With page buttons 36 pixels are taken at the far end in place of 18, and the thumb itself is
  // 15 long, so the last start is 149 where the plain bar has 167.
  EXPECT_EQ(paged.ThumbStart(), 200 - 36 - 15);
}

TEST_F(ScrollBarTest, DraggingTheThumbAsksForThePositionUnderIt) {
  bar_.SetPos(0, true);
  // The grip is kept during the drag: pressed at 20 on a thumb starting at 18, a pointer at 95
  // means a thumb start of 93, which is position 50. The move to 300 is clamped to 100.
  bar_.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(6, 20));   // 2 px into the thumb
  bar_.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(6, 95));     // thumb start at 93
  bar_.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(6, 300));    // past the end
  bar_.WindowProc(ui::WM_LBUTTONUP, 0, At(6, 300));
  EXPECT_EQ(Codes(), (std::vector<ui::WPARAM>{ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 50), ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 100),
                                              ui::SB_ENDSCROLL}));
  EXPECT_EQ(bar_.GetPos(), 0) << "the parent moves the bar";
}

TEST_F(ScrollBarTest, AThumbDragThatRestedBeforeTheReleaseStillEnds) {
  bar_.SetPos(0, true);
  bar_.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(6, 20));
  bar_.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(6, 95));
  // The mouse rests: the held thumb's repeat wait runs out.
  bar_.WindowProc(ui::WM_TIMER, SCROLL_REPEAT_TIMER + 1, 0);
  // Neither tick may send a line or page request, nor make the bar forget that the thumb was
  // moved; otherwise the closing SB_ENDSCROLL would be lost.
  bar_.WindowProc(ui::WM_TIMER, SCROLL_REPEAT_TIMER, 0);
  bar_.WindowProc(ui::WM_LBUTTONUP, 0, At(6, 95));
  EXPECT_EQ(Codes(), (std::vector<ui::WPARAM>{ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 50), ui::SB_ENDSCROLL}));

  // A click on the thumb that never moved it is no drag.
  parent_.requests.clear();
  bar_.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(6, 20));
  bar_.WindowProc(ui::WM_LBUTTONUP, 0, At(6, 20));
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ScrollBarTest, PressesAskForLinesAndPagesOnlyInsideTheRange) {
  bar_.SetPos(0, true);
  bar_.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(6, 5));   // line up at 0: nothing
  EXPECT_EQ(bar_.TimerInterval(SCROLL_REPEAT_TIMER + 1), REPEAT_WAIT_MS) << "the wait starts anyway";
  bar_.WindowProc(ui::WM_LBUTTONUP, 0, At(6, 5));
  // y = 195 lies in the arrow at the lower end, which begins at 200 - 18 = 182.
  bar_.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(6, 195));   // line down
  bar_.WindowProc(ui::WM_LBUTTONUP, 0, At(6, 195));
  bar_.SetPos(50, true);
  // At position 50 the thumb covers 93 to 107, so 150 is track below it and asks for a page down
  // at once.
  bar_.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(6, 150));   // track below the thumb
  bar_.WindowProc(ui::WM_TIMER, SCROLL_REPEAT_TIMER + 1, 0);
  EXPECT_EQ(bar_.TimerInterval(SCROLL_REPEAT_TIMER), SCROLL_REPEAT_PERIOD_MS);
  bar_.WindowProc(ui::WM_TIMER, SCROLL_REPEAT_TIMER, 0);
  // The held press keeps its direction. With the pointer now on the other side the next tick asks
  // for nothing, and does not turn into a page up.
  bar_.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(6, 40));      // above the thumb now
  bar_.WindowProc(ui::WM_TIMER, SCROLL_REPEAT_TIMER, 0);
  bar_.WindowProc(ui::WM_LBUTTONUP, 0, At(6, 40));
  // Presses on arrows and track end without an SB_ENDSCROLL, unlike a thumb drag.
  EXPECT_EQ(Codes(), (std::vector<ui::WPARAM>{ui::SB_LINEDOWN, ui::SB_PAGEDOWN, ui::SB_PAGEDOWN}));
  EXPECT_EQ(bar_.TimerInterval(SCROLL_REPEAT_TIMER), 0u);
}

TEST_F(ScrollBarTest, WheelSendsOneCodeAndAnEmptyRangeDisables) {
  // The sign gives the direction, minus being down, and the size does not matter: -3 sends one
  // line down, not three. A last parameter of 1 asks for pages in place of lines.
  bar_.SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-3), 0);
  bar_.SendMessage(WMU_JOG, 2, 1);
  EXPECT_EQ(Codes(), (std::vector<ui::WPARAM>{ui::SB_LINEDOWN, ui::SB_PAGEUP}));
  // Minimum and maximum are equal, so there is nothing to scroll and the bar disables itself.
  // ScrollBy still sends a thumb request after that.
  bar_.SetRange(5, 5, true);
  EXPECT_FALSE(bar_.IsEnabled());
  bar_.ScrollBy(-1);
  EXPECT_EQ(Codes().back(), ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 1)) << "the span counts as 1";
}

TEST(ScrollRequestPositionTest, MovesByLinesPagesThumbAndEndsInsideTheRange) {
  struct Case {
    ui::WPARAM code;
    int position, current, expected;
  } cases[] = {
      {ui::SB_LINEUP, 0, 3, 2},       {ui::SB_LINEUP, 0, 0, 0},         // clamps at the top
      {ui::SB_LINEDOWN, 0, 3, 4},     {ui::SB_PAGEDOWN, 0, 2, 5},
      {ui::SB_PAGEDOWN, 0, 5, 6},     {ui::SB_PAGEUP, 0, 2, 0},         // pages clamp too
      {ui::SB_THUMBTRACK, 4, 1, 4},   {ui::SB_THUMBPOSITION, 9, 1, 6},  // the thumb, clamped
      {ui::SB_TOP, 0, 4, 0},          {ui::SB_BOTTOM, 0, 1, 6},
  };
  for (const Case& c : cases) {
    // The page size is 3 and the range 0 to 6. A page down from 5 would reach 8 and stops at 6; a
    // page up from 2 stops at 0. The position argument counts for the thumb codes: 9 is clamped to
    // 6, whatever the current value is.
    EXPECT_EQ(ScrollRequestPosition(c.code, c.position, c.current, 3, 0, 6), c.expected)
        << "code " << c.code << " from " << c.current;
  }
  EXPECT_FALSE(ScrollRequestPosition(ui::SB_ENDSCROLL, 5, 2, 3, 0, 6)) << "the end of a scroll moves nothing";
}

}  // namespace

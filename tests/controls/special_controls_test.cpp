// The spin selector, the surround pan pad, the connection line and the drag source.
#include <gtest/gtest.h>

#include "controls/base/control_messages.h"
#include "controls/graphs/drag_source.h"
#include "controls/graphs/line_graph.h"
#include "controls/text/cell_label.h"
#include "controls/values/select_map.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Feeds mouse, timer and jog messages directly to the controls and reads the answers from the
// notices that page_ recorded, so no real pointer or waiting is involved. The selector and the pad
// propose a value to their parent without storing it, which is why the tests look at both the
// notices and the control's own value. Drawing is checked by reading pixels from a control's
// surface, which needs an UpdateWindow first. The drag source is driven through its own methods,
// in the order down, move, up.
constexpr ui::UINT kId = 760;

class SpecialControlsTest : public SkinTest {
 protected:
  // Keeps the order of arrival, so a test can compare a whole sequence of proposed values at once.
  std::vector<ui::LPARAM> Values(ui::UINT msg) const {
    std::vector<ui::LPARAM> out;
    for (const Notice& n : page_.Of(msg)) out.push_back(n.lParam);
    return out;
  }
};

TEST_F(SpecialControlsTest, SpinProposesValuesAndHidesTheArrowAtTheEnd) {
  CCSelectMap s;
  s.Create({10, 10, 110, 26}, &page_, 0, kId, nullptr, 0);
  s.SetRange(0, 15)->SetSelection(15);
  EXPECT_FALSE(s.ShowsArrow(SELECT_MAP_RIGHT));
  EXPECT_TRUE(s.ShowsArrow(SELECT_MAP_LEFT));
  s.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(95, 8));
  // After this tick the repeat timer itself must be running at its period; the tick that follows
  // is the first repeat.
  s.WindowProc(ui::WM_TIMER, SELECT_MAP_REPEAT_TIMER + 1, 0);
  EXPECT_EQ(s.TimerInterval(SELECT_MAP_REPEAT_TIMER), SELECT_MAP_REPEAT_PERIOD_MS);
  s.WindowProc(ui::WM_TIMER, SELECT_MAP_REPEAT_TIMER, 0);
  s.WindowProc(ui::WM_LBUTTONUP, 0, At(95, 8));
  s.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(50, 8));
  s.WindowProc(ui::WM_LBUTTONUP, 0, At(50, 8));
  // At the upper end nothing above 15 may be proposed, so both range notices carry 15, and the
  // control's value has not moved.
  EXPECT_EQ(Values(WMU_SELECTMAP_RANGE), (std::vector<ui::LPARAM>{15, 15}));
  EXPECT_EQ(page_.Of(WMU_SELECTMAP_CHANGED).size(), 1u);
  EXPECT_EQ(s.GetValue(), 15);

  page_.notices.clear();
  struct Jog {
    int min, max, value, steps;
    ui::LPARAM wanted;
  };
  // With lParam 1 the two wide ranges move by two for a step, 10 to 12 and 10 to 8, while the
  // range 0 to 3 moves by one, 1 to 2.
  for (const Jog j : {Jog{-1, 99, 10, 1, 12}, Jog{0, 127, 10, -1, 8}, Jog{0, 3, 1, 1, 2}}) {
    s.SetRange(j.min, j.max)->SetSelection(j.value);
    s.SendMessage(WMU_JOG, static_cast<ui::WPARAM>(j.steps), 1);
    // Notices pile up over the three cases, so the last one is the one that belongs to this case.
    EXPECT_EQ(Values(WMU_SELECTMAP_RANGE).back(), j.wanted) << j.min << ".." << j.max;
  }
  s.SetRange(4, 4);
  // Cleared after the range is set, so that the jog alone is judged.
  page_.notices.clear();
  s.SendMessage(WMU_JOG, 1, 0);
  EXPECT_TRUE(page_.notices.empty()) << "a range of one value sends nothing";
}

TEST_F(SpecialControlsTest, SpinTextComesFromTheTableAndReadOnlyIgnoresTheMouse) {
  static const char kTable[] = "OFF ON  ";
  CCSelectMap s;
  s.Create({10, 40, 110, 56}, &page_, SELECT_MAP_READ_ONLY, kId, nullptr, 0);
  // The table is a run of entries 4 characters wide with no separators: value 1 starts at offset 4
  // and reads "ON  ", its trailing blanks included.
  s.SetRange(0, 1)->SetTable(kTable, 4)->SetSelection(1);
  s.UpdateWindow();
  EXPECT_STREQ(s.GetText(), "ON  ");
  s.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 8));
  EXPECT_EQ(ui::Window::GetCapture(), nullptr);
  // The step travels in an unsigned parameter, so -1 is cast on the way in; it must come out as 1
  // - 1 = 0.
  s.SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 0);
  EXPECT_EQ(Values(WMU_SELECTMAP_RANGE), std::vector<ui::LPARAM>{0}) << "the data wheel still proposes";
}

TEST_F(SpecialControlsTest, PadProposesPositionsFrontUp) {
  CCCellLabel pad;
  pad.Create({10, 10}, &page_, kId);
  pad.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(133, 133));
  pad.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(0, 0));
  pad.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, At(265, 265));
  pad.WindowProc(ui::WM_LBUTTONUP, 0, At(265, 265));
  // The high byte is left to right and the low byte rear to front, both signed. The top left
  // corner gives -63 and 63, so 0xC1 and 0x3F; the bottom right gives 63 and -63, so 0x3FC1; the
  // middle is 0.
  EXPECT_EQ(Values(WMU_CELL_LABEL), (std::vector<ui::LPARAM>{0x0000, 0xC13F, 0x3FC1}));
  page_.notices.clear();
  // Values beyond the range are limited to 63 and -63 before they are proposed, which gives the
  // same 0x3FC1 as the bottom right corner.
  pad.SetValues(100, -100, true);
  EXPECT_EQ(Values(WMU_CELL_LABEL), std::vector<ui::LPARAM>{0x3FC1});
  EXPECT_EQ(pad.GetX(), CELL_LABEL_UNSET) << "a proposal stores nothing";
  EXPECT_EQ(SurroundPanText(0, false), " C ");
  EXPECT_EQ(SurroundPanText(-1, false), " L1");
  EXPECT_EQ(SurroundPanText(63, true), "F63");
  EXPECT_EQ(SurroundPanText(-12, true), "R12");
}

TEST_F(SpecialControlsTest, PadDrawsThePuckAtItsPosition) {
  CCCellLabel pad;
  pad.Create({10, 10}, &page_, kId);
  pad.SetValues(0, 0, false);
  pad.UpdateWindow();
  const ui::COLORREF centre = pad.Surface().GetPixel(133, 133);
  pad.SetEnabled(false);
  pad.UpdateWindow();
  EXPECT_NE(pad.Surface().GetPixel(133, 133), centre) << "disabling hides the puck";
}

TEST_F(SpecialControlsTest, LinesTakeTheirShapeAndBadOffsetsDrawNothing) {
  CCLineGraph step;
  step.Create({205, 41, 286, 64}, 68, 1, &page_);
  step.SetColours(ui::RGB(128, 255, 255), ui::RGB(0, 0, 255));
  // Both ends of the rectangle count: 286 - 205 + 1 = 82 and 64 - 41 + 1 = 24.
  EXPECT_EQ(step.GetClientRect().Width(), 82);
  EXPECT_EQ(step.GetClientRect().Height(), 24);
  step.UpdateWindow();
  const ui::Bitmap& s = step.Surface();
  EXPECT_EQ(s.GetPixel(66, 12), ui::RGB(0, 0, 255)) << "the vertical arm's outline at 66";
  EXPECT_EQ(s.GetPixel(68, 12), ui::RGB(128, 255, 255));
  EXPECT_EQ(s.GetPixel(70, 12), ui::RGB(0, 0, 255)) << "and at 70";
  EXPECT_EQ(s.GetPixel(2, 0), ui::RGB(0, 0, 255));
  EXPECT_EQ(s.GetPixel(2, 2), ui::RGB(128, 255, 255));
  EXPECT_EQ(s.GetPixel(80, 21), ui::RGB(128, 255, 255)) << "the bottom arm runs to the right edge";

  CCLineGraph hook;
  hook.Create({205, 71, 205, 192}, 23, 1, &page_);
  // The rectangle has equal left and right ends, so the width comes from the offset: 23 + 1 = 24.
  EXPECT_EQ(hook.GetClientRect().Width(), 24);
  EXPECT_EQ(hook.GetClientRect().Height(), 122);
  EXPECT_TRUE(hook.IsDrawable());
  CCLineGraph bad;
  // Differs from hook in the 0 after the offset, and that alone makes it undrawable; the graph
  // below fails through an offset of 0.
  bad.Create({205, 71, 205, 192}, 23, 0, &page_);
  EXPECT_FALSE(bad.IsDrawable());
  bad.UpdateWindow();
  bad.Invalidate(true);
  bad.UpdateWindow();   // painted twice: reported once, no message box
  CCLineGraph none;
  none.Create({10, 10, 50, 30}, 0, 1, &page_);
  EXPECT_FALSE(none.IsDrawable());
}

class DragTarget : public ui::Window {};

TEST_F(SpecialControlsTest, DragSourceReportsBeginMoveDropOrTheClick) {
  DragTarget w;
  w.Create(&page_, ui::Rect::FromSize(100, 100, 50, 40), kId, ui::WS_CHILD | ui::WS_VISIBLE);
  CCDragSource d;
  d.SetWindow({100, 100}, &w);
  d.OnButtonDown({10, 10});
  d.OnButtonUp(WMU_GRAPH_CLICKED, 0);
  EXPECT_EQ(page_.notices, (std::vector<Notice>{{WMU_GRAPH_CLICKED, kId, 0}})) << "disabled: only the click";

  d.EnableDrag(true);
  page_.notices.clear();
  d.OnButtonDown({10, 10});
  EXPECT_EQ(ui::gbyDragState, ui::kDragStateDragging);
  d.OnMouseMove({15, 12});
  d.OnMouseMove({20, 30});
  d.OnButtonUp(WMU_GRAPH_CLICKED, 0);
  ASSERT_EQ(page_.notices.size(), 3u);
  EXPECT_EQ(page_.notices[0].msg, WMU_DRAG_BEGIN);
  EXPECT_EQ(page_.notices[1].msg, WMU_DRAG_MOVE);
  EXPECT_EQ(page_.notices[2].msg, WMU_DRAG_DROP);
  // Movement is measured from the point of the button press: 100 + (20 - 10) = 110 and 100 + (30 -
  // 10) = 120. Adding up the moves one by one would give other numbers.
  EXPECT_EQ(d.Position(), (ui::Point{110, 120}));
  EXPECT_EQ(ui::gbyDragState, ui::kDragStateNone);
  EXPECT_EQ(ui::Window::GetCapture(), nullptr);

  // A drop origin with the pointer 10, 10 into the dragged control: bounds included.
  EXPECT_TRUE(d.HitTest({140, 130}));
  // The pointer would be at 141 + 10 = 151, one past the right edge at 100 + 50; the 150 tested
  // before still counts as inside.
  EXPECT_FALSE(d.HitTest({141, 130}));
}

}  // namespace

// The group panel (relaying its controls' notices, disabling what it holds, passing on the focus
// when it hides, painting by its fill mode) and the progress bar (fill in proportion, clamped
// position, its text).
#include <functional>

#include "controls/base/button.h"
#include "controls/base/control_messages.h"
#include "controls/base/group_panel.h"
#include "controls/base/progress_bar.h"
#include "controls/lists/cell_grid.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Group panels are tested as containers: notices from inside them reach the page, and enabling or
// hiding a panel acts on what it holds. The progress bar is tested for its arithmetic and its
// frame. Input goes in as window messages or direct calls, and the results are read from the
// page's recorded notices, the host's focus id, or pixels of a painted surface. Paint checks need
// an invalidate and an update first.
class PanelTest : public SkinTest {};

TEST_F(PanelTest, APageHearsAButtonInsideNestedPanelsAsItsOwn) {
  CCGroupPanel outer, inner;
  outer.Create("OUTER", {10, 10, 300, 200}, &page_, 700, GROUP_FILL_DEFAULT);
  inner.Create(nullptr, {10, 20, 200, 150}, &outer, 701, GROUP_FILL_NONE);
  CCButton button;
  button.Create("B", ui::WS_VISIBLE, {5, 5, 60, 25}, &inner, 1234, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  button.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(3, 3));
  button.SendMessage(ui::WM_LBUTTONUP, 0, At(3, 3));
  // The click passes through both panels and arrives once, carrying the button's own id and not
  // 701 or 700.
  ASSERT_EQ(page_.Of(WMU_CONTROL_CLICKED).size(), 1u);
  EXPECT_EQ(page_.Of(WMU_CONTROL_CLICKED)[0].wParam, 1234u);
  EXPECT_TRUE(page_.Of(WMU_BUTTON_PRESSED).empty()) << "the press stops at the panel";
  EXPECT_TRUE(outer.HasTitle());
  EXPECT_FALSE(inner.HasTitle());

  // Disabling the outer panel alone must reach the button two levels down, and enabling it must
  // bring the button back.
  outer.Enable(false);
  EXPECT_FALSE(button.IsWindowEnabled());
  EXPECT_FALSE(inner.IsWindowEnabled());
  outer.Enable(true);
  EXPECT_TRUE(button.IsWindowEnabled());
}

TEST_F(PanelTest, FillModesPaintAtTheNextEraseAndTitlesTakeThePairsHeight) {
  CCGroupPanel panel;
  panel.Create("T", {0, 0, 40, 40}, &page_, 700, GROUP_FILL_COLOUR_FRAMED);
  panel.SetFrameColour(0x123456);
  EXPECT_EQ(panel.TitleLabel().GetClientRect().Height(), 14) << "pair 9";
  panel.SetTitleFont(18);
  EXPECT_EQ(panel.TitleLabel().GetClientRect().Height(), 19);
  // Unlike 18, which changed the title height from 14 to 19, this font leaves the height it finds,
  // so the order of the two calls matters here.
  panel.SetTitleFont(11);
  EXPECT_EQ(panel.TitleLabel().GetClientRect().Height(), 19) << "pair 11 keeps the height";
  // Setting the frame colour does not paint by itself. The erase asked for here brings it to the
  // surface.
  panel.Invalidate(true);
  panel.UpdateWindow();
  EXPECT_EQ(panel.Surface().GetPixel(0, 39), ui::kBlack) << "the frame";
  // This point lies inside the frame and below the 19-pixel title, so the panel's fill shows
  // there.
  EXPECT_EQ(panel.Surface().GetPixel(20, 30), 0x123456u);
}

TEST_F(PanelTest, HidingAPanelPassesOnTheFocusOfAnyControlInside) {
  CCGroupPanel panel;
  panel.Create(nullptr, {0, 0, 200, 100}, &page_, 700, GROUP_FILL_DEFAULT);
  CCButton inside, after;
  inside.Create("I", ui::WS_VISIBLE, {5, 5, 40, 25}, &panel, 710, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  CCCellGrid grid;
  grid.Create({50, 5}, &panel, 4, 1, 720, 0);
  // The only focusable control outside the panel, and so the only one left to take the focus once
  // the panel hides.
  after.Create("A", ui::WS_VISIBLE, {300, 0, 340, 20}, &page_, 730, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);

  // A grid's focus id names its cell, not the grid: the third cell's id is no window's id.
  const std::function<void()> focusInside[] = {[&] { inside.TakeFocus(); }, [&] { grid.SetCursor(2, 0, true); }};
  for (const auto& focus : focusInside) {
    // The pass before left the panel hidden, and the controls inside must be visible again to take
    // the focus.
    panel.Show(true);
    focus();
    ASSERT_NE(ui::Window::GetFocus(), &after);
    panel.Show(false);
    EXPECT_EQ(ui::Window::GetFocus(), &after);
    EXPECT_EQ(host_.GetFocusId(), 730u);
  }
}

TEST_F(PanelTest, TheBarFillsInProportionAndClampsPastItsMaximum) {
  CCProgressBar bar;
  bar.Create({10, 10, 207, 28}, &page_, 5121)->SetRange(100);
  // The border and the sunken edge take three pixels on each side.
  EXPECT_EQ(bar.GetWindowRect(), (ui::Rect{10, 10, 207, 28}));
  // The window is 197 by 18, and three pixels off each side leave 191 by 12.
  EXPECT_EQ(bar.GetClientRect(), (ui::Rect{0, 0, 191, 12}));
  EXPECT_EQ(bar.ClientToScreen({0, 0}), page_.ClientToScreen({13, 13}));
  struct Case {
    int position;
    int filled;
    int shown;
  };
  // The filled width is 191 * position / 100, rounded down: 45 gives 85.95 and so 85. Position 120
  // is held at 100, which fills all 191.
  for (const Case& c : {Case{45, 85, 45}, Case{0, 0, 0}, Case{120, 191, 100}}) {
    SCOPED_TRACE(c.position);
    bar.SetPos(c.position);
    EXPECT_EQ(bar.BarRect().Width(), c.filled);
    EXPECT_EQ(bar.Pos(), c.shown);
  }
  EXPECT_EQ(bar.TextRect().left, 75);
  EXPECT_EQ(bar.TextRect().right, 115);
  EXPECT_EQ(bar.Surface().GetPixel(100, 2), PROGRESS_BAR_FILL) << "the full bar";
  // A range change alone repaints nothing.
  bar.SetPos(50);
  bar.SetRange(200);
  // The bar still has the width worked out for 50 of 100, 95. Only the next SetPos uses the new
  // range: 191 * 50 / 200 is 47.
  EXPECT_EQ(bar.BarRect().Width(), 95);
  bar.SetPos(50);
  EXPECT_EQ(bar.BarRect().Width(), 47);

  // The page's picture includes the border and edge, which the bar's own surface does not. The
  // bar's client area starts at (13, 13) here, so column 203 is its last column, 190, and column
  // 14 lies in the filled 47.
  const ui::Bitmap shown = page_.Grab();
  EXPECT_EQ(shown.GetPixel(10, 20), ui::kBlack) << "the border";
  EXPECT_EQ(shown.GetPixel(11, 20), 0x808080u) << "the edge's shadow on the left";
  EXPECT_EQ(shown.GetPixel(205, 20), 0xFFFFFFu) << "its highlight on the right";
  EXPECT_EQ(shown.GetPixel(203, 18), 0x808080u) << "the bar's own edge, inside";
  EXPECT_EQ(shown.GetPixel(14, 20), PROGRESS_BAR_FILL);
}

}  // namespace

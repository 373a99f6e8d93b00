// The cell grid: clicks ask the parent, the cursor follows focus and mouse, and the red lines
// stay whole when cells are drawn.
#include <gtest/gtest.h>

#include "controls/base/control_messages.h"
#include "controls/lists/cell_grid.h"
#include "platform/ui/cursor.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::UINT kGridId = 3000;
constexpr ui::COLORREF kRed = 0x0000FF;

GridCellRecord RecordOf(const Notice& n) { return *reinterpret_cast<const GridCellRecord*>(n.lParam); }

class CellGridTest : public SkinTest {
 protected:
  // A client point inside cell (c, r), past the window's border.
  static ui::LPARAM InCell(int c, int r) { return At(1 + 17 * c + 7, 1 + 17 * r + 7); }
  // A grid pixel (the grid's own coordinates) as the window shows it.
  ui::COLORREF Pixel(int x, int y) { return grid.Surface().GetPixel(x + 1, y + 1); }

  CCCellGrid grid;
};

TEST_F(CellGridTest, RefusesMoreThan512CellsAndRegistersOneFocusStopPerCell) {
  CCCellGrid big;
  EXPECT_EQ(big.Create({0, 0}, &page_, 24, 22, kGridId, 0), nullptr);
  EXPECT_FALSE(big.IsCreated());
  ASSERT_NE(grid.Create({10, 10}, &page_, 24, 21, kGridId, 0), nullptr);
  EXPECT_EQ(grid.GetWindowRect(), (ui::Rect{10, 10, 10 + 17 * 24 + 1, 10 + 17 * 21 + 1}));
  EXPECT_EQ(host_.FocusList().size(), 24u * 21u);
}

TEST_F(CellGridTest, AClickAsksForTheOppositeBitAndMovesTheCursorOnlyWhenFocused) {
  grid.Create({0, 0}, &page_, 4, 3, kGridId, 0);
  grid.SetCell(1, 1, 1, false);
  // Not focused: only the cell request, the cell itself unchanged.
  grid.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, InCell(1, 1));
  ASSERT_EQ(page_.notices.size(), 1u);
  EXPECT_EQ(page_.notices[0].msg, WMU_GRID_CELL);
  const GridCellRecord r = RecordOf(page_.notices[0]);
  EXPECT_EQ((std::array{r.column, r.row, r.value}), (std::array{1, 1, 0}));
  EXPECT_EQ(grid.GetCell(1, 1), 1);

  grid.SetCursor(2, 0, false);
  page_.notices.clear();
  // On the cursor cell: the cell request only.
  grid.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, InCell(2, 0));
  ASSERT_EQ(page_.notices.size(), 1u);
  EXPECT_EQ(page_.notices[0].msg, WMU_GRID_CELL);
  // Elsewhere: the request, then the cursor moves there and records the cell's focus id.
  page_.notices.clear();
  grid.SendMessage(ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, InCell(3, 2));
  ASSERT_EQ(page_.notices.size(), 2u);
  EXPECT_EQ(page_.notices[1].msg, WMU_GRID_CURSOR);
  int c = 0, row = 0;
  grid.GetCursor(c, row);
  EXPECT_EQ((std::array{c, row}), (std::array{3, 2}));
  EXPECT_EQ(host_.GetFocusId(), kGridId + 3 + 2 * 4);
}

TEST_F(CellGridTest, AClickBelowTheLastRowCountsAsTheLastRow) {
  grid.Create({0, 0}, &page_, 4, 3, kGridId, 0);
  // The window's bottom pixel row lies past the last cell's grid lines.
  grid.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(10, 17 * 3));
  const GridCellRecord r = RecordOf(page_.Of(WMU_GRID_CELL).at(0));
  EXPECT_EQ(r.row, 2);
}

TEST_F(CellGridTest, FocusPlacesTheCursorByFocusIdAndLosingItClearsTheCursor) {
  grid.Create({0, 0}, &page_, 4, 3, kGridId, 0);
  host_.SetFocusId(kGridId + 6);
  grid.SetFocus();
  int c = 0, r = 0;
  grid.GetCursor(c, r);
  EXPECT_EQ((std::array{c, r}), (std::array{2, 1}));
  EXPECT_EQ(page_.Of(WMU_GRID_CURSOR).size(), 1u);
  page_.SetFocus();
  grid.GetCursor(c, r);
  EXPECT_EQ((std::array{c, r}), (std::array{GRID_NO_CURSOR, GRID_NO_CURSOR}));
  const GridCellRecord lost = RecordOf(page_.Of(WMU_GRID_FOCUS_LOST).at(0));
  EXPECT_EQ((std::array{lost.column, lost.row}), (std::array{-1, -1}));
}

TEST_F(CellGridTest, AMouseStandingStillAfterTheFocusLeftDoesNotTakeItBack) {
  grid.Create({0, 0}, &page_, 4, 3, kGridId, 0);
  const ui::Point outside = grid.ClientToScreen({200, 150});
  ui::SetCursorPos(outside);
  ASSERT_EQ(ui::GetCursorPos(), outside);
  host_.SetFocusId(kGridId);
  grid.SetFocus();
  page_.SetFocus();
  // A move reported where the mouse already stands (a window appearing under it, say).
  const ui::Point at = grid.ScreenToClient(outside);
  grid.SendMessage(ui::WM_MOUSEMOVE, 0, At(at.x, at.y));
  EXPECT_NE(ui::Window::GetFocus(), &grid);
  // A real move does.
  grid.SendMessage(ui::WM_MOUSEMOVE, 0, InCell(1, 1));
  EXPECT_EQ(ui::Window::GetFocus(), &grid);
}

TEST_F(CellGridTest, SettingACellLeftOfTheCursorKeepsTheRedRowLineWhole) {
  grid.Create({0, 0}, &page_, 8, 4, kGridId, 0);
  grid.SetCursor(5, 2, false);
  grid.SetCell(2, 2, 1, false);   // under the row line
  grid.SetCell(5, 0, 1, false);   // under the column line
  const int y = 17 * 2 + 6;
  for (int x = 0; x <= 17 * 5 - 2; ++x) ASSERT_EQ(Pixel(x, y + 1), kRed) << "x " << x;
  for (int yy = 0; yy <= 17 * 2 - 2; ++yy) ASSERT_EQ(Pixel(17 * 5 + 7, yy), kRed) << "y " << yy;
  // The mark shows beside the line, and a cell off the lines has no red.
  EXPECT_NE(Pixel(17 * 2 + 7, 17 * 2 + 3), 0xFFFFE7u);
  EXPECT_EQ(Pixel(17 * 7 + 7, 17 * 3 + 7), 0xFFFFE7u);
}

TEST_F(CellGridTest, TheRowMarkerStripIsRedAcrossTheFirst271Pixels) {
  grid.Create({0, 0}, &page_, 24, 4, kGridId, 0);
  grid.SetRowMarker(1);
  EXPECT_EQ(Pixel(0, 17 + 7), kRed);
  EXPECT_EQ(Pixel(270, 17 + 7), kRed);
  EXPECT_NE(Pixel(271, 17 + 7), kRed);
  grid.SetRowMarker(GRID_NO_MARKER);
  EXPECT_NE(Pixel(100, 17 + 7), kRed);
}

}  // namespace

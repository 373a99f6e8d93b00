/*
 * Shows a matrix of bits as marked or empty cells and lets the mouse and the focus move a cursor
 * cell through it. CellAt turns clicks and moves into a cell; a click sends the parent the
 * opposite value, and SetCell without notify later stores and draws the answer. Each cell has its
 * own focus id, counted row by row from the grid's id, and the skin host's current id decides
 * where the cursor lands when the focus arrives. Cells and lines are drawn in coordinates that
 * start inside the one-pixel border.
 */
#include "controls/lists/cell_grid.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/cursor.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr ui::COLORREF kCellGround = 0xFFFFE7;
// The window's one-pixel border: the grid's own coordinates start inside it.
constexpr int kBorder = 1;
constexpr int kLineOffset = 6;   // a red line's top (or left) within its cell
constexpr int kLineWidth = 3;
constexpr int kMarkerLength = 271;
constexpr int kMarkIds[GRID_MARK_STYLES] = {157, 204, 206, 208};

const ui::Bitmap& Mark(int style) {
  // Loaded once on the first call and shared by all grids; the constructor makes that call, so
  // loading comes before the first paint.
  static const auto marks = [] {
    std::array<ui::Bitmap, GRID_MARK_STYLES> b;
    for (size_t i = 0; i < b.size(); ++i) b[i] = ui::Bitmap::FromResource(kMarkIds[i]);
    return b;
  }();
  return marks[static_cast<size_t>(std::clamp(style, 0, GRID_MARK_STYLES - 1))];
}

// The last screen position of the mouse that any grid saw, or where it stood when a grid lost
// the focus: a grid takes the focus only when the mouse really moves over it, not when a focus
// change leaves the mouse standing there.
ui::Point gLastGridMouse{-1, -1};

// The last two pixels of each pitch hold the black separator: cell (2, 1) covers x 34..48 and y
// 17..31, and its lines follow at 49 and 32.
ui::Rect CellRect(int column, int row) {
  return ui::Rect::FromSize(GRID_CELL_PITCH * column, GRID_CELL_PITCH * row, GRID_CELL_PITCH - 2, GRID_CELL_PITCH - 2);
}

}  // namespace

CCCellGrid::CCCellGrid() { Mark(0); }

CCCellGrid::~CCCellGrid() {
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCCellGrid* CCCellGrid::Create(ui::Point origin, ui::Window* parent, int columns, int rows, ui::UINT id, int markStyle) {
  // The fixed bit array has room for GRID_MAX_CELLS cells and no more.
  if (columns <= 0 || rows <= 0 || columns * rows > GRID_MAX_CELLS) return nullptr;
  m_ptOrigin = origin;
  m_pParent = parent;
  m_nColumns = columns;
  m_nRows = rows;
  m_nId = id;
  m_nMarkStyle = markStyle;
  const ui::Rect rect{origin.x, origin.y, origin.x + GRID_CELL_PITCH * columns + 1, origin.y + GRID_CELL_PITCH * rows + 1};
  // The grid draws its one-pixel border itself, inside its client: the cursor frame of an edge
  // cell runs over it.
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, ui::gstrGridClass);
  ui::Window::SetCursor(ui::ghHandCursor);
  // One focus stop per cell: focus navigation walks through the cells.
  for (int i = 0; i < columns * rows; ++i) GetSkinHost().AddFocusControl(this);
  return this;
}

int CCCellGrid::GetCell(int column, int row) const {
  if (!InGrid(column, row)) return 0;
  // Row by row, eight cells to a byte, lowest bit first: cell (3, 2) of 16 columns is bit 35, so
  // byte 4, bit 3.
  const int bit = Bit(column, row);
  return (m_abyCells[static_cast<size_t>(bit / 8)] >> (bit % 8)) & 1;
}

ui::UINT CCCellGrid::FocusIdOf(int column, int row) const {
  return m_nId + static_cast<ui::UINT>(column + row * m_nColumns);
}

void CCCellGrid::Notify(ui::UINT msg, int column, int row, int value) {
  // The message points at this member, which the next notification overwrites, so a receiver that
  // needs the values later has to copy them.
  m_Record = {column, row, value};
  if (m_pParent) m_pParent->SendMessage(msg, m_nId, reinterpret_cast<ui::LPARAM>(&m_Record));
}

void CCCellGrid::SetCell(int column, int row, int value, bool notify) {
  if (!InGrid(column, row)) return;
  if (notify) {
    Notify(WMU_GRID_CELL, column, row, value);
    return;
  }
  const int bit = Bit(column, row);
  uint8_t& byte = m_abyCells[static_cast<size_t>(bit / 8)];
  byte = static_cast<uint8_t>(value ? byte | (1 << (bit % 8)) : byte & ~(1 << (bit % 8)));
  if (!IsCreated()) return;
  ui::ClientDC dc(this);
  dc.SetOrigin({kBorder, kBorder});
  DrawCell(dc, column, row);
  // A red line running across the cell stays unbroken.
  DrawRedLines(dc, CellRect(column, row));
}

void CCCellGrid::MoveCursorTo(int column, int row) {
  m_nCursorColumn = column;
  m_nCursorRow = row;
}

void CCCellGrid::SetCursor(int column, int row, bool notify) {
  if (!InGrid(column, row)) return;
  MoveCursorTo(column, row);
  if (ui::Window::GetFocus() != this) {
    // SetFocus may run OnSetFocus at once; without the flag that would take the cell from the skin
    // host's focus id, which can still name another one, and undo the move above.
    m_bPlacingCursor = true;
    SetFocus();
    m_bPlacingCursor = false;
  }
  RedrawNow(*this);
  if (notify) {
    GetSkinHost().SetFocusId(FocusIdOf(column, row));
    Notify(WMU_GRID_CURSOR, column, row, 0);
  }
}

void CCCellGrid::GetCursor(int& column, int& row) const {
  column = m_nCursorColumn;
  row = m_nCursorRow;
}

void CCCellGrid::SetRowMarker(int row) {
  if (row != GRID_NO_MARKER && (row < 0 || row >= m_nRows)) return;
  if (row == m_nMarkerRow) return;
  m_nMarkerRow = row;
  RedrawNow(*this);
}

void CCCellGrid::CellAt(ui::Point client, int& column, int& row) const {
  // The separator after a cell counts as part of it: x = 51 gives 50 / 17 = 2, x = 52 gives column
  // 3.
  column = std::clamp((client.x - kBorder) / GRID_CELL_PITCH, 0, m_nColumns - 1);
  row = std::clamp((client.y - kBorder) / GRID_CELL_PITCH, 0, m_nRows - 1);
}

// Serves clicks and, with askCell false, mouse moves. The cell request goes out with or without
// the focus, but the cursor follows only while the grid is focused and only into a different cell.
void CCCellGrid::OnClick(ui::Point client, bool askCell) {
  m_ptLastMouse = client;
  int column = 0;
  int row = 0;
  CellAt(client, column, row);
  if (askCell) Notify(WMU_GRID_CELL, column, row, 1 - GetCell(column, row));
  if (!m_bFocused || (column == m_nCursorColumn && row == m_nCursorRow)) return;
  MoveCursorTo(column, row);
  RedrawNow(*this);
  GetSkinHost().SetFocusId(FocusIdOf(column, row));
  Notify(WMU_GRID_CURSOR, column, row, 0);
}

void CCCellGrid::OnMouseMove(ui::Point client) {
  const ui::Point screen = ClientToScreen(client);
  // Taking the focus places the cursor by the focus id; the OnClick below then brings it to the
  // cell under the mouse.
  if (!m_bFocused && screen != gLastGridMouse) SetFocus();
  gLastGridMouse = screen;
  if (client != m_ptLastMouse) OnClick(client, false);
}

void CCCellGrid::OnSetFocus() {
  m_bFocused = true;
  if (m_bPlacingCursor) return;
  // The inverse of FocusIdOf: grid id 100, focus id 135 and 16 columns give k = 35, column 3, row
  // 2. An id outside the grid leaves the cursor as it was.
  const int k = static_cast<int>(GetSkinHost().GetFocusId()) - static_cast<int>(m_nId);
  if (k >= 0 && k < m_nColumns * m_nRows) SetCursor(k % m_nColumns, k / m_nColumns, true);
}

void CCCellGrid::OnKillFocus() {
  if (!m_bFocused) return;
  m_bFocused = false;
  MoveCursorTo(GRID_NO_CURSOR, GRID_NO_CURSOR);
  RedrawNow(*this);
  Notify(WMU_GRID_FOCUS_LOST, GRID_NO_CURSOR, GRID_NO_CURSOR, 0);
  gLastGridMouse = ui::GetCursorPos();
}

void CCCellGrid::DrawCell(ui::DC& dc, int column, int row) const {
  const ui::Rect cell = CellRect(column, row);
  // Inset by one pixel, so redrawing a single cell in SetCell spares the cursor frame: in a cell
  // at x = 17 the mark covers 18..30 and the inner ring stands at 17 and 31.
  const ui::Rect mark = ui::Rect::FromSize(cell.left + 1, cell.top + 1, GRID_MARK_SIZE, GRID_MARK_SIZE);
  if (GetCell(column, row)) {
    dc.BitBlt(mark.left, mark.top, GRID_MARK_SIZE, GRID_MARK_SIZE, Mark(m_nMarkStyle), 0, 0, ui::SRCCOPY);
  } else {
    dc.FillSolidRect(mark, kCellGround);
  }
}

void CCCellGrid::DrawRedLines(ui::DC& dc, const ui::Rect& clip) const {
  auto fill = [&](const ui::Rect& r) {
    const ui::Rect part = r.Intersect(clip);
    if (!part.IsEmpty()) dc.FillSolidRect(part, CONTROL_RED);
  };
  if (m_nMarkerRow != GRID_NO_MARKER) {
    fill({0, GRID_CELL_PITCH * m_nMarkerRow + kLineOffset, kMarkerLength, GRID_CELL_PITCH * m_nMarkerRow + kLineOffset + kLineWidth});
  }
  if (m_nCursorColumn == GRID_NO_CURSOR) return;
  const int x = GRID_CELL_PITCH * m_nCursorColumn;
  const int y = GRID_CELL_PITCH * m_nCursorRow;
  // Both lines stop where the cursor frame begins: for cell (2, 1) the horizontal one covers x
  // 0..32 at y 23..25, the vertical one y 0..15 at x 40..42. In the first column or row the line
  // is empty and skipped.
  fill({0, y + kLineOffset, x - 1, y + kLineOffset + kLineWidth});
  fill({x + kLineOffset, 0, x + kLineOffset + kLineWidth, y - 1});
}

void CCCellGrid::DrawCursorFrame(ui::DC& dc) const {
  if (m_nCursorColumn == GRID_NO_CURSOR) return;
  const int x = GRID_CELL_PITCH * m_nCursorColumn;
  const int y = GRID_CELL_PITCH * m_nCursorRow;
  dc.FrameRect({x - 1, y - 1, x + 16, y + 16}, CONTROL_RED);
  dc.FrameRect({x, y, x + 15, y + 15}, CONTROL_RED);
}

void CCCellGrid::OnPaint() {
  ui::PaintDC dc(this);
  dc.FrameRect(GetClientRect(), ui::kBlack);
  dc.SetOrigin({kBorder, kBorder});
  const int width = GRID_CELL_PITCH * m_nColumns;
  const int height = GRID_CELL_PITCH * m_nRows;
  for (int k = 1; k <= m_nRows; ++k) dc.FillSolidRect({0, GRID_CELL_PITCH * k - 2, width, GRID_CELL_PITCH * k}, ui::kBlack);
  for (int k = 1; k <= m_nColumns; ++k) dc.FillSolidRect({GRID_CELL_PITCH * k - 2, 0, GRID_CELL_PITCH * k, height}, ui::kBlack);
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nColumns; ++c) DrawCell(dc, c, r);
  }
  DrawRedLines(dc, {0, 0, width, height});
  if (m_bFocused) DrawCursorFrame(dc);
}

ui::LRESULT CCCellGrid::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    // A double click counts as another press, so quick clicks each ask the parent; a press while
    // the other button is held is ignored.
    case ui::WM_LBUTTONDBLCLK:
      if (!(wParam & ui::MK_RBUTTON)) OnClick(at, true);
      return 0;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK:
      if (!(wParam & ui::MK_LBUTTON)) OnClick(at, true);
      return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(at); return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: OnKillFocus(); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

#pragma once
// CCCellGrid: a matrix of on/off cells (the DCA and mute-group assignments) with a cursor cell
// that the focus and the mouse move, shown by a red frame and red lines from the left and top
// edges. The grid never changes a cell by itself: a click asks the parent (WMU_GRID_CELL),
// which answers with SetCell.
#include <array>
#include <cstdint>

#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int GRID_MAX_CELLS = 512;
constexpr int GRID_CELL_PITCH = 17;
constexpr int GRID_MARK_SIZE = 13;
constexpr int GRID_MARK_STYLES = 4;
constexpr int GRID_NO_CURSOR = -1;
constexpr int GRID_NO_MARKER = -1;

// What the grid's messages point to in lParam.
struct GridCellRecord {
  int32_t column;
  int32_t row;
  int32_t value;
};

class CCCellGrid : public ui::Window {
 public:
  CCCellGrid();
  ~CCCellGrid() override;

  // Null (and no window) for a grid without cells or of more than GRID_MAX_CELLS cells.
  CCCellGrid* Create(ui::Point origin, ui::Window* parent, int columns, int rows, ui::UINT id, int markStyle);

  int GetCell(int column, int row) const;
  // With notify the parent is asked (WMU_GRID_CELL) and nothing changes; without, the cell
  // takes the value and is drawn at once.
  void SetCell(int column, int row, int value, bool notify);
  void SetCursor(int column, int row, bool notify);
  void GetCursor(int& column, int& row) const;
  void SetRowMarker(int row);
  int GetRowMarker() const { return m_nMarkerRow; }
  bool HasFocus() const { return m_bFocused; }
  int Columns() const { return m_nColumns; }
  int Rows() const { return m_nRows; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  bool InGrid(int column, int row) const { return column >= 0 && row >= 0 && column < m_nColumns && row < m_nRows; }
  int Bit(int column, int row) const { return row * m_nColumns + column; }
  ui::UINT FocusIdOf(int column, int row) const;
  void Notify(ui::UINT msg, int column, int row, int value);
  // Cell coordinates of a client point, clamped into the grid.
  void CellAt(ui::Point client, int& column, int& row) const;
  void MoveCursorTo(int column, int row);
  void OnClick(ui::Point client, bool askCell);
  void OnMouseMove(ui::Point client);
  void OnSetFocus();
  void OnKillFocus();
  void OnPaint();
  void DrawCell(ui::DC& dc, int column, int row) const;
  // The red lines (cursor cross and row marker) that fall inside `clip` (grid coordinates).
  void DrawRedLines(ui::DC& dc, const ui::Rect& clip) const;
  void DrawCursorFrame(ui::DC& dc) const;

  GridCellRecord m_Record{GRID_NO_CURSOR, GRID_NO_CURSOR, 0};
  int m_nMarkStyle = 0;
  ui::Point m_ptOrigin;
  ui::Point m_ptLastMouse{-1, -1};
  ui::Window* m_pParent = nullptr;
  ui::UINT m_nId = 0;
  int m_nCursorColumn = GRID_NO_CURSOR;
  int m_nCursorRow = GRID_NO_CURSOR;
  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nMarkerRow = GRID_NO_MARKER;
  std::array<uint8_t, GRID_MAX_CELLS / 8> m_abyCells{};
  bool m_bFocused = false;
  bool m_bPlacingCursor = false;   // SetCursor takes the focus itself: no cursor from the focus id
};

#pragma once
// CFPatchPage: what the three patch pages (INPUT PATCH, OUTPUT / DIRECT OUT PATCH, INSERT
// PATCH) share: 16 channel rows scrolled over the channels, the SELECTED PATCH display of
// the highlighted row, the channel column, the page scroll bar, the PATCH LIBRARY button and
// window, the cursor keys and the data wheel across all controls, the follow of the console's
// selected channel and the refresh from the Name area. A page adds its grids and its
// Unit and Patch refreshes.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "screens/routing/patch/patch_grid.h"
#include "screens/routing/patch/selected_patch.h"
#include "sections/name/channel_column.h"

constexpr ui::UINT PATCH_LIBRARY_ID = 2768;
constexpr ui::UINT PATCH_AUTO_SETUP_ID = 2769;
constexpr ui::UINT PATCH_PAGE_SCROLL_ID = 2770;
constexpr int PATCH_PAGE_ROWS = 16;
constexpr int PATCH_PAGE_SCROLL_PAGE = 12;
constexpr int PATCH_NO_ROW = -1;
constexpr int PATCH_PAGE_MAX_GRIDS = 2;   // INSERT PATCH shows two grids side by side

// What a patch page class keeps for the rest of the run: the first row shown per use
// (element 0 function 16, element 1 function 8) and whether a row is highlighted.
struct PatchPageMemory {
  std::array<int, 2> firstRow{};
  bool rowHighlighted = false;
};

// A fixed control's moves in a page's key plan, one row per control: the next id per key,
// or one of the PatchKeyTarget codes.
enum PatchKeyTarget : int {
  KEY_NOTHING = -1,
  KEY_PRESS = -2,
  KEY_CELL_ROW_LAST_COLUMN = -10,   // + grid: cell (highlighted row or 0, last column)
  KEY_CELL_LAST_ROW_COLUMN = -20,   // + grid: cell (last row, highlighted column or 0)
};
struct PatchKeyRow {
  int id;
  std::array<int, 4> move;   // Up, Down, Right, Left
  int enter;
};

class CFPatchPage : public ui::Window {
 public:
  ~CFPatchPage() override;

  void ScrollToRow(int first);
  // Column -1 keeps the highlighted column; row -1 clears the row highlight. `grid` names the
  // grid the column belongs to (null: the page's main grid).
  void SetHighlight(int column, int row, CCPatchGrid* grid = nullptr);

  int Function() const { return m_nFunction; }
  int FirstRow() const;
  int RowCount() const;
  int HighlightRow() const { return m_nHighlightRow; }
  bool LibraryOpen() const { return m_bLibraryOpen; }
  const CCSelectedPatch& SelectedPatch() const { return m_SelectedPatch; }
  const CCChannelColumn& ChannelColumn() const { return m_Column; }
  const CCScrollBar& PageScroll() const { return m_PageScroll; }
  CCButton& LibraryButton() { return m_LibraryButton; }
  const CCLabel& CornerLabel() const { return m_Corner; }
  // The channel shown on row r, -1 past the rows.
  int ChannelOfRow(int r) const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  CFPatchPage(PatchPageMemory& memory, int function, int cornerBitmap, int pageScrollX);

  // The grids, the first one giving the rows (the row buttons' right neighbour).
  virtual std::span<CCPatchGrid* const> Grids() const = 0;
  CCPatchGrid& MainGrid() const { return *Grids()[0]; }
  virtual void CreateGrids() = 0;
  virtual void SetGridModes() = 0;
  virtual std::span<const PatchKeyRow> KeyPlan() const = 0;
  // Where leaving a grid on the right or the left goes (header: its header row).
  virtual int LeaveRight(size_t grid, bool header) const = 0;
  virtual int LeaveLeft(size_t grid, bool header) const = 0;
  virtual int HeaderUp(size_t grid, int column) const = 0;
  // Everything the grids show again after the library window ended with 0.
  virtual void RefreshAfterLibrary();
  virtual void OnUnitChange(int address, int length) = 0;
  virtual void OnUnitBitChange(int address);
  virtual void OnPatchChange(int address, int length) = 0;
  virtual void PaintSketch(ui::DC&) {}
  virtual int OnOwnButton(ui::UINT) { return 0; }
  // A popup of the page's own besides the library window (INPUT PATCH's AUTO SETUP).
  virtual ui::Window* OwnPopup() const { return nullptr; }
  virtual bool OnOwnPopupResult(ui::LPARAM) { return false; }
  virtual bool FocusOwnControl(ui::UINT) { return false; }

  bool RowsAreOutput() const;
  int MemoryIndex() const;
  void UpdateRowLabels();
  // The row of a visible channel, -1 when it is not shown.
  int RowOfChannel(int channel) const;
  void RestoreFocus();
  void Refocus(int id);
  CCButton& AddButton(CCButton& button, const char* text, const ui::Rect& rect, ui::UINT id);

  PatchPageMemory& m_Memory;
  int m_nFunction;
  int m_nCornerBitmap;
  int m_nPageScrollX;
  CCSelectedPatch m_SelectedPatch;
  CCLabel m_Corner;
  CCChannelColumn m_Column;
  CCScrollBar m_PageScroll;
  CCButton m_LibraryButton;
  std::unique_ptr<ui::Window> m_pLibrary;
  int m_nHighlightRow = PATCH_NO_ROW;
  // Each grid's highlighted port column, kept while the grid's own highlight is off (the
  // focus on a row button or a scroll bar) so that the keys come back to it.
  std::array<int, PATCH_PAGE_MAX_GRIDS> m_anHighlightColumn{PATCH_GRID_NO_HIGHLIGHT, PATCH_GRID_NO_HIGHLIGHT};
  bool m_bLibraryOpen = false;

 private:
  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void OnGridCursor(ui::WPARAM cellId, const GridCellRecord& record);
  void OnGridFocusLost(ui::WPARAM cellId);
  void OnCtrlClick(ui::UINT id);
  void OnPopupResult(ui::LPARAM result);
  void OnVScroll(int code, int position);
  void OnNameChange(int address, int length);
  void OnCursorKey(int key, bool shift);
  void OnDataWheel(int count, bool shift);
  void OnCtrlFocus(ui::UINT id);
  void OnSelectChannel(bool output, int channel);
  int Navigate(int id, int key, bool shift);
  int NavigateRowButton(int r, int key, bool shift);
  int NavigateGrid(size_t g, int id, int key, bool shift);
  int ResolveFixed(int target) const;
  // Scrolls the rows by one when it can; true when it did.
  bool ScrollOneRow(int direction);
  int GridOf(int id) const;
  int HighlightColumnOf(size_t g) const;

 protected:
  virtual void OnGridCursorExtra(size_t, const GridCellRecord&) {}
  virtual void OnGridFocusLostExtra(size_t) {}
};

/*
 * Runs the behaviour common to the patch pages: a column of row buttons beside one or more grids
 * that scroll together. WindowProc() turns messages into handler calls, and derived pages supply
 * the grids, the key plan and the hooks for their own controls. The remembered first row decides
 * which channels are visible, while the highlight row and columns decide where keys land. Focus
 * moves go through the host's focus id: a handler works out an id, Refocus() stores it, and
 * RestoreFocus() hands the focus to the matching control. CreateGrids() must have run before rows
 * or highlights are touched.
 */
#include "screens/routing/patch/patch_page.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/maps/name_layout.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/function_captions.h"
#include "screens/routing/patch/patch_library_opener.h"
#include "screens/routing/patch/patch_page_refresh.h"

namespace {

constexpr ui::Point kSelectedPatchOrigin{6, 5};
constexpr ui::Rect kCornerRect{53, 39, 161, 141};
constexpr ui::Point kColumnOrigin{53, 141};
constexpr int kPageScrollY = 141;
constexpr int kPageScrollLength = 272;
constexpr ui::Point kLibraryOrigin{647, 8};
constexpr const char* kLibraryText = " PATCH LIBRARY \x1A\x1B";
constexpr int kLibraryChars = 17;
constexpr ui::Rect kBackgroundRect{6, 35, 776, 431};
constexpr ui::COLORREF kBackground = 0x737373;   // RGB(115,115,115)
constexpr int kNameWalkEnd = 2556;               // past the last name field

// The range is half open: the first id plus PATCH_PAGE_ROWS already belongs to something else.
bool IsRowButton(int id) {
  return id >= static_cast<int>(CHANNEL_COLUMN_FIRST_ID) && id < static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + PATCH_PAGE_ROWS;
}

int RowButton(int r) { return static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + r; }

}  // namespace

CFPatchPage::CFPatchPage(PatchPageMemory& memory, int function, int cornerBitmap, int pageScrollX)
    : m_Memory(memory), m_nFunction(function), m_nCornerBitmap(cornerBitmap), m_nPageScrollX(pageScrollX) {}

// The library window was opened with this page as its owner, so it goes before the page's own
// window is destroyed.
CFPatchPage::~CFPatchPage() {
  m_pLibrary.reset();
  Destroy();
}

bool CFPatchPage::RowsAreOutput() const { return m_nFunction == FUNCTION_OUTPUT_FIRST; }
// Slot 1 keeps the first row of the output side and slot 0 that of the input side, so each side
// returns to its own scroll position.
int CFPatchPage::MemoryIndex() const { return RowsAreOutput() ? 1 : 0; }
int CFPatchPage::FirstRow() const { return m_Memory.firstRow[static_cast<size_t>(MemoryIndex())]; }
int CFPatchPage::RowCount() const { return MainGrid().RowCount(); }
int CFPatchPage::ChannelOfRow(int r) const { return MainGrid().ChannelAt(r); }

// Searches the visible rows alone, so a channel scrolled out of the window gives PATCH_NO_ROW. The
// test for a negative channel matters because ChannelOfRow() can be negative for a row without a
// channel, and the two would otherwise match.
int CFPatchPage::RowOfChannel(int channel) const {
  for (int r = 0; r < PATCH_PAGE_ROWS; ++r) {
    if (channel >= 0 && ChannelOfRow(r) == channel) return r;
  }
  return PATCH_NO_ROW;
}

CCButton& CFPatchPage::AddButton(CCButton& button, const char* text, const ui::Rect& rect, ui::UINT id) {
  button.Create(text, ui::WS_VISIBLE, rect, this, id, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  return button;
}

int CFPatchPage::OnCreate() {
  m_SelectedPatch.Create(kSelectedPatchOrigin, this);
  m_Corner.Create("", kCornerRect, this, CONTROL_ID_NONE)->SetBitmap(m_nCornerBitmap);
  m_Column.Create(this, kColumnOrigin, PATCH_PAGE_ROWS, false);
  CreateGrids();
  m_PageScroll.Create({m_nPageScrollX, kPageScrollY}, this, kPageScrollLength, true, false, PATCH_PAGE_SCROLL_ID);
  m_LibraryButton.CreateFitText(kLibraryText, ui::WS_VISIBLE, kLibraryOrigin, kLibraryChars, this, PATCH_LIBRARY_ID,
                                BUTTON_MOMENTARY);
  return 0;
}

void CFPatchPage::OnPaint() {
  ui::PaintDC dc(this);
  // The order counts: the flat background goes on last and covers whatever the first two steps
  // drew inside its rectangle.
  PaintBehind(*this, dc);
  PaintSketch(dc);
  dc.FillSolidRect(kBackgroundRect, kBackground);
}

// ---- Rows and highlight ---------------------------------------------------------------------

void CFPatchPage::ScrollToRow(int first) {
  // The inner max keeps the upper bound at 0 when the rows all fit, since clamp needs a low bound
  // no greater than the high one. With 40 rows and a window of 10, first would be held to 0 to 30.
  first = std::clamp(first, 0, std::max(0, RowCount() - PATCH_PAGE_ROWS));
  m_Memory.firstRow[static_cast<size_t>(MemoryIndex())] = first;
  // The grids move before the column is relabelled, because ChannelOfRow() asks the main grid
  // which channel a row now shows.
  for (CCPatchGrid* grid : Grids()) grid->SetFirstRow(first);
  m_PageScroll.SetPos(first, true);
  for (int r = 0; r < PATCH_PAGE_ROWS; ++r) {
    const int channel = ChannelOfRow(r);
    if (channel >= 0) m_Column.SetRow(r, RowsAreOutput(), channel);
  }
  UpdateRowLabels();
  for (CCPatchGrid* grid : Grids()) grid->UpdateCells();
}

// Row labels are refreshed on output grids alone; other grid types are passed over.
void CFPatchPage::UpdateRowLabels() {
  for (CCPatchGrid* grid : Grids()) {
    if (dynamic_cast<CCOutputPatchGrid*>(grid))
      for (int r = 0; r < grid->Rows(); ++r) grid->UpdateRowLabel(r);
  }
}

// Moves the highlight to a row of the window, or puts it out for PATCH_NO_ROW. A null grid means
// the main one, and a negative column leaves that grid's remembered column as it was. Other grids
// are not touched, so callers clear or light them themselves.
void CFPatchPage::SetHighlight(int column, int row, CCPatchGrid* grid) {
  if (!grid) grid = &MainGrid();
  if (row == PATCH_NO_ROW) {
    // The row goes dark but m_nHighlightRow keeps its value, so a later key can return to that row
    // and OnPageActivate() can light it again.
    if (m_Memory.rowHighlighted && m_nHighlightRow >= 0) m_Column.HighlightRow(m_nHighlightRow, false);
    m_Memory.rowHighlighted = false;
    m_SelectedPatch.Show(RowsAreOutput(), SELECTED_PATCH_NONE);
  } else if (row >= 0 && row < PATCH_PAGE_ROWS) {
    // The old row is put out before its number is overwritten; afterwards nothing would know which
    // one was lit.
    if (m_nHighlightRow >= 0 && m_nHighlightRow != row) m_Column.HighlightRow(m_nHighlightRow, false);
    m_nHighlightRow = row;
    m_Memory.rowHighlighted = true;
    m_Column.HighlightRow(row, true);
    m_SelectedPatch.Show(RowsAreOutput(), ChannelOfRow(row));
  } else {
    return;   // a row outside the window highlights nothing
  }
  if (column >= 0) {
    // The column is stored under the grid's place in Grids(), the same index GridOf() and
    // HighlightColumnOf() work with.
    const auto grids = Grids();
    const auto at = std::find(grids.begin(), grids.end(), grid);
    if (at != grids.end()) m_anHighlightColumn[static_cast<size_t>(at - grids.begin())] = column;
  }
  grid->SetHighlight(column, row);
}

// Maps a cell, header or scroll bar id to the grid's index in Grids(), or to -1 for a control
// outside the grids.
int CFPatchPage::GridOf(int id) const {
  const auto grids = Grids();
  for (size_t g = 0; g < grids.size(); ++g) {
    if (grids[g]->IsCellId(id) || grids[g]->IsHeaderId(id) || id == static_cast<int>(grids[g]->ScrollId()))
      return static_cast<int>(g);
  }
  return -1;
}

// A grid whose remembered column is negative answers with column 0, so the result can go straight
// into CellId() or HeaderId().
int CFPatchPage::HighlightColumnOf(size_t g) const { return std::max(0, m_anHighlightColumn[g]); }

void CFPatchPage::OnGridCursor(ui::WPARAM cellId, const GridCellRecord& record) {
  // This first check uses the limits common to the grids; the sender's real column count is tested
  // once the grid is known.
  if (record.column < 0 || record.column >= PATCH_GRID_MAX_COLUMNS || record.row < 0 || record.row >= PATCH_PAGE_ROWS)
    return;
  const auto grids = Grids();
  for (size_t g = 0; g < grids.size(); ++g) {
    // A grid signs its cursor message with the id of its cell 0,0, whichever cell the cursor is
    // on. The position itself comes from the record.
    if (grids[g]->CellId(0, 0) != static_cast<int>(cellId)) continue;
    if (record.column >= grids[g]->Columns()) return;
    for (size_t o = 0; o < grids.size(); ++o) {
      if (o != g) grids[o]->SetHighlight(PATCH_GRID_NO_HIGHLIGHT, PATCH_GRID_NO_HIGHLIGHT);
    }
    SetHighlight(record.column, record.row, grids[g]);
    OnGridCursorExtra(g, record);
  }
}

void CFPatchPage::OnGridFocusLost(ui::WPARAM cellId) {
  const auto grids = Grids();
  for (size_t g = 0; g < grids.size(); ++g) {
    if (grids[g]->CellId(0, 0) == static_cast<int>(cellId)) OnGridFocusLostExtra(g);
  }
}

// Brings the highlight in line with the focused control: a row button lights its row in every
// grid, a port header lights a column without a row, and a control outside the rows and grids
// clears everything.
void CFPatchPage::OnCtrlFocus(ui::UINT id) {
  const int n = static_cast<int>(id);
  if (IsRowButton(n)) {
    const int r = n - RowButton(0);
    SetHighlight(-1, r);
    // The row runs across every grid of the page.
    for (CCPatchGrid* grid : Grids().subspan(1)) grid->SetHighlight(PATCH_GRID_NO_HIGHLIGHT, r);
    return;
  }
  const int g = GridOf(n);
  const auto grids = Grids();
  if (g >= 0 && grids[static_cast<size_t>(g)]->IsCellId(n)) return;   // the grid's cursor message does it
  for (size_t o = 0; o < grids.size(); ++o) {
    // The grid whose header has the focus is spared here, as SetHighlight() sets it just below. If
    // the focus is on a scroll bar, its grid is cleared with the rest.
    if (static_cast<int>(o) != g || !grids[o]->IsHeaderId(n))
      grids[o]->SetHighlight(PATCH_GRID_NO_HIGHLIGHT, PATCH_GRID_NO_HIGHLIGHT);
  }
  if (g >= 0 && grids[static_cast<size_t>(g)]->IsHeaderId(n)) {
    CCPatchGrid* grid = grids[static_cast<size_t>(g)];
    SetHighlight(n - grid->HeaderId(0), PATCH_NO_ROW, grid);
    return;
  }
  SetHighlight(-1, PATCH_NO_ROW);
}

// ---- Focus ----------------------------------------------------------------------------------

void CFPatchPage::RestoreFocus() {
  // The host's focus id is the single source here. Ids are tried from the page's fixed controls to
  // row buttons and grids, and what is left over goes to the derived page.
  const ui::UINT id = GetSkinHost().GetFocusId();
  const int n = static_cast<int>(id);
  if (id == PATCH_LIBRARY_ID) {
    m_LibraryButton.TakeFocus();
  } else if (id == PATCH_PAGE_SCROLL_ID) {
    m_PageScroll.SetFocus();
  } else if (IsRowButton(n)) {
    m_Column.FocusRow(n);
  } else if (const int g = GridOf(n); g >= 0) {
    Grids()[static_cast<size_t>(g)]->FocusControl(n);
  } else {
    FocusOwnControl(id);
  }
}

void CFPatchPage::Refocus(int id) {
  // Navigation results can be negative when there is nowhere to go; the focus then stays put. The
  // host must be given the id first, because RestoreFocus() reads it back from there.
  if (id < 0) return;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(id));
  RestoreFocus();
}

// ---- Refresh --------------------------------------------------------------------------------

void CFPatchPage::OnPageActivate() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  // OnCtrlClick() tests the enabled state again, so Enter from the key plan cannot open the
  // library while this button is disabled.
  m_LibraryButton.SetEnable(host.IsVirtualCmuActive());
  m_PageScroll.SetRange(0, std::max(0, RowCount() - PATCH_PAGE_ROWS), true);
  // While the name popup is open the grid modes are left alone and the rows are just redrawn at
  // their remembered position.
  if (m_Column.PopupOpen()) {
    ScrollToRow(FirstRow());
  } else {
    SetGridModes();
    // The range is worked out again because RowCount() comes from the main grid, whose mode has
    // just been set.
    m_PageScroll.SetRange(0, std::max(0, RowCount() - PATCH_PAGE_ROWS), true);
    ScrollToRow(FirstRow());
  }
  for (CCPatchGrid* grid : Grids()) grid->UpdatePortLabels();
  host.RegisterPageFocus(&MainGrid().Cells(), 0);
  // The remembered row lights again even when the focus had left it for a port header.
  if (m_nHighlightRow >= 0 && m_nHighlightRow < PATCH_PAGE_ROWS) {
    m_Column.HighlightRow(m_nHighlightRow, true);
    // The flag has to follow the light: SetHighlight() puts a row out for PATCH_NO_ROW only while
    // the flag is set.
    m_Memory.rowHighlighted = true;
  }
}

// Redraws labels and cells where they stand; the scroll position and the highlight are kept.
void CFPatchPage::RefreshAfterLibrary() {
  UpdateRowLabels();
  for (CCPatchGrid* grid : Grids()) {
    grid->UpdatePortLabels();
    grid->UpdateCells();
  }
}

void CFPatchPage::OnUnitBitChange(int address) {
  // Unit bits outside the input port headers have no effect on this page, and just the input grids
  // show those that do.
  if (!IsInputPortHeaderBitAddress(address)) return;
  for (CCPatchGrid* grid : Grids()) {
    if (dynamic_cast<CCInputPatchGrid*>(grid)) grid->UpdatePortLabels();
  }
}

// Walks the changed bytes field by field and redraws the names that this page shows. A short name
// updates its row button if the channel is visible; a long name matters only for the highlighted
// channel, which the selected patch display shows.
void CFPatchPage::OnNameChange(int address, int length) {
  const int shortBase = RowsAreOutput() ? NAME_OUTPUT_SHORT_FIRST : NAME_INPUT_SHORT_FIRST;
  const int longBase = RowsAreOutput() ? NAME_OUTPUT_LONG_FIRST : NAME_INPUT_LONG_FIRST;
  // The range is cut to the name area at both ends: address -4 with length 10 leaves offsets 0 to
  // 5.
  const int end = std::min(address + length, kNameWalkEnd);
  for (int offset = std::max(address, 0); offset < end;) {
    int index = -1;
    int size = -1;
    const int base = NameOffsetToIndex(offset, &index, &size);
    // A byte that belongs to no field is stepped over singly. Testing the size as well guarantees
    // progress, since a size of 0 would keep the loop at the same offset.
    if (base < 0 || size <= 0) {
      ++offset;
      continue;
    }
    const bool highlighted = m_Memory.rowHighlighted && m_nHighlightRow >= 0 && ChannelOfRow(m_nHighlightRow) == index;
    if (base == shortBase) {
      const int r = RowOfChannel(index);
      if (r >= 0) m_Column.SetRow(r, RowsAreOutput(), index);
      if (highlighted) m_Column.HighlightRow(m_nHighlightRow, true);
    } else if (base == longBase && highlighted) {
      m_SelectedPatch.Show(RowsAreOutput(), index);
      m_Column.HighlightRow(m_nHighlightRow, true);
    }
    offset += size;
  }
}

// ---- Clicks and popups ----------------------------------------------------------------------

void CFPatchPage::OnCtrlClick(ui::UINT id) {
  if (id == PATCH_LIBRARY_ID) {
    // One library at a time: a second click would replace the window that is still waiting for its
    // result.
    if (m_bLibraryOpen || !m_LibraryButton.IsEnabled()) return;
    m_pLibrary = PatchPagePopupSlot::Get().OpenPatchLibrary(this);
    // If no window could be opened the flag stays false, so keys keep going to the page and the
    // next click tries again.
    m_bLibraryOpen = m_pLibrary != nullptr;
    return;
  }
  OnOwnButton(id);
}

void CFPatchPage::OnPopupResult(ui::LPARAM result) {
  // While the library is open, a result is taken to be its own. The window is released before the
  // refresh, and a result other than 0 closes it without redrawing.
  if (m_bLibraryOpen) {
    m_pLibrary.reset();
    m_bLibraryOpen = false;
    if (result == 0) RefreshAfterLibrary();
    return;
  }
  OnOwnPopupResult(result);
}

void CFPatchPage::OnVScroll(int code, int position) {
  const int last = std::max(0, RowCount() - PATCH_PAGE_ROWS);
  // An empty answer means no scrolling. Whatever limit was passed in, the position is cut to last
  // afterwards, so the window does not run past the final row.
  const auto next = ScrollRequestPosition(static_cast<ui::WPARAM>(code), position, FirstRow(), PATCH_PAGE_SCROLL_PAGE, 0,
                                          code == static_cast<int>(ui::SB_BOTTOM) ? RowCount() : last);
  if (next) ScrollToRow(std::min(*next, last));
}

// Returns false at either end or when all rows fit, and changes nothing then. Callers take false
// as the sign to move the focus out of the rows.
bool CFPatchPage::ScrollOneRow(int direction) {
  const int first = FirstRow() + direction;
  if (first < 0 || first > RowCount() - PATCH_PAGE_ROWS) return false;
  ScrollToRow(first);
  return true;
}

void CFPatchPage::OnSelectChannel(bool output, int channel) {
  if (output != RowsAreOutput()) return;
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // The channel is read from the console setup, not from the message; the message just says that
  // the selection changed and on which side.
  const int s = sd->GetConsoleSetupByte(output ? CS_SELECTED_OUTPUT : CS_SELECTED_INPUT, 0);
  (void)channel;
  if (s < 0 || s >= RowCount()) return;   // a channel out of range moves nothing
  // Scrolls as little as possible: a channel above the window becomes its top row, one below
  // becomes its bottom row. With a window of 10 starting at row 5, channel 20 scrolls to 11 and
  // lands on row 9.
  if (s < FirstRow()) ScrollToRow(s);
  if (s > FirstRow() + PATCH_PAGE_ROWS - 1) ScrollToRow(s - (PATCH_PAGE_ROWS - 1));
  const int r = s - FirstRow();
  const int focused = static_cast<int>(GetSkinHost().GetFocusId());
  const int g = GridOf(focused);
  // A focus inside a grid stays in that grid but goes to its first column; from anywhere else it
  // goes to the row button.
  if (g >= 0 && Grids()[static_cast<size_t>(g)]->IsCellId(focused))
    Refocus(Grids()[static_cast<size_t>(g)]->CellId(0, r));
  else
    Refocus(RowButton(r));
}

// ---- Keys -----------------------------------------------------------------------------------

void CFPatchPage::OnCursorKey(int key, bool shift) {
  if (m_Column.PopupOpen()) return;   // the name editor takes the keys itself
  // An open popup takes the key whole, and the order of these tests decides which one gets it: the
  // library, the derived page's popup, then a grid's confirmation. Shift travels as lParam 1, the
  // form WindowProc() expects.
  if (m_bLibraryOpen && m_pLibrary) {
    m_pLibrary->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  if (ui::Window* own = OwnPopup()) {
    own->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  for (CCPatchGrid* grid : Grids()) {
    if (CPBase* popup = grid->ConfirmationPopup()) {
      popup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
      return;
    }
  }
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  // Page keys move a scroll bar that has the focus and do nothing elsewhere; they return here and
  // do not reach Navigate().
  if (key == static_cast<int>(KEY_PAGE_UP) || key == static_cast<int>(KEY_PAGE_DOWN)) {
    const int steps = key == static_cast<int>(KEY_PAGE_UP) ? 1 : -1;
    if (id == static_cast<int>(PATCH_PAGE_SCROLL_ID)) m_PageScroll.ScrollBy(steps);
    for (CCPatchGrid* grid : Grids()) {
      if (id == static_cast<int>(grid->ScrollId())) grid->ScrollBar().ScrollBy(steps);
    }
    return;
  }
  Refocus(Navigate(id, key, shift));
}

// Turns a key plan target that depends on the current highlight into a real id. The codes count
// down from their base by grid index, so KEY_CELL_LAST_ROW_COLUMN - 2 means grid 2, bottom row,
// remembered column. Each base has room for ten grids, and a grid the page lacks gives
// KEY_NOTHING.
int CFPatchPage::ResolveFixed(int target) const {
  const auto grids = Grids();
  if (target <= KEY_CELL_LAST_ROW_COLUMN && target > KEY_CELL_LAST_ROW_COLUMN - 10) {
    const size_t g = static_cast<size_t>(KEY_CELL_LAST_ROW_COLUMN - target);
    return g < grids.size() ? grids[g]->CellId(HighlightColumnOf(g), PATCH_PAGE_ROWS - 1) : KEY_NOTHING;
  }
  if (target <= KEY_CELL_ROW_LAST_COLUMN && target > KEY_CELL_ROW_LAST_COLUMN - 10) {
    const size_t g = static_cast<size_t>(KEY_CELL_ROW_LAST_COLUMN - target);
    if (g >= grids.size()) return KEY_NOTHING;
    // Before any row has been highlighted the stored row can be negative, so row 0 is used.
    return grids[g]->CellId(grids[g]->Columns() - 1, std::max(0, m_nHighlightRow));
  }
  return target;
}

// Gives the id that should take the focus next. The key plan comes first, so a derived page can
// override any control, including row buttons and cells; the general rules apply to ids it doesn't
// list.
int CFPatchPage::Navigate(int id, int key, bool shift) {
  if (key < static_cast<int>(KEY_UP) || key > static_cast<int>(KEY_ENTER)) return KEY_NOTHING;
  for (const PatchKeyRow& row : KeyPlan()) {
    if (row.id != id) continue;
    if (key == static_cast<int>(KEY_ENTER)) {
      if (row.enter == KEY_PRESS) OnCtrlClick(static_cast<ui::UINT>(id));
      return KEY_NOTHING;
    }
    // The key code itself indexes the move table, which is why codes past KEY_LEFT are turned away
    // before the lookup.
    return key <= static_cast<int>(KEY_LEFT) ? ResolveFixed(row.move[static_cast<size_t>(key)]) : KEY_NOTHING;
  }
  if (IsRowButton(id)) return NavigateRowButton(id - RowButton(0), key, shift);
  const int g = GridOf(id);
  if (g >= 0) return NavigateGrid(static_cast<size_t>(g), id, key, shift);
  return KEY_NOTHING;
}

int CFPatchPage::NavigateRowButton(int r, int key, bool shift) {
  const int id = RowButton(r);
  switch (key) {
    case KEY_UP:
      // Up tries three things in turn: the button above, a scroll by one row with the focus
      // staying on this button, then the first port header. Shift skips the first two. Down
      // mirrors this and ends at the grid's scroll bar.
      if (r > 0 && !shift) return id - 1;
      if (!shift && ScrollOneRow(-1)) return id;
      return MainGrid().HeaderId(0);
    case KEY_DOWN:
      if (r < PATCH_PAGE_ROWS - 1 && !shift) return id + 1;
      if (!shift && ScrollOneRow(1)) return id;
      return static_cast<int>(MainGrid().ScrollId());
    case KEY_RIGHT: return MainGrid().CellId(0, std::max(0, m_nHighlightRow));
    case KEY_ENTER: m_Column.ReleaseButton(id); return KEY_NOTHING;
    default: return KEY_NOTHING;
  }
}

int CFPatchPage::NavigateGrid(size_t g, int id, int key, bool shift) {
  CCPatchGrid& grid = *Grids()[g];
  const bool header = grid.IsHeaderId(id);
  // A grid's scroll bar has no general arrow moves; its moves have to come from the key plan.
  if (id == static_cast<int>(grid.ScrollId())) return KEY_NOTHING;
  if (header && key == static_cast<int>(KEY_UP)) return HeaderUp(g, id - grid.HeaderId(0));
  int next = KEY_NOTHING;
  switch (key) {
    case KEY_UP: next = grid.StepUp(id, shift); break;
    case KEY_DOWN: next = grid.StepDown(id, shift); break;
    case KEY_RIGHT: next = grid.StepRight(id, shift); break;
    case KEY_LEFT: next = grid.StepLeft(id, shift); break;
    case KEY_ENTER: return header ? KEY_NOTHING : grid.ToggleCell(id);
    default: return KEY_NOTHING;
  }
  // The step methods answer with a cell or header id, or with a leave code when the move runs off
  // the grid. At the top and bottom the page scrolls first and returns the same id, so the cursor
  // keeps its place while the channels move under it.
  if (next == grid.LeaveCode(PATCH_LEAVE_TOP)) {
    if (!shift && ScrollOneRow(-1)) return id;
    return grid.HeaderId(HighlightColumnOf(g));
  }
  if (next == grid.LeaveCode(PATCH_LEAVE_BOTTOM)) {
    if (!shift && ScrollOneRow(1)) return id;
    return static_cast<int>(grid.ScrollId());
  }
  // What lies to the left or right differs from page to page, so the derived page picks the
  // target.
  if (next == grid.LeaveCode(PATCH_LEAVE_RIGHT)) return LeaveRight(g, header);
  if (next == grid.LeaveCode(PATCH_LEAVE_LEFT)) return LeaveLeft(g, header);
  return next;
}

void CFPatchPage::OnDataWheel(int count, bool shift) {
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  const bool up = count >= 0;
  int next = KEY_NOTHING;
  if (IsRowButton(id)) {
    const int last = RowCount() - 1;
    // The size of count is ignored here: each message moves one row, or a whole window with shift.
    // With a window of 10 starting at row 5, shift down from button 2 aims at row 17, scrolls to 8
    // and ends on button 9.
    const int target = std::clamp(FirstRow() + (id - RowButton(0)) + (up ? -1 : 1) * (shift ? PATCH_PAGE_ROWS : 1), 0, last);
    if (target < FirstRow()) {
      ScrollToRow(target);
      next = RowButton(0);
    } else if (target > FirstRow() + PATCH_PAGE_ROWS - 1) {
      ScrollToRow(target - (PATCH_PAGE_ROWS - 1));
      next = RowButton(PATCH_PAGE_ROWS - 1);
    } else {
      next = RowButton(target - FirstRow());
    }
  } else if (const int g = GridOf(id); g >= 0) {
    CCPatchGrid& grid = *Grids()[static_cast<size_t>(g)];
    next = grid.Wheel(id, count, shift);
    // Leaving at the top or bottom becomes a scroll by one row and the focus stays on the same id.
    // At the ends of the list ScrollOneRow() does nothing, so the wheel stops there.
    if (next == grid.LeaveCode(PATCH_LEAVE_TOP) || next == grid.LeaveCode(PATCH_LEAVE_BOTTOM)) {
      ScrollOneRow(next == grid.LeaveCode(PATCH_LEAVE_TOP) ? -1 : 1);
      next = id;
    } else if (next < 0 || next == grid.LeaveCode(PATCH_LEAVE_LEFT) || next == grid.LeaveCode(PATCH_LEAVE_RIGHT)) {
      next = id;
    }
  } else {
    return;
  }
  Refocus(next);
  // The highlight is updated here for row buttons and headers. For a cell this call returns early,
  // since the grid's cursor message takes care of it.
  OnCtrlFocus(static_cast<ui::UINT>(next));
}

ui::LRESULT CFPatchPage::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, because OnPaint() draws it.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_GRID_CURSOR: OnGridCursor(wParam, *reinterpret_cast<const GridCellRecord*>(lParam)); return 0;
    case WMU_GRID_FOCUS_LOST: OnGridFocusLost(wParam); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(lParam); return 0;
    // The position is read as a signed 16 bit value, so 0xFFFF arrives as -1 and not 65535.
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_AREA_UNIT: OnUnitChange(a, n); return 0;
    case WMU_AREA_UNIT_BIT: OnUnitBitChange(a); return 0;
    case WMU_AREA_PATCH: OnPatchChange(a, n); return 0;
    case WMU_AREA_NAME: OnNameChange(a, n); return 0;
    case WMU_AREA_SCENE: return 0;
    case WMU_KEY: OnCursorKey(a, lParam == 1); return 0;
    // The count travels in an unsigned parameter; going through the signed type of the same width
    // brings a negative count back, and OnDataWheel() needs that sign for the direction.
    case WMU_JOG: OnDataWheel(static_cast<int>(static_cast<intptr_t>(wParam)), lParam == 1); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelectChannel(false, a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelectChannel(true, a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

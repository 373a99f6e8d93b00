/*
 * Puts two grids over the same channel rows and supplies the hooks of the base page for them.
 * RowsAreOutput picks the grid modes, both at creation and after a card type change. The Leave and
 * HeaderUp methods answer with the control id the cursor goes to next, and the grid hooks copy the
 * right grid's cursor row into the left grid as a marker. Changed addresses are sorted into narrow
 * updates of one grid, or a full refresh for a card type or a block write.
 */
#include "screens/routing/patch/insert_patch_page.h"

#include "controls/base/control_messages.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/patch_layout.h"
#include "platform/ui/dc.h"
#include "screens/page/function_captions.h"
#include "screens/routing/patch/patch_page_refresh.h"

namespace {

constexpr int kCornerBitmap = 174;
constexpr int kPageScrollX = 730;
constexpr ui::Point kOutGridOrigin{161, 39};
constexpr ui::Point kInGridOrigin{458, 39};
constexpr int kGridColumns = 16;
constexpr ui::Rect kOutBoardsRect{414, 12, 484, 22};
constexpr int kOutBoardsFont = 9;
constexpr ui::COLORREF kSketch = 0x393939;   // RGB(57,57,57)
constexpr size_t kOut = 0;
constexpr size_t kIn = 1;

// Grid modes per function: insert out (sources from 0 or 224), insert in (Patch 372 or 596).
constexpr int kInputOutMode = 0;
constexpr int kInputInMode = 1;
// Both output modes carry the number 2 but go to different grid classes, one to CCOutputPatchGrid
// and one to CCInputPatchGrid.
constexpr int kOutputOutMode = 2;
constexpr int kOutputInMode = 2;

// The fixed controls' moves: Up, Down, Right, Left, and Enter (grid 0 insert out, 1 insert in).
constexpr PatchKeyRow kKeyPlan[] = {
    {2768, {KEY_NOTHING, 2591, KEY_NOTHING, 2576}, KEY_PRESS},
    {2770, {2591, 2771, KEY_NOTHING, KEY_CELL_ROW_LAST_COLUMN - 1}, KEY_NOTHING},
    {2771, {KEY_CELL_LAST_ROW_COLUMN - 1, KEY_NOTHING, 2770, 2772}, KEY_NOTHING},
    {2772, {KEY_CELL_LAST_ROW_COLUMN, KEY_NOTHING, 2771, 2719}, KEY_NOTHING},
};

// The sketch's bars, inclusive rectangles.
constexpr ui::Rect kSketchBars[] = {
    {323, 12, 333, 32}, {323, 12, 363, 22}, {528, 12, 576, 22}, {566, 12, 576, 28},
};
// The fading bars on either side of the caption: widths from x, 2-pixel gaps.
constexpr int kFadeOutWidths[] = {7, 6, 5, 4, 3};
constexpr int kFadeInWidths[] = {3, 4, 5, 6, 7};
constexpr int kFadeOutX = 365;
constexpr int kFadeInX = 493;
// The right-pointing arrow head: x, first and last y.
constexpr int kRightArrow[][3] = {{400, 12, 22}, {401, 12, 22}, {402, 13, 21}, {403, 14, 20}, {404, 15, 19}, {405, 16, 18}};
// The down-pointing arrow head: y, first and last x.
constexpr int kDownArrow[][3] = {{28, 567, 575}, {29, 568, 574}, {30, 569, 573}, {31, 570, 572}};

// Takes inclusive corners and adds 1 to the right and bottom, since the filled rectangle leaves
// those edges out: 323 to 333 is 11 pixels wide.
void Bar(ui::DC& dc, int left, int top, int right, int bottom) {
  dc.FillSolidRect({left, top, right + 1, bottom + 1}, kSketch);
}

// x moves on by each width plus the gap. From 365 the bars start at 365, 374, 382, 389 and 395,
// and the next step would be 400, where the arrow head begins. From 493 the run ends in the same
// way just before the bar at 528.
void FadeBars(ui::DC& dc, int x, const int (&widths)[5]) {
  for (int w : widths) {
    Bar(dc, x, 12, x + w - 1, 22);
    x += w + 2;
  }
}

}  // namespace

PatchPageMemory& InsertPatchMemory() {
  static PatchPageMemory memory;
  return memory;
}

void ResetInsertPatchMemory() { InsertPatchMemory() = PatchPageMemory{}; }

CFInsertPatch::CFInsertPatch(int function) : CFPatchPage(InsertPatchMemory(), function, kCornerBitmap, kPageScrollX) {}

CFInsertPatch::~CFInsertPatch() {
  // Both steps run in this body because the grids and the label are still alive here and this
  // class's overrides still apply; the library goes before the window does.
  m_pLibrary.reset();
  Destroy();
}

void CFInsertPatch::CreateGrids() {
  m_OutBoards.Create("OUT BOARDS", kOutBoardsRect, this, CONTROL_ID_NONE)->SetFont(kOutBoardsFont);
  const bool outputs = RowsAreOutput();
  m_OutGrid.Create(kOutGridOrigin, this, kGridColumns, PATCH_PAGE_ROWS, outputs ? kOutputOutMode : kInputOutMode);
  m_InGrid.Create(kInGridOrigin, this, kGridColumns, PATCH_PAGE_ROWS, outputs ? kOutputInMode : kInputInMode);
}

void CFInsertPatch::SetGridModes() {
  const bool outputs = RowsAreOutput();
  m_OutGrid.SetMode(outputs ? kOutputOutMode : kInputOutMode);
  m_InGrid.SetMode(outputs ? kOutputInMode : kInputInMode);
}

std::span<const PatchKeyRow> CFInsertPatch::KeyPlan() const { return kKeyPlan; }

int CFInsertPatch::LeaveRight(size_t grid, bool header) const {
  if (grid == kIn) return PATCH_PAGE_SCROLL_ID;
  // The cursor enters the right grid at its first column in the highlighted row; a negative row
  // becomes row 0.
  return header ? m_InGrid.HeaderId(0) : m_InGrid.CellId(0, std::max(0, HighlightRow()));
}

int CFInsertPatch::LeaveLeft(size_t grid, bool header) const {
  if (grid == kIn) {
    return header ? m_OutGrid.HeaderId(m_OutGrid.Columns() - 1)
                  : m_OutGrid.CellId(m_OutGrid.Columns() - 1, std::max(0, HighlightRow()));
  }
  return static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + (header ? 0 : std::max(0, HighlightRow()));
}

int CFInsertPatch::HeaderUp(size_t, int) const { return PATCH_LIBRARY_ID; }

void CFInsertPatch::OnGridCursorExtra(size_t grid, const GridCellRecord& record) {
  // The insert in grid's cursor row is carried across the insert out grid.
  if (grid == kIn) m_OutGrid.Cells().SetRowMarker(record.row);
}

void CFInsertPatch::OnGridFocusLostExtra(size_t grid) {
  if (grid == kIn) m_OutGrid.Cells().SetRowMarker(GRID_NO_MARKER);
}

void CFInsertPatch::OnUnitChange(int address, int) {
  if (IsUnitCardTypeAddress(address)) {
    SetGridModes();
    RefreshAfterLibrary();
  } else if (IsInputUnitNameAddress(address)) {
    m_InGrid.UpdatePortLabels();
  } else if (IsOutputUnitNameAddress(address)) {
    m_OutGrid.UpdatePortLabels();
  }
}

void CFInsertPatch::OnPatchChange(int address, int length) {
  // A long write is not decoded by address. Shorter ones are judged by their start address alone.
  if (length >= PATCH_BLOCK_WRITE) {
    RefreshAfterLibrary();
  } else if (address >= PATCH_INPUT_INSERTS && address < PATCH_SPECIAL_WORDS) {
    // Words are two bytes, so the halved offset is the channel: offsets 6 and 7 both give row 3.
    const int base = address >= PATCH_OUTPUT_INSERTS ? PATCH_OUTPUT_INSERTS : PATCH_INPUT_INSERTS;
    // A return word of the other side is no row of this grid's mode.
    if (base == m_InGrid.WordAddress(0)) m_InGrid.UpdateChannelRow((address - base) / 2);
  } else if (address >= PATCH_OUTPUT_PORTS && address < PATCH_END) {
    m_OutGrid.UpdatePortColumn((address - PATCH_OUTPUT_PORTS) / 2);
  } else if ((address >= PATCH_INPUT_SOURCES && address < PATCH_INPUT_INSERTS) ||
             (address >= PATCH_SPECIAL_WORDS && address < PATCH_OUTPUT_PORTS)) {
    // The changed word is not traced to a channel here; the labels are simply redone for each
    // index.
    for (int c = 0; c < m_InGrid.Columns(); ++c) m_InGrid.UpdateRowLabel(c);
  }
}

void CFInsertPatch::PaintSketch(ui::DC& dc) {
  for (const ui::Rect& r : kSketchBars) Bar(dc, r.left, r.top, r.right, r.bottom);
  FadeBars(dc, kFadeOutX, kFadeOutWidths);
  FadeBars(dc, kFadeInX, kFadeInWidths);
  for (const auto& line : kRightArrow) Bar(dc, line[0], line[1], line[0], line[2]);
  // These entries hold y first, so the arguments are swapped against the loop above: {28, 567,
  // 575} is a line at y 28.
  for (const auto& line : kDownArrow) Bar(dc, line[1], line[0], line[2], line[0]);
}

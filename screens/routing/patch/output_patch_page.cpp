/*
 * Specialises the patch page for one 32-column grid of output ports, through overrides of the base
 * page's hooks. The kind of rows picks the grid mode, and both creation and later mode changes
 * take it from GridMode, so the two agree. Data changes lead to a full refresh, new port labels or
 * one redrawn port column, depending on what was written.
 */
#include "screens/routing/patch/output_patch_page.h"

#include "data/maps/patch_layout.h"
#include "screens/page/function_captions.h"
#include "screens/routing/patch/patch_page_refresh.h"

namespace {

constexpr int kCornerBitmap = 733;
constexpr int kPageScrollX = 722;
constexpr ui::Point kGridOrigin{161, 39};
constexpr int kGridColumns = 32;
constexpr int kOutputChannelMode = 3;   // OUTPUT PATCH: sources from 300
constexpr int kDirectOutMode = 1;       // DIRECT OUT PATCH: sources from 112

// The fixed controls' moves: Up, Down, Right, Left, and Enter.
constexpr PatchKeyRow kKeyPlan[] = {
    {2768, {KEY_NOTHING, 2671, KEY_NOTHING, 2640}, KEY_PRESS},
    {2770, {2671, 2772, KEY_NOTHING, KEY_CELL_ROW_LAST_COLUMN}, KEY_NOTHING},
    {2772, {KEY_CELL_LAST_ROW_COLUMN, KEY_NOTHING, 2770, 2719}, KEY_NOTHING},
};

}  // namespace

PatchPageMemory& OutputPatchMemory() {
  static PatchPageMemory memory;
  return memory;
}

void ResetOutputPatchMemory() { OutputPatchMemory() = PatchPageMemory{}; }

CFOutputPatch::CFOutputPatch(int function) : CFPatchPage(OutputPatchMemory(), function, kCornerBitmap, kPageScrollX) {}

// The library goes first, while the page's own window still exists.
CFOutputPatch::~CFOutputPatch() {
  m_pLibrary.reset();
  Destroy();
}

int CFOutputPatch::GridMode() const { return RowsAreOutput() ? kOutputChannelMode : kDirectOutMode; }

void CFOutputPatch::CreateGrids() { m_Grid.Create(kGridOrigin, this, kGridColumns, PATCH_PAGE_ROWS, GridMode()); }

void CFOutputPatch::SetGridModes() { m_Grid.SetMode(GridMode()); }

std::span<const PatchKeyRow> CFOutputPatch::KeyPlan() const { return kKeyPlan; }

int CFOutputPatch::LeaveRight(size_t, bool) const { return PATCH_PAGE_SCROLL_ID; }

// A cell leaves to the channel control of its own row, a header button to that of the first row.
// The max covers a grid with no highlighted row.
int CFOutputPatch::LeaveLeft(size_t, bool header) const {
  return static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + (header ? 0 : std::max(0, HighlightRow()));
}

int CFOutputPatch::HeaderUp(size_t, int) const { return PATCH_LIBRARY_ID; }

void CFOutputPatch::OnUnitChange(int address, int) {
  if (IsUnitCardTypeAddress(address)) {
    m_Grid.SetMode(GridMode());
    RefreshAfterLibrary();
  } else if (IsOutputUnitNameAddress(address)) {
    m_Grid.UpdatePortLabels();
  }
}

void CFOutputPatch::OnPatchChange(int address, int length) {
  if (length >= PATCH_BLOCK_WRITE) {
    RefreshAfterLibrary();
  } else if (address >= PATCH_OUTPUT_PORTS && address < PATCH_END) {
    // A port's word takes two bytes: a write six bytes past PATCH_OUTPUT_PORTS is port index 3,
    // and only that port's column is updated.
    m_Grid.UpdatePortColumn((address - PATCH_OUTPUT_PORTS) / 2);
  }
}

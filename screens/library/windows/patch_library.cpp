/*
 * Shows one stored patch as an editable grid and, on recall, merges it into the console's patch
 * image and sends the result out. The grids read their words from the window's record and send
 * edits back as messages; WindowProc hands these to OnGridEdit, which applies them through the two
 * word setters, recounts port use and redraws. ShowView chooses which of the two overlapping grids
 * is visible, and scroll positions are shared through PatchLibraryMemory. Cursor keys are first
 * resolved to a control id by NavigateKey, then FocusTo moves the focus and the cursor mark
 * together.
 */
#include "screens/library/windows/patch_library.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/checks/record_checks.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/io/record_merge.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/records/record_bytes.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "platform/sys/program_messages.h"
#include "screens/page/function_captions.h"
#include "screens/routing/patch/patch_page_refresh.h"

namespace {

// Both users test the result for null: CreatePreview then carries on with function number 0, while
// Recall does nothing.
CSystemData* Data() { return CSystemData::Instance(); }

constexpr RecordLibraryRule kPatchRule{MEMORY_PATCH, AREA_PATCH, SC_PATCH_LINK, TrailerKind::PatchRecord, &CheckPatchData,
                                       PATCH_INPUT_SOURCES, 1276, 1, true, false};
constexpr LibraryWindowLayout kPatchLayout{"PATCH LIBRARY", "PATCH LIBRARY", PATCH_LIBRARY_BASE_ID, LIBRARY_KIND_PATCH,
                                           {640, 448}, {378, 29}};

// One row per view: its group, caption, whether the input grid shows it and the grid's mode.
struct ViewRow {
  const char* caption;
  bool inputGrid;
  int mode;
};
// Indexed directly by PatchLibraryView, so the rows must stay in the order of that enum. The first
// four belong to the INPUT PATCH group and the last three to OUTPUT PATCH.
constexpr std::array<ViewRow, PATCH_LIBRARY_VIEWS> kViews = {{
    {"INPUT", true, 3},
    {"INSERT OUT", false, 4},
    {"INSERT IN", true, 4},
    {"DIRECT OUT", false, 5},
    {"OUTPUT", false, 7},
    {"INSERT OUT", false, 6},
    {"INSERT IN", true, 5},
}};
// The group a view belongs to and the grid it uses are separate matters. DIRECT OUT (view 3) is in
// the input group but uses the output grid, while view 6 is in the output group and uses the input
// grid. Code that asks for the channel side must use Side(), not ShowsInputGrid().
constexpr int kInputViews = 4;
constexpr int kViewId(int view) { return static_cast<int>(PATCH_LIBRARY_VIEW_FIRST_ID) + view; }
constexpr int ChannelId(int row) { return static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + row; }

constexpr int kInputPictureBitmap = 229;
constexpr int kOutputPictureBitmap = 733;
constexpr ui::Rect kPictureRect{14, 34, 122, 137};
constexpr ui::Point kChannelOrigin{14, 136};
constexpr ui::Point kGridOrigin{122, 34};
constexpr int kGridColumns = 12;
constexpr ui::Point kScrollBesideInput{326, 136};
constexpr ui::Point kScrollBesideOutput{343, 136};
constexpr int kScrollLength = 205;
constexpr std::array<ui::Rect, 2> kGroupRects = {{{14, 365, 369, 405}, {14, 407, 282, 447}}};
constexpr std::array<const char*, 2> kGroupTitles = {"INPUT PATCH", "OUTPUT PATCH"};
constexpr ui::Point kViewButtonOrigin{4, 17};
constexpr ui::Point kViewButtonSize{86, 20};
constexpr int kViewButtonPitch = 87;
constexpr int kPageChannels = 6;

// Word runs of the patch the grids edit.
constexpr int kInsertReturnsEnd = PATCH_SPECIAL_WORDS;        // 372-747 insert returns
constexpr int kOutputPortsEnd = PATCH_GEQ_INPUTS;             // 764-1179 output-port sources
constexpr int kGeqWordsEnd = PATCH_END;                       // 1180-1227 GEQ insert channels
constexpr int kOutputChannelFirst = 224;                      // a GEQ word's first output channel
constexpr int kOutputChannelEnd = 300;
// Exclusive upper limit for an output-port word: SetOutputSideWord takes sources 0 to 375 there,
// or kNone.
constexpr int kSourceIds = 376;
constexpr int kNone = PORT_NONE;

bool IsGeqOutput(int port) { return port >= PORT_GEQ_RETURN_FIRST && port < PORT_GEQ_RETURN_FIRST + GEQ_COUNT; }
// Only input channels 0-111 and output channels 224-299 have an insert return.
bool IsInsertChannel(int c) { return (c >= 0 && c < INPUT_CHANNELS) || (c >= kOutputChannelFirst && c < kOutputChannelEnd); }
bool IsInsertReturnWord(int offset) { return offset >= PATCH_INPUT_INSERTS && offset < kInsertReturnsEnd; }
// Inverse of InsertReturnWord. Words are two bytes wide and the output block starts again at
// channel 224, so the word 4 bytes past PATCH_OUTPUT_INSERTS belongs to channel 4 / 2 + 224 = 226.
// The offset must already have passed IsInsertReturnWord.
int InsertReturnChannel(int offset) {
  return offset < PATCH_OUTPUT_INSERTS ? (offset - PATCH_INPUT_INSERTS) / 2 : (offset - PATCH_OUTPUT_INSERTS) / 2 + kOutputChannelFirst;
}
// Expects a channel that IsInsertChannel accepts. A channel from 112 to 223 has no slot and would
// give an offset outside the input insert block.
int InsertReturnWord(int c) {
  return c < kOutputChannelFirst ? PATCH_INPUT_INSERTS + 2 * c : PATCH_OUTPUT_INSERTS + 2 * (c - kOutputChannelFirst);
}

}  // namespace

// A function-local static, built on the first call and shared by all callers, so what is written
// through the reference outlasts the window.
PatchLibraryPositions& PatchLibraryMemory() {
  static PatchLibraryPositions positions;
  return positions;
}

CPPatchLibrary::CPPatchLibrary(ui::Window* owner) : CPRecordLibrary(kPatchLayout, kPatchRule) {
  // Reset by each creation; kept while the window is open.
  PatchLibraryMemory() = PatchLibraryPositions{};
  // Called from this constructor's body, when the members are already built and virtual calls
  // reach this class's overrides. From the base constructor they would not.
  if (Open(owner)) Run();
}

// Done here while the grids, buttons and scroll bar still exist; by the time the base destructor
// runs, the members are gone and virtual calls no longer reach this class.
CPPatchLibrary::~CPPatchLibrary() { Destroy(); }

// m_nView is -1 until CreatePreview picks a view. The test keeps that value from being used as an
// array index, and Grid() then falls back to the output grid.
bool CPPatchLibrary::ShowsInputGrid() const { return m_nView >= 0 && kViews[static_cast<size_t>(m_nView)].inputGrid; }

CCPatchGrid& CPPatchLibrary::Grid() {
  if (ShowsInputGrid()) return m_InputGrid;
  return m_OutputGrid;
}

void CPPatchLibrary::CreatePreview() {
  m_Picture.Create("", kPictureRect, this, CONTROL_ID_NONE)->SetBitmap(kInputPictureBitmap);
  m_Channels.Create(this, kChannelOrigin, PATCH_LIBRARY_GRID_ROWS, true);
  // Both grids are created at the same origin with the same size. ShowView hides one whenever it
  // shows the other, and the edit messages tell the two apart.
  m_InputGrid.Create(kGridOrigin, this, kGridColumns, PATCH_LIBRARY_GRID_ROWS, 3);
  m_OutputGrid.Create(kGridOrigin, this, kGridColumns, PATCH_LIBRARY_GRID_ROWS, 4);
  m_Scroll.Create(kScrollBesideInput, this, kScrollLength, true, false, PATCH_LIBRARY_SCROLL_ID);
  for (size_t g = 0; g < m_aGroups.size(); ++g)
    m_aGroups[g].Create(kGroupTitles[g], kGroupRects[g], this, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED);
  for (int v = 0; v < PATCH_LIBRARY_VIEWS; ++v) {
    // Each group starts again at the left edge. View 5 gets slot 1, so x = 4 + 87 * 1 = 91 and its
    // right edge is 91 + 86 - 1 = 176, one pixel short of the next button at 178.
    const int slot = v < kInputViews ? v : v - kInputViews;
    const int x = kViewButtonOrigin.x + kViewButtonPitch * slot;
    m_aViewButtons[static_cast<size_t>(v)].Create(
        kViews[static_cast<size_t>(v)].caption, ui::WS_VISIBLE,
        {x, kViewButtonOrigin.y, x + kViewButtonSize.x - 1, kViewButtonOrigin.y + kViewButtonSize.y - 1},
        &m_aGroups[v < kInputViews ? 0 : 1], PATCH_LIBRARY_VIEW_FIRST_ID + static_cast<ui::UINT>(v), BUTTON_RADIO, true,
        ui::kWhite, ui::kWhite);
  }
  CSystemData* sd = Data();
  const int function = sd ? sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK : 0;
  // The input PATCH function opens on the inputs, every other place on the outputs.
  m_nView = function == FUNCTION_INPUT_FIRST ? PATCH_VIEW_INPUT : PATCH_VIEW_OUTPUT;
  // Only the button is set here; the grid, scroll bar and picture follow when ShowPreview passes
  // m_nView to ShowView.
  m_aViewButtons[static_cast<size_t>(m_nView)].SetState(1, false);
}

void CPPatchLibrary::ShowPreview() { ShowView(m_nView); }

const PatchUseCounts& CPPatchLibrary::InputUse() { return LibraryInputPatchUseCounts(); }
const PatchUseCounts& CPPatchLibrary::OutputUse() { return LibraryOutputPatchUseCounts(); }

// Rebuilds both sides from the whole record, since one edit can clear words elsewhere. The counts
// lie outside this object and are what the grids display, so this must run before labels or cells
// are redrawn after a change.
void CPPatchLibrary::Recount() {
  CountInputPatchUse(m_Record.data(), LibraryInputPatchUseCounts().counts.data());
  CountOutputPatchUse(m_Record.data(), LibraryOutputPatchUseCounts().counts.data());
}

// Also serves as the full refresh of the current view. m_nView has to change first, because Grid()
// and Side() both depend on it. The caller must have saved the old view's first column beforehand,
// since this method only reads the remembered columns.
void CPPatchLibrary::ShowView(int view) {
  if (view < 0 || view >= PATCH_LIBRARY_VIEWS) return;
  m_nView = view;
  const ViewRow& row = kViews[static_cast<size_t>(view)];
  PatchLibraryPositions& memory = PatchLibraryMemory();
  Recount();
  CCPatchGrid& grid = Grid();
  grid.SetMode(row.mode);
  // The last valid first row, so that the bottom of the grid is never scrolled past: 112 rows give
  // 112 - 12 = 100. The lower limit of 0 also keeps the bounds of std::clamp in order when there
  // are fewer rows than the grid shows.
  const int positions = std::max(0, grid.RowCount() - PATCH_LIBRARY_GRID_ROWS);
  // The channel position is kept per side, not per view, so views 0-3 stay on the same channels
  // when switched, as do views 4-6. The clamp covers views whose row counts differ.
  const int first = std::clamp(memory.channels[static_cast<size_t>(Side())], 0, positions);
  m_Scroll.SetRange(0, positions, false);
  m_Scroll.SetPos(first, false);
  grid.SetFirstRow(first);
  grid.ScrollTo(memory.grid[static_cast<size_t>(view)]);
  grid.UpdatePortLabels();
  if (!row.inputGrid)
    for (int r = 0; r < PATCH_LIBRARY_GRID_ROWS; ++r) m_OutputGrid.UpdateRowLabel(r);
  grid.UpdateCells();
  m_InputGrid.ShowWindow(row.inputGrid ? ui::Show::Normal : ui::Show::Hide);
  m_OutputGrid.ShowWindow(row.inputGrid ? ui::Show::Hide : ui::Show::Normal);
  m_Scroll.MoveTo(row.inputGrid ? kScrollBesideInput : kScrollBesideOutput, true);
  m_Picture.SetBitmap(row.inputGrid ? kInputPictureBitmap : kOutputPictureBitmap);
  UpdateChannelColumn();
}

void CPPatchLibrary::UpdateChannelColumn() {
  const CCPatchGrid& grid = Grid();
  for (int r = 0; r < PATCH_LIBRARY_GRID_ROWS; ++r) {
    const int channel = grid.FirstRow() + r;
    // Rows past the last channel keep whatever they showed before.
    if (channel < grid.RowCount()) m_Channels.SetRow(r, Side() == 1, channel);
  }
}

// The one path by which the shown channels move: scroll bar, cursor keys and wheel all end here.
// It accepts any number and clamps it, so callers may pass first - 1 at the top. The position is
// stored at once, unlike the grid column, which is stored only when the view changes.
void CPPatchLibrary::ScrollChannels(int first) {
  CCPatchGrid& grid = Grid();
  first = std::clamp(first, 0, std::max(0, grid.RowCount() - PATCH_LIBRARY_GRID_ROWS));
  PatchLibraryMemory().channels[static_cast<size_t>(Side())] = first;
  grid.SetFirstRow(first);
  m_Scroll.SetPos(first, true);
  UpdateChannelColumn();
  // The output grid has a label on each row, so these go stale as soon as other channels move
  // under them.
  if (!ShowsInputGrid()) {
    Recount();
    for (int r = 0; r < PATCH_LIBRARY_GRID_ROWS; ++r) m_OutputGrid.UpdateRowLabel(r);
  }
  grid.UpdateCells();
}

void CPPatchLibrary::OnVScroll(int code, int position) {
  const int first = Grid().FirstRow();
  int min = 0, max = 0;
  m_Scroll.GetRange(min, max);
  switch (static_cast<ui::WPARAM>(code)) {
    case ui::SB_LINEUP: ScrollChannels(first - 1); return;
    case ui::SB_LINEDOWN: ScrollChannels(first + 1); return;
    case ui::SB_PAGEUP: ScrollChannels(first - kPageChannels); return;
    case ui::SB_PAGEDOWN: ScrollChannels(first + kPageChannels); return;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: ScrollChannels(position); return;
    case ui::SB_TOP: ScrollChannels(min); return;
    case ui::SB_BOTTOM: ScrollChannels(max); return;
    default: return;
  }
}

// ---- Edits and the GEQ insert rules --------------------------------------------------------------

void CPPatchLibrary::PutWord(int offset, int value) { PutWordBigEndian(m_Record.data() + offset, static_cast<uint16_t>(value)); }

// Keeps two words in step: the channel's insert return names the GEQ, and the GEQ's own word names
// the channel. Putting a GEQ in does not clear the channel it sat in before, so callers take it
// out first by passing kNone. Nor does it release output ports or another GEQ on the same channel;
// the two word setters do that. An index outside the GEQ range is ignored.
void CPPatchLibrary::SetGeqInsert(int k, int c) {
  if (k < 0 || k >= GEQ_COUNT) return;
  if (IsInsertChannel(c)) {
    PutWord(InsertReturnWord(c), PORT_GEQ_RETURN_FIRST + k);
  } else {
    c = kNone;
    // Searches by the GEQ's return port instead of relying on the channel its word names, so every
    // insert return holding that port is cleared even if the two words disagree.
    for (int at = PATCH_INPUT_INSERTS; at < kInsertReturnsEnd; at += 2)
      if (GetWord(at) == PORT_GEQ_RETURN_FIRST + k) PutWord(at, kNone);
  }
  PutWord(PATCH_GEQ_INPUTS + 2 * k, c);
}

// Offsets are bytes and words are two bytes long, so odd offsets are refused. All checks come
// before the first write: a false result means the record is untouched.
bool CPPatchLibrary::SetInputSideWord(int offset, int value) {
  if (offset % 2 != 0 || offset < PATCH_INPUT_SOURCES || offset >= kInsertReturnsEnd) return false;
  if (value != kNone && (value < 0 || value >= INPUT_PORT_COUNT)) return false;
  // Only a GEQ return placed in an insert-return word couples the GEQ to a channel. The same port
  // chosen as an input channel's source is stored below as an ordinary value.
  if (IsGeqOutput(value) && IsInsertReturnWord(offset)) {
    const int k = value - PORT_GEQ_RETURN_FIRST;
    const int c = InsertReturnChannel(offset);
    // Takes the GEQ out of its old channel before it goes into the new one. If GEQ 2 moves from
    // channel 5 to channel 9, channel 5's insert return becomes kNone here; otherwise both
    // channels would return from GEQ 2 while its own word named only channel 9.
    SetGeqInsert(k, kNone);
    // The channel's insert out may feed no output port while a GEQ sits in its insert.
    for (int at = PATCH_OUTPUT_PORTS; at < kOutputPortsEnd; at += 2)
      if (GetWord(at) == c) PutWord(at, kNone);
    // Another GEQ already in this channel has to leave, or two GEQ words would name the same
    // channel. The search can stop at the first match because both setters allow one GEQ per
    // channel.
    for (int j = 0; j < GEQ_COUNT; ++j) {
      if (GetWord(PATCH_GEQ_INPUTS + 2 * j) == c) {
        SetGeqInsert(j, kNone);
        break;
      }
    }
    SetGeqInsert(k, c);
    return true;
  }
  const int old = GetWord(offset);
  // Overwriting a GEQ return must also clear the GEQ's own word, which would otherwise go on
  // naming a channel that no longer returns from it. This runs before the new value is written,
  // because taking the GEQ out sets this word to kNone.
  if (IsGeqOutput(old)) SetGeqInsert(old - PORT_GEQ_RETURN_FIRST, kNone);
  PutWord(offset, value);
  return true;
}

// Takes two kinds of word: an output port, whose value is a source, and a GEQ input, whose value
// is the channel it is inserted in. They have different valid ranges: 230 suits both, while 150 is
// accepted for an output port but refused for a GEQ.
bool CPPatchLibrary::SetOutputSideWord(int offset, int value) {
  if (offset % 2 != 0 || offset < PATCH_OUTPUT_PORTS || offset >= kGeqWordsEnd) return false;
  const bool geqWord = offset >= PATCH_GEQ_INPUTS;
  if (value != kNone && (geqWord ? !IsInsertChannel(value) : (value < 0 || value >= kSourceIds))) return false;
  // A channel's insert out feeds either a GEQ or output ports, not both. Whichever kind of word is
  // being set, a GEQ already fed by this channel is taken out first, which also clears that
  // channel's insert return.
  if (value != kNone) {
    for (int j = 0; j < GEQ_COUNT; ++j) {
      if (GetWord(PATCH_GEQ_INPUTS + 2 * j) == value) {
        SetGeqInsert(j, kNone);
        break;
      }
    }
  }
  if (!geqWord) {
    PutWord(offset, value);
    return true;
  }
  const int k = (offset - PATCH_GEQ_INPUTS) / 2;
  // The other half of the same rule: once the channel feeds a GEQ, the output ports that took its
  // insert out are disconnected.
  if (value != kNone)
    for (int at = PATCH_OUTPUT_PORTS; at < kOutputPortsEnd; at += 2)
      if (GetWord(at) == value) PutWord(at, kNone);
  // Clears the GEQ's previous channel before the new one is set, as SetGeqInsert does not do so
  // itself. With kNone as the value, the second call merely repeats the first.
  SetGeqInsert(k, kNone);
  SetGeqInsert(k, value);
  return true;
}

void CPPatchLibrary::OnGridEdit(bool inputSide, int offset, int value) {
  const bool taken = inputSide ? SetInputSideWord(offset, value) : SetOutputSideWord(offset, value);
  // A refused edit changes nothing, so the record is not marked as edited and nothing is redrawn.
  if (!taken) return;
  Recount();
  CCPatchGrid& grid = Grid();
  // The whole visible grid is redrawn, not just the edited cell, because the GEQ rules may have
  // cleared words in other rows or columns.
  grid.UpdatePortLabels();
  if (!ShowsInputGrid())
    for (int r = 0; r < PATCH_LIBRARY_GRID_ROWS; ++r) m_OutputGrid.UpdateRowLabel(r);
  grid.UpdateCells();
  Panel().SetEdited(true);
  Panel().EnableApplyEdit(true);
  RestartIdle();
}

// The two arguments treat PATCH_LIBRARY_NO_CURSOR differently: as a column it means keep the
// present one, as a row it removes the row mark. The old row is unmarked before the new one is
// marked, so passing the same row again leaves it highlighted.
void CPPatchLibrary::SetCursorMark(int column, int row) {
  if (column != PATCH_LIBRARY_NO_CURSOR) m_nCursorColumn = column;
  if (m_nCursorRow >= 0) m_Channels.HighlightRow(m_nCursorRow, false);
  m_nCursorRow = row;
  if (row >= 0) m_Channels.HighlightRow(row, true);
  Grid().SetHighlight(m_nCursorColumn, m_nCursorRow);
}

// A channel button marks its row, a port header its column; a cell keeps the mark the grid gave.
void CPPatchLibrary::OnControlFocus(int id) {
  const int row = id - static_cast<int>(CHANNEL_COLUMN_FIRST_ID);
  const CCPatchGrid& grid = Grid();
  if (row >= 0 && row < PATCH_LIBRARY_GRID_ROWS) SetCursorMark(PATCH_LIBRARY_NO_CURSOR, row);
  else if (grid.IsHeaderId(id)) SetCursorMark(id - grid.HeaderId(0), m_nCursorRow);
  else if (!grid.IsCellId(id)) {
    // Set directly, because SetCursorMark reads this value as a request to keep the column.
    m_nCursorColumn = PATCH_LIBRARY_NO_CURSOR;
    SetCursorMark(PATCH_LIBRARY_NO_CURSOR, PATCH_LIBRARY_NO_CURSOR);
  }
}

// A renamed unit or port shows in the grid on view; the other grid catches up when shown.
void CPPatchLibrary::OnUnitChange(int address) {
  if (ShowsInputGrid() ? IsInputUnitNameAddress(address) : IsOutputUnitNameAddress(address)) Grid().UpdatePortLabels();
}

// ---- RECALL ----------------------------------------------------------------------------------

void CPPatchLibrary::Recall() {
  CSystemData* sd = Data();
  if (!sd) return;
  // An engine in preview hears the offline simulation: no lock holds there.
  const int simulated = sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) ? 1 : 0;
  sd->m_nSyncState = SYNC_PATCH_ECHO;
  // Cleared before the merge and read after it; a hit left from an earlier recall would otherwise
  // bring up the locked message again.
  PatchRecallLockHit = 0;
  int changed = 0;
  std::array<uint8_t, PATCH_IMAGE_SIZE> patch{};   // what goes out, as the lock left it
  {
    std::lock_guard images(sd->m_csImages);
    changed = CopyPatchRecordWithLocks(sd->m_abyPatch, m_Record.data(), simulated);
    // Must follow the merge, since it works on the patch the merge has just written. Its result is
    // combined with the first, so a change made by either step counts.
    changed |= ClearPatchForUnitRecord(sd->m_abyUnit, sd->m_abyPatch, sd->m_abyScene);
    // Copied while the lock is still held, so what is sent below is exactly the patch this recall
    // produced, and the lock need not be held during the sending.
    std::copy_n(sd->m_abyPatch, PATCH_IMAGE_SIZE, patch.begin());
  }
  if (PatchRecallLockHit) sd->ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
  // The two loading events bracket the transfer and must stay paired; a return added between them
  // would leave the loading state on.
  sd->SendEventByte(EVT_CONSOLE_LOADING, 1);
  sd->SetPatchStr(0, patch.data(), PATCH_IMAGE_SIZE);
  sd->SendEventByte(EVT_CONSOLE_LOADING, 0);
  SyncServiceHooks& remote = SyncServiceSlot::Get();
  if (!remote.RemoteResyncing(*sd)) remote.MarkRemoteGainDirty(*sd);
  LinkRecalledEntry(Panel().GetCurrentNumber());
  // The current data also counts as modified when the merge changed nothing but the entry had been
  // edited in this window, because it then no longer matches the stored one.
  SetCurrentDataModified(MEMORY_PATCH, changed != 0 || Panel().IsEdited() ? 1 : 0);
  EndPopup(1);
}

// ---- Keys and the data wheel -------------------------------------------------------------------

int CPPatchLibrary::RememberedColumn() const { return std::max(0, m_nCursorColumn); }
int CPPatchLibrary::RememberedRow() const { return std::max(0, m_nCursorRow); }

// Returns false without scrolling when no channel is left in that direction. The key handlers rely
// on this to decide between staying on the control and leaving the grid.
bool CPPatchLibrary::ScrollOneChannel(int direction) {
  const CCPatchGrid& grid = Grid();
  const int first = grid.FirstRow() + direction;
  if (first < 0 || first > grid.RowCount() - PATCH_LIBRARY_GRID_ROWS) return false;
  ScrollChannels(first);
  return true;
}

// Grid cells and port headers are no windows of their own: the grid focuses them.
void CPPatchLibrary::FocusTo(ui::UINT id) {
  CCPatchGrid& grid = Grid();
  const int n = static_cast<int>(id);
  if (grid.IsCellId(n) || grid.IsHeaderId(n) || id == grid.ScrollId()) {
    GetSkinHost().SetFocusId(id);
    grid.FocusControl(n);
  } else {
    CPRecordLibrary::FocusTo(id);
  }
  // Needed on both paths so that the row and column marks follow the focus; on a control outside
  // the grid and channel column it removes them.
  OnControlFocus(n);
}

// Counterpart of the moves to the right into the panel: the list leads back to the channel scroll
// bar, the panel's other controls to the DIRECT OUT button.
int CPPatchLibrary::FocusFromPanel(int leaveCode) {
  if (leaveCode != LIBRARY_LEAVE_LEFT) return -1;
  return GetSkinHost().GetFocusId() == Panel().ChildId(LIBRARY_PANEL_LIST) ? static_cast<int>(PATCH_LIBRARY_SCROLL_ID)
                                                                           : kViewId(PATCH_VIEW_DIRECT_OUT);
}

int CPPatchLibrary::ViewButtonMove(int view, int key) {
  const bool inputGroup = view < kInputViews;
  switch (key) {
    case static_cast<int>(KEY_UP):
      return inputGroup ? static_cast<int>(Grid().ScrollId()) : kViewId(view - kInputViews);
    case static_cast<int>(KEY_DOWN):
      if (!inputGroup) return -1;
      // The lower group has only three buttons. Views 0, 1 and 2 go down to 4, 5 and 6, while view
      // 3 has nothing below it and goes to the last one, 6.
      return kViewId(view == PATCH_VIEW_DIRECT_OUT ? PATCH_LIBRARY_VIEWS - 1 : view + kInputViews);
    case static_cast<int>(KEY_LEFT): return view == 0 || view == kInputViews ? -1 : kViewId(view - 1);
    default:
      if (view == PATCH_VIEW_DIRECT_OUT) {
        CCLibraryPanel& panel = Panel();
        // The focus goes to STORE only while it is enabled, otherwise to RECALL.
        const bool store = panel.OperationButton(LIBRARY_PANEL_STORE).IsEnabled();
        return static_cast<int>(panel.ChildId(store ? LIBRARY_PANEL_STORE : LIBRARY_PANEL_RECALL));
      }
      return kViewId(view == PATCH_LIBRARY_VIEWS - 1 ? PATCH_VIEW_DIRECT_OUT : view + 1);
  }
}

int CPPatchLibrary::ChannelButtonMove(int id, int key, bool shift) {
  CCPatchGrid& grid = Grid();
  if (shift && key == static_cast<int>(KEY_UP)) return grid.HeaderId(0);
  if (shift && key == static_cast<int>(KEY_DOWN)) return static_cast<int>(grid.ScrollId());
  int next = CHANNEL_COLUMN_STAY;
  switch (key) {
    case static_cast<int>(KEY_UP): next = m_Channels.FocusUp(id, false); break;
    case static_cast<int>(KEY_DOWN): next = m_Channels.FocusDown(id, false); break;
    case static_cast<int>(KEY_RIGHT): next = m_Channels.FocusRight(id, false); break;
    default: next = m_Channels.FocusLeft(id, false); break;
  }
  switch (next) {
    // At the top row the channels scroll under the focus: returning the same id keeps the focus on
    // this button, which now shows the previous channel. Only when channel 0 is already on top
    // does the focus go up to the port headers.
    case CHANNEL_COLUMN_LEAVE_UP: return ScrollOneChannel(-1) ? id : grid.HeaderId(RememberedColumn());
    case CHANNEL_COLUMN_LEAVE_DOWN: return ScrollOneChannel(1) ? id : static_cast<int>(grid.ScrollId());
    case CHANNEL_COLUMN_LEAVE_RIGHT: return grid.CellId(0, id - static_cast<int>(CHANNEL_COLUMN_FIRST_ID));
    default: return next;
  }
}

int CPPatchLibrary::GridMove(int id, int key, bool shift) {
  CCPatchGrid& grid = Grid();
  const bool header = grid.IsHeaderId(id);
  if (shift && key == static_cast<int>(KEY_UP)) return grid.HeaderId(RememberedColumn());
  if (shift && key == static_cast<int>(KEY_DOWN)) return static_cast<int>(grid.ScrollId());
  int next = PATCH_GRID_STAY;
  switch (key) {
    case static_cast<int>(KEY_UP): next = grid.StepUp(id, false); break;
    case static_cast<int>(KEY_DOWN): next = grid.StepDown(id, false); break;
    case static_cast<int>(KEY_RIGHT): next = grid.StepRight(id, shift); break;
    default: next = grid.StepLeft(id, shift); break;
  }
  // The grid reports leaving an edge with special codes, not control ids, so each has to be
  // translated before the result is returned as a focus target. Top and bottom first try to scroll
  // by one channel and keep the focus in place.
  if (next == grid.LeaveCode(PATCH_LEAVE_TOP)) return ScrollOneChannel(-1) ? id : grid.HeaderId(RememberedColumn());
  if (next == grid.LeaveCode(PATCH_LEAVE_BOTTOM)) return ScrollOneChannel(1) ? id : static_cast<int>(grid.ScrollId());
  if (next == grid.LeaveCode(PATCH_LEAVE_LEFT)) return ChannelId(header ? 0 : RememberedRow());
  if (next == grid.LeaveCode(PATCH_LEAVE_RIGHT)) return static_cast<int>(PATCH_LIBRARY_SCROLL_ID);
  return next;
}

// Works out the target for the cursor keys without moving the focus, although it may scroll the
// channels on the way. A result of -1 means the focus stays where it is.
int CPPatchLibrary::NavigateKey(int id, int key, bool shift) {
  CCPatchGrid& grid = Grid();
  const int gridScroll = static_cast<int>(grid.ScrollId());
  const int lastRow = PATCH_LIBRARY_GRID_ROWS - 1;
  if (id >= kViewId(0) && id < kViewId(PATCH_LIBRARY_VIEWS)) return ViewButtonMove(id - kViewId(0), key);
  if (id == static_cast<int>(PATCH_LIBRARY_SCROLL_ID)) {
    switch (key) {
      case static_cast<int>(KEY_UP): return grid.HeaderId(grid.Columns() - 1);
      case static_cast<int>(KEY_DOWN): return gridScroll;
      case static_cast<int>(KEY_LEFT): return grid.CellId(grid.Columns() - 1, RememberedRow());
      default: return static_cast<int>(Panel().ChildId(LIBRARY_PANEL_LIST));
    }
  }
  if (id == gridScroll) {
    switch (key) {
      case static_cast<int>(KEY_UP): return grid.CellId(RememberedColumn(), lastRow);
      case static_cast<int>(KEY_DOWN): return shift ? kViewId(m_nView) : kViewId(PATCH_VIEW_INPUT_INSERT_IN);
      case static_cast<int>(KEY_LEFT): return ChannelId(lastRow);
      default: return static_cast<int>(PATCH_LIBRARY_SCROLL_ID);
    }
  }
  if (id >= ChannelId(0) && id <= ChannelId(lastRow)) return ChannelButtonMove(id, key, shift);
  if (grid.IsCellId(id) || grid.IsHeaderId(id)) return GridMove(id, key, shift);
  return -1;
}

void CPPatchLibrary::OnPreviewKey(ui::UINT focus, int key, bool shift) {
  CCPatchGrid& grid = Grid();
  const int id = static_cast<int>(focus);
  if (key == static_cast<int>(KEY_ENTER)) {
    if (id >= kViewId(0) && id < kViewId(PATCH_LIBRARY_VIEWS))
      m_aViewButtons[static_cast<size_t>(id - kViewId(0))].SetState(1, true);
    else if (grid.IsCellId(id))
      grid.ToggleCell(id);
    return;
  }
  const int next = NavigateKey(id, key, shift);
  if (next >= 0) FocusTo(static_cast<ui::UINT>(next));
}

// The page keys step only the list and the scroll bars, by one entry or line, Shift or not.
int CPPatchLibrary::PageKeySteps(ui::UINT focus, int direction, bool) const {
  const bool scrollBar = focus == PATCH_LIBRARY_SCROLL_ID || focus == m_InputGrid.ScrollId() || focus == m_OutputGrid.ScrollId();
  return IsPanelListOrScroll(focus) || scrollBar ? direction : 0;
}

void CPPatchLibrary::OnPreviewJog(ui::UINT focus, int steps, bool shift) {
  CCPatchGrid& grid = Grid();
  const int id = static_cast<int>(focus);
  if (focus == PATCH_LIBRARY_SCROLL_ID) {
    m_Scroll.ScrollBy(steps);
    return;
  }
  if (focus == grid.ScrollId()) {
    grid.ScrollBar().ScrollBy(steps);
    return;
  }
  int next = -1;
  if (id >= ChannelId(0) && id < ChannelId(PATCH_LIBRARY_GRID_ROWS)) {
    // A positive count moves up the channels.
    const int first = grid.FirstRow();
    const int last = first + PATCH_LIBRARY_GRID_ROWS - 1;
    // A positive step count lowers the channel number, and Shift multiplies it by the twelve
    // visible rows. With first = 10 and the focus on row 3 (channel 13), 2 steps give channel 11
    // on row 1. With 5 steps the target is 8, above the view, so the channels scroll to 8 and the
    // focus goes to row 0.
    const int target = std::clamp(first + (id - ChannelId(0)) - steps * (shift ? PATCH_LIBRARY_GRID_ROWS : 1), 0,
                                  grid.RowCount() - 1);
    if (target < first) {
      ScrollChannels(target);
      next = ChannelId(0);
    } else if (target > last) {
      // Puts the target on the bottom row: for channel 23 the first row becomes 23 - 11 = 12.
      ScrollChannels(target - (PATCH_LIBRARY_GRID_ROWS - 1));
      next = ChannelId(PATCH_LIBRARY_GRID_ROWS - 1);
    } else {
      next = ChannelId(target - first);
    }
  } else if (grid.IsCellId(id) || grid.IsHeaderId(id)) {
    next = grid.Wheel(id, steps, shift);
    // The top and bottom codes are tested before the check for negative values, so they scroll
    // whatever their sign. The wheel scrolls one channel per message here, and it does not leave
    // the grid sideways.
    if (next == grid.LeaveCode(PATCH_LEAVE_TOP) || next == grid.LeaveCode(PATCH_LEAVE_BOTTOM)) {
      ScrollOneChannel(next == grid.LeaveCode(PATCH_LEAVE_TOP) ? -1 : 1);
      next = id;
    } else if (next < 0 || next == grid.LeaveCode(PATCH_LEAVE_LEFT) || next == grid.LeaveCode(PATCH_LEAVE_RIGHT)) {
      next = -1;
    }
  }
  if (next >= 0) FocusTo(static_cast<ui::UINT>(next));
}

ui::LRESULT CPPatchLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case WMU_CONTROL_CLICKED: {
      const auto id = static_cast<ui::UINT>(wParam);
      if (id >= PATCH_LIBRARY_VIEW_FIRST_ID && id < PATCH_LIBRARY_VIEW_FIRST_ID + PATCH_LIBRARY_VIEWS) {
        const int view = static_cast<int>(id - PATCH_LIBRARY_VIEW_FIRST_ID);
        if (view == m_nView) return 0;
        // Has to be saved before ShowView changes m_nView, since both Grid() and the array index
        // refer to the view being left. The return above for an unchanged view avoids a needless
        // redraw.
        PatchLibraryMemory().grid[static_cast<size_t>(m_nView)] = Grid().FirstColumn();
        m_aViewButtons[static_cast<size_t>(m_nView)].SetState(0, false);
        m_aViewButtons[static_cast<size_t>(view)].SetState(1, false);
        ShowView(view);
        RestartIdle();
        return 0;
      }
      break;
    }
    case WMU_INPATCH_EDIT: OnGridEdit(true, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_OUTPATCH_EDIT: OnGridEdit(false, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_GRID_FOCUS_LOST: return 0;
    case WMU_GRID_CURSOR: {
      // lParam carries a pointer to the sender's record, which is read only during this call and
      // not kept. Positions outside the 12 by 12 grid leave the mark as it was.
      const auto& cell = *reinterpret_cast<const GridCellRecord*>(lParam);
      if (cell.column >= 0 && cell.column < kGridColumns && cell.row >= 0 && cell.row < PATCH_LIBRARY_GRID_ROWS)
        SetCursorMark(cell.column, cell.row);
      return 0;
    }
    case WMU_CONTROL_FOCUS: OnControlFocus(static_cast<int>(wParam)); return 0;
    case WMU_AREA_UNIT: OnUnitChange(static_cast<int>(wParam)); return 0;
    case WMU_AREA_UNIT_BIT:
      if (ShowsInputGrid() && IsInputPortHeaderBitAddress(static_cast<int>(wParam))) m_InputGrid.UpdatePortLabels();
      return 0;
    // The high word is cast to a signed 16-bit value, so a negative thumb position stays negative
    // and ScrollChannels clamps it to 0 instead of jumping to the end.
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    default: break;
  }
  return CPRecordLibrary::WindowProc(msg, wParam, lParam);
}

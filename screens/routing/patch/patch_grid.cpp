/*
 * Shows ports as columns against channels as rows, scrolls sideways through the ports and turns a
 * cell click into a patch write. The mode selects a rule, the rule gives the row count and the
 * port list, and the list with the first column decides which port a visible column stands for;
 * labels, marks, naming and edits all go through that mapping. ScrollTo is the common path for
 * moving the view. An edit is held as pending while up to two questions are asked, and is then
 * applied.
 */
#include "screens/routing/patch/patch_grid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_stack.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/display_name_tables.h"
#include "data/io/channel_lists.h"
#include "data/maps/setup_addresses.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int P = PATCH_GRID_PITCH;
// Header lines from the top: unit, card slot, port number, port name buttons, use counts.
constexpr int kGroupTop = P;
constexpr int kNumberTop = 2 * P;
constexpr int kButtonTop = 3 * P;
constexpr int kUseCountTop = 86;
constexpr int kInputButtonBottom = kUseCountTop;   // the buttons' last row is the one above
constexpr ui::COLORREF kUnitBack = 0x808080;
constexpr ui::COLORREF kGroupBack = 0xC6C6C6;
constexpr ui::COLORREF kNumberBack = 0x848484;
constexpr ui::COLORREF kNumberLit = 0xFFFFFF;
constexpr ui::COLORREF kCountBack = 0x000000;
constexpr int kCountFontLarge = 36;   // for counts above 99
// The window's height beside its cell rows: the header lines above, the scroll bar below.
constexpr int kInputGridFrame = 116;
constexpr int kOutputGridFrame = 115;
constexpr int kNameButtonPair = 37;
constexpr int kNameEditMode = 8;      // a port's short name
// Port number texts of the pairs and the talkback ports.
constexpr const char* kPairSides[2] = {"L", "R"};
constexpr const char* kTalkbackPorts[2] = {"C1", "C2"};
constexpr int kPortTextSize = 32;
constexpr ui::Rect kConfirmRect{0, 0, 300, 150};
constexpr ui::Rect kStealRect{0, 0, 340, 150};
constexpr int kNoPopup = 4;   // the top popup index while none is open
constexpr int kConfirmIdleSeconds = 30;
// The confirmation byte also holds the patch preferences.
constexpr int kModifyConfirmBit = 2;
constexpr int kStealConfirmBit = 3;

}  // namespace

PatchGridMemoryState& PatchGridMemory() {
  static PatchGridMemoryState memory;
  return memory;
}

void ResetPatchGridMemory() { PatchGridMemory() = PatchGridMemoryState{}; }

// The number of label columns also selects the layout: zero gives the grid with use counts under
// the name buttons, nonzero the one with a corner and row labels at the left.
CCPatchGrid::CCPatchGrid(ui::UINT cellId, ui::UINT headerId, ui::UINT scrollId, int leaveBase, int labelColumns)
    : m_nLabelColumns(labelColumns),
      m_nCellFirstId(cellId),
      m_nHeaderFirstId(headerId),
      m_nScrollId(scrollId),
      m_nLeaveBase(leaveBase) {}

// The confirmation has this window as its owner, so it is released before the window is destroyed.
CCPatchGrid::~CCPatchGrid() {
  m_pConfirm.reset();
  Destroy();
}

// The sizes, rule and row count are set before the window is created, because WM_CREATE runs
// OnCreate during that call and it builds the children from them. The clamps keep rows and columns
// within the fixed label arrays.
bool CCPatchGrid::Create(ui::Point origin, ui::Window* parent, int columns, int rows, int mode) {
  m_nColumns = std::clamp(columns, 1, PATCH_GRID_MAX_COLUMNS);
  m_nRows = std::clamp(rows, 1, PATCH_GRID_MAX_ROWS);
  m_nMode = mode;
  m_Rule = RuleOf(mode);
  m_nRowCount = m_Rule.rowCount;
  const int width = (m_nColumns + m_nLabelColumns) * PATCH_GRID_PITCH;
  const int height = m_nRows * PATCH_GRID_PITCH + (m_nLabelColumns ? kOutputGridFrame : kInputGridFrame);
  return ui::Window::Create(parent, {origin.x, origin.y, origin.x + width, origin.y + height}, CONTROL_ID_NONE,
                            ui::WS_CHILD | ui::WS_VISIBLE);
}

// Builds the children first and fills them last. UpdateScrollRange does nothing until the scroll
// bar exists and needs the port list, and the closing ScrollTo writes the labels and marks for the
// first time.
int CCPatchGrid::OnCreate() {
  const int x0 = m_nLabelColumns * P;
  const int buttonBottom = m_nLabelColumns ? PATCH_GRID_HEADER_HEIGHT : kInputButtonBottom;
  // Each label starts one pitch square. UpdatePortLabels later stretches the first group and unit
  // label of a run over the whole run.
  auto line = [this](CCLabel& label, int x, int top, ui::COLORREF back, int pair) {
    label.Create("", {x, top, x + P, top + P}, this, CONTROL_ID_NONE)->SetFont(pair)->SetBackColour(back)->SetFrame(true);
  };
  for (int c = 0; c < m_nColumns; ++c) {
    const int x = x0 + c * P;
    line(m_aUnitLabels[static_cast<size_t>(c)], x, 0, kUnitBack, PAIR_FONT1_WHITE);
    line(m_aGroupLabels[static_cast<size_t>(c)], x, kGroupTop, kGroupBack, PAIR_FONT1_BLACK);
    line(m_aNumberLabels[static_cast<size_t>(c)], x, kNumberTop, kNumberBack, PAIR_FONT1_WHITE);
    m_aHeaders[static_cast<size_t>(c)]
        .Create("", ui::WS_VISIBLE, {x, kButtonTop, x + P - 2, buttonBottom - 1}, this,
                static_cast<ui::UINT>(HeaderId(c)), BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack)
        ->SetFont(kNameButtonPair);
    if (!m_nLabelColumns) line(m_aUseCounts[static_cast<size_t>(c)], x, kUseCountTop, kCountBack, PAIR_FONT1_WHITE);
  }
  if (m_nLabelColumns) {
    m_Corner.Create("", {0, 0, P, PATCH_GRID_HEADER_HEIGHT}, this, CONTROL_ID_NONE)->SetBitmap(PATCH_GRID_CORNER_BITMAP);
    for (int r = 0; r < m_nRows; ++r)
      line(m_aRowLabels[static_cast<size_t>(r)], 0, PATCH_GRID_HEADER_HEIGHT + r * P, kCountBack, PAIR_FONT1_WHITE);
  }
  m_Cells.Create({x0, PATCH_GRID_HEADER_HEIGHT}, this, m_nColumns, m_nRows, m_nCellFirstId, 0);
  m_Scroll.Create({x0, PATCH_GRID_HEADER_HEIGHT + m_nRows * PATCH_GRID_PITCH}, this, m_nColumns * PATCH_GRID_PITCH,
                  false, false, m_nScrollId);
  m_Ports = BuildPorts(m_Rule);
  UpdateScrollRange();
  // The grids of a popup (the patch library window) neither use nor disturb the remembered column.
  ScrollTo(GetTopPopupIndex() == kNoPopup ? RememberedFirstColumn() : 0);
  return 0;
}

// A library grid reads its words from the parent window, if that is a PatchWordSource; the others
// read the live system data. With no source at hand the word reads as PORT_NONE.
int CCPatchGrid::ReadWord(int address) const {
  if (m_Rule.library) {
    const auto* source = dynamic_cast<const PatchWordSource*>(GetParent());
    return source ? source->GetWord(address) : PORT_NONE;
  }
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetPatchWord(address) : PORT_NONE;
}

void CCPatchGrid::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
}

// Changes the rule and what depends on it, but writes no labels or marks, so the caller has to
// refresh those afterwards. The first row is pulled back if the new mode has fewer rows: with 72
// channels and 24 visible rows it can be at most 48.
void CCPatchGrid::SetMode(int mode) {
  m_nMode = mode;
  m_Rule = RuleOf(mode);
  m_nRowCount = m_Rule.rowCount;
  m_nFirstRow = std::clamp(m_nFirstRow, 0, std::max(0, m_nRowCount - m_nRows));
  m_Ports = BuildPorts(m_Rule);
  UpdateScrollRange();
}

PatchRows CCPatchGrid::RowKind() const { return m_Rule.rows; }

// Gives -1 for a column outside the window or past the last port; callers test for it before using
// the port.
int CCPatchGrid::PortAt(int c) const {
  const int i = m_nFirstColumn + c;
  if (c < 0 || c >= m_nColumns || i < 0 || i >= PortCount()) return -1;
  return m_Ports[static_cast<size_t>(i)];
}

// Output rows are in channel order. Input rows follow the input channel list, and an index past
// that list stands for itself.
int CCPatchGrid::ChannelAt(int r) const {
  const int i = m_nFirstRow + r;
  if (r < 0 || r >= m_nRows || i < 0 || i >= m_nRowCount) return -1;
  if (m_Rule.rows == PatchRows::Outputs) return i;
  const auto list = InputChannelList();
  return i < list->count ? list->channelAt[static_cast<size_t>(i)] : i;
}

// Searches the visible columns only, so a port that is scrolled out of view gives -1.
int CCPatchGrid::ColumnOfPort(int port) const {
  for (int c = 0; c < m_nColumns; ++c) {
    if (PortAt(c) == port) return c;
  }
  return -1;
}

// The last first column is the port count less a page: 100 ports in 32 columns scroll from 0 to
// 68. With 20 ports the range is 0 to 0 and the bar is disabled.
void CCPatchGrid::UpdateScrollRange() {
  if (!m_Scroll.IsCreated()) return;
  const int last = std::max(0, PortCount() - m_nColumns);
  m_nFirstColumn = std::clamp(m_nFirstColumn, 0, last);
  m_Scroll.SetRange(0, last, true);
  m_Scroll.SetPos(m_nFirstColumn, true);
  m_Scroll.SetEnable(last > 0);
}

// The name a port's button shows: its record's four characters for a unit port, "----" for
// a port with no record, blanks for a column with no port.
void CCPatchGrid::PortNameText(int port, const PatchPortPlace& place, char* text) const {
  // Copies the terminator too, so the buffer needs at least five characters. This default text
  // stays when the port has no name address or there is no system data.
  std::memcpy(text, place.key < 0 ? "    " : "----", 5);
  const int address = port >= 0 && place.key >= 0 ? NameAddress(port) : 0;
  const CSystemData* sd = CSystemData::Instance();
  if (address <= 0 || !sd) return;
  sd->GetUnitStr(address, text, 4);
  text[4] = '\0';
  for (int i = 0; i < 4; ++i) {
    // Ends inside the name become blanks, which keeps the text four characters wide.
    if (text[i] == '\0') text[i] = ' ';
    if (ClearsNameBit7()) text[i] = static_cast<char>(text[i] & 0x7F);
  }
}

// Writes all header lines in one pass over the visible columns. The port list is built anew first,
// since a change of units can alter it. A group or unit run shows one label, its first, widened
// over the run; the others are hidden.
void CCPatchGrid::UpdatePortLabels() {
  if (!IsCreated()) return;
  m_Ports = BuildPorts(m_Rule);
  UpdateScrollRange();
  const bool noPopup = GetTopPopupIndex() == kNoPopup;
  int groupStart = 0;
  int runStart = 0;
  PatchPortPlace previous;
  // Widens the label at start to cover the columns up to, but not including, end. A run from
  // column 4 to end 12 gets a label eight pitches wide.
  auto close = [this](std::array<CCLabel, PATCH_GRID_MAX_COLUMNS>& labels, int start, int end, int top) {
    const int x = m_nLabelColumns * P + start * P;
    labels[static_cast<size_t>(start)].MoveWindow({x, top, x + P * (end - start), top + P});
  };
  for (int i = 0; i < m_nColumns; ++i) {
    const int port = PortAt(i);
    const PatchPortPlace place = port >= 0 ? PlaceOf(port) : PatchPortPlace{};
    const bool blank = place.key < 0;
    // Port number line.
    char number[12] = "  ";
    if (!blank) {
      if (place.key == PORT_KEY_TALKBACK && !m_nLabelColumns)
        std::snprintf(number, sizeof number, "%s", kTalkbackPorts[place.channel & 1]);
      else if (IsPairKey(place.key))
        std::snprintf(number, sizeof number, "%s", kPairSides[place.channel & 1]);
      else
        std::snprintf(number, sizeof number, "%d", place.channel + 1);
    }
    m_aNumberLabels[static_cast<size_t>(i)].SetText(number);
    // Port name button.
    char name[8];
    PortNameText(port, place, name);
    CCButton& button = m_aHeaders[static_cast<size_t>(i)];
    button.SetText(name);
    // Naming is offered only for a port with a stored name, and not while a popup is open.
    button.SetEnable(!blank && NameAddress(port) > 0 && noPopup);
    UpdateRowLabel(m_nLabelColumns ? -1 : i);
    // Group line: a new group at a slot's first channel.
    const bool newGroup = i == 0 || place.channel == 0 || place.key != previous.key || blank;
    CCLabel& group = m_aGroupLabels[static_cast<size_t>(i)];
    if (newGroup) {
      if (i > 0) close(m_aGroupLabels, groupStart, i, kGroupTop);
      groupStart = i;
      char caption[12];
      const char* fixed = blank ? "  " : GroupCaption(place.key);
      if (fixed)
        std::snprintf(caption, sizeof caption, "%s", fixed);
      else
        std::snprintf(caption, sizeof caption, "%d", place.slot + 1);
      group.SetText(caption)->Show(true);
    } else {
      group.Show(false);
    }
    // Unit line: a new run wherever the key changes.
    CCLabel& unit = m_aUnitLabels[static_cast<size_t>(i)];
    if (i == 0 || place.key != previous.key) {
      if (i > 0) close(m_aUnitLabels, runStart, i, 0);
      runStart = i;
      char text[32] = "  ";
      if (!blank) RunText(place.key, text, sizeof text);
      unit.SetText(text)->Show(true);
    } else {
      unit.Show(false);
    }
    previous = place;
  }
  // A run is closed when the next one starts, so the last group and the last unit run are still
  // open here.
  close(m_aGroupLabels, groupStart, m_nColumns, kGroupTop);
  close(m_aUnitLabels, runStart, m_nColumns, 0);
}

void CCPatchGrid::ShowUseCount(CCLabel& label, int count, bool shown) {
  char text[12] = "";
  if (shown) std::snprintf(text, sizeof text, "%d", count);
  label.SetFont(shown && count > 99 ? kCountFontLarge : PAIR_FONT1_WHITE)->SetText(text);
}

void CCPatchGrid::RefreshCell(int c, int r) {
  const int channel = ChannelAt(r);
  const int port = PortAt(c);
  // A column past the ports or a row past the channels reads no word.
  const int mark = channel >= 0 && port >= 0 && IsMarked(channel, port) ? 1 : 0;
  // Only a cell whose mark changes is painted again.
  if (m_Cells.GetCell(c, r) != mark) m_Cells.SetCell(c, r, mark, false);
}

void CCPatchGrid::UpdateCells() {
  if (!IsCreated()) return;
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nColumns; ++c) RefreshCell(c, r);
  }
  // With no label columns the product is zero and the loop does not run; that layout refreshes its
  // counts per column in UpdatePortLabels.
  for (int r = 0; r < m_nLabelColumns * m_nRows; ++r) UpdateRowLabel(r);
}

// An index out of range means no highlight. The old column's number goes back to its normal
// colours before the new one is lit, and an unchanged column is not touched. The row is only
// remembered, not drawn here.
void CCPatchGrid::SetHighlight(int column, int row) {
  column = column >= 0 && column < m_nColumns ? column : PATCH_GRID_NO_HIGHLIGHT;
  if (column != m_nHighlightColumn) {
    if (m_nHighlightColumn >= 0)
      m_aNumberLabels[static_cast<size_t>(m_nHighlightColumn)].SetBackColour(kNumberBack)->SetFont(PAIR_FONT1_WHITE);
    if (column >= 0) m_aNumberLabels[static_cast<size_t>(column)].SetBackColour(kNumberLit)->SetFont(PAIR_FONT1_BLACK);
  }
  m_nHighlightColumn = column;
  m_nHighlightRow = row >= 0 && row < m_nRows ? row : PATCH_GRID_NO_HIGHLIGHT;
}

void CCPatchGrid::ScrollTo(int firstColumn) {
  const int last = std::max(0, PortCount() - m_nColumns);
  m_nFirstColumn = std::clamp(firstColumn, 0, last);
  m_Scroll.SetPos(m_nFirstColumn, true);
  // A grid inside a popup must not overwrite the column remembered for the page.
  if (GetTopPopupIndex() == kNoPopup) RememberedFirstColumn() = m_nFirstColumn;
  // Labels come before cells, because this call rebuilds the port list from which the cells find
  // their ports.
  UpdatePortLabels();
  UpdateCells();
}

// The arrows step by group and the page areas by unit, while the thumb gives a position directly.
// Whatever the source, the result is limited to the range before scrolling.
void CCPatchGrid::OnHScroll(int code, int position) {
  const int last = std::max(0, PortCount() - m_nColumns);
  const int current = m_Scroll.GetPos();
  int next = current;
  switch (static_cast<ui::WPARAM>(code)) {
    case ui::SB_LINEUP: next = NextGroupPosition(false, current); break;
    case ui::SB_LINEDOWN: next = NextGroupPosition(true, current); break;
    case ui::SB_PAGEUP: next = NextUnitPosition(false, current); break;
    case ui::SB_PAGEDOWN: next = NextUnitPosition(true, current); break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: next = position; break;
    case ui::SB_TOP: next = 0; break;
    case ui::SB_BOTTOM: next = last; break;
    // The end of a scroll brings no new position; the codes before it have already moved the view.
    case ui::SB_ENDSCROLL: return;
    default: break;
  }
  ScrollTo(std::max(0, std::min(next, last)));
}

// Back leads to the start of the run that holds `position`, or of the run before when it is a
// run's first position; forward to the start of the next run, no further than the last page.
int CCPatchGrid::NextRunPosition(bool forward, int position, bool units) const {
  const int count = PortCount();
  if (position < 0 || position >= count) return std::clamp(position, 0, std::max(0, count - m_nColumns));
  auto key = [&](int j) {
    const int port = m_Ports[static_cast<size_t>(j)];
    return units ? UnitKey(port) : GroupKey(port);
  };
  if (!forward) {
    int k = key(position);
    for (int j = position - 1; j > 0; --j) {
      if (key(j) == k) continue;
      // A change of key right beside the position means the position was already a run's first, so
      // the search goes on through the run before.
      if (j != position - 1) return j + 1;
      k = key(j);
    }
    return 0;
  }
  int j = position + 1;
  for (;; ++j) {
    if (j >= count) return position;
    if (key(j) != key(position) || j >= count - m_nColumns) break;
  }
  return j + m_nColumns < count ? j : std::max(0, count - m_nColumns);
}

// ---- Focus steps ----------------------------------------------------------------------------

int CCPatchGrid::CellStep(int id, int dc, int dr, bool shift) {
  const bool header = IsHeaderId(id);
  const int k = header ? id - HeaderId(0) : id - CellId(0, 0);
  const int c = header ? k : k % m_nColumns;
  const int r = header ? -1 : k / m_nColumns;
  if (dr != 0) {
    if (header) return dr > 0 ? CellId(c, 0) : LeaveCode(PATCH_LEAVE_TOP);
    const int next = r + dr;
    // Going up from the first row gives a leave code, not the name button above, so the caller
    // chooses the next focus.
    if (shift || next < 0) return LeaveCode(PATCH_LEAVE_TOP);
    if (next >= m_nRows) return LeaveCode(PATCH_LEAVE_BOTTOM);
    return CellId(c, next);
  }
  const int side = dc > 0 ? PATCH_LEAVE_RIGHT : PATCH_LEAVE_LEFT;
  if (shift) return LeaveCode(side);
  const int next = c + dc;
  if (next >= 0 && next < m_nColumns) return header ? HeaderId(next) : CellId(next, r);
  const int last = std::max(0, PortCount() - m_nColumns);
  // At the side edge the grid scrolls by one port and the id stays the same: the focus keeps its
  // place while the ports move under it. Only at the end of the port list does it leave.
  const int first = m_nFirstColumn + dc;
  if (first < 0 || first > last) return LeaveCode(side);
  ScrollTo(first);
  return id;
}

int CCPatchGrid::StepUp(int id, bool shift) {
  if (IsCellId(id) && !shift && (id - CellId(0, 0)) / m_nColumns == 0) return LeaveCode(PATCH_LEAVE_TOP);
  return IsCellId(id) || IsHeaderId(id) ? CellStep(id, 0, -1, shift) : PATCH_GRID_STAY;
}

int CCPatchGrid::StepDown(int id, bool shift) {
  // Shift has to be handled here, since CellStep takes a shifted vertical step as leaving by the
  // top. From a name button, shift is ignored and the step goes to the first row.
  if (IsCellId(id) && shift) return LeaveCode(PATCH_LEAVE_BOTTOM);
  return IsCellId(id) || IsHeaderId(id) ? CellStep(id, 0, 1, false) : PATCH_GRID_STAY;
}

int CCPatchGrid::StepRight(int id, bool shift) {
  return IsCellId(id) || IsHeaderId(id) ? CellStep(id, 1, 0, shift) : PATCH_GRID_STAY;
}

int CCPatchGrid::StepLeft(int id, bool shift) {
  return IsCellId(id) || IsHeaderId(id) ? CellStep(id, -1, 0, shift) : PATCH_GRID_STAY;
}

// On cells the wheel moves sideways, or vertically with shift; on name buttons it moves sideways,
// or by pages with shift. The shift is used up by that choice and passed on as false, or the steps
// would leave the grid at once. A count of zero counts as up.
int CCPatchGrid::Wheel(int id, int count, bool shift) {
  const bool up = count >= 0;
  if (IsCellId(id)) {
    if (shift) return up ? StepUp(id, false) : StepDown(id, false);
    return up ? StepLeft(id, false) : StepRight(id, false);
  }
  if (!IsHeaderId(id)) return PATCH_GRID_STAY;
  if (!shift) return up ? StepLeft(id, false) : StepRight(id, false);
  return up ? HeaderPageBack(id) : HeaderPageForward(id);
}

// A page on from a port name button: the port a page of columns past the focused one comes
// into the last column, which takes the focus.
int CCPatchGrid::HeaderPageForward(int id) {
  const int c = id - HeaderId(0);
  // With fewer ports than columns the limit is a full page, so the scroll position works out as 0,
  // not as a negative number.
  const int limit = std::max(PortCount(), m_nColumns);
  int target = m_nFirstColumn + c + m_nColumns;
  if (target >= limit) {
    target = limit - 1;
    if (m_nFirstColumn + m_nColumns >= limit && c == m_nColumns - 1) return LeaveCode(PATCH_LEAVE_RIGHT);
  }
  ScrollTo(target - (m_nColumns - 1));
  return HeaderId(m_nColumns - 1);
}

// A page back: the port a page of columns before the focused one comes into the first
// column, which takes the focus.
int CCPatchGrid::HeaderPageBack(int id) {
  const int c = id - HeaderId(0);
  int target = m_nFirstColumn + c - m_nColumns;
  if (target < 0) {
    target = 0;
    if (m_nFirstColumn == 0 && c == 0) return LeaveCode(PATCH_LEAVE_LEFT);
  }
  ScrollTo(target);
  return HeaderId(0);
}

// The cells are one control with a cursor, so focusing a cell means moving that cursor; name
// buttons take the focus themselves. Other ids are ignored.
void CCPatchGrid::FocusControl(int id) {
  if (IsCellId(id)) {
    const int k = id - CellId(0, 0);
    m_Cells.SetCursor(k % m_nColumns, k / m_nColumns, true);
  } else if (IsHeaderId(id)) {
    m_aHeaders[static_cast<size_t>(id - HeaderId(0))].TakeFocus();
  } else if (id == static_cast<int>(m_nScrollId)) {
    m_Scroll.SetFocus();
  }
}

int CCPatchGrid::ToggleCell(int id) {
  if (!IsCellId(id)) return PATCH_GRID_STAY;
  const int k = id - CellId(0, 0);
  const int c = k % m_nColumns;
  const int r = k / m_nColumns;
  // Marks are 0 or 1, so subtracting from 1 flips them.
  m_Cells.SetCell(c, r, 1 - m_Cells.GetCell(c, r), true);
  return PATCH_GRID_STAY;
}

// ---- The patch edit -----------------------------------------------------------------------

void CCPatchGrid::OnCellAsk(const GridCellRecord& record) {
  if (m_pConfirm) return;
  const int channel = ChannelAt(record.row);
  const int port = PortAt(record.column);
  if (channel < 0 || port < 0) return;
  m_Pending.column = record.column;
  m_Pending.row = record.row;
  m_Pending.channel = channel;
  EditOf(channel, port, record.value != 0, m_Pending.address, m_Pending.value);
  // A false result means that no question is running, so the edit goes on at once. Library edits
  // are never asked about.
  if (!IsLibraryMode() && OpenConfirm(PATCH_CONFIRM_MODIFY)) return;
  PatchWithStealCheck(m_Pending.address, m_Pending.value);
}

void CCPatchGrid::PatchWithStealCheck(int address, int value) {
  // Clearing a patch takes nothing from another, so PORT_NONE skips the check. OpenConfirm has to
  // come last, as it opens the popup as a side effect.
  if (value != PORT_NONE && !IsLibraryMode() && WouldSteal(address, value, true) && OpenConfirm(PATCH_CONFIRM_STEAL))
    return;
  ApplyPatch(address, value);
}

// The PATCH question (Console Setup bit 188.2) and the STEAL PATCH one (bit 188.3). True when
// the popup runs.
bool CCPatchGrid::OpenConfirm(int kind) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || !sd->GetConsoleSetupBit(CS_RECALL_CONFIRM, kind == PATCH_CONFIRM_MODIFY ? kModifyConfirmBit : kStealConfirmBit, 0)) return false;
  auto popup = std::make_unique<CPMessage>(kind == PATCH_CONFIRM_MODIFY ? kConfirmRect : kStealRect, this, "PATCH",
                                           MESSAGE_CANCEL_OK, kConfirmIdleSeconds);
  if (!popup->IsCreated()) return false;
  if (kind == PATCH_CONFIRM_MODIFY) {
    char name[kPortTextSize] = "";
    ChannelName(m_Pending.channel, name);
    char line[64];
    std::snprintf(line, sizeof line, "Modifying %s Patch.", name);
    popup->SetText(line, "Are you sure ?");
  } else {
    popup->SetText("A PATCH in use will be stolen.", "Are you sure ?");
  }
  popup->Run();
  m_pConfirm = std::move(popup);
  m_nConfirmKind = kind;
  return true;
}

void CCPatchGrid::OnNameButton(int column) {
  if (m_pNameEdit || m_pConfirm || GetTopPopupIndex() != kNoPopup) return;
  const int port = PortAt(column);
  if (port < 0 || NameAddress(port) <= 0) return;
  char name[8];
  PortNameText(port, PlaceOf(port), name);
  // The column, not the port, is remembered; OnNameEditResult looks the port up again from it.
  m_nNameColumn = column;
  NameEditRequest request;
  request.mode = kNameEditMode;
  request.channel = port;
  request.shortName = name;
  request.shortLength = 4;
  request.longLength = 8;
  m_pNameEdit = SectionPopupSlot::Get().OpenNameEditor(this, request);
}

void CCPatchGrid::OnNameEditResult(ui::LPARAM result) {
  const int port = PortAt(m_nNameColumn);
  CSystemData* sd = CSystemData::Instance();
  if (result != 0 && port >= 0 && sd) {
    char shortName[16] = "";
    char longName[16] = "";
    SectionPopupSlot::Get().ReadEditedNames(*m_pNameEdit, shortName, longName);
    // The stored name is four characters padded with blanks and has no terminator: "AB" is written
    // as AB and two blanks, and a longer name is cut.
    char text[4];
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, shortName, std::min(std::strlen(shortName), sizeof text));
    if (const int address = NameAddress(port); address > 0) sd->SetUnitStr(address, text, 4);
  }
  // The editor can be released only after its names have been read; this happens on a cancel too.
  m_pNameEdit.reset();
  m_nNameColumn = -1;
}

void CCPatchGrid::CursorToPending() { m_Cells.SetCursor(m_Pending.column, m_Pending.row, true); }

// The question names the channel by its fixed label, whatever the pair mode numbers.
void CCPatchGrid::ChannelName(int channel, char* text) const {
  constexpr int kMonoInputs = 96;
  constexpr int kMixes = 48;
  constexpr int kMatrixEnd = 72;
  const size_t n = kPortTextSize;
  if (RowKind() == PatchRows::Inputs) {
    if (channel < kMonoInputs)
      std::snprintf(text, n, "CH%2d", channel + 1);
    else
      std::snprintf(text, n, "STIN%d[%c]", (channel - kMonoInputs) / 2 + 1, channel % 2 ? 'R' : 'L');
  } else if (channel < kMixes) {
    std::snprintf(text, n, "MIX%2d", channel + 1);
  } else if (channel < kMatrixEnd) {
    std::snprintf(text, n, "MTRX%2d", channel - kMixes + 1);
  } else {
    std::snprintf(text, n, "%s", kStereoLongNames[(channel - kMatrixEnd) & 3]);
  }
}

void CCPatchGrid::OnPopupResult(ui::LPARAM result) {
  if (m_pNameEdit) {
    OnNameEditResult(result);
    return;
  }
  if (!m_pConfirm) return;
  // The kind is copied and the popup released before anything is applied, because the first answer
  // may open the steal question in the same pointer; a release afterwards would destroy it.
  const int kind = m_nConfirmKind;
  m_pConfirm.reset();
  m_nConfirmKind = PATCH_CONFIRM_NONE;
  if (result != 0) {
    if (kind == PATCH_CONFIRM_MODIFY)
      PatchWithStealCheck(m_Pending.address, m_Pending.value);
    else
      ApplyPatch(m_Pending.address, m_Pending.value);
  }
  // The cursor goes back to the edited cell after a cancel as well.
  CursorToPending();
}

ui::LRESULT CCPatchGrid::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as done, as OnPaint draws what lies behind the grid.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_GRID_CELL: OnCellAsk(*reinterpret_cast<const GridCellRecord*>(lParam)); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(lParam);
      return 0;
    case WMU_CONTROL_CLICKED:
      if (IsHeaderId(static_cast<int>(wParam))) OnNameButton(static_cast<int>(wParam) - HeaderId(0));
      return 0;
    // The cast to 16 bits keeps the sign of the position in the high word; ScrollTo receives it
    // limited to the range.
    case ui::WM_HSCROLL: OnHScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_GRID_CURSOR:
      // The message can come without a record; the highlight then stays, and the parent is told in
      // either case.
      if (lParam) {
        const auto* at = reinterpret_cast<const GridCellRecord*>(lParam);
        SetHighlight(at->column, at->row);
      }
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    case WMU_GRID_FOCUS_LOST:
      // The first cell id replaces the sender's value, so the parent can tell which grid lost the
      // focus.
      if (GetParent()) GetParent()->SendMessage(msg, m_nCellFirstId, 0);
      return 0;
    case WMU_CONTROL_FOCUS:
      // A focused name button lights its column only and clears the remembered row.
      if (IsHeaderId(static_cast<int>(wParam))) SetHighlight(static_cast<int>(wParam) - HeaderId(0), PATCH_GRID_NO_HIGHLIGHT);
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

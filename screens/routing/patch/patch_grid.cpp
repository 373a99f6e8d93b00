#include "screens/routing/patch/patch_grid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_stack.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/io/channel_lists.h"
#include "data/maps/setup_addresses.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"

namespace {

constexpr int kNameHeight = PATCH_GRID_HEADER_HEIGHT - PATCH_GRID_PITCH;
constexpr ui::COLORREF kGridBack = 0x393939;
constexpr ui::COLORREF kHeaderOn = 0x00FFFF;
constexpr ui::COLORREF kHeaderOff = 0xFFFFFF;
constexpr ui::COLORREF kRowLabelBack = 0x505050;
constexpr ui::COLORREF kRowLabelLit = 0x0000C0;
constexpr int kFirstColumnOfShiftWheel = 0;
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

CCPatchGrid::CCPatchGrid(ui::UINT cellId, ui::UINT headerId, ui::UINT scrollId, int leaveBase, int labelColumns)
    : m_nLabelColumns(labelColumns),
      m_nCellFirstId(cellId),
      m_nHeaderFirstId(headerId),
      m_nScrollId(scrollId),
      m_nLeaveBase(leaveBase) {}

CCPatchGrid::~CCPatchGrid() {
  m_pConfirm.reset();
  Destroy();
}

bool CCPatchGrid::Create(ui::Point origin, ui::Window* parent, int columns, int rows, int mode) {
  m_nColumns = std::clamp(columns, 1, PATCH_GRID_MAX_COLUMNS);
  m_nRows = std::clamp(rows, 1, PATCH_GRID_MAX_ROWS);
  m_nMode = mode;
  m_Rule = RuleOf(mode);
  m_nRowCount = m_Rule.rowCount;
  const int width = (m_nColumns + m_nLabelColumns) * PATCH_GRID_PITCH;
  const int height = (m_nRows + 4) * PATCH_GRID_PITCH + 48;
  return ui::Window::Create(parent, {origin.x, origin.y, origin.x + width, origin.y + height}, CONTROL_ID_NONE,
                            ui::WS_CHILD | ui::WS_VISIBLE);
}

int CCPatchGrid::OnCreate() {
  const int x0 = m_nLabelColumns * PATCH_GRID_PITCH;
  for (int c = 0; c < m_nColumns; ++c) {
    const int x = x0 + c * PATCH_GRID_PITCH;
    m_aPortNames[static_cast<size_t>(c)]
        .Create("", {x, 0, x + PATCH_GRID_PITCH - 1, kNameHeight - 1}, this, CONTROL_ID_NONE)
        ->SetFont(FIRST_VERTICAL_PAIR)
        ->SetBackColour(kGridBack);
    m_aHeaders[static_cast<size_t>(c)].Create("", ui::WS_VISIBLE,
                                              {x, kNameHeight, x + PATCH_GRID_PITCH - 2, kNameHeight + PATCH_GRID_PITCH - 2},
                                              this, static_cast<ui::UINT>(HeaderId(c)), BUTTON_TOGGLE, true, kHeaderOn,
                                              kHeaderOff);
  }
  for (int r = 0; r < m_nLabelColumns * m_nRows; ++r) {
    const int y = PATCH_GRID_HEADER_HEIGHT + r * PATCH_GRID_PITCH;
    m_aRowLabels[static_cast<size_t>(r)]
        .Create("", {0, y, PATCH_GRID_PITCH - 1, y + PATCH_GRID_PITCH - 1}, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetBackColour(kRowLabelBack);
  }
  m_Cells.Create({x0, PATCH_GRID_HEADER_HEIGHT}, this, m_nColumns, m_nRows, m_nCellFirstId, 0);
  m_Scroll.Create({x0, PATCH_GRID_HEADER_HEIGHT + m_nRows * PATCH_GRID_PITCH + 3}, this, m_nColumns * PATCH_GRID_PITCH,
                  false, false, m_nScrollId);
  m_Ports = BuildPorts(m_Rule);
  UpdateScrollRange();
  // The grids of a popup (the patch library window) neither use nor disturb the remembered column.
  ScrollTo(GetTopPopupIndex() == kNoPopup ? RememberedFirstColumn() : 0);
  return 0;
}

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

void CCPatchGrid::SetMode(int mode) {
  m_nMode = mode;
  m_Rule = RuleOf(mode);
  m_nRowCount = m_Rule.rowCount;
  m_nFirstRow = std::clamp(m_nFirstRow, 0, std::max(0, m_nRowCount - m_nRows));
  m_Ports = BuildPorts(m_Rule);
  UpdateScrollRange();
}

PatchRows CCPatchGrid::RowKind() const { return m_Rule.rows; }

int CCPatchGrid::PortAt(int c) const {
  const int i = m_nFirstColumn + c;
  if (c < 0 || c >= m_nColumns || i < 0 || i >= PortCount()) return -1;
  return m_Ports[static_cast<size_t>(i)];
}

int CCPatchGrid::ChannelAt(int r) const {
  const int i = m_nFirstRow + r;
  if (r < 0 || r >= m_nRows || i < 0 || i >= m_nRowCount) return -1;
  if (m_Rule.rows == PatchRows::Outputs) return i;
  const auto list = InputChannelList();
  return i < list->count ? list->channelAt[static_cast<size_t>(i)] : i;
}

int CCPatchGrid::ColumnOfPort(int port) const {
  for (int c = 0; c < m_nColumns; ++c) {
    if (PortAt(c) == port) return c;
  }
  return -1;
}

void CCPatchGrid::UpdateScrollRange() {
  if (!m_Scroll.IsCreated()) return;
  const int last = std::max(0, PortCount() - m_nColumns);
  m_nFirstColumn = std::clamp(m_nFirstColumn, 0, last);
  m_Scroll.SetRange(0, last, true);
  m_Scroll.SetPos(m_nFirstColumn, true);
  m_Scroll.SetEnable(last > 0);
}

void CCPatchGrid::ShowHeader(int c) {
  char name[kPortTextSize] = "";
  char number[12] = "";
  const int port = PortAt(c);
  if (port >= 0) {
    PortName(port, name);
    std::snprintf(number, sizeof number, "%d", PortNumber(port));
  }
  m_aPortNames[static_cast<size_t>(c)].SetText(name);
  m_aHeaders[static_cast<size_t>(c)].SetText(port >= 0 ? number : "  ");
}

void CCPatchGrid::UpdatePortLabels() {
  if (!IsCreated()) return;
  m_Ports = BuildPorts(m_Rule);
  UpdateScrollRange();
  for (int c = 0; c < m_nColumns; ++c) ShowHeader(c);
}

void CCPatchGrid::RefreshCell(int c, int r) {
  const int channel = ChannelAt(r);
  const int port = PortAt(c);
  // A column past the ports or a row past the channels reads no word.
  m_Cells.SetCell(c, r, channel >= 0 && port >= 0 && IsMarked(channel, port) ? 1 : 0, false);
}

void CCPatchGrid::UpdateCells() {
  if (!IsCreated()) return;
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nColumns; ++c) RefreshCell(c, r);
  }
  for (int r = 0; r < m_nLabelColumns * m_nRows; ++r) UpdateRowLabel(r);
}

void CCPatchGrid::SetHighlight(int column, int row) {
  if (m_nHighlightColumn >= 0 && m_nHighlightColumn < m_nColumns)
    m_aHeaders[static_cast<size_t>(m_nHighlightColumn)].SetState(0, false);
  if (m_nHighlightRow >= 0 && m_nHighlightRow < m_nLabelColumns * m_nRows)
    m_aRowLabels[static_cast<size_t>(m_nHighlightRow)].SetBackColour(kRowLabelBack);
  m_nHighlightColumn = column >= 0 && column < m_nColumns ? column : PATCH_GRID_NO_HIGHLIGHT;
  m_nHighlightRow = row >= 0 && row < m_nRows ? row : PATCH_GRID_NO_HIGHLIGHT;
  if (m_nHighlightColumn >= 0) m_aHeaders[static_cast<size_t>(m_nHighlightColumn)].SetState(1, false);
  if (m_nHighlightRow >= 0 && m_nHighlightRow < m_nLabelColumns * m_nRows)
    m_aRowLabels[static_cast<size_t>(m_nHighlightRow)].SetBackColour(kRowLabelLit);
}

void CCPatchGrid::ScrollTo(int firstColumn) {
  const int last = std::max(0, PortCount() - m_nColumns);
  m_nFirstColumn = std::clamp(firstColumn, 0, last);
  m_Scroll.SetPos(m_nFirstColumn, true);
  if (GetTopPopupIndex() == kNoPopup) RememberedFirstColumn() = m_nFirstColumn;
  for (int c = 0; c < m_nColumns; ++c) ShowHeader(c);
  UpdateCells();
}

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
    if (shift || next < 0) return LeaveCode(PATCH_LEAVE_TOP);
    if (next >= m_nRows) return LeaveCode(PATCH_LEAVE_BOTTOM);
    return CellId(c, next);
  }
  const int side = dc > 0 ? PATCH_LEAVE_RIGHT : PATCH_LEAVE_LEFT;
  if (shift) return LeaveCode(side);
  const int next = c + dc;
  if (next >= 0 && next < m_nColumns) return header ? HeaderId(next) : CellId(next, r);
  const int last = std::max(0, PortCount() - m_nColumns);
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
  if (IsCellId(id) && shift) return LeaveCode(PATCH_LEAVE_BOTTOM);
  return IsCellId(id) || IsHeaderId(id) ? CellStep(id, 0, 1, false) : PATCH_GRID_STAY;
}

int CCPatchGrid::StepRight(int id, bool shift) {
  return IsCellId(id) || IsHeaderId(id) ? CellStep(id, 1, 0, shift) : PATCH_GRID_STAY;
}

int CCPatchGrid::StepLeft(int id, bool shift) {
  return IsCellId(id) || IsHeaderId(id) ? CellStep(id, -1, 0, shift) : PATCH_GRID_STAY;
}

int CCPatchGrid::Wheel(int id, int count, bool shift) {
  const bool up = count >= 0;
  if (IsCellId(id)) {
    if (shift) return up ? StepUp(id, false) : StepDown(id, false);
    return up ? StepLeft(id, false) : StepRight(id, false);
  }
  if (!IsHeaderId(id)) return PATCH_GRID_STAY;
  if (!shift) return up ? StepLeft(id, false) : StepRight(id, false);
  // A page of ports at a time, the focus on the first or last header.
  ScrollTo(m_nFirstColumn + (up ? -m_nColumns : m_nColumns));
  return up ? HeaderId(kFirstColumnOfShiftWheel) : HeaderId(m_nColumns - 1);
}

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
  if (!IsLibraryMode() && OpenConfirm(PATCH_CONFIRM_MODIFY)) return;
  PatchWithStealCheck(m_Pending.address, m_Pending.value);
}

void CCPatchGrid::PatchWithStealCheck(int address, int value) {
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

void CCPatchGrid::CursorToPending() { m_Cells.SetCursor(m_Pending.column, m_Pending.row, true); }

void CCPatchGrid::ChannelName(int channel, char* text) const {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (RowKind() == PatchRows::Outputs)
    sd->GetOutputChannelName(channel, text, 0);
  else
    sd->GetInputChannelName(channel, text, nullptr, 0);
}

void CCPatchGrid::OnPopupResult(ui::LPARAM result) {
  if (!m_pConfirm) return;
  const int kind = m_nConfirmKind;
  m_pConfirm.reset();
  m_nConfirmKind = PATCH_CONFIRM_NONE;
  if (result != 0) {
    if (kind == PATCH_CONFIRM_MODIFY)
      PatchWithStealCheck(m_Pending.address, m_Pending.value);
    else
      ApplyPatch(m_Pending.address, m_Pending.value);
  }
  CursorToPending();
}

ui::LRESULT CCPatchGrid::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_GRID_CELL: OnCellAsk(*reinterpret_cast<const GridCellRecord*>(lParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(lParam); return 0;
    case ui::WM_HSCROLL: OnHScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_GRID_CURSOR:
    case WMU_GRID_FOCUS_LOST:
    case WMU_CONTROL_FOCUS:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

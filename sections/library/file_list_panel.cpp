/*
 * Joins a file list, three clickable headers and a two-position scroll bar into one window. The
 * sort mode and column view live in a FileListViewState owned elsewhere: clicks and scrolling
 * write to it, and RefreshHeaders derives the captions from it, so it must be updated before that
 * call. A refill runs as BeginRefill, AddFile for the rows, then EndRefill. Cursor keys are
 * resolved through a table of neighbours, and notifications from the parts go on to the parent
 * under the panel's own id.
 */
#include "sections/library/file_list_panel.h"

#include <algorithm>
#include <cstring>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "platform/sys/text_case.h"

namespace {

constexpr int kFileHeaderHeight = 24;
constexpr int kFileListBarThickness = 13;
constexpr int kFileListNoMove = -2;

// Where a cursor key goes from each part (FILE_PANEL_* offsets), or a leave code; the list's
// own rows come first for Up and Down. Columns: Up, Down, Left, Right.
constexpr int kFilePanelMoves[6][4] = {
    {FILE_PANEL_HEADER, FILE_PANEL_COLUMN_BAR, LIST_LEAVE_LEFT, FILE_PANEL_LIST_BAR},         // list
    {FILE_PANEL_HEADER + 2, FILE_PANEL_COLUMN_BAR, FILE_PANEL_LIST, kFileListNoMove},         // list's bar
    {FILE_PANEL_LIST, LIST_LEAVE_DOWN, LIST_LEAVE_LEFT, FILE_PANEL_LIST_BAR},                 // column bar
    {LIST_LEAVE_UP, FILE_PANEL_LIST, LIST_LEAVE_LEFT, FILE_PANEL_HEADER + 1},                 // FILE NAME
    {LIST_LEAVE_UP, FILE_PANEL_LIST, FILE_PANEL_HEADER, FILE_PANEL_HEADER + 2},               // TYPE
    {LIST_LEAVE_UP, FILE_PANEL_LIST, FILE_PANEL_HEADER + 1, FILE_PANEL_LIST_BAR},             // third
};

}  // namespace

const std::array<std::array<const char*, FILE_LIST_HEADER_TEXTS>, FILE_LIST_SORT_MODES> FileListHeaderTable = {{
    {"FILE NAME", "TYPE", "DATE / SIZE", "COMMENT"},
    {"[FILE NAME]", "TYPE", "DATE / SIZE", "COMMENT"},
    {"FILE NAME", "[TYPE]", "DATE / SIZE", "COMMENT"},
    {"FILE NAME", "TYPE", "[DATE]/ SIZE", "COMMENT"},
    {"FILE NAME", "TYPE", "DATE / SIZE", "[COMMENT]"},
}};

// The view state is held by reference, so it must outlive the panel.
CCFileListPanel::CCFileListPanel(FileListViewState& view) : m_View(view) {}

// Destroys the window while the member controls, its children, still exist.
CCFileListPanel::~CCFileListPanel() { Destroy(); }

CCFileListPanel* CCFileListPanel::Create(ui::Point origin, int rows, ui::Window* parent, ui::UINT id) {
  // Rows and id are stored before the window is made, because WM_CREATE leads to OnCreate, which
  // reads both.
  m_nRows = rows;
  m_nBaseId = id;
  const ui::Rect rect{origin.x, origin.y, origin.x + FILE_LIST_TABLE_WIDTH + kFileListBarThickness,
                      origin.y + rows * FILE_LIST_ROW_HEIGHT + kFileHeaderHeight + 14};
  ui::Window::Create(parent, rect, id);
  return this;
}

int CCFileListPanel::OnCreate() {
  for (size_t c = 0; c < m_Headers.size(); ++c) {
    const ui::Rect rect{FILE_LIST_COLUMN_EDGES[c], 0, FILE_LIST_COLUMN_EDGES[c + 1] - 1, kFileHeaderHeight - 1};
    m_Headers[c].Create("", ui::WS_VISIBLE, rect, this, m_nBaseId + FILE_PANEL_HEADER + static_cast<ui::UINT>(c),
                        BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  }
  RefreshHeaders();
  m_List.Create({0, kFileHeaderHeight}, m_nRows, this, m_nBaseId);
  m_List.SetThirdColumnMode(m_View.columnView == 1);
  const int barTop = m_nRows * FILE_LIST_ROW_HEIGHT + kFileHeaderHeight;
  m_ColumnBar.Create({FILE_LIST_COLUMN_EDGES[2], barTop}, this, FILE_LIST_COLUMN_EDGES[3] - FILE_LIST_COLUMN_EDGES[2], false,
                     false, m_nBaseId + FILE_PANEL_COLUMN_BAR);
  m_ColumnBar.SetRange(0, 1, false);
  m_ColumnBar.SetPos(m_View.columnView, false);
  return 0;
}

void CCFileListPanel::RefreshHeaders() {
  // The mode picks the row and the view picks the third caption. Mode 3 with view 1 gives a plain
  // "COMMENT", since the date is the sort key but is not in sight; back in view 0 the caption
  // reads "[DATE]/ SIZE". A mode outside 0-4 is clamped.
  const auto& row = FileListHeaderTable[static_cast<size_t>(std::clamp(m_View.sortMode, 0, FILE_LIST_SORT_MODES - 1))];
  m_Headers[0].SetText(row[0]);
  m_Headers[1].SetText(row[1]);
  m_Headers[2].SetText(row[2 + (m_View.columnView == 1 ? 1 : 0)]);
}

void CCFileListPanel::EndRefill(bool resetSort) {
  if (resetSort) {
    // Mode 0 has no bracketed caption, so the headers stop naming a sort key when the list's own
    // order is reset.
    m_View.sortMode = 0;
    RefreshHeaders();
  }
  m_List.Resort(resetSort);
}

int CCFileListPanel::FindFile(const char* name) const {
  // Both names are cut to 15 characters and lose their trailing blanks before the comparison,
  // which ignores case. Longer names that agree in the first 15 therefore match, and the lowest
  // index wins; -1 means not found.
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, "%s", name);
  TrimRight(wanted);
  const FileListStore& store = m_List.Store();
  for (int i = 0; i < store.Count(); ++i) {
    char row[16];
    std::snprintf(row, sizeof row, "%s", store.RowAt(i).name);
    TrimRight(row);
    if (plat::EqualsIgnoreCase(row, wanted)) return i;
  }
  return -1;
}

void CCFileListPanel::TrimRight(char* text) {
  // Works in place and removes blanks only; a text of nothing but blanks becomes empty.
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

void CCFileListPanel::OnHeaderClick(ui::UINT id) {
  // The column bar's offset of 2 gives column -1 here, so anything that is not one of the three
  // headers is dropped.
  const int column = static_cast<int>(id - m_nBaseId) - FILE_PANEL_HEADER;
  if (column < 0 || column > 2) return;
  m_List.SortByColumn(column);
  // The third header stands for two sort keys: column 2 becomes mode 4 while comments are shown
  // and mode 3 while dates are.
  m_View.sortMode = column == 0 ? 1 : column == 1 ? 2 : (m_View.columnView == 1 ? 4 : 3);
  RefreshHeaders();
}

void CCFileListPanel::OnHScroll(int code, int position) {
  // Starts from the bar's own position, so a scroll code not handled below leaves the view
  // unchanged. A step past an end is clamped as well: from 1, page down gives 2, then 1, and
  // nothing is redone.
  int view = m_ColumnBar.GetPos();
  if (code == ui::SB_LINEUP || code == ui::SB_PAGEUP) --view;
  else if (code == ui::SB_LINEDOWN || code == ui::SB_PAGEDOWN) ++view;
  else if (code == ui::SB_THUMBPOSITION || code == ui::SB_THUMBTRACK) view = position;
  view = std::clamp(view, 0, 1);
  if (view == m_View.columnView) return;
  m_ColumnBar.SetPos(view, true);
  m_View.columnView = view;
  RefreshHeaders();
  m_List.SetThirdColumnMode(view == 1);
}

void CCFileListPanel::SetFocusTo(int part) {
  // The part must be 0-5, as anything that is not the list or a bar is used to index the headers:
  // part 4 gives header 1, TYPE.
  GetSkinHost().SetFocusId(m_nBaseId + static_cast<ui::UINT>(part));
  if (part == FILE_PANEL_LIST || part == FILE_PANEL_LIST_BAR) m_List.SetFocusPart(part);
  else if (part == FILE_PANEL_COLUMN_BAR) m_ColumnBar.SetFocus();
  else m_Headers[static_cast<size_t>(part - FILE_PANEL_HEADER)].TakeFocus();
}

namespace {

int ApplyFilePanelMove(CCFileListPanel& panel, int move) {
  if (move == kFileListNoMove) return LIST_KEY_HANDLED;
  // Leave codes and part offsets share the table, so LIST_LEAVE_UP must be the lowest leave code
  // and lie above part 5. A leave code goes back to the owner, which moves the focus out of the
  // panel.
  if (move >= LIST_LEAVE_UP) return move;
  panel.SetFocusTo(move);
  return LIST_KEY_HANDLED;
}

}  // namespace

int CCFileListPanel::FocusUp(ui::UINT id, bool shift) {
  const int part = static_cast<int>(id - m_nBaseId);
  if (part < 0 || part > 5) return LIST_KEY_HANDLED;
  // The list steps through its rows first; when it does not handle the key, as the table's first
  // entry says, the focus goes to FILE NAME.
  if (part == FILE_PANEL_LIST && m_List.OnKeyUp(id, shift) == LIST_KEY_HANDLED) return LIST_KEY_HANDLED;
  return ApplyFilePanelMove(*this, kFilePanelMoves[part][0]);
}

int CCFileListPanel::FocusDown(ui::UINT id, bool shift) {
  const int part = static_cast<int>(id - m_nBaseId);
  if (part < 0 || part > 5) return LIST_KEY_HANDLED;
  // Same order as in FocusUp: an unhandled Down in the list leads to the column bar, and from
  // there out of the panel.
  if (part == FILE_PANEL_LIST && m_List.OnKeyDown(id, shift) == LIST_KEY_HANDLED) return LIST_KEY_HANDLED;
  return ApplyFilePanelMove(*this, kFilePanelMoves[part][1]);
}

int CCFileListPanel::FocusLeft(ui::UINT id) {
  const int part = static_cast<int>(id - m_nBaseId);
  if (part < 0 || part > 5) return LIST_KEY_HANDLED;
  // Left is not offered to the list; from the list, the column bar and FILE NAME it leaves the
  // panel.
  return ApplyFilePanelMove(*this, kFilePanelMoves[part][2]);
}

int CCFileListPanel::FocusRight(ui::UINT id) {
  const int part = static_cast<int>(id - m_nBaseId);
  if (part < 0 || part > 5) return LIST_KEY_HANDLED;
  return ApplyFilePanelMove(*this, kFilePanelMoves[part][3]);
}

ui::LRESULT CCFileListPanel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnHeaderClick(static_cast<ui::UINT>(wParam)); return 0;
    case ui::WM_HSCROLL:
      // A scroll message from any other bar is swallowed without changing the view.
      if (reinterpret_cast<ui::Window*>(lParam) == &m_ColumnBar) OnHScroll(ui::LOWORD(wParam), ui::HIWORD(wParam));
      return 0;
    case WMU_CONTROL_FOCUS:
      // The part's id is replaced by the panel's, so the parent sees the panel as a single
      // control.
      if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, m_nBaseId, 0);
      return 0;
    case WMU_LIST_SELECT:
      if (GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, m_nBaseId, lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

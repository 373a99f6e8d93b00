/*
 * Draws the file table and turns mouse, jog, scroll bar and cursor key input into changes of a
 * FileListStore, which holds the rows, the first visible row and the selection. A step by key or
 * jog changes the store, brings the scroll bar in line with SyncScrollBar, repaints with Redraw
 * and then tells the parent through NotifySelection. Calls such as SelectAndShow sync and repaint
 * without telling the parent. Positions here are display positions in the current sort order, not
 * storage rows. The scroll bar is a child whose id is the list's plus one, and the key handlers
 * tell the two apart by that id.
 */
#include "controls/lists/file_list.h"

#include <algorithm>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/list_scroll.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kRow = FILE_LIST_ROW_HEIGHT;
constexpr int kFocusFrameRight = FILE_LIST_TABLE_WIDTH - 2;
// The scroll bar's focus hands the page on to the panel's control five ids on.
constexpr ui::UINT kScrollBarUpFocusOffset = 5;
// Goes before the name and the third column, which are left-aligned; the centred type is drawn
// without it.
constexpr char kIndent[] = "  ";
// The client area ends 14 pixels short of the window's right edge, one pixel before the scroll
// bar: the row lines stop there.
constexpr int kClientRight = FILE_LIST_TABLE_WIDTH + SCROLL_BAR_THICKNESS - 14;

}  // namespace

CCFileList::CCFileList(int visibleRows) : m_Store(visibleRows) {}

CCFileList::~CCFileList() {
  // Create registers this object with the skin host by pointer, so it is taken out before the
  // window and the object go.
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCFileList* CCFileList::Create(ui::Point origin, int visibleRows, ui::Window* parent, ui::UINT id) {
  // A different row count builds a new, empty store: files added before such a Create are gone, as
  // are the sort order and the selection.
  if (visibleRows != m_Store.VisibleRows()) m_Store = FileListStore(visibleRows);
  const ui::Rect rect = ui::Rect::FromSize(origin.x, origin.y, FILE_LIST_TABLE_WIDTH + SCROLL_BAR_THICKNESS, kRow * visibleRows);
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP, ui::gstrListClass);
  ui::Window::SetCursor(ui::ghHandCursor);
  m_ScrollBar.Create({FILE_LIST_TABLE_WIDTH, 0}, this, rect.Height(), true, false, id + 1);
  SyncScrollBar();
  GetSkinHost().AddFocusControl(this);
  return this;
}

void CCFileList::SyncScrollBar() {
  // Files may be added before Create, when there is no bar yet; Create calls this again once the
  // bar exists.
  if (!m_ScrollBar.IsCreated()) return;
  m_ScrollBar.SetRange(0, m_Store.ScrollMax(), false);
  if (m_ScrollBar.IsEnabled() != m_Store.ScrollEnabled()) m_ScrollBar.SetEnable(m_Store.ScrollEnabled());
  m_ScrollBar.SetPos(m_Store.Top(), true);
}

void CCFileList::Redraw() { RedrawNow(*this); }

void CCFileList::NotifySelection() {
  // The parent gets the display position, so the store must already hold the new selection when
  // this is called.
  if (GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, GetDlgCtrlID(), m_Store.Selection());
}

int CCFileList::AddFile(const char* name, const char* type, const char* comment, const uint64_t* fileTime, uint64_t size,
                        bool replace) {
  const int stored = m_Store.AddFile(name, type, comment, fileTime, size, replace);
  // The count decides the bar's range and whether it is enabled. Neither this nor Clear calls
  // Redraw, so the rows change on screen with the next paint.
  if (stored) SyncScrollBar();
  return stored;
}

void CCFileList::Clear() {
  m_Store.Clear();
  SyncScrollBar();
}

void CCFileList::SetSelection(int position) {
  // The first visible row stays where it is, so the scroll bar needs no update; SelectAndShow is
  // the call that also moves the page.
  m_Store.SetSelection(position);
  Redraw();
}

void CCFileList::SelectAndShow(int position) {
  m_Store.SelectAndShow(position);
  SyncScrollBar();
  Redraw();
}

void CCFileList::SelectFileByName(bool byName, const char* name) {
  m_Store.SelectFileByName(byName, name);
  SyncScrollBar();
  Redraw();
}

void CCFileList::RemoveSelected() {
  m_Store.RemoveSelected();
  SyncScrollBar();
  Redraw();
}

void CCFileList::SortByColumn(int column) {
  m_Store.SortByColumn(column);
  SyncScrollBar();
  Redraw();
}

void CCFileList::Resort(bool noSort) {
  // Sorting again changes neither the count nor the first visible row, so the scroll bar is left
  // alone.
  m_Store.Resort(noSort);
  Redraw();
}

void CCFileList::SetThirdColumnMode(bool showComment) {
  m_Store.SetThirdColumnShowsComment(showComment);
  Redraw();
}

void CCFileList::SetFocusPart(int part) {
  if (part == 1) {
    m_ScrollBar.SetFocus();
  } else {
    SetFocus();
  }
}

int CCFileList::OnKeyUp(ui::UINT focusedId, bool leave) {
  if (focusedId == GetDlgCtrlID() + 1) {
    GetSkinHost().SetFocusId(GetDlgCtrlID() + kScrollBarUpFocusOffset);
    return LIST_KEY_HANDLED;
  }
  if (focusedId != GetDlgCtrlID()) return LIST_KEY_HANDLED;
  const int sel = m_Store.Selection();
  if (leave || sel <= 0) return LIST_LEAVE_UP;
  // On the top line the page moves along by one: with top 5 and selection 5 both become 4.
  // Elsewhere on the page the selection moves alone.
  if (sel == m_Store.Top()) m_Store.SetTop(sel - 1);
  m_Store.SetSelection(sel - 1);
  SyncScrollBar();
  Redraw();
  NotifySelection();
  return LIST_KEY_HANDLED;
}

int CCFileList::OnKeyDown(ui::UINT focusedId, bool leave) {
  if (focusedId == GetDlgCtrlID() + 1) return LIST_LEAVE_DOWN;
  if (focusedId != GetDlgCtrlID()) return LIST_KEY_HANDLED;
  GetSkinHost().SetFocusId(GetDlgCtrlID());
  const int sel = m_Store.Selection();
  // An empty list leaves here too: selection 0 plus 1 is not below a count of 0.
  if (leave || sel + 1 >= m_Store.Count()) return LIST_LEAVE_DOWN;
  // With ten lines and top 0, stepping from 9 to 10 passes the last line, 9, so the top becomes 1.
  if (sel + 1 > m_Store.Top() + m_Store.VisibleRows() - 1) m_Store.SetTop(m_Store.Top() + 1);
  m_Store.SetSelection(sel + 1);
  SyncScrollBar();
  Redraw();
  NotifySelection();
  return LIST_KEY_HANDLED;
}

int CCFileList::OnKeyRight(ui::UINT focusedId) {
  if (focusedId == GetDlgCtrlID()) {
    m_ScrollBar.SetFocus();
    return LIST_KEY_HANDLED;
  }
  return focusedId == GetDlgCtrlID() + 1 ? LIST_LEAVE_RIGHT : LIST_KEY_HANDLED;
}

void CCFileList::OnPress(ui::Point at) {
  for (int v = 0; v < m_Store.VisibleRows(); ++v) {
    // y = 20 still belongs to the first line.
    if (at.y >= kRow * v && at.y <= kRow * v + kRow) {
      // The store pulls a press below the last file back to that file. This comes before SetFocus
      // because OnSetFocus reports the selection to the parent.
      m_Store.SetSelection(m_Store.Top() + v);
      break;
    }
  }
  if (!m_bFocused) SetFocus();
  Redraw();
  NotifySelection();
}

void CCFileList::OnMouseMove(ui::Point at, ui::WPARAM keys) {
  if (!(keys & (ui::MK_LBUTTON | ui::MK_RBUTTON)) || at.y < 0) return;
  const int position = m_Store.Top() + std::min(at.y / kRow, m_Store.VisibleRows() - 1);
  // A drag that stays on the selected position returns here, which saves a repaint and a message
  // for each mouse move.
  if (position != m_Store.Selection() && position < m_Store.Count()) OnPress(at);
}

void CCFileList::OnJog(int steps, bool page) {
  const int rows = m_Store.VisibleRows();
  const int sel = m_Store.Selection();
  // Positive steps move towards the start. The upper end uses at least one page of rows, so it
  // stays at 0 or above for an empty list, as std::clamp requires; SetSelection then limits the
  // target to the files.
  const int target = std::clamp(sel - steps * (page ? rows : 1), 0, std::max(m_Store.Count(), rows) - 1);
  if (target == sel) return;
  // Scrolls just far enough: with ten lines, top 5 and target 22 the top becomes 13 and the target
  // stands on the bottom line.
  if (target > m_Store.Top() + rows - 1) {
    m_Store.SetTop(target - rows + 1);
  } else if (target < m_Store.Top()) {
    m_Store.SetTop(target);
  }
  m_Store.SetSelection(target);
  SyncScrollBar();
  Redraw();
  NotifySelection();
}

void CCFileList::OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam) {
  if (reinterpret_cast<CCScrollBar*>(lParam) != &m_ScrollBar) return;
  // Thumb tracking and the end of a scroll change nothing.
  const int code = ui::LOWORD(wParam);
  if (code == ui::SB_THUMBTRACK || code == ui::SB_ENDSCROLL) return;
  const int top = m_Store.Top();
  const int next = ScrollTarget(wParam, top, FILE_LIST_PAGE_STEP, 0, m_Store.ScrollMax());
  if (next == top) {
    NotifySelection();
    return;
  }
  m_Store.SetTop(next);
  const int rows = m_Store.VisibleRows();
  // The selection is dragged along to stay on the page: with ten lines, a top going from 0 to 16
  // takes selection 3 to 16, and selection 20 stays.
  m_Store.SetSelection(std::clamp(m_Store.Selection(), next, next + rows - 1));
  SyncScrollBar();
  Redraw();
}

void CCFileList::OnSetFocus() {
  m_bFocused = true;
  GetSkinHost().SetFocusId(GetDlgCtrlID());
  // Done before the parent is told, so that it gets a position within the list, or 0 when the list
  // is empty.
  m_Store.NormalizeSelection();
  NotifySelection();
  Redraw();
}

void CCFileList::OnKillFocus() {
  m_bFocused = false;
  Redraw();
}

void CCFileList::DrawRow(ui::DC& dc, int position, int line) {
  const FileListRow& row = m_Store.RowAt(position);
  // An empty list still has selection 0, so without the count test its first blank line would be
  // drawn as selected.
  const bool selected = m_Store.Count() > 0 && position == m_Store.Selection();
  // Rows past the last file stay blank: there is no date or size to show.
  const bool file = position < m_Store.Count();
  const std::string texts[] = {
      file ? std::string(kIndent) + row.name : std::string(), file ? std::string(row.type) : std::string(),
      file ? std::string(kIndent) + (m_Store.ThirdColumnShowsComment() ? row.comment : row.timeText) : std::string()};
  for (int c = 0; c < 3; ++c) {
    const ui::Rect cell{FILE_LIST_COLUMN_EDGES[c] + 1, kRow * line + 1, FILE_LIST_COLUMN_EDGES[c + 1] - 1, kRow * line + kRow};
    dc.FillSolidRect(cell, selected ? ui::kBlack : LIST_ROW_FILL);
    m_CellText.SetFont(selected ? PAIR_FONT1_WHITE : PAIR_FONT1_BLACK);
    m_CellText.SetAlign(c == 1 ? TEXT_ALIGN_CENTRE : TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    m_CellText.SetText(texts[c].c_str());
    m_CellText.Draw(dc, cell);
  }
}

void CCFileList::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  for (int v = 0; v < m_Store.VisibleRows(); ++v) {
    DrawRow(dc, m_Store.Top() + v, v);
    dc.FillSolidRect({0, kRow * v, kClientRight, kRow * v + 1}, ui::kBlack);
  }
  if (m_bFocused) {
    const int y = kRow * m_Store.RowOnScreen();
    DrawFocusFrame(dc, {1, y, kFocusFrameRight, y + kRow}, CONTROL_RED, FOCUS_FRAME_WIDTH);
  }
  // The column lines come last and so run over the row fills and the focus frame.
  for (int c = 1; c <= 2; ++c) dc.FillSolidRect({FILE_LIST_COLUMN_EDGES[c], 0, FILE_LIST_COLUMN_EDGES[c] + 1, client.Height()}, ui::kBlack);
}

ui::LRESULT CCFileList::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_RBUTTONDOWN: OnPress(at); return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(at, wParam); return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: OnKillFocus(); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(wParam, lParam); return 0;
    case ui::WM_HSCROLL: return 0;
    // wParam is unsigned, so the step count goes through the signed LPARAM to keep its sign; an
    // lParam of 1 asks for whole pages.
    case WMU_JOG: OnJog(static_cast<int>(static_cast<ui::LPARAM>(wParam)), lParam == 1); return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

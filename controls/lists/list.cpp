/*
 * Keeps rows of text in a fixed block and turns clicks, keys, jog steps and scroll bar messages
 * into one selection and one top row. Almost every input ends in SetSelection or SetRangeEnd,
 * which limit the values to the rows and the scroll range, move the bar, tell the parent and
 * repaint. A non-zero range end switches the control from one selected row to a range, and most
 * handlers branch on that. Create has to run before columns are added, because column widths are
 * cut to the content width it computes. Painting reads only the stored state.
 */
#include "controls/lists/list.h"

#include <algorithm>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/list_scroll.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr ui::COLORREF kRangeFill = 0xFFAE94;
// Only a starting range: UpdateScrollRange replaces it with the real one as soon as a row is
// added.
constexpr int kScrollRangeMax = LIST_MAX_ROWS - 1;

// Copies at most 63 characters, so that every cell keeps its terminator.
void CopyText(std::array<char, LIST_TEXT_SIZE>& to, const char* text) {
  // The text must be terminated, since its length is measured first; longer texts are cut without
  // notice.
  const size_t n = std::min(std::strlen(text), to.size() - 1);
  std::memcpy(to.data(), text, n);
  to[n] = '\0';
}

}  // namespace

// The rows take 2176 * 4 * 64 = 557,056 bytes, so they live on the heap and not inside the object.
// make_unique zeroes them, so every cell starts as an empty string.
CCList::CCList() : m_pRows(std::make_unique<RowTexts[]>(LIST_MAX_ROWS)) {
  for (CCTextDraw& t : m_HeaderText) t.SetFont(PAIR_FONT1_WHITE);
}

// The skin host is told to drop this control before the window goes. Destroy runs here because the
// members are already gone once the base destructor runs.
CCList::~CCList() {
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCList* CCList::Create(const ui::Rect& rect, int visibleRows, ui::Window* parent, ui::UINT id, bool ownScrollBar,
                       bool scrollBarBesideHeader, int headerHeight, int rowHeight) {
  m_nTop = 0;
  m_nSel = 0;
  m_nVisibleRows = visibleRows;
  m_nPageSize = visibleRows;
  m_bOwnScrollBar = ownScrollBar;
  m_bBarBesideHeader = scrollBarBesideHeader;
  m_nHeaderHeight = headerHeight;
  m_nRowHeight = rowHeight;
  ui::Rect r = rect;
  // Room for a scroll bar of the page's at the right.
  if (!ownScrollBar) r.right -= SCROLL_BAR_THICKNESS;
  ui::Window::Create(parent, r, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP, ui::gstrListClass);
  ui::Window::SetCursor(ui::ghHandCursor);
  const ui::Rect client = GetClientRect();
  m_rcContent = client;
  // The extra pixel is the bottom line of the last row: a header of 20 and 10 rows of 20 give a
  // height of 221.
  m_rcContent.bottom = client.top + headerHeight + rowHeight * visibleRows + 1;
  if (ownScrollBar) {
    m_rcContent.right -= SCROLL_BAR_THICKNESS;
    const int x = client.right - SCROLL_BAR_THICKNESS;
    // Both variants end at the same bottom edge. Below the header, the bar starts one pixel
    // higher, on the header's lower line, and is one pixel longer to make up for it. Its id is the
    // list's id + 1, which the key functions rely on to tell which part has the focus.
    if (scrollBarBesideHeader) {
      m_ScrollBar.Create({x, client.top}, this, headerHeight + rowHeight * visibleRows + 1, true, false, id + 1);
    } else {
      m_ScrollBar.Create({x, client.top + headerHeight - 1}, this, rowHeight * visibleRows + 2, true, false, id + 1);
    }
    m_ScrollBar.SetRange(0, kScrollRangeMax, false);
    m_ScrollBar.SetPos(0, false);
  }
  GetSkinHost().AddFocusControl(this);
  return this;
}

// The column starts where the previous one ends. That position is taken once, here; SetColumn
// changes only the width. The count is raised before SetColumn is called, because SetColumn
// refuses an index that is not yet counted.
int CCList::AddColumn(const char* title, int width, int centred) {
  if (m_nColumns >= LIST_MAX_COLUMNS) return 0;
  const int n = m_nColumns;
  m_nColumns++;
  m_anColumnX[n] = n == 0 ? 0 : m_anColumnX[n - 1] + m_anColumnWidth[n - 1];
  return SetColumn(title, width, centred, n);
}

int CCList::SetColumn(const char* title, int width, int centred, int n) {
  if (n < 0 || n >= m_nColumns) return 0;
  CopyText(m_szTitles[n], title ? title : "");
  m_HeaderText[n].SetText(m_szTitles[n].data());
  m_HeaderText[n].SetFont(PAIR_FONT1_WHITE);
  m_anColumnWidth[n] = width;
  m_anCentred[n] = centred;
  int total = 0;
  for (int c = 0; c <= n; ++c) total += m_anColumnWidth[c];
  // Columns never reach past the content.
  if (total > m_rcContent.Width()) m_anColumnWidth[n] -= total - m_rcContent.Width();
  return 1;
}

void CCList::StoreTexts(RowTexts& row, const char* const texts[LIST_MAX_COLUMNS]) {
  for (int c = 0; c < LIST_MAX_COLUMNS; ++c) {
    if (texts[c]) CopyText(row[c], texts[c]);
  }
}

int CCList::AddRow(const char* text0, const char* text1, const char* text2, const char* text3) {
  if (m_nRows >= LIST_MAX_ROWS) return 0;
  const char* const texts[] = {text0, text1, text2, text3};
  StoreTexts(m_pRows[m_nRows], texts);
  m_nRows++;
  UpdateScrollRange();
  return 1;
}

// Changes only the stored text; the caller repaints with InvalidateRows when it is done.
int CCList::SetRowText(int n, const char* text0, const char* text1, const char* text2, const char* text3) {
  if (n < 0 || n >= m_nRows) return 0;
  const char* const texts[] = {text0, text1, text2, text3};
  StoreTexts(m_pRows[n], texts);
  return 1;
}

// The check is against the capacity and not the row count, so a row past the end gives an empty or
// left-over text. The pointer leads into the list's own storage, and a later change of that cell
// shows through it.
const char* CCList::GetRowText(int n, int column) const {
  if (n < 0 || n >= LIST_MAX_ROWS || column < 0 || column >= LIST_MAX_COLUMNS) return "";
  return m_pRows[n][column].data();
}

// The scroll position is the top row, so 30 rows with 10 visible give a range of 0 to 20. A bar of
// the page's is touched only when the rows exceed the visible ones; otherwise it keeps its range
// and state.
void CCList::UpdateScrollRange() {
  const bool more = m_nRows > m_nVisibleRows;
  if (m_bOwnScrollBar) {
    m_ScrollBar.SetRange(0, more ? m_nRows - m_nVisibleRows : 0, false);
    if (m_ScrollBar.IsEnabled() != more) m_ScrollBar.SetEnable(more);
  } else if (m_pExternalBar && more) {
    m_pExternalBar->SetRange(0, m_nRows - m_nVisibleRows, false);
    if (!m_pExternalBar->IsEnabled()) m_pExternalBar->SetEnable(true);
  }
}

void CCList::Clear() {
  m_nRows = 0;
  m_nTop = 0;
  m_nSel = 0;
  // An end of 1 keeps range mode on, with row 0 as the range; 0 would switch the mode off.
  if (RangeMode()) m_nRangeEnd = 1;
  if (m_bOwnScrollBar) m_ScrollBar.SetRange(0, 0, true);
}

CCScrollBar* CCList::Bar() { return m_bOwnScrollBar ? &m_ScrollBar : m_pExternalBar; }

// Without any bar the range is 0 to 0, which holds the selection to the first page of rows.
void CCList::ScrollRange(int& min, int& max) const {
  min = 0;
  max = 0;
  if (m_bOwnScrollBar) {
    m_ScrollBar.GetRange(min, max);
  } else if (m_pExternalBar) {
    m_pExternalBar->GetRange(min, max);
  }
}

void CCList::TakeTop(int top) {
  m_nTop = top;
  if (CCScrollBar* bar = Bar()) bar->SetPos(top, true);
}

// Takes a row and a wished top row, or LIST_TOP_AUTO to scroll only as far as needed. The parent
// is told whenever notify is set, even if nothing changed. In range mode, redraw also decides
// whether the range end may follow the row, so callers that set the end themselves pass false.
void CCList::SetSelection(int row, int top, bool notify, bool redraw) {
  int min = 0;
  int max = 0;
  ScrollRange(min, max);
  // The last row that scrolling can reach: a maximum top of 20 with 10 visible rows gives 29.
  const int last = max + m_nVisibleRows - 1;
  // An empty list keeps row 0 selected.
  if (row >= m_nRows) row = std::max(m_nRows - 1, 0);
  int newTop = m_nTop;
  if (RangeMode()) {
    // Keeps the selected row inside the range: selecting row 12 when the end is 9 moves the end to
    // 13.
    if (redraw && row >= m_nRangeEnd && row <= last) m_nRangeEnd = row + 1;
    row = std::clamp(row, min, std::max(min, last));
    if (top == LIST_TOP_AUTO) {
      if (row < m_nTop) {
        newTop = row;
      } else if (row > m_nTop + m_nVisibleRows - 1) {
        newTop = row - (m_nVisibleRows - 1);
      }
    } else {
      // In range mode a given top wins even if the selection ends up off the page.
      newTop = std::clamp(top, min, std::max(min, max));
    }
  } else if (top != LIST_TOP_AUTO && row >= top && row <= top + m_nVisibleRows - 1) {
    // In single mode a given top is taken only if it shows the row; otherwise it is ignored and
    // the automatic scrolling below applies.
    newTop = top;
  } else {
    row = std::clamp(row, min, std::max(min, last));
    if (row < m_nTop) {
      newTop = row;
    } else if (row > m_nTop + m_nVisibleRows - 1) {
      // Puts the row at the bottom of the page: row 12 with 10 visible rows gives top 3.
      newTop = row - (m_nVisibleRows - 1);
    }
  }
  const bool topChanged = newTop != m_nTop;
  const bool rowChanged = row != m_nSel;
  if (topChanged) TakeTop(newTop);
  if (rowChanged) m_nSel = row;
  // Sent after the new row and top are stored, so a parent that queries the list in its handler
  // sees the new state.
  if (notify && GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, GetDlgCtrlID(), m_nSel);
  if (redraw && (topChanged || rowChanged)) InvalidateRows();
}

void CCList::SetRangeEnd(int end, int top, bool notify) {
  // Zero is the value that means single mode, so it is not accepted as an end.
  if (end == 0) return;
  int min = 0;
  int max = 0;
  ScrollRange(min, max);
  end = std::min(end, m_nRows);
  bool changed = false;
  // The end is exclusive, so a selection at or past it moves to the row before: with row 5
  // selected, an end of 3 selects row 2.
  if (end >= min && end <= m_nSel) {
    m_nSel = end - 1;
    changed = true;
  }
  end = std::clamp(end, min, max + m_nVisibleRows);
  int newTop = m_nTop;
  if (top == LIST_TOP_AUTO) {
    // Scrolls just enough to show the last row of the range: an end of 15 with 10 visible rows
    // gives top 5, and row 14 is at the bottom.
    if (end > m_nTop + m_nVisibleRows) {
      newTop = end - m_nVisibleRows;
    } else if (end <= m_nTop) {
      newTop = end - 1;
    }
  } else {
    newTop = std::clamp(top, min, std::max(min, max));
  }
  // An end limited to 0 would give a top of -1 in the step above.
  newTop = std::max(newTop, 0);
  if (newTop != m_nTop) {
    TakeTop(newTop);
    changed = true;
  }
  // Unlike SetSelection, this tells the parent only when the end really changes.
  if (end != m_nRangeEnd) {
    m_nRangeEnd = end;
    changed = true;
    if (notify && GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, GetDlgCtrlID(), m_nSel);
  }
  if (changed) InvalidateRows();
}

void CCList::InvalidateRows() { RedrawNow(*this); }

// Turns the painting of the header on or off. Its height stays reserved, so the rows do not move.
// With force it repaints even if the state is the same.
void CCList::SetHighlight(bool show, bool force) {
  if (show == m_bHeaderShown && !force) return;
  m_bHeaderShown = show;
  if (m_nColumns > 0) RedrawNow(*this);
}

void CCList::ShowFocusFrame(bool on) {
  if (on == m_bFocusFrameShown) return;
  m_bFocusFrameShown = on;
  RedrawNow(*this);
}

// Refused when the list has its own bar. The list keeps only the pointer and does not own the bar,
// which must therefore outlive its use here. Range and position are set at once, for rows added
// earlier.
void CCList::SetScrollBar(CCScrollBar* bar) {
  if (m_bOwnScrollBar || !bar) return;
  m_pExternalBar = bar;
  bar->SetRange(0, std::max(m_nRows - m_nVisibleRows, 0), false);
  bar->SetPos(m_nTop, true);
}

void CCList::ScrollBy(int delta) {
  if (m_bOwnScrollBar) m_ScrollBar.ScrollBy(delta);
}

void CCList::SetFocusTo(int part) {
  if (part == 1 && m_bOwnScrollBar) {
    m_ScrollBar.SetFocus();
  } else if (part == 0) {
    SetFocus();
  }
}

// In single mode the selection moves up, and on the first row the key leaves the list. In range
// mode the page scrolls by a row and the selection stays. Shift, or the focus on the own scroll
// bar, leaves at once.
int CCList::SelectPrev(ui::UINT focusedId, bool shift) {
  int min = 0;
  int max = 0;
  ScrollRange(min, max);
  if (focusedId == GetDlgCtrlID() + 1 || shift || (!RangeMode() && m_nSel - 1 < min)) return LIST_LEAVE_UP;
  if (focusedId != GetDlgCtrlID()) return LIST_KEY_HANDLED;
  if (RangeMode()) {
    SetSelection(m_nSel, m_nTop - 1, true, true);
  } else {
    SetSelection(m_nSel - 1, LIST_TOP_AUTO, true, true);
  }
  return LIST_KEY_HANDLED;
}

int CCList::SelectNext(ui::UINT focusedId, bool shift) {
  // The limit is the row count and not the scroll range, so an empty list is left at once.
  if (focusedId == GetDlgCtrlID() + 1 || shift || (!RangeMode() && m_nSel + 1 > m_nRows - 1)) return LIST_LEAVE_DOWN;
  if (focusedId != GetDlgCtrlID()) return LIST_KEY_HANDLED;
  if (RangeMode()) {
    SetSelection(m_nSel, m_nTop + 1, true, true);
  } else {
    SetSelection(m_nSel + 1, LIST_TOP_AUTO, true, true);
  }
  return LIST_KEY_HANDLED;
}

int CCList::KeyLeft(ui::UINT focusedId) {
  if (focusedId == GetDlgCtrlID()) return LIST_LEAVE_LEFT;
  if (focusedId == GetDlgCtrlID() + 1) {
    SetFocusTo(0);
    return LIST_KEY_HANDLED;
  }
  return static_cast<int>(focusedId);
}

int CCList::KeyRight(ui::UINT focusedId) {
  if (focusedId == GetDlgCtrlID()) {
    SetFocusTo(1);
    return LIST_KEY_HANDLED;
  }
  if (focusedId == GetDlgCtrlID() + 1) return LIST_LEAVE_RIGHT;
  return static_cast<int>(focusedId);
}

// The result counts from the top of the page, so callers add m_nTop. With a header and rows of 20,
// y = 40 gives row 0 and y = 41 gives row 1.
int CCList::RowAt(ui::Point at) const {
  if (at.x < m_rcContent.left || at.x >= m_rcContent.right) return -1;
  for (int i = 0; i < m_nVisibleRows; ++i) {
    const int top = m_nHeaderHeight + i * m_nRowHeight;
    // A point on the line between two rows belongs to the upper one.
    if (at.y >= top && at.y <= top + m_nRowHeight) return i;
  }
  return -1;
}

void CCList::NotifyFocus() {
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
}

void CCList::OnClick(ui::Point at, ui::WPARAM keys) {
  const int i = RowAt(at);
  if (i < 0) return;
  const int row = m_nTop + i;
  const int old = m_nSel;
  const bool shift = (keys & ui::MK_SHIFT) != 0;
  // Taking the focus scrolls an off-page selection back into view. Moving the selection to the
  // clicked row first keeps the page still. A shift click in a focused list is left out, because
  // it needs the old start of the range.
  if (RangeMode() && !(shift && m_bHasFocus) && (m_nSel < m_nTop || m_nSel > m_nTop + m_nVisibleRows - 1)) m_nSel = row;
  if (!m_bHasFocus) SetFocus();
  // Must follow SetFocus, since OnSetFocus sets m_nClicked to the selected row.
  m_nClicked = row;
  if (RangeMode() && shift) {
    // With rows 5 to 8 selected (end 9), a shift click on row 3 gives rows 3 to 8.
    if (row < old && row < m_nRangeEnd) {
      // The range now starts at the clicked row.
      SetSelection(row, LIST_TOP_AUTO, true, true);
      SetRangeEnd(m_nRangeEnd, m_nTop, true);
      NotifyFocus();
      return;
    }
    // With rows 5 to 8 selected, a shift click on row 12 sets the end to 13, and one on row 6 sets
    // it to 7.
    if ((row > old && row >= m_nRangeEnd) || (row >= old && row < m_nRangeEnd - 1)) {
      // The range grows or shrinks to end at the clicked row.
      SetSelection(old, m_nTop, true, false);
      SetRangeEnd(row + 1, m_nTop, true);
    }
  } else if (RangeMode()) {
    // A plain click reduces the range to the clicked row. If the end already fits, SetRangeEnd
    // would find no change and not repaint, so that case has SetSelection do the redraw.
    if (row + 1 != m_nRangeEnd) {
      SetSelection(row, LIST_TOP_AUTO, true, false);
      SetRangeEnd(row + 1, LIST_TOP_AUTO, true);
    } else {
      SetSelection(row, LIST_TOP_AUTO, true, true);
    }
  } else {
    SetSelection(row, LIST_TOP_AUTO, true, true);
  }
  NotifyFocus();
}

void CCList::OnMouseMove(ui::Point at, ui::WPARAM keys) {
  ui::Window::SetCursor(at.y >= m_nHeaderHeight ? ui::ghHandCursor : ui::ghArrowCursor);
  if (!(keys & (ui::MK_LBUTTON | ui::MK_RBUTTON))) return;
  const int i = RowAt(at);
  // A drag below the last row is ignored, whereas a click there selects the last row.
  if (i < 0 || m_nTop + i >= m_nRows) return;
  const int row = m_nTop + i;
  // Compares with the row the drag reached last, so movement within one row does not repeat the
  // click.
  if (row != (RangeMode() ? m_nRangeEnd - 1 : m_nSel)) OnClick(at, keys);
}

void CCList::OnSetFocus() {
  m_bHasFocus = true;
  m_nClicked = m_nSel;
  GetSkinHost().SetFocusId(GetDlgCtrlID());
  // Brings a selection that was scrolled away back to the nearer edge: row 25 with 10 visible rows
  // gives top 16.
  if (m_nSel < m_nTop) {
    SetSelection(m_nSel, m_nSel, true, true);
  } else if (m_nSel > m_nTop + m_nVisibleRows - 1) {
    SetSelection(m_nSel, m_nSel - (m_nVisibleRows - 1), true, true);
  }
  NotifyFocus();
  Invalidate(true);
}

void CCList::OnKillFocus() {
  m_bHasFocus = false;
  InvalidateRows();
}

void CCList::OnJog(int steps, bool page) {
  const int step = page ? m_nVisibleRows : 1;
  // Only the sign of steps counts, not its size: positive goes up, zero or negative goes down, by
  // one row or one page.
  const int delta = steps >= 1 ? -step : step;
  if (RangeMode()) {
    SetSelection(m_nSel, m_nTop + delta, true, true);
  } else {
    SetSelection(m_nSel + delta, LIST_TOP_AUTO, true, true);
  }
}

void CCList::OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam) {
  // Only the list's own bar is handled here.
  if (reinterpret_cast<CCScrollBar*>(lParam) != &m_ScrollBar) return;
  int min = 0;
  int max = 0;
  ScrollRange(min, max);
  if (max < min) return;
  const int pos = m_ScrollBar.GetPos();
  const int next = ScrollTarget(wParam, pos, m_nPageSize, min, max);
  if (next != pos) {
    int row = m_nSel;
    // Pulls the selection onto the new page: row 2 with a new top of 5 becomes row 5. Without
    // this, SetSelection would reject the top and scroll back to the old row.
    if (!RangeMode()) row = std::clamp(row, next, next + m_nVisibleRows - 1);
    SetSelection(row, next, true, true);
  }
  if (GetParent()) GetParent()->SendMessage(ui::WM_VSCROLL, PassedScroll(wParam, next), lParam);
}

int CCList::LastColumnRight() const {
  return m_nColumns == 0 ? 0 : m_anColumnX[m_nColumns - 1] + m_anColumnWidth[m_nColumns - 1];
}

void CCList::PaintHeader(ui::DC& dc) {
  const int hh = m_nHeaderHeight;
  for (int c = 0; c < m_nColumns; ++c) {
    const ui::Rect band{m_anColumnX[c], 1, m_anColumnX[c] + m_anColumnWidth[c], hh - 1};
    dc.FillSolidRect(band, LIST_HEADER_FILL);
    m_HeaderText[c].SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
    m_HeaderText[c].Draw(dc, band);
  }
  dc.FillSolidRect({0, 0, m_rcContent.Width(), 1}, ui::kBlack);
  dc.FillSolidRect({0, hh - 1, m_rcContent.Width(), hh}, ui::kBlack);
  for (int c = 0; c < m_nColumns; ++c) {
    // Together with the next line this makes a two-pixel divider, which continues the touching
    // edges of the cell frames below: a column at x = 100 has lines at 99 and 100.
    if (c > 0) dc.FillSolidRect({m_anColumnX[c] - 1, 0, m_anColumnX[c], hh - 1}, ui::kBlack);
    dc.FillSolidRect({m_anColumnX[c], 0, m_anColumnX[c] + 1, hh - 1}, ui::kBlack);
  }
  if (m_nColumns > 0) dc.FillSolidRect({LastColumnRight() - 1, 0, LastColumnRight(), hh - 1}, ui::kBlack);
}

void CCList::PaintRow(ui::DC& dc, int k) {
  const bool selected = RangeMode() ? (k >= m_nSel && k < m_nRangeEnd) : k == m_nSel;
  const bool framed = !RangeMode() && selected && m_bHasFocus && m_bFocusFrameShown;
  // The cell starts below the frame line: with a header and rows of 20, row 0 fills y 21 to 39
  // between the lines at 20 and 40.
  const int y = m_nHeaderHeight + (k - m_nTop) * m_nRowHeight + 1;
  for (int c = 0; c < m_nColumns; ++c) {
    ui::Rect cell = ui::Rect::FromSize(m_anColumnX[c] + 1, y, m_anColumnWidth[c] - 2, m_nRowHeight - 1);
    if (framed) {
      // Inside the focus frame.
      cell.top++;
      cell.bottom--;
      if (c == m_nColumns - 1) cell.right--;
    }
    ui::COLORREF fill = LIST_ROW_FILL;
    int pair = PAIR_FONT1_BLACK;
    if (selected && !RangeMode()) {
      fill = ui::kBlack;
      pair = PAIR_FONT1_WHITE;
    } else if (selected) {
      fill = kRangeFill;
    }
    dc.FillSolidRect(cell, fill);
    // Places past the last row get their fill but no text, which wipes what was painted there
    // before.
    if (k >= m_nRows) continue;
    m_CellText.SetFont(pair);
    m_CellText.SetAlign(m_anCentred[c] ? TEXT_ALIGN_CENTRE : TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    m_CellText.SetText(m_pRows[k][c].data());
    m_CellText.Draw(dc, cell);
  }
}

void CCList::OnPaint() {
  ui::PaintDC dc(this);
  if (m_bHeaderShown) PaintHeader(dc);
  for (int i = 1; i <= m_nVisibleRows; ++i) {
    for (int c = 0; c < m_nColumns; ++c) {
      const int y = m_nHeaderHeight + (i - 1) * m_nRowHeight;
      // One pixel taller than the row, so that neighbouring rows share a single line.
      dc.FrameRect({m_anColumnX[c], y, m_anColumnX[c] + m_anColumnWidth[c], y + m_nRowHeight + 1}, ui::kBlack);
    }
  }
  for (int i = 0; i < m_nVisibleRows; ++i) PaintRow(dc, m_nTop + i);
  const int onPage = m_nSel - m_nTop;
  // Drawn last, over the cells. In range mode it surrounds only the first row of the range.
  if (m_bHasFocus && m_bFocusFrameShown && onPage >= 0 && onPage < m_nVisibleRows) {
    const int y = m_nHeaderHeight + onPage * m_nRowHeight + 1;
    DrawFocusFrame(dc, {1, y, LastColumnRight() - 1, y + m_nRowHeight - 1}, CONTROL_RED, FOCUS_FRAME_WIDTH);
  }
}

ui::LRESULT CCList::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_LBUTTONDBLCLK:
      // A press is ignored while the other button is held, so one gesture does not count as two
      // clicks.
      if (!(wParam & ui::MK_RBUTTON)) OnClick(at, wParam);
      return 0;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK:
      if (!(wParam & ui::MK_LBUTTON)) OnClick(at, wParam);
      return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(at, wParam); return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: OnKillFocus(); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(wParam, lParam); return 0;
    case WMU_CONTROL_CLICKED:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    case WMU_CONTROL_FOCUS:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, 0);
      return 0;
    // An lParam of 1 asks for page steps. wParam is read as signed, because the sign carries the
    // direction.
    case WMU_JOG: OnJog(static_cast<int>(static_cast<ui::LPARAM>(wParam)), lParam == 1); return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

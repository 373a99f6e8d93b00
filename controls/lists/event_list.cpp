/*
 * Shows the event table as a header, a fixed number of rows with a button in each, and a scroll
 * bar, with one selected event. Select is the centre: keys, presses and scrolling reach it through
 * SetSel, and FollowSel reaches it without writing back. When the focus has to move, Select sets
 * the top row and focuses the row's button; the button's notice then comes back through
 * OnChildFocus and makes the selection. The selection is kept in the common setup word as well,
 * and Notify tells the parent of it.
 */
#include "controls/lists/event_list.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/list_scroll.h"
#include "controls/lists/tc_event_text.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kHeaderHeight = 20;
constexpr int kRowPitch = 18;   // of the height: the rows drawn are 17 apart
constexpr int kRowsTop = 38;
constexpr int kRowStep = 17;
constexpr int kButtonTop = 37;
constexpr ui::Size kButton{14, 17};
constexpr int kButtonGap = 5;
constexpr int kRowsRightInset = 15;
constexpr int kBarInset = 14;
constexpr int kTopBandTop = 2;
constexpr int kTopBandBottom = 18;
constexpr int kLowerBandTop = 20;
constexpr int kLowerBandBottom = 36;
constexpr int kMaxTop = TC_EVENT_COUNT;   // less the rows

constexpr ui::COLORREF kDarkGrey = ui::RGB(93, 93, 93);
constexpr ui::COLORREF kGrey = ui::RGB(120, 120, 120);
constexpr ui::COLORREF kLightGrey = ui::RGB(197, 197, 197);
constexpr ui::COLORREF kLineGrey = ui::RGB(128, 128, 128);
constexpr ui::COLORREF kHighlight = ui::RGB(148, 173, 255);

}  // namespace

CCEventList::CCEventList() {
  m_nEventSel = std::clamp(GetListDataHost().GetCommonSetupWord(EVENT_SELECTION_WORD), 0, TC_EVENT_COUNT - 1);
  m_GroupTitle.SetText("SCENE MEMORY");
  m_GroupTitle.SetFont(PAIR_FONT1_WHITE);
  m_GroupTitle.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
}

CCEventList::~CCEventList() { Destroy(); }

// Columns past the limit are ignored. Each start adds up the widths before it, so 33, 112, 45 and
// 110 begin at 0, 33, 145 and 190; the gaps for the grid lines are added when painting.
void CCEventList::AddColumn(const char* title, int width) {
  if (m_nColumns >= EVENT_LIST_COLUMNS) return;
  const int n = m_nColumns++;
  m_anColumnX[n] = n == 0 ? 0 : m_anColumnX[n - 1] + m_anColumnWidth[n - 1];
  m_anColumnWidth[n] = width;
  m_HeaderText[n].SetText(title);
  m_HeaderText[n].SetFont(n < 2 ? PAIR_FONT1_WHITE : PAIR_FONT1_BLACK);
  m_HeaderText[n].SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
}

CCEventList* CCEventList::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  m_nId = id;
  m_nRows = (EVENT_LIST_HEIGHT - kHeaderHeight) / kRowPitch;
  m_nTop = 0;
  m_nEventSel = std::clamp(GetListDataHost().GetCommonSetupWord(EVENT_SELECTION_WORD), 0, TC_EVENT_COUNT - 1);
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, EVENT_LIST_WIDTH, EVENT_LIST_HEIGHT), id,
                     ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP, ui::gstrLabelClass);
  const ui::Rect client = GetClientRect();
  m_rcRows = {client.left, client.top, client.right - kRowsRightInset, client.bottom - 1};
  AddColumn("No.", 33);
  AddColumn("EVENT TRIGGER", 112);
  AddColumn("No.", 45);
  AddColumn("SCENE TITLE", 110);
  // The columns have to exist by now: the buttons stand at 33 + 112 + 5 = 150, inside the third
  // column.
  const int x = m_anColumnWidth[0] + m_anColumnWidth[1] + kButtonGap;
  for (int r = 0; r < m_nRows; ++r) {
    const int y = kButtonTop + kRowStep * r;
    // Button r has id + 2 + r and the scroll bar id + 1; OnChildFocus and the key handlers rely on
    // these offsets.
    RowButton(r).Create("\x06", ui::WS_CHILD | ui::WS_VISIBLE, {x, y, x + kButton.cx - 1, y + kButton.cy - 1}, this,
                        id + 2 + static_cast<ui::UINT>(r), BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  }
  m_ScrollBar.Create({client.right - kBarInset, kRowsTop - 1}, this, kRowStep * m_nRows, true, false, id + 1);
  m_ScrollBar.SetRange(0, kMaxTop - m_nRows, false);
  // Puts the selected event on the last row where it can: with 10 rows, event 20 gives top 11 and
  // event 3 gives top 0.
  TakeTop(std::clamp(m_nEventSel - m_nRows + 1, 0, kMaxTop - m_nRows));
  return this;
}

void CCEventList::TakeTop(int top) {
  m_nTop = top;
  m_ScrollBar.SetPos(top, true);
}

void CCEventList::Notify() {
  if (GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, m_nId, m_nEventSel);
}

void CCEventList::SetSel(uint32_t event, int top, bool focus) { Select(event, top, focus, true); }

// Selects an event and scrolls to it while leaving the setup word and the focus as they are; the
// parent is still notified.
void CCEventList::FollowSel(int event) {
  Select(static_cast<uint32_t>(event) | EVENT_SELECT_KEEP_FOCUS, LIST_TOP_AUTO, false, false);
}

void CCEventList::Select(uint32_t event, int top, bool focus, bool writeBack) {
  const bool keepFocus = (event & EVENT_SELECT_KEEP_FOCUS) != 0;
  int n = static_cast<int>(event & ~EVENT_SELECT_KEEP_FOCUS);
  int newTop = top;
  // A given top is used only if the event is visible under it. Otherwise the list scrolls from its
  // present top just far enough: with 10 rows and top 5, event 20 gives top 11, event 3 gives 3
  // and event 8 keeps 5.
  if (top == LIST_TOP_AUTO || n < top || n > top + m_nRows - 1) {
    n = std::clamp(n, 0, TC_EVENT_COUNT - 1);
    newTop = m_nTop;
    if (n < newTop) {
      newTop = n;
    } else if (n > newTop + m_nRows - 1) {
      newTop = n - m_nRows + 1;
    }
  }
  newTop = std::clamp(newTop, 0, kMaxTop - m_nRows);
  ListDataHost& data = GetListDataHost();
  if (focus && ui::Window::GetFocus() != &RowButton(n - newTop)) {
    // Set before the button takes the focus, because OnChildFocus works out the event as m_nTop
    // plus the row.
    m_nTop = newTop;
    if (!keepFocus) {
      m_ScrollBar.SetPos(newTop, true);
      // The button's focus notice selects the event.
      RowButton(n - newTop).SetFocus();
      return;
    }
    // The focus stays where it is here, so no button notice will come and the selection is stored
    // and reported directly.
    if (n != m_nEventSel) data.SetCommonSetupWord(EVENT_SELECTION_WORD, n);
    m_nEventSel = n;
    m_ScrollBar.SetPos(newTop, true);
    Notify();
    InvalidateRows();
    return;
  }
  bool changed = false;
  if (newTop != m_nTop) {
    TakeTop(newTop);
    changed = true;
  }
  if (n != m_nEventSel) {
    m_nEventSel = n;
    if (writeBack) data.SetCommonSetupWord(EVENT_SELECTION_WORD, n);
    changed = true;
  }
  // The parent hears of every call that gets this far, even one that changes nothing; the rows are
  // repainted only on a change.
  Notify();
  if (changed) InvalidateRows();
}

// `leave` is the answer for a step the list does not take: with the list itself or the scroll bar
// focused, with shift held, or past either end, as when KeyUp at event 0 asks for -1.
int CCEventList::MoveBy(int target, ui::UINT focusedId, bool shift, int leave) {
  if (focusedId == m_nId || focusedId == m_nId + 1 || shift || target < 0 || target > TC_EVENT_COUNT - 1) return leave;
  SetSel(static_cast<uint32_t>(target), LIST_TOP_AUTO, true);
  return LIST_KEY_HANDLED;
}

int CCEventList::KeyUp(ui::UINT focusedId, bool shift) { return MoveBy(m_nEventSel - 1, focusedId, shift, LIST_LEAVE_UP); }

int CCEventList::KeyDown(ui::UINT focusedId, bool shift) { return MoveBy(m_nEventSel + 1, focusedId, shift, LIST_LEAVE_DOWN); }

int CCEventList::KeyPage(int key, ui::UINT focusedId, bool shift) {
  const bool up = key == static_cast<int>(KEY_PAGE_UP);
  if (focusedId == m_nId + 1) {
    // On the scroll bar the page keys move a line, or a page with shift. The message goes to the
    // list itself with the bar's address, since OnVScroll ignores any other sender.
    const ui::WPARAM code = up ? (shift ? ui::SB_PAGEUP : ui::SB_LINEUP) : (shift ? ui::SB_PAGEDOWN : ui::SB_LINEDOWN);
    SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(code), m_nTop), reinterpret_cast<ui::LPARAM>(&m_ScrollBar));
    return LIST_KEY_HANDLED;
  }
  // PageUp steps to the later events.
  const int step = shift ? m_nRows : 1;
  SetSel(static_cast<uint32_t>(std::clamp(m_nEventSel + (up ? step : -step), 0, TC_EVENT_COUNT - 1)), LIST_TOP_AUTO, true);
  return LIST_KEY_HANDLED;
}

void CCEventList::EnableRows(bool enable, int row) {
  for (int r = 0; r < m_nRows; ++r) {
    if (row == -1 || row == r) RowButton(r).SetEnable(enable);
  }
}

bool CCEventList::IsRowEnabled(int row) const {
  return row >= 0 && row < m_nRows && m_RowButtons[static_cast<size_t>(row)].IsEnabled();
}

void CCEventList::InvalidateRows() { RedrawNow(*this); }

// Only the height decides, so the column does not matter: row 2 covers y 72..88. Focusing the
// button is enough, as its notice makes the selection; a press outside the rows does nothing.
void CCEventList::OnPress(ui::Point at) {
  for (int r = 0; r < m_nRows; ++r) {
    if (at.y >= kRowsTop + kRowStep * r && at.y <= kRowsTop + kRowStep * r + 16) {
      RowButton(r).SetFocus();
      return;
    }
  }
}

void CCEventList::OnChildFocus(ui::UINT id) {
  // Undoes the id offsets from Create. The scroll bar gives -1, which selects nothing, yet the
  // parent still hears of the focus, under the list's own id.
  const int r = static_cast<int>(id) - static_cast<int>(m_nId) - 2;
  if (r >= 0 && r < m_nRows) SetSel(static_cast<uint32_t>(m_nTop + r), LIST_TOP_AUTO, true);
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, m_nId, 0);
}

void CCEventList::OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam) {
  if (reinterpret_cast<CCScrollBar*>(lParam) != &m_ScrollBar) return;
  const int next = ScrollTarget(wParam, m_nTop, m_nRows, 0, kMaxTop - m_nRows);
  // The selection is dragged along to stay visible: with 10 rows, scrolling from top 5 to 6 moves
  // event 5 to 6 and leaves event 9 alone. The focus does not move.
  if (next != m_nTop) SetSel(static_cast<uint32_t>(std::clamp(m_nEventSel, next, next + m_nRows - 1)), next, false);
  if (GetParent()) GetParent()->SendMessage(ui::WM_VSCROLL, PassedScroll(wParam, m_nTop), lParam);
}

void CCEventList::PaintHeader(ui::DC& dc) {
  const int w0 = m_anColumnWidth[0];
  const int w1 = m_anColumnWidth[1];
  const int w2 = m_anColumnWidth[2];
  const int w3 = m_anColumnWidth[3];
  dc.FillSolidRect({2, kTopBandTop, w0 + w1 + 4, kTopBandBottom}, kDarkGrey);
  const ui::Rect group{w0 + w1 + 4, kTopBandTop, w0 + w1 + w2 + w3 + 7, kTopBandBottom};
  dc.FillSolidRect(group, kGrey);
  m_GroupTitle.Draw(dc, group);
  // With widths 33, 112, 45 and 110 the bands cover x 2..34, 37..148, 149..194 and 196..306;
  // PaintGrid draws its lines in the gaps.
  const ui::Rect bands[] = {{2, kLowerBandTop, 2 + w0, kLowerBandBottom},
                            {w0 + 4, kLowerBandTop, w0 + 4 + w1, kLowerBandBottom},
                            {w0 + w1 + 4, kLowerBandTop, w0 + w1 + w2 + 5, kLowerBandBottom},
                            {w0 + w1 + w2 + 6, kLowerBandTop, w0 + w1 + w2 + w3 + 7, kLowerBandBottom}};
  for (int c = 0; c < m_nColumns; ++c) {
    dc.FillSolidRect(bands[c], c < 2 ? kGrey : kLightGrey);
    m_HeaderText[static_cast<size_t>(c)].Draw(dc, bands[c]);
  }
}

void CCEventList::PaintRow(ui::DC& dc, int r) {
  const int n = m_nTop + r;
  const uint8_t* image = GetListDataHost().TcEventImage();
  TcEventRowTexts texts{};
  FormatTcEventRow(image, n, GetListDataHost(), texts);
  const int w0 = m_anColumnWidth[0];
  const int w1 = m_anColumnWidth[1];
  const int w2 = m_anColumnWidth[2];
  const int w3 = m_anColumnWidth[3];
  const int y = kRowsTop + kRowStep * r;
  // The third cell starts at 165, which leaves room for the 14-pixel button that starts at 150.
  const ui::Rect cells[] = {{2, y, 2 + w0, y + 16},
                            {w0 + 4, y, w0 + 4 + w1, y + 16},
                            {w0 + w1 + 20, y, w0 + w1 + w2 + 5, y + 16},
                            {w0 + w1 + w2 + 6, y, w0 + w1 + w2 + w3 + 7, y + 16}};
  const char* strings[] = {texts.number, texts.trigger, texts.sceneNumber, texts.title};
  const bool selected = n == m_nEventSel;
  const bool highlighted = n == GetListDataHost().GetCommonSetupWord(EVENT_HIGHLIGHT_WORD);
  const bool late = image && IsRelativeEventLate(image, n);
  for (int c = 0; c < EVENT_LIST_COLUMNS; ++c) {
    // The selection wins over the highlight for the ground, while a late event is written in red
    // even when selected.
    dc.FillSolidRect(cells[c], selected ? ui::kBlack : highlighted ? kHighlight : LIST_ROW_FILL);
    m_CellText.SetFont(late ? PAIR_FONT1_RED : selected ? PAIR_FONT1_WHITE : PAIR_FONT1_BLACK);
    m_CellText.SetAlign(c == 2 ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
    m_CellText.SetText(strings[c]);
    m_CellText.Draw(dc, cells[c].Offset(0, 1));
  }
  // The line lies just below the 16-pixel cells: row 0 has cells at y 38..53, its line at 54, and
  // row 1 starts at 55.
  const int lineY = y + kRowStep - 1;
  dc.FillSolidRect({0, lineY, w0 + w1 + 4, lineY + 1}, ui::kBlack);
  dc.FillSolidRect({w0 + w1 + 4, lineY, m_rcRows.right, lineY + 1}, kLineGrey);
}

void CCEventList::PaintGrid(ui::DC& dc) {
  const ui::Rect client = GetClientRect();
  const int w0 = m_anColumnWidth[0];
  const int w01 = w0 + m_anColumnWidth[1];
  // Black double lines around the columns, grey between the scene columns.
  auto vDouble = [&](int x, int top) { dc.FillSolidRect({x, top, x + 2, client.bottom}, ui::kBlack); };
  vDouble(0, 0);
  // Starts below the top band, which the first two columns share.
  vDouble(w0 + 2, kTopBandBottom);
  vDouble(w01 + 2, 0);
  vDouble(client.right - 16, 0);
  vDouble(client.right - 2, 0);
  for (int y : {0, kTopBandBottom, kLowerBandBottom, client.bottom - 2}) dc.FillSolidRect({0, y, client.right, y + 2}, ui::kBlack);
  const int x3 = w01 + m_anColumnWidth[2] + 5;
  dc.FillSolidRect({x3, kLowerBandTop, x3 + 1, kLowerBandBottom}, kLineGrey);
  dc.FillSolidRect({x3, kRowsTop, x3 + 1, client.bottom - 2}, kLineGrey);
}

// The header and the grid go first: the rows and their lines are drawn over them.
void CCEventList::OnPaint() {
  ui::PaintDC dc(this);
  dc.FillSolidRect(GetClientRect(), kLightGrey);
  PaintHeader(dc);
  PaintGrid(dc);
  for (int r = 0; r < m_nRows; ++r) PaintRow(dc, r);
}

ui::LRESULT CCEventList::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
      if (!(wParam & ui::MK_RBUTTON)) OnPress(at);
      return 0;
    case ui::WM_RBUTTONDOWN:
      if (!(wParam & ui::MK_LBUTTON)) OnPress(at);
      return 0;
    case ui::WM_MOUSEMOVE: ui::Window::SetCursor(at.y >= kLowerBandBottom ? ui::ghHandCursor : ui::ghArrowCursor); return 0;
    // The list hands the focus to the button of the selected event's row, or to the nearest row
    // when that event is scrolled out of view.
    case ui::WM_SETFOCUS: RowButton(std::clamp(m_nEventSel - m_nTop, 0, m_nRows - 1)).SetFocus(); return 0;
    case ui::WM_KILLFOCUS: InvalidateRows(); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(wParam, lParam); return 0;
    // Clicks go up unchanged, unlike focus notices, which OnChildFocus reports under the list's
    // id.
    case WMU_CONTROL_CLICKED:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    case WMU_CONTROL_FOCUS: OnChildFocus(static_cast<ui::UINT>(wParam)); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

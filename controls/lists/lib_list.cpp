/*
 * Shows a table of numbered library titles with a scroll bar and keeps its own selection. AddItem
 * and SetItem fill parallel arrays of value, number and title, and OnPaint reads them from m_nTop
 * on. Clicks, keys, jog steps and scrolling meet in SetSel, which keeps the selection on the page,
 * tells the parent about a new index and redraws. Create must come first, since it sets the limits
 * that AddItem and SetSel check against. The list's control id and that id + 1 for the scroll bar
 * tell the key methods which part has the focus.
 */
#include "controls/lists/lib_list.h"

#include <algorithm>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/list_scroll.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kRow = LIB_LIST_ROW_HEIGHT;
constexpr int kNumberX = 0;
constexpr int kNumberWidth = 59;
constexpr int kTitleX = 60;
constexpr int kTitleWidth = 175;
constexpr int kTitleInset = 5;
constexpr int kTableRight = 235;
constexpr int kContentInsetRight = 15;
constexpr int kMarkerInset = 28;
constexpr int kMarkerTop = 3;
constexpr ui::Size kMarker{25, 13};
constexpr int kReadOnlyMarker = 271;
constexpr int kProtectMarker = 272;

const ui::Bitmap& Marker(int id) {
  // Both bitmaps load on the first call, whichever id it asks for, and stay until the program
  // ends. The call in the constructor gets this done before the first paint.
  static const ui::Bitmap readOnly = ui::Bitmap::FromResource(kReadOnlyMarker);
  static const ui::Bitmap protect = ui::Bitmap::FromResource(kProtectMarker);
  return id == kProtectMarker ? protect : readOnly;
}

// The first `size` characters of `text`, or blanks when it is empty or missing; titles are
// padded with blanks to their full width.
template <size_t N>
void StoreText(std::array<char, N>& to, const char* text, bool pad) {
  // One element is kept for the terminating zero.
  const size_t size = N - 1;
  const size_t n = (text && *text) ? std::min(std::strlen(text), size) : 0;
  if (n == 0) {
    std::memset(to.data(), ' ', size);
    to[size] = '\0';
    return;
  }
  std::memcpy(to.data(), text, n);
  // In an array of 17 a two-character title gets 14 blanks and its zero at index 16. Without
  // padding the zero follows the text directly.
  const size_t end = pad ? size : n;
  std::memset(to.data() + n, ' ', end - n);
  to[end] = '\0';
}

constexpr char kBlankTitle[] = "                ";
// GetSelItem copies this many bytes from either the blanks or a stored title, so the two lengths
// have to match.
static_assert(sizeof(kBlankTitle) == LIB_LIST_TITLE_SIZE + 1);

}  // namespace

CCLibList::CCLibList() {
  Marker(kReadOnlyMarker);
  m_HeaderText[0].SetText("No.");
  m_HeaderText[1].SetText("LIBRARY TITLE");
  for (CCTextDraw& t : m_HeaderText) {
    t.SetFont(PAIR_FONT1_WHITE);
    t.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  }
}

CCLibList::~CCLibList() { Destroy(); }

CCLibList* CCLibList::Create(ui::Point origin, int visibleRows, int firstIndex, int maxIndex, ui::Window* parent, ui::UINT id) {
  // Refusing a maximum at or above the capacity here is what lets AddItem check against
  // m_nMaxIndex alone.
  if (maxIndex < firstIndex || maxIndex >= LIB_LIST_CAPACITY || visibleRows <= 0) return nullptr;
  m_nTop = 0;
  m_nSel = 0;
  m_nVisibleRows = visibleRows;
  m_nFirstIndex = firstIndex;
  m_nMaxIndex = maxIndex;
  // The height is the visible rows plus one header row of the same height and a closing line.
  const ui::Rect rect{origin.x, origin.y, origin.x + LIB_LIST_WIDTH, origin.y + kRow * visibleRows + kRow + 1};
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP, ui::gstrListClass);
  const ui::Rect client = GetClientRect();
  m_rcContent = {client.left, client.top, client.right - kContentInsetRight, client.bottom - 1};
  m_ScrollBar.Create({client.right - SCROLL_BAR_THICKNESS, client.top}, this, client.Height() - 1, true, false, id + 1);
  // The range holds top positions, not entries: indices 0 to 99 with 10 rows give 0 to 90. A list
  // that fits its page gets a range of a single position.
  m_ScrollBar.SetRange(firstIndex, std::max(firstIndex, maxIndex + 1 - visibleRows), false);
  m_ScrollBar.SetPos(firstIndex, false);
  return this;
}

// Does no range check of its own; AddItem and SetItem test the index first.
void CCLibList::Store(int n, int32_t value, const char* number, const char* title) {
  m_anValues[n] = value;
  StoreText(m_szNumbers[n], number, false);
  StoreText(m_szTitles[n], title, true);
}

int CCLibList::AddItem(int32_t value, const char* number, const char* title) {
  // Entries count from 0, so a maximum index of 99 admits 100 of them, and 0 is returned once the
  // list is full.
  if (m_nCount > m_nMaxIndex) return 0;
  Store(m_nCount, value, number, title);
  m_nCount++;
  return 1;
}

int CCLibList::SetItem(int n, int32_t value, const char* number, const char* title) {
  if (n < 0 || n >= m_nCount) return 0;
  Store(n, value, number, title);
  return 1;
}

// Each output may be null. titleOut needs room for 16 characters and the zero, and an empty entry
// yields blanks whatever title was stored for it.
void CCLibList::GetSelItem(char* numberOut, char* titleOut, int32_t* valueOut) const {
  const int32_t value = m_anValues[m_nSel];
  if (numberOut) std::memcpy(numberOut, m_szNumbers[m_nSel].data(), m_szNumbers[m_nSel].size());
  if (titleOut) std::memcpy(titleOut, value == LIB_ENTRY_EMPTY ? kBlankTitle : m_szTitles[m_nSel].data(), sizeof kBlankTitle);
  if (valueOut) *valueOut = value;
}

// A given top is used only when the index is visible from it; otherwise the page scrolls by the
// least amount. Selecting the current index again sends no message, and nothing is redrawn unless
// the top or the selection changed.
void CCLibList::SetSel(int index, int top, bool notify) {
  int min = 0;
  int max = 0;
  Range(min, max);
  // Any index up to the maximum can be selected, whether or not an entry was added for it.
  index = std::clamp(index, min, std::min(max + m_nVisibleRows - 1, m_nMaxIndex));
  int newTop = m_nTop;
  if (top != LIST_TOP_AUTO && index >= top && index <= top + m_nVisibleRows - 1) {
    newTop = top;
  } else {
    if (index < m_nTop) {
      newTop = index;
    } else if (index > m_nTop + m_nVisibleRows - 1) {
      newTop = index - m_nVisibleRows + 1;
    }
  }
  bool changed = false;
  if (newTop != m_nTop) {
    m_nTop = newTop;
    m_ScrollBar.SetPos(newTop, true);
    changed = true;
  }
  if (index != m_nSel) {
    m_nSel = index;
    changed = true;
    // m_nSel is already updated at this point, so a parent that calls GetSelItem from the message
    // reads the new entry.
    if (notify && GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, GetDlgCtrlID(), index);
  }
  if (changed) RedrawNow(*this);
}

// The focus decides what the steps move: the selection on the list, the page on the scroll bar,
// nothing elsewhere.
void CCLibList::Jog(int delta) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  if (focused == GetDlgCtrlID()) {
    SetSel(m_nSel + delta, LIST_TOP_AUTO, true);
  } else if (focused == GetDlgCtrlID() + 1) {
    m_ScrollBar.ScrollBy(delta);
  }
}

void CCLibList::SetFocusTo(int part) {
  if (part == 1) {
    m_ScrollBar.SetFocus();
  } else {
    SetFocus();
  }
}

// Shift, or a selection already at the first index, passes the key on to the page, and so does the
// focus on the scroll bar. Any other focus id counts as handled without effect.
int CCLibList::SelectPrev(ui::UINT focusedId, bool shift) {
  int min = 0;
  int max = 0;
  Range(min, max);
  if (focusedId == GetDlgCtrlID()) {
    if (shift || m_nSel - 1 < min) return LIST_LEAVE_UP;
    SetSel(m_nSel - 1, LIST_TOP_AUTO, true);
    return LIST_KEY_HANDLED;
  }
  return focusedId == GetDlgCtrlID() + 1 ? LIST_LEAVE_UP : LIST_KEY_HANDLED;
}

int CCLibList::SelectNext(ui::UINT focusedId, bool shift) {
  int min = 0;
  int max = 0;
  Range(min, max);
  if (focusedId == GetDlgCtrlID()) {
    // The same upper limit as in SetSel: for a range of 0 to 0 with 10 rows and a maximum index of
    // 4 it is 4, not 9.
    if (shift || m_nSel + 1 > std::min(max + m_nVisibleRows - 1, m_nMaxIndex)) return LIST_LEAVE_DOWN;
    SetSel(m_nSel + 1, LIST_TOP_AUTO, true);
    return LIST_KEY_HANDLED;
  }
  return focusedId == GetDlgCtrlID() + 1 ? LIST_LEAVE_DOWN : LIST_KEY_HANDLED;
}

int CCLibList::KeyLeft(ui::UINT focusedId) {
  if (focusedId == GetDlgCtrlID()) return LIST_LEAVE_LEFT;
  if (focusedId == GetDlgCtrlID() + 1) {
    SetFocusTo(0);
    return LIST_KEY_HANDLED;
  }
  // An id that is neither the list nor its bar is handed back unchanged.
  return static_cast<int>(focusedId);
}

int CCLibList::KeyRight(ui::UINT focusedId) {
  if (focusedId == GetDlgCtrlID()) {
    SetFocusTo(1);
    return LIST_KEY_HANDLED;
  }
  if (focusedId == GetDlgCtrlID() + 1) return LIST_LEAVE_RIGHT;
  return static_cast<int>(focusedId);
}

int CCLibList::RowAt(ui::Point at) const {
  if (at.x < m_rcContent.left || at.x >= m_rcContent.right) return -1;
  for (int i = 0; i < m_nVisibleRows; ++i) {
    // Row 0 starts one row height down, below the header. Both bounds are inclusive and the first
    // match wins, so a point on a shared border belongs to the upper row.
    if (at.y >= kRow * (i + 1) && at.y <= kRow * (i + 2)) return i;
  }
  return -1;
}

void CCLibList::OnClick(ui::Point at) {
  const int i = RowAt(at);
  if (i >= 0) {
    SetSel(m_nTop + i, LIST_TOP_AUTO, true);
    if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
  }
  // This also runs for a press on the header, which takes the focus without changing the
  // selection.
  if (!m_bHasFocus) SetFocus();
}

void CCLibList::OnMouseMove(ui::Point at, ui::WPARAM keys) {
  ui::Window::SetCursor(at.y >= kRow ? ui::ghHandCursor : ui::ghArrowCursor);
  if (!(keys & (ui::MK_LBUTTON | ui::MK_RBUTTON))) return;
  const int i = RowAt(at);
  // Dragging stays on the entries that exist.
  if (i >= 0 && m_nTop + i < m_nCount && m_nTop + i != m_nSel) OnClick(at);
}

void CCLibList::OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam) {
  if (reinterpret_cast<CCScrollBar*>(lParam) != &m_ScrollBar) return;
  int min = 0;
  int max = 0;
  Range(min, max);
  if (max < min) return;
  const int pos = m_ScrollBar.GetPos();
  const int next = ScrollTarget(wParam, pos, m_nVisibleRows, min, max);
  // The selection is pulled onto the new page first, so SetSel finds it visible from that top and
  // accepts it. With 10 rows and entry 3 selected, a move to top 20 selects entry 20.
  if (next != pos) SetSel(std::clamp(m_nSel, next, next + m_nVisibleRows - 1), next, true);
  if (GetParent()) GetParent()->SendMessage(ui::WM_VSCROLL, PassedScroll(wParam, next), lParam);
}

void CCLibList::OnSetFocus() {
  // Set before the redraw, because OnPaint draws the red frame only while this flag is true.
  m_bHasFocus = true;
  GetSkinHost().SetFocusId(GetDlgCtrlID());
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
  RepaintSurroundings(this);
  RedrawNow(*this);
}

void CCLibList::OnKillFocus() {
  m_bHasFocus = false;
  RedrawNow(*this);
}

void CCLibList::OnPaint() {
  ui::PaintDC dc(this);
  dc.FillSolidRect({kNumberX, 1, kNumberX + kNumberWidth, kRow - 1}, LIST_HEADER_FILL);
  m_HeaderText[0].Draw(dc, {kNumberX, 1, kNumberX + kNumberWidth, kRow - 1});
  dc.FillSolidRect({kTitleX, 1, kTitleX + kTitleWidth, kRow - 1}, LIST_HEADER_FILL);
  m_HeaderText[1].Draw(dc, {kTitleX, 1, kTitleX + kTitleWidth, kRow - 1});
  dc.FillSolidRect({0, 0, kTableRight, 1}, ui::kBlack);
  dc.FillSolidRect({0, kRow - 1, kTableRight, kRow}, ui::kBlack);
  for (int x : {0, kNumberWidth, kTableRight}) dc.FillSolidRect({x, 0, x + 1, kRow - 1}, ui::kBlack);

  for (int i = 0; i < m_nVisibleRows; ++i) {
    const int k = m_nTop + i;
    const bool selected = k == m_nSel;
    const int y = kRow * i + kRow + 1;
    const ui::Rect number{kNumberX, y, kNumberX + kNumberWidth, y + kRow - 1};
    const ui::Rect title{kTitleX, y, kTitleX + kTitleWidth, y + kRow - 1};
    const ui::COLORREF fill = selected ? ui::kBlack : LIST_ROW_FILL;
    dc.FillSolidRect(number, fill);
    dc.FillSolidRect(title, fill);
    // Rows past the last added entry keep just their fill and frame, even when such a row is
    // selected.
    if (k < m_nCount) {
      m_CellText.SetFont(selected ? PAIR_FONT1_WHITE : PAIR_FONT1_BLACK);
      m_CellText.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
      m_CellText.SetText(m_szNumbers[k].data());
      m_CellText.Draw(dc, number);
      // One text object draws both cells, so the alignment is set anew for each.
      m_CellText.SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
      m_CellText.SetText(m_anValues[k] == LIB_ENTRY_EMPTY ? kBlankTitle : m_szTitles[k].data());
      m_CellText.Draw(dc, {title.left + kTitleInset, title.top, title.right, title.bottom});
      const int32_t v = m_anValues[k];
      // Values from 2 to LIB_ENTRY_PROTECTED carry a marker: the protect bitmap for the highest,
      // the read-only one for those below it.
      if (v >= 2 && v <= LIB_ENTRY_PROTECTED) {
        dc.BitBlt(m_rcContent.right - kMarkerInset, kRow * i + kRow + kMarkerTop, kMarker.cx, kMarker.cy,
                  Marker(v == LIB_ENTRY_PROTECTED ? kProtectMarker : kReadOnlyMarker), 0, 0, ui::SRCCOPY);
      }
    }
  }
  for (int i = 1; i <= m_nVisibleRows; ++i) {
    dc.FrameRect({0, kRow * i, kNumberWidth + 1, kRow * i + kRow}, ui::kBlack);
    dc.FrameRect({kNumberWidth, kRow * i, kTableRight + 1, kRow * i + kRow}, ui::kBlack);
    const bool selectedRow = m_nTop + i - 1 == m_nSel;
    // The frames have just painted this divider black, which would vanish on the black fill of the
    // selected row, so it is drawn white there.
    dc.FillSolidRect({kNumberWidth, kRow * i, kNumberWidth + 1, kRow * i + kRow - 1}, selectedRow ? ui::kWhite : ui::kBlack);
  }
  const int onPage = m_nSel - m_nTop;
  // The frame is skipped when the selection lies outside the page, where its coordinates would
  // miss the rows.
  if (m_bHasFocus && onPage >= 0 && onPage < m_nVisibleRows) {
    const int y0 = kRow * (onPage + 1) + 1;
    const int y1 = kRow * (onPage + 2) - 1;
    const ui::Pen old = dc.SelectPen(ui::Pen::Solid(CONTROL_RED, FOCUS_FRAME_WIDTH));
    const ui::Point frame[] = {{1, y0}, {kTableRight, y0}, {kTableRight, y1}, {1, y1}, {1, y0}};
    dc.Polyline(frame, 5);
    dc.SelectPen(old);
  }
}

ui::LRESULT CCLibList::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    // A double click counts as one more press, so quick clicks on different rows all select.
    case ui::WM_LBUTTONDBLCLK:
      if (!(wParam & ui::MK_RBUTTON)) OnClick(at);
      return 0;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK:
      if (!(wParam & ui::MK_LBUTTON)) OnClick(at);
      return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(at, wParam); return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: OnKillFocus(); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(wParam, lParam); return 0;
    case WMU_JOG: {
      if (!m_bHasFocus) return 0;
      // A jog moves one entry, or a whole page when lParam is 1.
      const int step = lParam == 1 ? m_nVisibleRows : 1;
      const int steps = static_cast<int>(static_cast<ui::LPARAM>(wParam));
      // Only the sign of the steps matters: 3 moves up one entry just as 1 does, and a negative
      // count moves down. The result 1 tells the sender the jog was used, against 0 without the
      // focus.
      SetSel(steps >= 1 ? m_nSel - step : m_nSel + step, LIST_TOP_AUTO, true);
      return 1;
    }
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

/*
 * Runs a scroll bar window that stores its position as an offset from the minimum. Press finds the
 * part under the mouse and sends the first request, OnTimer repeats it while the part is held, and
 * OnMouseMove turns a thumb drag into positions. Each request goes to the parent, which answers
 * with SetPos to store the new offset. Create comes before SetRange, because it sets the length
 * that the scale depends on and resets the range. ScrollRequestPosition is the parent's side: it
 * turns a request into a position.
 */
#include "controls/values/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr uint32_t kBarStyle = ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP | SS_NOTIFY;
constexpr int kButton = 18;
constexpr int kTrackStartPlain = 18;
constexpr int kTrackStartPaged = 36;
constexpr int kDefaultMax = 100;
constexpr int kVerticalThumbBitmap = 679;
constexpr int kHorizontalThumbBitmap = 680;

constexpr ui::COLORREF kBarColour = 0xC6E7CE;
constexpr ui::COLORREF kDisabledBar = 0xA5A5A5;
constexpr ui::COLORREF kDisabledOutline = 0x5A5A5A;
constexpr ui::COLORREF kRaisedLight = 0xE7E7E7;
constexpr ui::COLORREF kRaisedDark = 0x39424A;
constexpr ui::COLORREF kRaisedFill = 0xC6C6C6;
constexpr ui::COLORREF kPressedFill = 0x737373;

// Arrow kinds of DrawPart.
enum { kNoArrow = 0, kUp = 1, kDown = 2, kThumb = 3, kDoubleUp = 4, kDoubleDown = 5 };

const ui::Bitmap& ThumbBitmap(bool vertical) {
  // Both bitmaps load on the first call, whichever one is asked for, and are shared by all bars.
  static const ui::Bitmap v = ui::Bitmap::FromResource(kVerticalThumbBitmap);
  static const ui::Bitmap h = ui::Bitmap::FromResource(kHorizontalThumbBitmap);
  return vertical ? v : h;
}

}  // namespace

// Loads the bitmaps now instead of during the first paint.
CCScrollBar::CCScrollBar() { ThumbBitmap(true); }

CCScrollBar::~CCScrollBar() {
  // The host must drop its pointer before the bar is gone.
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCScrollBar* CCScrollBar::Create(ui::Point origin, ui::Window* parent, int length, bool vertical, bool pageButtons, ui::UINT id) {
  m_bVertical = vertical;
  m_bPageButtons = pageButtons;
  m_nLength = length;
  m_nMin = 0;
  m_nMax = kDefaultMax;
  m_nSpan = kDefaultMax;
  m_nOffset = 0;
  // Travel needs the length and the page button flag set above. A plain bar of 200 pixels has 200
  // - 36 - 15 = 149 pixels of travel, so 1.49 pixels per unit.
  m_dPixelsPerUnit = static_cast<double>(Travel()) / m_nSpan;
  const ui::Rect rect = vertical ? ui::Rect::FromSize(origin.x, origin.y, SCROLL_BAR_THICKNESS, length)
                                 : ui::Rect::FromSize(origin.x, origin.y, length, SCROLL_BAR_THICKNESS);
  ui::Window::Create(parent, rect, id, kBarStyle, ui::gstrLabelClass);
  GetSkinHost().AddFocusControl(this);
  SetCursor(ui::ghHandCursor);
  Layout();
  return this;
}

int CCScrollBar::TrackStart() const { return m_bPageButtons ? kTrackStartPaged : kTrackStartPlain; }

// Pixels the thumb's start can move: the length less the buttons at both ends and the thumb
// itself. With page buttons a bar of 200 has 200 - 72 - 15 = 113.
int CCScrollBar::Travel() const { return m_nLength - 2 * TrackStart() - SCROLL_THUMB_LENGTH; }

// Turns a stretch along the axis into a rectangle across the full thickness, so the layout code
// needs one coordinate for both orientations.
ui::Rect CCScrollBar::Span(int from, int to) const {
  return m_bVertical ? ui::Rect{0, from, SCROLL_BAR_THICKNESS, to} : ui::Rect{from, 0, to, SCROLL_BAR_THICKNESS};
}

void CCScrollBar::Layout() {
  const int s = TrackStart();
  const int l = m_nLength;
  if (m_bPageButtons) {
    m_rcPageUp = Span(0, kButton);
    m_rcLineUp = Span(kButton, 2 * kButton);
    m_rcLineDown = Span(l - 2 * kButton, l - kButton);
    m_rcPageDown = Span(l - kButton, l);
  } else {
    m_rcLineUp = Span(0, kButton);
    m_rcLineDown = Span(l - kButton, l);
  }
  m_rcThumb = Span(s, s + SCROLL_THUMB_LENGTH);
  PlaceThumb();
}

CCScrollBar* CCScrollBar::SetRange(int min, int max, bool redraw) {
  m_nMin = min;
  m_nMax = max;
  m_nSpan = std::abs(max - min);
  // An empty range gets a span of 1, since the division below needs a nonzero one, and disables
  // the bar. A later range with room does not enable it again; that takes SetEnable(true).
  if (m_nSpan == 0) {
    m_nSpan = 1;
    SetEnable(false);
  }
  m_dPixelsPerUnit = static_cast<double>(Travel()) / m_nSpan;
  // The offset is what survives a new range. It is placed again here with the new scale.
  if (redraw) SetPos(GetPos(), true);
  return this;
}

void CCScrollBar::GetRange(int& min, int& max) const {
  min = m_nMin;
  max = m_nMax;
}

void CCScrollBar::SetThumbStart(int start) { m_rcThumb = Span(start, start + SCROLL_THUMB_LENGTH); }

// Offsets at or below 0 sit at the track start (a position below the minimum is clamped
// there), offsets at or past the span at its end.
void CCScrollBar::PlaceThumb() {
  // During a drag the thumb follows the mouse, so a SetPos from the parent stores the offset but
  // must not pull the thumb away.
  if (m_bDragging) return;
  const int s = TrackStart();
  if (m_nOffset <= 0) {
    SetThumbStart(s);
  } else if (m_nOffset < m_nSpan) {
    // With 1.49 pixels per unit and a track start of 18, offset 50 gives 92.5, rounded up to 93.
    SetThumbStart(static_cast<int>(std::ceil(m_nOffset * m_dPixelsPerUnit + s)));
  } else {
    SetThumbStart(m_nLength - s - SCROLL_THUMB_LENGTH);
  }
}

// Returns the previous offset from the minimum, not the previous position. The new offset is
// stored unclamped; only the thumb's place is limited to the track.
int CCScrollBar::SetPos(int position, bool redraw) {
  const int previous = m_nOffset;
  const ui::Rect oldThumb = m_rcThumb;
  m_nOffset = position - m_nMin;
  PlaceThumb();
  if (redraw && IsCreated()) {
    if (m_bHeld && (m_nPressPart == SCROLL_TRACK_BEFORE || m_nPressPart == SCROLL_TRACK_AFTER)) {
      RedrawNow(*this);
    } else {
      // Both the old and the new place need painting, or the old thumb image would remain.
      InvalidateRect(oldThumb, false);
      InvalidateRect(m_rcThumb, false);
      UpdateWindow();
    }
  }
  return previous;
}

// The code goes in the low word of wParam and the position in the high word. lParam carries the
// address of this object, not a window handle. SendMessage returns after the parent has handled
// it, so m_nOffset may already have changed by then.
void CCScrollBar::Request(ui::WPARAM code, int position) {
  if (!GetParent()) return;
  GetParent()->SendMessage(m_bVertical ? ui::WM_VSCROLL : ui::WM_HSCROLL, ui::MAKEWPARAM(static_cast<int>(code), position),
                           reinterpret_cast<ui::LPARAM>(this));
}

// Positive steps move toward the start. Nothing is sent when the clamped offset equals the current
// one, as at either end.
void CCScrollBar::ScrollBy(int steps) {
  const int n = std::clamp(m_nOffset - steps, 0, m_nSpan);
  if (n != m_nOffset) Request(ui::SB_THUMBPOSITION, n);
}

CCScrollBar* CCScrollBar::SetEnable(bool enable) {
  m_bEnable = enable;
  // Painting a disabled bar stretches the thumb rectangle over the whole track, so its real place
  // is worked out again.
  if (enable) PlaceThumb();
  RedrawNow(*this);
  return this;
}

CCScrollBar* CCScrollBar::Show(bool show) {
  ShowControl(*this, m_bShown, show, ui::Show::NoActivate, true);
  return this;
}

CCScrollBar* CCScrollBar::MoveTo(ui::Point at, bool redraw) {
  // Done before the move, while the window still covers the area it is about to leave.
  if (redraw) InvalidateControlArea(this);
  const ui::Rect r = GetWindowRect();
  MoveWindow(ui::Rect::FromSize(at.x, at.y, r.Width(), r.Height()), redraw);
  return this;
}

// Buttons and thumb are tested first; what remains is track, split at the thumb. With the thumb at
// 93..108, a point at 50 is before it and one at 150 after it.
int CCScrollBar::HitTest(ui::Point at) const {
  if (!GetClientRect().Contains(at)) return SCROLL_NONE;
  if (m_rcLineUp.Contains(at)) return SCROLL_LINE_UP;
  if (m_rcLineDown.Contains(at)) return SCROLL_LINE_DOWN;
  if (m_rcThumb.Contains(at)) return SCROLL_THUMB;
  if (m_bPageButtons && m_rcPageUp.Contains(at)) return SCROLL_PAGE_UP;
  if (m_bPageButtons && m_rcPageDown.Contains(at)) return SCROLL_PAGE_DOWN;
  return Along(at) < ThumbStart() ? SCROLL_TRACK_BEFORE : SCROLL_TRACK_AFTER;
}

void CCScrollBar::RepaintPart(int part) {
  // A press on the track also lights the page button on that side, which lies apart from the
  // track, so the whole bar is redrawn.
  if (part == SCROLL_TRACK_BEFORE || part == SCROLL_TRACK_AFTER || part == SCROLL_THUMB) {
    RedrawNow(*this);
    return;
  }
  const ui::Rect* r = part == SCROLL_LINE_UP     ? &m_rcLineUp
                      : part == SCROLL_LINE_DOWN ? &m_rcLineDown
                      : part == SCROLL_PAGE_UP   ? &m_rcPageUp
                      : part == SCROLL_PAGE_DOWN ? &m_rcPageDown
                                                 : nullptr;
  if (r) InvalidateRect(*r, true);
  UpdateWindow();
}

void CCScrollBar::Press(ui::Point at) {
  // A disabled bar still takes the focus, but starts no hold.
  if (!m_bEnable) {
    SetFocus();
    return;
  }
  SetCapture();
  m_bHeld = true;
  m_bThumbMoved = false;
  m_ptLast = at;
  m_nPressPart = HitTest(at);
  m_nHoverPart = m_nPressPart;
  // Stays -1 when the bar already stands at the end asked for: the part still looks pressed, but
  // no request goes out.
  int code = -1;
  switch (m_nPressPart) {
    case SCROLL_PAGE_UP:
    case SCROLL_TRACK_BEFORE:
      if (m_nOffset > 0) code = ui::SB_PAGEUP;
      break;
    case SCROLL_LINE_UP:
      if (m_nOffset > 0) code = ui::SB_LINEUP;
      break;
    case SCROLL_TRACK_AFTER:
    case SCROLL_PAGE_DOWN:
      if (m_nOffset < m_nSpan) code = ui::SB_PAGEDOWN;
      break;
    case SCROLL_LINE_DOWN:
      if (m_nOffset < m_nSpan) code = ui::SB_LINEDOWN;
      break;
    // Remembers where on the thumb the mouse took hold, so the thumb does not jump to the pointer.
    // A press at 100 on a thumb starting at 93 gives 7.
    case SCROLL_THUMB: m_nGrab = Along(at) - ThumbStart(); break;
    default: break;
  }
  if (m_nPressPart != SCROLL_THUMB) {
    // Painted before the request, so the pressed look shows before the parent does its work.
    RepaintPart(m_nPressPart);
    if (code >= 0) Request(static_cast<ui::WPARAM>(code));
  }
  SetFocus();
  m_Repeat.Begin(*this);
}

void CCScrollBar::OnTimer(ui::UINT id) {
  if (!m_Repeat.OnTimer(*this, id, m_bHeld)) return;
  // A resting mouse ends the drag state, which lets SetPos place the thumb again while a button or
  // the track repeats.
  m_bDragging = false;
  // Repeats pause while the pointer is off the pressed part. On the track this also stops the
  // paging once the thumb arrives under the pointer.
  if (HitTest(m_ptLast) != m_nPressPart) return;
  const bool above = m_nOffset > 0;
  const bool below = m_nOffset < m_nSpan;
  switch (m_nPressPart) {
    case SCROLL_LINE_UP:
      if (above) Request(ui::SB_LINEUP);
      break;
    case SCROLL_PAGE_UP:
      if (above) Request(ui::SB_PAGEUP);
      break;
    case SCROLL_LINE_DOWN:
      if (below) Request(ui::SB_LINEDOWN);
      break;
    case SCROLL_PAGE_DOWN:
      if (below) Request(ui::SB_PAGEDOWN);
      break;
    case SCROLL_TRACK_BEFORE:
      if (above && below) Request(ui::SB_PAGEUP);
      break;
    case SCROLL_TRACK_AFTER:
      if (above && below) Request(ui::SB_PAGEDOWN);
      break;
    case SCROLL_THUMB:
      // A held thumb has nothing to repeat. The grab is measured again from where the thumb now
      // stands, so the next move continues from there.
      m_Repeat.StopRepeat(*this);
      m_nGrab = Along(m_ptLast) - ThumbStart();
      RedrawNow(*this);
      break;
    default: break;
  }
}

void CCScrollBar::OnMouseMove(ui::Point at) {
  if (!m_bHeld) return;
  // Set for every held part, not just the thumb: PartLooksPressed then follows the pointer.
  m_bDragging = true;
  m_ptLast = at;
  m_nPrevHoverPart = m_nHoverPart;
  m_nHoverPart = HitTest(at);
  if (m_nPressPart == SCROLL_THUMB) {
    m_bThumbMoved = true;
    SetCursor(ui::ghGrabCursor);
    const int s = TrackStart();
    int t = Along(at) - m_nGrab;
    // Spreads the span + 1 offsets evenly over the travel. With a span of 100 and 149 pixels, 75
    // pixels from the track start give 75 * 101 / 149 = 50.8, cut to 50.
    int n = static_cast<int>((t - s) * (m_nSpan + 1) / (m_nSpan * m_dPixelsPerUnit));
    // Before the track start, or with an empty or reversed range, the thumb is pinned to the
    // start.
    if (t < s || m_nMax <= m_nMin) {
      t = s;
      n = 0;
    }
    // At the end the offset is set to the span itself, because the formula would give span + 1 at
    // full travel.
    if (t + SCROLL_THUMB_LENGTH >= m_nLength - s) {
      t = m_nLength - s - SCROLL_THUMB_LENGTH;
      n = m_nSpan;
    }
    // The thumb is drawn under the pointer at once, without waiting for the parent's answer.
    if (t != ThumbStart()) {
      SetThumbStart(t);
      InvalidateRect(Span(s, m_nLength - s), true);
      UpdateWindow();
    }
    // Several pixels can share one offset (74 and 75 both give 50 above), so a request goes out
    // only when the offset differs.
    if (n != m_nOffset) Request(ui::SB_THUMBPOSITION, n);
    return;
  }
  const bool wasOn = m_nPrevHoverPart == m_nPressPart;
  const bool isOn = m_nHoverPart == m_nPressPart;
  // Repaints only when the pointer crosses the edge of the pressed part, not on each move.
  if (wasOn != isOn) RepaintPart(m_nPressPart);
}

void CCScrollBar::Release(ui::Point at) {
  // The timer stops even when the capture has already gone elsewhere.
  m_Repeat.Stop(*this);
  if (ui::Window::GetCapture() != this) return;
  m_bHeld = false;
  m_bDragging = false;
  ui::Window::ReleaseCapture();
  m_ptLast = at;
  SetCursor(ui::ghHandCursor);
  RepaintPart(m_nPressPart);
  if (m_nPressPart == SCROLL_THUMB) {
    // With the drag over, SetPos moves the thumb from the pointer to the exact place of its
    // offset: dropped at 92 with offset 50, it settles at 93.
    SetPos(GetPos(), true);
    if (m_bThumbMoved) Request(ui::SB_ENDSCROLL);
  }
  m_nHoverPart = SCROLL_NONE;
}

// A press on the track lights the page button of the same side, since both ask for a page. Once
// the mouse has moved off the pressed part, nothing looks pressed.
bool CCScrollBar::PartLooksPressed(int part) const {
  if (!m_bHeld || (m_bDragging && m_nHoverPart != m_nPressPart)) return false;
  switch (m_nPressPart) {
    case SCROLL_LINE_UP: return part == SCROLL_LINE_UP;
    case SCROLL_LINE_DOWN: return part == SCROLL_LINE_DOWN;
    case SCROLL_PAGE_UP:
    case SCROLL_TRACK_BEFORE: return part == SCROLL_PAGE_UP;
    case SCROLL_PAGE_DOWN:
    case SCROLL_TRACK_AFTER: return part == SCROLL_PAGE_DOWN;
    default: return false;
  }
}

void CCScrollBar::DrawArrow(ui::DC& dc, int x, int y, int direction) const {
  // Four lines of 1, 3, 5 and 7 pixels, the apex toward the direction (kUp: toward the start).
  for (int i = 0; i < 4; ++i) {
    const int row = direction == kUp ? i : 3 - i;
    const int half = i;
    if (m_bVertical) {
      dc.FillSolidRect({x + 3 + 3 - half, y + row, x + 3 + 3 + half + 1, y + row + 1}, ui::kBlack);
    } else {
      dc.FillSolidRect({x + row, y + 3 + 3 - half, x + row + 1, y + 3 + 3 + half + 1}, ui::kBlack);
    }
  }
}

void CCScrollBar::DrawPart(ui::DC& dc, const ui::Rect& r, int arrowKind, bool pressed) const {
  dc.FrameRect(r, ui::kBlack);
  const ui::Rect frame1{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Starts one pixel further in at the left and top but shares the right and bottom edges with
  // frame1. After the fill, the first colour is left on the left and top and the second on the
  // right and bottom, which makes the bevel; a press swaps light for dark.
  const ui::Rect frame2{r.left + 2, r.top + 2, r.right - 1, r.bottom - 1};
  dc.FrameRect(frame1, pressed ? kRaisedDark : kRaisedLight);
  dc.FrameRect(frame2, pressed ? kRaisedFill : kRaisedDark);
  dc.FillSolidRect({frame2.left, frame2.top, frame2.right - 1, frame2.bottom - 1}, pressed ? kPressedFill : kRaisedFill);
  // Places along the axis of the arrows of a part (single: 7; page buttons: 4 and 9).
  auto at = [&](int along, int direction) {
    if (m_bVertical) {
      DrawArrow(dc, r.left, r.top + along, direction);
    } else {
      DrawArrow(dc, r.left + along, r.top, direction);
    }
  };
  switch (arrowKind) {
    case kUp:
    case kDown: at(7, arrowKind); break;
    case kDoubleUp: at(4, kUp), at(9, kUp); break;
    case kDoubleDown: at(4, kDown), at(9, kDown); break;
    default: break;
  }
}

void CCScrollBar::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  const int s = TrackStart();
  if (!m_bEnable) {
    dc.FillSolidRect(client, kDisabledBar);
    for (const ui::Rect* r : {&m_rcLineUp, &m_rcLineDown}) dc.FrameRect(*r, kDisabledOutline);
    if (m_bPageButtons) {
      dc.FrameRect(m_rcPageUp, kDisabledOutline);
      dc.FrameRect(m_rcPageDown, kDisabledOutline);
    }
    // The thumb rectangle itself is overwritten here, so ThumbStart reports the track start until
    // PlaceThumb runs again.
    m_rcThumb = Span(s, m_nLength - s);
    dc.FrameRect(m_rcThumb, kDisabledOutline);
  } else {
    dc.FillSolidRect(client, kBarColour);
    DrawPart(dc, m_rcLineUp, kUp, PartLooksPressed(SCROLL_LINE_UP));
    DrawPart(dc, m_rcLineDown, kDown, PartLooksPressed(SCROLL_LINE_DOWN));
    if (m_bPageButtons) {
      DrawPart(dc, m_rcPageUp, kDoubleUp, PartLooksPressed(SCROLL_PAGE_UP));
      DrawPart(dc, m_rcPageDown, kDoubleDown, PartLooksPressed(SCROLL_PAGE_DOWN));
    }
    dc.DrawBitmap(ThumbBitmap(m_bVertical), m_rcThumb.left, m_rcThumb.top);
    dc.FrameRect(client, ui::kBlack);
  }
  // Drawn last so that the bar's own frame does not cover it.
  if (m_bFocused) {
    const int w = client.Width();
    const int h = client.Height();
    const ui::Pen old = dc.SelectPen(ui::Pen::Solid(FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH));
    const ui::Point frame[] = {{0, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}, {1, 0}};
    dc.Polyline(frame, 5);
    dc.SelectPen(old);
  }
}

ui::LRESULT CCScrollBar::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_LBUTTONDBLCLK:
      // Either mouse button works, but a second one pressed during a hold is ignored. The matching
      // tests below end the hold only when the last of the two goes up.
      if (!(wParam & ui::MK_RBUTTON)) Press(at);
      return 0;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK:
      if (!(wParam & ui::MK_LBUTTON)) Press(at);
      return 0;
    case ui::WM_LBUTTONUP:
      if (!(wParam & ui::MK_RBUTTON)) Release(at);
      return 0;
    case ui::WM_RBUTTONUP:
      if (!(wParam & ui::MK_LBUTTON)) Release(at);
      return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(at); return 0;
    case ui::WM_TIMER: OnTimer(static_cast<ui::UINT>(wParam)); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_SETFOCUS:
      m_bFocused = true;
      GetSkinHost().SetFocusId(GetDlgCtrlID());
      if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
      RedrawNow(*this);
      return 0;
    case ui::WM_KILLFOCUS:
      m_bFocused = false;
      // Losing the focus cancels a hold: without this the timer would go on and the bar would keep
      // the capture.
      if (m_bHeld) {
        m_Repeat.Stop(*this);
        if (ui::Window::GetCapture() == this) ui::Window::ReleaseCapture();
        m_bHeld = false;
        m_bDragging = false;
      }
      RedrawNow(*this);
      return 0;
    case WMU_JOG:
      if (m_bEnable) {
        const bool page = lParam == 1;
        // The cast brings back the sign of the step count. One message gives one request, however
        // large the count; positive means toward the start.
        if (static_cast<ui::LPARAM>(wParam) > 0) {
          Request(page ? ui::SB_PAGEUP : ui::SB_LINEUP);
        } else {
          Request(page ? ui::SB_PAGEDOWN : ui::SB_LINEDOWN);
        }
      }
      return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

// With current 95, page 10 and range 0..100, SB_PAGEDOWN gives 105, clamped to 100. SB_ENDSCROLL
// falls to the default and gives no position. The clamp needs min <= max.
std::optional<int> ScrollRequestPosition(ui::WPARAM code, int position, int current, int page, int min, int max) {
  int next = current;
  switch (code) {
    case ui::SB_LINEUP: next = current - 1; break;
    case ui::SB_LINEDOWN: next = current + 1; break;
    case ui::SB_PAGEUP: next = current - page; break;
    case ui::SB_PAGEDOWN: next = current + page; break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: next = position; break;
    case ui::SB_TOP: next = min; break;
    case ui::SB_BOTTOM: next = max; break;
    default: return std::nullopt;
  }
  return std::clamp(next, min, max);
}

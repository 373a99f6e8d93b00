#pragma once
// CCScrollBar: the program's own scroll bar, 13 pixels thick, vertical or horizontal, with
// an optional pair of page buttons. It talks to its parent with the standard scroll
// requests (WM_VSCROLL / WM_HSCROLL) and moves only when the parent calls SetPos.
#include <cstdint>
#include <optional>

#include "controls/values/auto_repeat.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr ui::UINT SCROLL_REPEAT_TIMER = 1200;
constexpr ui::UINT SCROLL_REPEAT_PERIOD_MS = 50;
constexpr int SCROLL_BAR_THICKNESS = 13;
constexpr int SCROLL_THUMB_LENGTH = 15;

// Parts of the bar under a point.
enum ScrollPart {
  SCROLL_NONE = 0,
  SCROLL_PAGE_UP = 1,
  SCROLL_LINE_UP = 2,
  SCROLL_TRACK_BEFORE = 3,
  SCROLL_THUMB = 4,
  SCROLL_TRACK_AFTER = 5,
  SCROLL_LINE_DOWN = 6,
  SCROLL_PAGE_DOWN = 7,
};

// The position a scroll request (WM_VSCROLL / WM_HSCROLL code and thumb position) asks of a
// bar standing at `current` with the range min..max and a page of `page` steps, clamped to the
// range; none for a request that moves nothing (the end of a scroll).
std::optional<int> ScrollRequestPosition(ui::WPARAM code, int position, int current, int page, int min, int max);

class CCScrollBar : public ui::Window {
 public:
  CCScrollBar();
  ~CCScrollBar() override;

  CCScrollBar* Create(ui::Point origin, ui::Window* parent, int length, bool vertical, bool pageButtons, ui::UINT id);
  CCScrollBar* SetRange(int min, int max, bool redraw);
  void GetRange(int& min, int& max) const;
  int SetPos(int position, bool redraw);
  int GetPos() const { return m_nMin + m_nOffset; }
  void ScrollBy(int steps);
  CCScrollBar* SetEnable(bool enable);
  bool IsEnabled() const { return m_bEnable; }
  CCScrollBar* Show(bool show);
  CCScrollBar* MoveTo(ui::Point at, bool redraw);

  // The thumb's start along the bar's axis.
  int ThumbStart() const { return m_bVertical ? m_rcThumb.top : m_rcThumb.left; }
  int HitTest(ui::Point at) const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int TrackStart() const;
  int Travel() const;
  int Along(ui::Point p) const { return m_bVertical ? p.y : p.x; }
  ui::Rect Span(int from, int to) const;
  void Layout();
  void PlaceThumb();
  void SetThumbStart(int start);
  void Request(ui::WPARAM code, int position = 0);
  void RepaintPart(int part);
  void Press(ui::Point at);
  void Release(ui::Point at);
  void OnMouseMove(ui::Point at);
  void OnTimer(ui::UINT id);
  void OnPaint();
  void DrawPart(ui::DC& dc, const ui::Rect& r, int arrowKind, bool pressed) const;
  void DrawArrow(ui::DC& dc, int x, int y, int direction) const;
  bool PartLooksPressed(int part) const;

  bool m_bHeld = false;
  bool m_bShown = true;
  ui::Rect m_rcThumb;
  ui::Rect m_rcLineUp;
  ui::Rect m_rcLineDown;
  ui::Rect m_rcPageUp;
  ui::Rect m_rcPageDown;
  ui::Point m_ptLast;
  bool m_bVertical = true;
  int32_t m_nLength = 0;
  int32_t m_nOffset = 0;
  int32_t m_nSpan = 100;
  int32_t m_nMin = 0;
  int32_t m_nMax = 100;
  int32_t m_nGrab = 0;
  int32_t m_nPressPart = SCROLL_NONE;
  int32_t m_nHoverPart = SCROLL_NONE;
  int32_t m_nPrevHoverPart = SCROLL_NONE;
  double m_dPixelsPerUnit = 0;
  bool m_bFocused = false;
  bool m_bPageButtons = false;
  bool m_bDragging = false;
  // The thumb moved since the press: the release then ends the drag, even when the repeat
  // timer cleared m_bDragging while the mouse rested.
  bool m_bThumbMoved = false;
  bool m_bEnable = true;
  AutoRepeat m_Repeat{SCROLL_REPEAT_TIMER, SCROLL_REPEAT_PERIOD_MS};
};

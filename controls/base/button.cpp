/*
 * Turns mouse, Enter key and focus messages into a changing look and notifications to the parent,
 * then paints the result. WindowProc hands the messages to Press, OnMouseMove, Release and OnKey,
 * which may change m_nLook and notify but leave m_nState alone; the parent answers through
 * SetState, which stores the state for the kinds that keep one. The kind given to Create decides
 * at which step a button reports. OnPaint combines kind, state and look to pick bevel and fill.
 * CCDataButton feeds the same SetState from a bit field, silently, when Refresh is called.
 */
#include "controls/base/button.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/inclusive_rect.h"
#include "controls/base/masked_bitmap.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/shell_state.h"

namespace {

// Looks while held: 0 released, 1 pressed, 2 pressed while turning on, 3 pressed while turning off.
constexpr int kLookReleased = 0;
constexpr int kLookPressed = 1;
constexpr int kLookTurningOn = 2;
constexpr int kLookTurningOff = 3;

// Look codes of PaintButton.
constexpr int kCodeRaised = 1;
constexpr int kCodeSunken = 2;
constexpr int kCodeRaisedOff = 3;
constexpr int kCodeSunkenOn = 4;
constexpr int kCodeNone = 0;

constexpr ui::COLORREF kRaisedLight = 0xFFFFFF;
constexpr ui::COLORREF kRaisedDark = 0x737373;
constexpr ui::COLORREF kSunkenLight = 0x393939;
constexpr ui::COLORREF kSunkenDark = 0xFFFFFF;
constexpr int kBevelWidth = 3;

constexpr ui::COLORREF kLedLit = 0x2939F7;
constexpr ui::COLORREF kLedDark = 0xB5B5B5;
// The LED bar of a hold button: rows from the top, columns from the left, inclusive.
constexpr int kLedOuterRows[] = {7, 11};
constexpr int kLedOuterLeft = 25, kLedOuterRight = 50;
// The inner rows run from 24 to 51, one pixel further on both sides than the outer rows at 25 to
// 50, which rounds the ends of the bar.
constexpr int kLedInnerTop = 8, kLedInnerBottom = 10;
constexpr int kLedInnerLeft = 24, kLedInnerRight = 51;

constexpr ui::COLORREF kGreyedBack = 0xA0A0A0;
constexpr int kDisabledCommandShrink = 3;

constexpr ui::COLORREF kFocusFrameLinked = 0x00FFFF;

// Size of a button made for n characters: 7 pixels a character and 11 of margin, 19 high.
constexpr int kFitCharWidth = 7;
constexpr int kFitMargin = 11;
constexpr int kFitHeight = 19;

// The meaning depends on the kind: 2 from a hold button says the pointer left while held, 2 from
// an auto key says Enter was pressed.
constexpr ui::LPARAM kNotifyOn = 1;
constexpr ui::LPARAM kNotifyOff = 0;
constexpr ui::LPARAM kNotifyLeftWhileHeld = 2;
constexpr ui::LPARAM kNotifyEnterKey = 2;
constexpr ui::LPARAM kNotifyReleased = 255;
constexpr int kMaxState = 2;

constexpr int kSendOperationButtonKind1 = 4;
constexpr int kSendOperationButtonKind2 = 2;
constexpr int kLinkHighShift = 8;

// The cast comes first because another window class may use the same style bits for something
// else.
bool IsRadio(const ui::Window* w) {
  return dynamic_cast<const CCButton*>(w) && (w->GetStyle() & BUTTON_KIND_STYLE_MASK) == BUTTON_RADIO;
}

struct Look {
  int code;
  ui::COLORREF fill;
};

// A toggle or radio that is on stays sunken whether held or not, so only the fill shows the press.
// At state 0 with look 2 it gets the sunken bevel and BUTTON_FACE_DOWN; at state 1 with look 0 the
// same bevel and BUTTON_FACE_ON. The default kinds ignore the state.
Look LookOf(int kind, int state, int look) {
  switch (kind) {
    case BUTTON_TOGGLE:
    case BUTTON_RADIO:
      if (state == 1) return {kCodeSunkenOn, look == kLookReleased ? BUTTON_FACE_ON : BUTTON_FACE_ON_DOWN};
      return look == kLookReleased ? Look{kCodeRaisedOff, BUTTON_FACE_UP} : Look{kCodeSunkenOn, BUTTON_FACE_DOWN};
    case BUTTON_COMMAND:
      return {kCodeNone, 0};
    default:
      return look == kLookReleased ? Look{kCodeRaised, BUTTON_FACE_UP} : Look{kCodeSunken, BUTTON_FACE_DOWN};
  }
}

// Both ends are inclusive, while the rectangle's right and bottom are not, hence the + 1: x0 = 2
// and x1 = 5 fill four pixels.
void HLine(ui::DC& dc, int x0, int x1, int y, ui::COLORREF c) { dc.FillSolidRect({x0, y, x1 + 1, y + 1}, c); }
void VLine(ui::DC& dc, int x, int y0, int y1, ui::COLORREF c) { dc.FillSolidRect({x, y0, x + 1, y1 + 1}, c); }

}  // namespace

CCButton::CCButton() {
  IndicatorMaskBitmap();
  CheckerboardBitmap();
}

CCButton::~CCButton() {
  // Comes before Destroy, so the host is told while the window still exists. It also runs for a
  // button that was not focusable.
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCButton* CCButton::Create(const char* text, uint32_t style, const ui::Rect& rect, ui::Window* parent, ui::UINT id,
                           int kind, bool focusable, ui::COLORREF onColour, ui::COLORREF offColour) {
  // The kind is kept twice: in m_nKind for the button itself and in the style bits, where a
  // sibling reads it through IsRadio.
  m_nKind = kind;
  const uint32_t windowStyle = style | static_cast<uint32_t>(kind) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | ui::WS_CHILD;
  // Must agree with the window's own visibility, because ShowControl compares later requests with
  // this flag.
  m_bVisible = (windowStyle & ui::WS_VISIBLE) != 0;
  ui::Window::Create(parent, InclusiveWindowRect(rect), id, windowStyle, ui::gstrButtonClass);
  if (focusable) GetSkinHost().AddFocusControl(this);
  // The base versions are called by name, since CCButton's own setters would redraw a button that
  // is still being set up.
  CCTextDraw::SetText(text);
  SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  CCTextDraw::SetFont(PAIR_FONT1_BLACK);
  m_crColours[1] = onColour;
  m_crColours[0] = offColour;
  m_bFocusable = focusable;
  UpdateCursor();
  return this;
}

CCButton* CCButton::CreateFitText(const char* text, uint32_t style, ui::Point origin, int n, ui::Window* parent,
                                  ui::UINT id, int kind) {
  // Create reads the rectangle as inclusive, so n = 10 puts the right edge at x + 81 and makes a
  // window 82 wide and 20 high.
  const ui::Rect rect{origin.x, origin.y, origin.x + kFitCharWidth * n + kFitMargin, origin.y + kFitHeight};
  return Create(text, style, rect, parent, id, kind, true, ui::kWhite, ui::kBlack);
}

void CCButton::Redraw() { RedrawNow(*this); }

void CCButton::RepaintArea() { RepaintSurroundings(this); }

// The parent handles this within the call and may call SetState before it returns, so callers
// update their look or state first.
void CCButton::Notify(ui::LPARAM value) {
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_CLICKED, GetDlgCtrlID(), value);
}

void CCButton::UpdateCursor() { SetCursor(m_bEnabled ? ui::ghHandCursor : ui::ghArrowCursor); }

// Momentary, auto-key and command buttons store nothing and act on every accepted call. The other
// kinds return 0 for an unchanged state, which also keeps a parent that echoes the state back from
// looping.
int CCButton::SetState(int state, bool notify) {
  if (state > kMaxState) return 0;
  switch (m_nKind) {
    case BUTTON_MOMENTARY:
    case BUTTON_AUTO_KEY:
      if (notify) Notify(state);
      return 1;
    case BUTTON_HOLD_LED:
      if (state == m_nState) return 0;
      m_nState = state;
      m_nLook = state ? kLookPressed : kLookReleased;
      Redraw();
      if (notify) Notify(state);
      return 1;
    case BUTTON_COMMAND:
      if (notify && GetParent()) GetParent()->SendMessage(WMU_BUTTON_COMMAND, GetDlgCtrlID(), 0);
      return 1;
    case BUTTON_INDICATOR:
      if (state == m_nState) return 0;
      // Nothing is repainted here; the new colour appears with the next paint.
      m_nState = state;
      if (notify) Notify(state);
      return 1;
    default:   // toggle and radio
      if (state == m_nState) return 0;
      m_nState = state;
      RepaintArea();
      // Siblings are released before the parent hears of the new choice. Their SetState(0) does
      // not come back here, since only state 1 releases the group.
      if (m_nKind == BUTTON_RADIO && state == 1) ReleaseRadioGroup();
      if (notify && (m_nKind == BUTTON_TOGGLE || state == 1)) Notify(state);
      return 1;
  }
}

// A group runs from a radio with WS_GROUP up to, but not including, the next such radio in child
// order; other controls are skipped. With A (WS_GROUP), B, C and D (WS_GROUP), turning C on stops
// forward at D, then releases B and A.
void CCButton::ReleaseRadioGroup() {
  ui::Window* parent = GetParent();
  if (!parent) return;
  const std::vector<ui::Window*> siblings = parent->Children();
  const auto self = std::find(siblings.begin(), siblings.end(), this);
  if (self == siblings.end()) return;
  for (auto it = self + 1; it != siblings.end(); ++it) {
    if (!IsRadio(*it)) continue;
    if ((*it)->GetStyle() & WS_GROUP) break;
    (*it)->SendMessage(WMU_RADIO_RELEASE);
  }
  // This button opens its group, so no member lies before it.
  if (GetStyle() & WS_GROUP) return;
  for (auto it = self; it != siblings.begin();) {
    --it;
    if (!IsRadio(*it)) continue;
    (*it)->SendMessage(WMU_RADIO_RELEASE);
    // Tested after the message, unlike in the forward loop, because the radio that opens this
    // group belongs to it.
    if ((*it)->GetStyle() & WS_GROUP) break;
  }
}

CCButton* CCButton::SetEnable(bool enabled) {
  if (enabled == m_bEnabled) return this;
  // A disabled button still handles presses: Press reports them with 0 and takes the focus.
  m_bEnabled = enabled;
  CCTextDraw::SetEnable(enabled);
  UpdateCursor();
  Redraw();
  return this;
}

CCButton* CCButton::SetText(const char* text) {
  // Null compares as an empty caption. Equal texts return early, so repeated calls cost no
  // repaint.
  if (std::strncmp(text ? text : "", m_szText, TEXT_MAX_LENGTH) == 0) return this;
  CCTextDraw::SetText(text);
  Redraw();
  return this;
}

CCButton* CCButton::SetTextSource(uint16_t kind, uint8_t index) {
  if (kind == m_wSourceKind && index == m_bySourceIndex) return this;
  CCTextDraw::SetTextSource(kind, index);
  Redraw();
  return this;
}

CCButton* CCButton::SetFont(int pair) {
  if (pair < 0 || pair >= FONT_COLOUR_PAIR_COUNT) return this;
  if (FontColourPairTable[pair].font == m_nFont && FontColourPairTable[pair].colour == m_crText) return this;
  CCTextDraw::SetFont(pair);
  Redraw();
  return this;
}

CCButton* CCButton::SetBitmap(int resourceId) {
  m_nBitmapId = resourceId;
  m_Face = resourceId == BUTTON_NO_BITMAP ? ui::Bitmap() : ui::Bitmap::FromResource(resourceId);
  Redraw();
  return this;
}

CCButton* CCButton::SetLed(int state) {
  // Stored even when no redraw follows, so a key that is shown later paints the right LED.
  m_nLedState = state;
  // The hold keys are shown only on the lower panel's later pages.
  const int page = GetSkinHost().LowerPanelPage();
  if (page != 0 && page != LOWER_PANEL_HIDDEN) Redraw();
  return this;
}

CCButton* CCButton::SetSendLink(int linkKind, int high, int low) {
  m_nSendLinkKind = linkKind;
  // High and low share one 16-bit value: high 2 and low 5 make 517.
  m_wSendTarget = static_cast<uint16_t>((high << kLinkHighShift) + low);
  return this;
}

CCButton* CCButton::Show(bool visible) {
  ShowControl(*this, m_bVisible, visible, ui::Show::Normal, true);
  return this;
}

CCButton* CCButton::SetStaticEdge(bool on) { return SetEdge(EDGE_STATIC, on); }

CCButton* CCButton::SetBorder(bool on) { return SetEdge(EDGE_BORDER, on); }

CCButton* CCButton::SetEdge(uint32_t edge, bool on) {
  m_nEdges = on ? m_nEdges | edge : m_nEdges & ~edge;
  Redraw();
  return this;
}

CCButton* CCButton::TakeFocus() {
  if (m_bFocusable && IsCreated()) SetFocus();
  return this;
}

CCButton* CCButton::MoveTo(ui::Point origin, bool redraw) {
  const ui::Rect r = GetWindowRect();
  // SetRect takes inclusive edges, hence the - 1: a button 82 wide moved to x = 10 gets right = 91
  // and stays 82 wide.
  return SetRect({origin.x, origin.y, origin.x + r.Width() - 1, origin.y + r.Height() - 1}, redraw);
}

CCButton* CCButton::SetRect(const ui::Rect& rect, bool redraw) {
  // Done before the move, while the control still marks the place it is leaving.
  InvalidateControlArea(this);
  const ui::Rect before = GetWindowRect();
  const ui::Rect after = InclusiveWindowRect(rect);
  MoveWindow(after, redraw);
  // The corners show what lies behind the button: at a new place they are copied again, even
  // when the caller repaints later.
  if (!redraw && (after.left != before.left || after.top != before.top)) Invalidate(true);
  return this;
}

bool CCButton::SendOperationCheck(bool shift) {
  if (!shift || m_nSendLinkKind <= SEND_LINK_NONE) return false;
  ui::Window* view = GetSkinHost().MainView();
  if (view) {
    view->SendMessage(WMU_OPEN_SEND_OPERATION, m_nSendLinkKind == 1 ? kSendOperationButtonKind1 : kSendOperationButtonKind2,
                      m_wSendTarget);
  }
  // The answer depends on shift and link alone; it stays true when there is no main view to
  // receive the message.
  return true;
}

void CCButton::Press(ui::WPARAM flags, ui::Point) {
  if (GetParent()) GetParent()->SendMessage(WMU_BUTTON_PRESSED, GetDlgCtrlID(), m_bEnabled ? 1 : 0);
  // Runs before the enabled check, so Shift works on a disabled linked button as well.
  const bool suppressed = SendOperationCheck((flags & ui::MK_SHIFT) != 0);
  if (!m_bEnabled) {
    TakeFocus();
    return;
  }
  TakeFocus();
  SetCapture();
  // The press flags are set after the focus change, because OnKillFocus clears them.
  m_bCaptured = true;
  m_bPressedInside = true;
  switch (m_nKind) {
    case BUTTON_MOMENTARY:
    case BUTTON_INDICATOR:
      m_nLook = kLookPressed;
      Redraw();
      break;
    case BUTTON_TOGGLE:
    case BUTTON_RADIO:
      if (m_nState == 1) {
        m_nLook = kLookTurningOff;
        Redraw();
      } else {
        m_nLook = kLookTurningOn;
        Redraw();
        // Turning on is reported at the press, turning off at a release inside the button.
        // m_nState waits for the parent's SetState.
        if (!suppressed) Notify(kNotifyOn);
      }
      break;
    case BUTTON_HOLD_LED:
    case BUTTON_AUTO_KEY:
      m_nLook = kLookPressed;
      Redraw();
      if (!suppressed) Notify(kNotifyOn);
      break;
    default:
      break;
  }
}

void CCButton::Release(ui::WPARAM, ui::Point) {
  // A disabled button took no capture in Press, so its release ends here.
  if (ui::Window::GetCapture() != this) return;
  m_bCaptured = false;
  ui::Window::ReleaseCapture();
  if (!m_bPressedInside) return;
  const int look = m_nLook;
  if (m_nKind != BUTTON_COMMAND) {
    m_nLook = kLookReleased;
    Redraw();
  }
  switch (m_nKind) {
    case BUTTON_MOMENTARY: Notify(kNotifyOn); break;
    case BUTTON_TOGGLE:
    case BUTTON_RADIO:
      // The parent may have set state 1 during this very press. The look saved before the reset
      // tells a press that began on a lit button from one that turned it on, so one click cannot
      // do both.
      if (m_nState == 1 && look == kLookTurningOff) Notify(kNotifyOff);
      break;
    case BUTTON_HOLD_LED:
    case BUTTON_INDICATOR: Notify(kNotifyOff); break;
    case BUTTON_AUTO_KEY: Notify(kNotifyReleased); break;
    default: break;
  }
}

void CCButton::OnMouseMove(ui::Point point) {
  if (!m_bCaptured) return;
  // Once false, this stays false until the next press: dragging back in does not re-arm the
  // button.
  if (!GetClientRect().Contains(point)) m_bPressedInside = false;
  // Lets the lines below run once per press. Release then finds m_bPressedInside false and sends
  // nothing, so a hold button or auto key reports its end once.
  if (m_nLook == kLookReleased || m_bPressedInside) return;
  m_nLook = kLookReleased;
  Redraw();
  if (m_nKind == BUTTON_HOLD_LED) Notify(kNotifyLeftWhileHeld);
  if (m_nKind == BUTTON_AUTO_KEY) Notify(kNotifyReleased);
}

ui::LRESULT CCButton::OnKey(ui::WPARAM key, ui::LPARAM shift) {
  if (key != KEY_ENTER) return 0;
  const bool suppressed = SendOperationCheck(shift == 1);
  // Enter counts as handled but notifies nobody while the button is disabled or held by the mouse.
  if (!m_bEnabled || m_bCaptured) return 1;
  switch (m_nKind) {
    case BUTTON_MOMENTARY:
      if (!suppressed) Notify(kNotifyOn);
      return 1;
    case BUTTON_TOGGLE:
    case BUTTON_RADIO:
      if (!suppressed) Notify(m_nState == 0 ? kNotifyOn : kNotifyOff);
      return 1;
    case BUTTON_AUTO_KEY:
      if (!suppressed) Notify(kNotifyEnterKey);
      return 1;
    case BUTTON_INDICATOR:
      if (!suppressed) Notify(kNotifyOff);
      return 1;
    // Hold and command buttons leave Enter unhandled.
    default:
      return 0;
  }
}

void CCButton::OnSetFocus() {
  m_bHasFocus = true;
  GetSkinHost().SetFocusId(GetDlgCtrlID());
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
  RepaintArea();
}

// Ends a press in progress: with m_bPressedInside cleared, a later mouse release reports nothing.
// A hold button also falls back to state 0 without notifying.
void CCButton::OnKillFocus() {
  m_bHasFocus = false;
  m_bCaptured = false;
  m_bPressedInside = false;
  m_nLook = kLookReleased;
  if (m_nKind == BUTTON_HOLD_LED) m_nState = 0;
  if (GetTopPopupIndex() != PAGE_LEVEL && GetParent()) {
    InvalidateControlAreaIn(GetParent(), this);
    if (GetParent()->GetParent()) InvalidateControlAreaIn(GetParent()->GetParent(), this);
  } else {
    InvalidateControlArea(this);
  }
  Invalidate(true);
}

void CCButton::PaintButton(ui::DC& dc, int lookCode, ui::COLORREF fill) {
  ui::COLORREF light = 0;
  ui::COLORREF dark = 0;
  if (lookCode == kCodeRaised || lookCode == kCodeRaisedOff) {
    light = kRaisedLight, dark = kRaisedDark;
  } else if (lookCode == kCodeSunken || lookCode == kCodeSunkenOn) {
    light = kSunkenLight, dark = kSunkenDark;
  } else {
    // Code 0 draws nothing, so a command button shows its bitmap straight on the copied
    // background.
    return;
  }
  const ui::Rect c = GetClientRect();
  // r and b are the last pixels inside the client area. One pixel of outline and two of bevel make
  // up kBevelWidth: an 82 by 20 button has r = 81 and b = 19, and its fill covers columns 3 to 78
  // and rows 3 to 16.
  const int l = c.left, t = c.top, r = c.right - 1, b = c.bottom - 1;
  // Outline without its corner pixels, and the four pixels diagonally inside the corners.
  HLine(dc, l + 1, r - 1, t, ui::kBlack);
  HLine(dc, l + 1, r - 1, b, ui::kBlack);
  VLine(dc, l, t + 1, b - 1, ui::kBlack);
  VLine(dc, r, t + 1, b - 1, ui::kBlack);
  for (const ui::Point p : {ui::Point{l + 1, t + 1}, {r - 1, t + 1}, {l + 1, b - 1}, {r - 1, b - 1}}) dc.SetPixel(p.x, p.y, ui::kBlack);
  // The strokes are staggered so that light and dark meet without overlapping: the light row t + 2
  // ends at r - 3, just before the dark column at r - 2.
  HLine(dc, l + 2, r - 2, t + 1, light);
  HLine(dc, l + 1, r - 3, t + 2, light);
  VLine(dc, l + 1, t + 3, b - 2, light);
  VLine(dc, l + 2, t + 3, b - 2, light);
  VLine(dc, r - 2, t + 2, b - 2, dark);
  VLine(dc, r - 1, t + 2, b - 2, dark);
  HLine(dc, l + 3, r - 3, b - 2, dark);
  HLine(dc, l + 2, r - 2, b - 1, dark);
  dc.FillSolidRect({l + kBevelWidth, t + kBevelWidth, r - kBevelWidth + 1, b - kBevelWidth + 1}, fill);
}

void CCButton::DrawFace(ui::DC& dc) {
  const ui::Rect c = GetClientRect();
  // A hold button shows its LED in place of a bitmap, even if SetBitmap gave it one.
  if (m_nKind == BUTTON_HOLD_LED) {
    const ui::COLORREF led = m_nLedState == 1 ? kLedLit : kLedDark;
    for (int row : kLedOuterRows) HLine(dc, c.left + kLedOuterLeft, c.left + kLedOuterRight, c.top + row, led);
    for (int row = kLedInnerTop; row <= kLedInnerBottom; ++row) {
      HLine(dc, c.left + kLedInnerLeft, c.left + kLedInnerRight, c.top + row, led);
    }
    return;
  }
  if (m_Face.IsNull()) return;
  const int bw = m_Face.Width();
  const int bh = m_Face.Height();
  // Both halves are rounded down separately: a 15 pixel bitmap in an 82 pixel client area starts
  // at 41 - 7 = 34. A bitmap larger than the button starts at a negative offset.
  const int x = c.Width() / 2 - bw / 2;
  const int y = c.Height() / 2 - bh / 2;
  if (m_nKind == BUTTON_INDICATOR) {
    dc.DrawBitmap(m_Face, x, y);
    PaintThroughMask(dc, x, y, bw, bh, IndicatorMaskBitmap(), m_crColours[m_nState == 1 ? 1 : 0]);
  } else if (!m_bEnabled && m_nKind == BUTTON_COMMAND) {
    // Drops the last three columns and rows of the face: a 24 by 24 bitmap is copied as 21 by 21.
    dc.BitBlt(x, y, bw - kDisabledCommandShrink, bh - kDisabledCommandShrink, m_Face, 0, 0, ui::SRCCOPY);
  } else if (!m_bEnabled) {
    dc.FillSolidRect(ui::Rect::FromSize(x, y, bw, bh), kGreyedBack);
    DrawMaskedBitmap(x, y, bw, bh, dc, m_Face, CheckerboardBitmap());
  } else {
    dc.DrawBitmap(m_Face, x, y);
  }
}

void CCButton::OnPaint() {
  ui::PaintDC dc(this);
  // The background goes first because the bevel leaves the corner pixels open. Caption, edges and
  // focus frame follow the face so that they stay on top of it.
  PaintBehind(*this, dc);
  const Look look = LookOf(m_nKind, m_nState, m_nLook);
  PaintButton(dc, look.code, look.fill);
  DrawFace(dc);
  Draw(dc, GetClientRect());
  DrawEdges(dc, GetClientRect(), m_nEdges);
  if (m_bFocusable && m_bHasFocus) {
    DrawFocusFrame(dc, GetClientRect(), m_nSendLinkKind > SEND_LINK_NONE ? kFocusFrameLinked : FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH);
  }
}

ui::LRESULT CCButton::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point point{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (m_Mouse.Filter(msg, wParam)) {
    case MouseButtonRule::Action::Down: Press(wParam, point); return 0;
    case MouseButtonRule::Action::Up: Release(wParam, point); return 0;
    case MouseButtonRule::Action::None: break;
  }
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(point); return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: OnKillFocus(); return 0;
    case ui::WM_ENABLE:
      // Changes the caption's look only; m_bEnabled, which decides about presses, follows
      // SetEnable.
      CCTextDraw::SetEnable(wParam != 0);
      Redraw();
      return 0;
    case WMU_RADIO_RELEASE:
      // Silent, because the radio that was turned on does the reporting.
      if (m_nKind == BUTTON_RADIO && m_nState == 1) SetState(0, false);
      return 0;
    case WMU_KEY: return OnKey(wParam, lParam);
    case WMU_TEXT_SOURCE_CHANGED:
      if (SourceMatches(wParam, lParam)) Redraw();
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

// Keeps the pointer, so the byte must outlive the binding or Reset must come first. The button
// follows the byte only when Refresh is called.
void CCDataButton::Bind(const uint8_t* byte, uint8_t mask, uint8_t onValue) {
  m_pByte = byte;
  m_byMask = mask;
  m_byOnValue = onValue;
}

void CCDataButton::SetTexts(const char* offText, const char* onText) {
  m_pszOffText = offText;
  m_pszOnText = onText;
  m_bHasTexts = true;
}

void CCDataButton::Refresh() {
  // onValue is compared in place, not shifted down: with mask 0x0C and onValue 0x04, a byte of
  // 0x17 masks to 0x04 and means on. An onValue with bits outside the mask can never match.
  if (m_pByte) SetState((*m_pByte & m_byMask) == m_byOnValue ? 1 : 0, false);
  if (m_bHasTexts) SetText(GetState() == 0 ? m_pszOffText : m_pszOnText);
}

// The texts stay, so a later Refresh keeps the state but still sets the caption that goes with it.
void CCDataButton::Reset() {
  m_pByte = nullptr;
  m_byMask = 0;
  m_byOnValue = 0;
}

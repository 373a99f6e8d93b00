/*
 * Paints a text or picture box, handles clicks on it and keeps the list of labels that blink.
 * Setters store a value and ask for a repaint where the look depends on it, and OnPaint works out
 * the look from the stored state. Mouse buttons go to the owner first, then through the m_Mouse
 * filter to Press and Release; a press ends in EndPress, reached by release, loss of capture or
 * loss of focus. Blinking labels are chained through their own m_pNextBlinking, with one head and
 * one phase for the program, so a label has to leave the chain before it dies.
 */
#include "controls/text/label.h"

#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/masked_bitmap.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr ui::COLORREF kBlinkOffColour = 0x000000;
constexpr int kBevelOffset = 1;

CCLabel* gBlinkHead = nullptr;
bool gBlinkPhase = false;

}  // namespace

CCLabel::CCLabel() { CheckerboardBitmap(); }

CCLabel::~CCLabel() {
  Unlink();
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCLabel* CCLabel::Create(const char* text, const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool forwardToOwner) {
  m_pOwner = parent;
  m_bForwardToOwner = forwardToOwner;
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_CLIPSIBLINGS, ui::gstrLabelClass);
  // The base class setters are called directly because the label's own versions would ask for a
  // repaint at each change.
  CCTextDraw::SetText(text);
  CCTextDraw::SetFont(PAIR_FONT2_WHITE);
  CCTextDraw::SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  m_crTextColour = 0xFFFFFF;
  SetColour(m_crTextColour);
  UpdateCursor();
  return this;
}

void CCLabel::Redraw() { RedrawNow(*this); }

CCLabel* CCLabel::SetText(const char* text) {
  m_bHasBitmapFace = false;
  // In this mode text is drawn over whatever the label already shows, so a new fill has to be
  // pending to wipe the old letters.
  if (m_bFillOnChangeOnly) m_bBackFilled = false;
  // Compares as much as is stored: a longer text that differs only past TEXT_MAX_LENGTH counts as
  // unchanged.
  if (std::strncmp(text ? text : "", m_szText, TEXT_MAX_LENGTH) == 0) return this;
  CCTextDraw::SetText(text);
  Redraw();
  return this;
}

CCLabel* CCLabel::SetTextSource(uint16_t kind, uint8_t index) {
  CCTextDraw::SetTextSource(kind, index);
  Redraw();
  return this;
}

CCLabel* CCLabel::SetFont(int pair) {
  if (pair < 0 || pair >= FONT_COLOUR_PAIR_COUNT) return this;
  if (FontColourPairTable[pair].font == m_nFont && FontColourPairTable[pair].colour == m_crTextColour) return this;
  // OnPaint sets the drawing colour from m_crTextColour each time, so a colour given only to the
  // base class would be lost at the next paint.
  m_crTextColour = FontColourPairTable[pair].colour;
  CCTextDraw::SetFont(pair);
  Redraw();
  return this;
}

CCLabel* CCLabel::SetTextColour(ui::COLORREF colour) {
  if (colour == m_crTextColour) return this;
  m_crTextColour = colour;
  SetColour(colour);
  Redraw();
  return this;
}

CCLabel* CCLabel::SetAlign(int horizontal, int vertical) {
  if (horizontal == m_nHAlign && vertical == m_nVAlign) return this;
  CCTextDraw::SetAlign(horizontal, vertical);
  // A label keeps its picture until it is drawn again: one drawn when its font was set would
  // otherwise go on showing the text where the old alignment put it.
  Redraw();
  return this;
}

CCLabel* CCLabel::SetEnable(bool enabled) {
  if (enabled == m_bEnabled) return this;
  m_bEnabled = enabled;
  CCTextDraw::SetEnable(enabled);
  Redraw();
  return this;
}

CCLabel* CCLabel::SetBackColour(ui::COLORREF colour, bool fillOnChangeOnly) {
  m_bFillOnChangeOnly = fillOnChangeOnly;
  // A label starts with m_bBackFilled true and so shows what lies behind it; even its default
  // colour must get past this test once to make it opaque. After that the flag stays false and
  // each paint fills, unless fillOnChangeOnly lets the first fill set it again.
  if (colour == m_crBack && !m_bBackFilled) return this;
  m_crBack = colour;
  m_bBackFilled = false;
  Redraw();
  return this;
}

CCLabel* CCLabel::SetBitmap(int resourceId, bool force) {
  if (resourceId == m_nBitmapId && !force) return this;
  m_nBitmapId = resourceId;
  m_Face = resourceId ? ui::Bitmap::FromResource(resourceId) : ui::Bitmap();
  m_bHasBitmapFace = resourceId != 0;
  Redraw();
  return this;
}

CCLabel* CCLabel::SetTransparentBitmap(bool on) {
  if (on == m_bGreyedBitmap) return this;
  m_bGreyedBitmap = on;
  return SetBitmap(m_nBitmapId, true);
}

CCLabel* CCLabel::SetBitmapBackColour(ui::COLORREF colour) {
  if (colour == m_crBitmapBack) return this;
  m_crBitmapBack = colour;
  return m_bGreyedBitmap ? SetBitmap(m_nBitmapId, true) : this;
}

CCLabel* CCLabel::SetFrame(bool on) {
  m_bFrame = on;
  Redraw();
  return this;
}

CCLabel* CCLabel::SetBevel(bool on) {
  m_bBevel = on;
  Redraw();
  return this;
}

CCLabel* CCLabel::SetStaticEdge(bool on) { return SetEdge(EDGE_STATIC, on); }

CCLabel* CCLabel::SetModalFrame(bool on) { return SetEdge(EDGE_MODAL_FRAME, on); }

CCLabel* CCLabel::SetEdge(uint32_t edge, bool on) {
  m_nEdges = on ? m_nEdges | edge : m_nEdges & ~edge;
  Redraw();
  return this;
}

CCLabel* CCLabel::SetFocusable(bool clickable, bool takesFocus) {
  if (clickable) {
    ModifyStyle(0, WS_TABSTOP | SS_NOTIFY);
    m_bClickable = true;
    GetSkinHost().AddFocusControl(this);
  } else {
    ModifyStyle(WS_TABSTOP | SS_NOTIFY, 0);
    m_bClickable = false;
  }
  m_bTakesFocus = takesFocus;
  UpdateCursor();
  return this;
}

CCLabel* CCLabel::SetTakesFocus(bool takesFocus) {
  m_bTakesFocus = takesFocus;
  return this;
}

CCLabel* CCLabel::SetAutoRepeat(bool on) {
  m_bAutoRepeat = on;
  return this;
}

CCLabel* CCLabel::SetBlink(bool on) {
  if (on == m_bBlinking) return this;
  m_bBlinking = on;
  if (on) {
    // Walks to the end of the chain, stopping early at this label so that it is not linked twice.
    // The append relies on m_pNextBlinking being null, which Unlink sees to.
    CCLabel** link = &gBlinkHead;
    while (*link && *link != this) link = &(*link)->m_pNextBlinking;
    if (!*link) *link = this;
  } else {
    Unlink();
    SetColour(m_crTextColour);
  }
  if (!ui::gbProgramClosing) Redraw();
  return this;
}

void CCLabel::Unlink() {
  // Working on the link rather than the label treats the head like the others, and a label that is
  // not in the chain leaves it unchanged.
  for (CCLabel** link = &gBlinkHead; *link; link = &(*link)->m_pNextBlinking) {
    if (*link == this) {
      *link = m_pNextBlinking;
      break;
    }
  }
  m_pNextBlinking = nullptr;
}

CCLabel* CCLabel::BlinkListHead() { return gBlinkHead; }

bool CCLabel::BlinkPhase() { return gBlinkPhase; }

void CCLabel::ToggleBlinkPhase() {
  gBlinkPhase = !gBlinkPhase;
  // The next link is read after the repaint, so painting must not take a label out of the chain.
  for (CCLabel* l = gBlinkHead; l; l = l->m_pNextBlinking) l->Redraw();
}

CCLabel* CCLabel::Show(bool visible) {
  ShowControl(*this, m_bVisible, visible, ui::Show::NoActivate, m_bTakesFocus);
  return this;
}

CCLabel* CCLabel::MoveTo(ui::Point origin, bool redraw) {
  const ui::Rect r = GetWindowRect();
  return SetRect(ui::Rect::FromSize(origin.x, origin.y, r.Width(), r.Height()), redraw);
}

CCLabel* CCLabel::SetRect(const ui::Rect& rect, bool redraw) {
  if (redraw) InvalidateControlArea(this);
  MoveWindow(rect, redraw);
  return this;
}

void CCLabel::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  SetColour(m_bBlinking && gBlinkPhase ? kBlinkOffColour : m_crTextColour);
  if (!m_bHasBitmapFace) {
    if (!m_bBackFilled) {
      dc.FillSolidRect(client, m_crBack);
      if (m_bFillOnChangeOnly) m_bBackFilled = true;
    } else if (!m_bFillOnChangeOnly) {
      PaintBehind(*this, dc);
    }
    Draw(dc, client);
  } else if (m_bGreyedBitmap) {
    dc.FillSolidRect(client, m_crBitmapBack);
    DrawMaskedBitmap(0, 0, client.Width(), client.Height(), dc, m_Face, CheckerboardBitmap());
  } else {
    const int at = m_bBevel ? kBevelOffset : 0;
    dc.BitBlt(at, at, client.Width(), client.Height(), m_Face, 0, 0, ui::SRCCOPY);
  }
  DrawEdges(dc, client, (m_bFrame ? EDGE_BORDER : 0u) | (m_bBevel ? EDGE_STATIC : 0u) | m_nEdges);
  if (m_bTakesFocus && m_bHasFocus) DrawFocusFrame(dc, client, FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH);
}

bool CCLabel::OwnerEnabled() const {
  // A parent that is not a LabelClickOwner, or none at all, yields null and counts as disabled.
  const auto* owner = dynamic_cast<const LabelClickOwner*>(m_pOwner);
  return owner && owner->IsEnabled();
}

void CCLabel::UpdateCursor() {
  SetCursor(m_bClickable || (m_bForwardToOwner && OwnerEnabled()) ? ui::ghHandCursor : ui::ghArrowCursor);
}

void CCLabel::ForwardToOwner(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (!m_bForwardToOwner || !m_pOwner || !OwnerEnabled()) return;
  // The point is relative to the label and has to become relative to the owner: a click at (3, 4)
  // in a label placed at (20, 10) arrives as (23, 14).
  const ui::Point at = m_pOwner->ScreenToClient(ClientToScreen({ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)}));
  m_pOwner->SendMessage(msg, wParam, ui::MAKELPARAM(at.x, at.y));
}

void CCLabel::Press(ui::WPARAM flags) {
  if (!m_bClickable) return;
  if (GetParent()) GetParent()->SendMessage(WMU_BUTTON_PRESSED, GetDlgCtrlID(), 1);
  if (m_bTakesFocus && !m_bHasFocus) SetFocus();
  m_bPressed = true;
  m_PressFlags = flags;
  SetCapture();
  // A disabled label still reports the press, can take the focus and captures the mouse, but sends
  // no click and starts no repeat.
  if (!m_bEnabled) return;
  if (GetParent()) GetParent()->SendMessage(WMU_LABEL_CLICKED, GetDlgCtrlID(), static_cast<ui::LPARAM>(flags));
  m_bRepeating = false;
  // Runs even without auto-repeat, which OnTimer checks at each tick. With it, a held label clicks
  // at 0, 400, 600 and 800 ms. If the parent's click handler already ended the press, the first
  // tick finds m_bPressed false and stops the timer.
  SetTimer(LABEL_REPEAT_TIMER, kLabelRepeatDelayMs);
}

void CCLabel::EndPress() {
  KillTimer(LABEL_REPEAT_TIMER);
  m_bRepeating = false;
  m_bPressed = false;
  m_PressFlags = 0;
}

void CCLabel::Release() {
  if (!m_bClickable) return;
  if (ui::Window::GetCapture() != this) {
    EndPress();
    return;
  }
  ui::Window::ReleaseCapture();   // the capture-lost handler ends the press
}

void CCLabel::OnTimer(ui::UINT id) {
  if (id != LABEL_REPEAT_TIMER) return;
  if (!m_bRepeating) {
    // The delay before the first repeat has passed: repeat only while still held and shown.
    if (!m_bPressed || !IsWindowVisible()) {
      KillTimer(LABEL_REPEAT_TIMER);
      return;
    }
    m_bRepeating = true;
    SetTimer(LABEL_REPEAT_TIMER, kLabelRepeatPeriodMs);
  }
  if (m_bClickable && m_bAutoRepeat && GetParent()) {
    GetParent()->SendMessage(WMU_LABEL_CLICKED, GetDlgCtrlID(), static_cast<ui::LPARAM>(m_PressFlags));
  }
}

void CCLabel::OnSetFocus() {
  m_bHasFocus = true;
  if (m_bTakesFocus) {
    GetSkinHost().SetFocusId(GetDlgCtrlID());
    if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
  }
  Redraw();
}

void CCLabel::OnKillFocus() {
  // Giving up the capture brings WM_CAPTURECHANGED, which ends the press; without the capture it
  // is ended here.
  if (ui::Window::GetCapture() == this) {
    ui::Window::ReleaseCapture();
  } else if (m_bClickable) {
    EndPress();
  }
  if (m_bHasFocus) {
    m_bHasFocus = false;
    Redraw();
  }
}

ui::LRESULT CCLabel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // The range covers the down, up and double-click messages of the left and right buttons but not
  // moves.
  if (msg >= ui::WM_LBUTTONDOWN && msg <= ui::WM_RBUTTONDBLCLK) ForwardToOwner(msg, wParam, lParam);
  switch (m_Mouse.Filter(msg, wParam)) {
    case MouseButtonRule::Action::Down: Press(wParam); return 0;
    case MouseButtonRule::Action::Up: Release(); return 0;
    case MouseButtonRule::Action::None: break;
  }
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // The owner can be enabled or disabled without the label being told, so the cursor is worked
    // out again on each move.
    case ui::WM_MOUSEMOVE: UpdateCursor(); return 0;
    case ui::WM_ENABLE:
      // Changes the text colour only; clicks depend on m_bEnabled, which SetEnable sets.
      CCTextDraw::SetEnable(wParam != 0);
      Redraw();
      return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: OnKillFocus(); return 0;
    case ui::WM_TIMER: OnTimer(static_cast<ui::UINT>(wParam)); return 0;
    case ui::WM_CAPTURECHANGED:
      if (m_bClickable && m_bPressed) EndPress();
      return 0;
    case WMU_TEXT_SOURCE_CHANGED:
      if (SourceMatches(wParam, lParam)) Redraw();
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

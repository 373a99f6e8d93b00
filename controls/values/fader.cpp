/*
 * Builds and paints a vertical fader in a plain and a named layout, and turns drags and steps into
 * proposals to the parent. Both create methods reset the state through Begin, make the window and
 * its two labels, and end in SetValue, which places the knob and fills the readout. Drags and
 * steps read m_nValue but never write it; they send a clamped candidate, provided the throttle
 * lets it pass. The knob's row is computed from m_nValue at each paint and each mouse move, so the
 * picture and the hit area agree.
 */
#include "controls/values/fader.h"

#include <algorithm>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/masked_bitmap.h"
#include "controls/base/skin_host.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr uint32_t kFaderStyle = ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP | SS_NOTIFY;
constexpr ui::Size kPlainSize{46, 158};
constexpr ui::Size kNamedSize{64, 160};
constexpr int kPlainBack = 177;
constexpr int kNamedBack = 466;
constexpr int kKnobBitmap = 176;
constexpr ui::Size kKnob{19, 26};
constexpr int kKnobX = 4;
constexpr int kKnobBottomReach = 28;   // the knob's hit area ends 28 rows below its top - 2
constexpr int kDragZero = 141;         // the row of level 0's knob line
constexpr int kLineX = 5;
constexpr int kLineRow = 12;
constexpr ui::Size kLine{17, 2};
constexpr int kPointerColumns = 26;
constexpr int kReadoutPair = 9;
constexpr int kDbPair = 0;
constexpr int kDbLabelSize = 16;
constexpr ui::Rect kNamedNameRect{26, 0, 61, 12};
constexpr ui::Rect kNamedReadoutRect{24, 146, 54, 158};
constexpr ui::Point kPlainFocusCorner{45, 156};
constexpr ui::Point kNamedFocusCorner{26, 159};

const ui::Bitmap& KnobBitmap() {
  static const ui::Bitmap knob = ui::Bitmap::FromResource(kKnobBitmap);
  return knob;
}

}  // namespace

CCFader::CCFader() : CCFaderInput(FADER_REPEAT_TIMER, FADER_REPEAT_PERIOD_MS) { CheckerboardBitmap(); }

// The skin host was handed this pointer at creation, so it is withdrawn before the object goes.
// Destroying the window here lets its last messages still find this class's members and overrides.
CCFader::~CCFader() {
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

// The maximum is capped at FADER_LEVEL_MAX because SetValue uses the value as an index into
// FaderDbText.
void CCFader::Begin(int max, bool named) {
  m_bNamed = named;
  m_nMax = std::min(max, FADER_LEVEL_MAX);
  m_nMin = 0;
  m_nValue = 0;
  m_nLastSet = 0;
  m_nRepeat = 0;
  m_bDragging = false;
  m_bFocused = false;
  m_Throttle.Arm();
  m_bVisible = true;
  m_bEnabled = true;
  m_bPointer = !named;
  m_Back = ui::Bitmap::FromResource(named ? kNamedBack : kPlainBack);
}

CCFader* CCFader::Create(ui::Point origin, const ui::Rect& labelRect, ui::Window* parent, ui::UINT id, int max, bool readout,
                         bool below) {
  Begin(max, false);
  m_bReadout = readout;
  m_ptOrigin = origin;
  GetSkinHost().AddFocusControl(this);
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, kPlainSize.cx, kPlainSize.cy), id, kFaderStyle,
                     ui::gstrLabelClass);
  SetCursor(ui::ghHandCursor);
  m_Readout.Create("", labelRect, parent, CONTROL_ID_NONE);
  m_Readout.SetBevel(true)->SetBackColour(0)->SetFont(kReadoutPair);
  // With a label at {10, 170, 40, 182} the "dB" goes to {10, 183, 40, 198} below, or to {41, 170,
  // 56, 182} at the right.
  const ui::Rect dbRect = below ? ui::Rect{labelRect.left, labelRect.bottom + 1, labelRect.right, labelRect.bottom + kDbLabelSize}
                                : ui::Rect{labelRect.right + 1, labelRect.top, labelRect.right + kDbLabelSize, labelRect.bottom};
  m_Second.Create("dB", dbRect, parent, CONTROL_ID_NONE);
  m_Second.SetFont(kDbPair);
  if (below) {
    m_Second.SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_TOP);
  } else {
    m_Second.SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_BOTTOM);
  }
  // No clamped value equals -1, so the SetValue that follows counts as new and arms the throttle.
  m_nLastSet = -1;
  return SetValue(0, false);
}

CCFader* CCFader::CreateNamed(ui::Point origin, ui::Window* parent, ui::UINT id, int max, bool readout, const char* name) {
  Begin(max, true);
  m_bReadout = readout;
  m_ptOrigin = origin;
  // Longer names are cut to seven characters. The eighth byte is never written here and stays
  // zero, which terminates the text.
  std::strncpy(m_szName, name ? name : "", FADER_NAME_LENGTH);
  GetSkinHost().AddFocusControl(this);
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, kNamedSize.cx, kNamedSize.cy), id, kFaderStyle,
                     ui::gstrLabelClass);
  // Both labels are children of the fader itself here, so their rectangles are relative to its
  // corner; the plain layout puts them in the parent.
  m_Second.Create(m_szName, kNamedNameRect, this, CONTROL_ID_NONE);
  m_Second.SetFont(kReadoutPair);
  m_Readout.Create("", kNamedReadoutRect, this, CONTROL_ID_NONE);
  m_Readout.SetBackColour(0)->SetFont(kDbPair);
  m_nLastSet = -1;
  return SetValue(0, false);
}

void CCFader::Redraw() { RedrawNow(*this); }

// Accepts the value the page has settled on. The throttle is armed only when the value differs
// from the last one set. With onlyIfChanged, an equal value skips both the redraw and the readout,
// so a text given through SetReadoutText stays.
CCFader* CCFader::SetValue(int value, bool onlyIfChanged) {
  value = std::clamp(value, m_nMin, m_nMax);
  if (value != m_nLastSet) {
    m_nLastSet = value;
    m_Throttle.Arm();
  }
  if (onlyIfChanged && value == m_nValue) return this;
  m_nValue = value;
  Redraw();
  if (m_bReadout) m_Readout.SetText(FaderDbText[static_cast<size_t>(value)]);
  return this;
}

// Steps start from the shown value, which does not move here: at 50, two calls with 1 both propose
// 51 until the page answers through SetValue. At either end of the range nothing is sent. A
// disabled fader still proposes while gbScreenChanging is set.
void CCFader::Step(int delta) {
  if (!m_bEnabled && !ui::gbScreenChanging) return;
  const int v = std::clamp(m_nValue + delta, m_nMin, m_nMax);
  if (v == m_nValue) return;
  if (m_Throttle.Pass() && GetParent()) GetParent()->SendMessage(WMU_FADER_CHANGED, GetDlgCtrlID(), v);
}

// Sets no value itself; it arms the throttle and then proposes like any other step.
void CCFader::SetValueChanged(int delta) {
  m_Throttle.Arm();
  Step(delta);
}

CCFader* CCFader::SetMaximum(int max) {
  m_nMax = std::min(max, FADER_LEVEL_MAX);
  // The shown value is pulled down to the new top without telling the parent.
  if (m_nValue > m_nMax) m_nValue = m_nMax;
  m_Throttle.Arm();
  Redraw();
  return this;
}

CCFader* CCFader::Enable(bool enable) {
  m_bEnabled = enable;
  if (enable) m_Throttle.Arm();
  Redraw();
  m_Readout.SetEnable(enable);
  m_Second.SetEnable(enable);
  return this;
}

CCFader* CCFader::Show(bool show) {
  // The flag alone does not settle a request to show: a window can be flagged visible yet be
  // hidden, for instance through its parent, and then the call goes on.
  if (show == m_bVisible && IsCreated() && (!show || IsWindowVisible())) return this;
  if (show) m_Throttle.Arm();
  ShowControl(*this, m_bVisible, show, ui::Show::NoActivate, true);
  m_Readout.Show(show);
  m_Second.Show(show);
  return this;
}

CCFader* CCFader::MoveTo(ui::Point origin, ui::Point labelAt, bool redraw) {
  // Must precede the move, while the window still covers the area that has to be repainted.
  if (redraw) InvalidateControlArea(this);
  m_ptOrigin = origin;
  MoveWindow(ui::Rect::FromSize(origin.x, origin.y, GetClientRect().Width(), GetClientRect().Height()), redraw);
  m_Readout.MoveTo(labelAt, redraw);
  m_Second.MoveTo({labelAt.x + m_Readout.GetClientRect().Width() + 1, labelAt.y}, redraw);
  return this;
}

CCFader* CCFader::SetKnobColour(ui::COLORREF colour) {
  m_crKnobLine = colour;
  Redraw();
  return this;
}

CCFader* CCFader::SetReadoutFont(int pair) {
  m_Readout.SetFont(pair);
  return this;
}

CCFader* CCFader::SetReadoutText(const char* text) {
  m_Readout.SetText(text);
  return this;
}

CCFader* CCFader::SetReadoutBackColour(ui::COLORREF colour) {
  m_Readout.SetBackColour(colour);
  return this;
}

CCFader* CCFader::SetReadoutTextColour(ui::COLORREF colour) {
  m_Readout.SetTextColour(colour);
  return this;
}

// The plain fader shows the hand everywhere, the named one only over its pointer columns, 0 to 25.
const ui::Cursor* CCFader::RestingCursor() const {
  return !m_bNamed || m_bPointer ? ui::ghHandCursor : ui::ghArrowCursor;
}

void CCFader::OnMouseMove(ui::Point at) {
  const int top = KnobTop();
  // Only the row decides: at value 0 the top is 129, and rows 129 to 155 count as the knob.
  const bool onKnob = top <= at.y && at.y <= top - 2 + kKnobBottomReach;
  m_bPointer = at.x >= 0 && at.x < kPointerColumns;
  if (m_bNamed) SetCursor(RestingCursor());
  // A drag needs the capture taken by a press and must begin on the knob's rows. Once begun it
  // continues wherever the pointer goes.
  if (ui::Window::GetCapture() != this || !(m_bDragging || onKnob)) return;
  m_bDragging = true;
  SetCursor(ui::ghGrabCursor);
  // The knob line is drawn at KnobTop() + 12 = 141 - value, so this inverse brings it to the
  // pointer: row 41 proposes 100. Rows beyond the range clamp to its ends.
  const int v = std::clamp(kDragZero - at.y, m_nMin, m_nMax);
  if (v != m_nValue && m_Throttle.Pass() && GetParent()) GetParent()->SendMessage(WMU_FADER_CHANGED, GetDlgCtrlID(), v);
}

void CCFader::OnPaint() {
  ui::PaintDC dc(this);
  // The back comes first because background erasing is answered without painting.
  dc.DrawBitmap(m_Back, 0, 0);
  const int top = KnobTop();
  dc.BitBlt(kKnobX, top, kKnob.cx, kKnob.cy, KnobBitmap(), 0, 0, ui::SRCCOPY);
  if (m_bEnabled) {
    dc.FillSolidRect(ui::Rect::FromSize(kLineX, top + kLineRow, kLine.cx, kLine.cy), m_crKnobLine);
  } else {
    // The AND keeps the knob where the pattern is white and blackens it where the pattern is
    // black.
    dc.BitBlt(kKnobX, top, kKnob.cx, kKnob.cy, CheckerboardBitmap(), 0, 0, ui::SRCAND);
  }
  if (m_bFocused) {
    const ui::Point c = m_bNamed ? kNamedFocusCorner : kPlainFocusCorner;
    const ui::Pen old = dc.SelectPen(ui::Pen::Solid(FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH));
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    const ui::Point frame[] = {{1, 1}, {c.x, 0}, {c.x, c.y}, {1, c.y}, {1, 1}};
    dc.Polyline(frame, 5);
    dc.SelectPen(old);
  }
}


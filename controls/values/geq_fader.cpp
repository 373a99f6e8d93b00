/*
 * Draws a small vertical fader with a readout label and turns steps and knob drags into change
 * requests to its parent. A request carries the wanted value in WMU_FADER_CHANGED; the shown value
 * stays put until the owner calls SetValue, which moves the knob and rewrites the readout. The
 * type picks the range, pixel scale, background and text format, with separate formulas for the
 * fine type. KnobTop serves both painting and hit testing, so the two agree on where the knob is.
 * A throttle stands between input and parent, and several setters arm it again.
 */
#include "controls/values/geq_fader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/masked_bitmap.h"
#include "controls/base/skin_host.h"
#include "platform/ui/shell_state.h"

// Each scale spreads its range over about 60 pixels: 60 steps x 1.0, 48 x 1.25, 24 x 2.5, 127 x
// 0.476. The 0.0 of the fine type must not reach a division, so KnobTop and OnMouseMove branch on
// that type before they use the scale.
const std::array<GeqFaderType, GEQ_FADER_TYPE_COUNT> GeqFaderTypeTable = {{
    {-30, 30, 1.0},
    {-24, 24, 1.25},
    {-12, 12, 2.5},
    {-48, 0, 1.25},
    {-48, 48, 0.0},
    {0, 127, 0.476},
}};

namespace {

constexpr uint32_t kFaderStyle = ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP | SS_NOTIFY;
constexpr ui::Size kSize{19, 82};
constexpr ui::Size kLevelSize{17, 78};
constexpr int kKnobBitmap = 234;
constexpr ui::Size kKnob{11, 18};
constexpr int kKnobX = 4;
constexpr int kKnobMargin = 2;
constexpr int kLineX = 5;
constexpr int kLineRow = 8;
constexpr ui::Size kLine{9, 2};
// The rows of the knob's line at both ends of the travel, for types drawn with the margin: 2 + 8 =
// 10 at the maximum and 62 + 8 = 70 at the minimum. A drag thus puts the line under the cursor.
constexpr int kDragTop = 10;
constexpr int kDragBottom = 70;
constexpr int kFineRange = 60;
constexpr double kFineDb = 0.3125;
constexpr double kFinePixels = 0.625;
constexpr double kFineStepsPerPixel = 1.6;
constexpr int kFineMax = 48;
constexpr int kLabelLeft = -7;
constexpr int kLabelRight = 27;
constexpr int kLabelTop = 82;
constexpr int kLabelBottom = 93;
constexpr int kLabelLowShift = 12;
constexpr int kLabelPair = 0;
constexpr int kRedLabelPair = 7;

// Background set of each type: 0 the +-15 dB face, 1-3 the narrower ones, 4 the fine scale,
// 5 the level scale.
struct BackSet {
  int image;
  int mask;
};
constexpr std::array<BackSet, 4> kBackSets = {{{468, 668}, {469, 669}, {800, 799}, {899, 900}}};
constexpr std::array<int, GEQ_FADER_TYPE_COUNT> kBackOfType = {0, 1, 1, 1, 2, 3};

const ui::Bitmap& KnobBitmap() {
  static const ui::Bitmap knob = ui::Bitmap::FromResource(kKnobBitmap);
  return knob;
}

// Half a unit rounds away from zero.
double RoundHalfUp(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

}  // namespace

// Rounds to tenths before printing, because printf may round an exact half to the even digit:
// value 4 is 1.25 dB and reads " +1.3", and -4 reads " -1.3".
void GeqFineText(int value, char* out, int size) {
  const double db = RoundHalfUp(value * kFineDb * 10) / 10;
  std::snprintf(out, static_cast<size_t>(size), value > 0 ? "%+5.1f" : "%5.1f", db);
}

// 48 gives 0, 0 gives 30 and -48 gives 60.
int GeqFineKnobOffset(int value) { return static_cast<int>(std::floor(kFinePixels * (kFineMax - value) + 0.5)); }

// Inverse of GeqFineKnobOffset, but 61 offsets cannot reach all 97 values: offset 0 gives 48 and
// offset 1 gives 46, so 47 takes a step.
int GeqFineDragValue(int offset) { return static_cast<int>(RoundHalfUp(kFineMax - kFineStepsPerPixel * offset)); }

CCGeqFader::CCGeqFader() : CCFaderInput(GEQ_FADER_REPEAT_TIMER, GEQ_FADER_REPEAT_PERIOD_MS) { CheckerboardBitmap(); }

CCGeqFader::~CCGeqFader() {
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

// The type is clamped because it indexes the tables unchecked later. The label is a child of the
// parent, not of the fader, so its rectangle is in the parent's coordinates and Show has to treat
// it separately.
CCGeqFader* CCGeqFader::Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool labelLow, int type) {
  m_nType = std::clamp(type, 0, GEQ_FADER_TYPE_COUNT - 1);
  m_bLabelLow = labelLow;
  const ui::Size size = m_nType == GEQ_FADER_LEVEL ? kLevelSize : kSize;
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, size.cx, size.cy), id, kFaderStyle, ui::gstrLabelClass);
  SetCursor(ui::ghHandCursor);
  GetSkinHost().AddFocusControl(this);
  const int shift = labelLow ? kLabelLowShift : 0;
  m_Label.Create("", {origin.x + kLabelLeft, origin.y + kLabelTop + shift, origin.x + kLabelRight, origin.y + kLabelBottom + shift},
                 parent, CONTROL_ID_NONE);
  m_Label.SetStaticEdge(true)->SetBackColour(0)->SetFont(kLabelPair);
  m_nRepeat = 0;
  m_bDragging = false;
  m_bFocused = false;
  m_nValue = 0;
  // Every type's range holds 0 and none holds a stored -1 at this point, so the SetValue(0) below
  // counts as a new value; with onlyIfChanged false it also fills the label.
  m_nLastSet = -1;
  m_crKnobLine = 0;
  m_Throttle.Arm();
  return SetValue(0, false);
}

void CCGeqFader::Redraw() {
  if (!IsCreated()) return;
  InvalidateControlAreaIn(GetParent(), this);
  Invalidate(true);
}

// Type 0 at value 0 gives (30 - 0) x 1.0 + 2 = 32; the level type at 0 gives 127 x 0.476 = 60.45,
// cut to 60.
int CCGeqFader::KnobTop() const {
  if (m_nType == GEQ_FADER_FINE) return GeqFineKnobOffset(m_nValue) + kKnobMargin;
  const int offset = static_cast<int>((Type().max - m_nValue) * Type().scale);
  // The level type is drawn without the margin, and its knob is hit where it is drawn, on
  // purpose: a hit zone kept two rows lower, as for the other types, would miss a press on the
  // knob's top rows and take one just below the knob, so the user could not grab what is seen.
  return m_nType == GEQ_FADER_LEVEL ? offset : offset + kKnobMargin;
}

// The clamp also keeps the level type's index into FaderDbText within 0 to 127. Other coarse types
// count half units, so -30 reads "-15.0".
CCGeqFader* CCGeqFader::SetValue(int value, bool onlyIfChanged) {
  value = std::clamp(value, Type().min, Type().max);
  if (value != m_nLastSet) {
    m_nLastSet = value;
    m_Throttle.Arm();
  }
  if (onlyIfChanged && value == m_nValue) return this;
  m_nValue = value;
  Redraw();
  char text[16];
  if (m_nType == GEQ_FADER_FINE) {
    GeqFineText(value, text, sizeof text);
  } else if (m_nType == GEQ_FADER_LEVEL) {
    std::snprintf(text, sizeof text, "%s", FaderDbText[static_cast<size_t>(value)]);
  } else {
    std::snprintf(text, sizeof text, "%.1f", value / 2.0);
  }
  m_Label.SetText(text);
  return this;
}

// Leaves the value, the readout and the window size alone; a SetValue with onlyIfChanged false
// fits the first two to the new type.
CCGeqFader* CCGeqFader::SetType(int type) {
  m_nType = std::clamp(type, 0, GEQ_FADER_TYPE_COUNT - 1);
  m_Throttle.Arm();
  Redraw();
  return this;
}

// Sends the wanted value without storing it. A step that the range swallows returns before the
// throttle is asked.
void CCGeqFader::Step(int delta) {
  if (!m_bEnabled && !ui::gbScreenChanging) return;
  const int v = std::clamp(m_nValue + delta, Type().min, Type().max);
  if (v == m_nValue) return;
  if (m_Throttle.Pass() && GetParent()) GetParent()->SendMessage(WMU_FADER_CHANGED, GetDlgCtrlID(), v);
}

// Stores nothing itself: it arms the throttle, then makes an ordinary step.
void CCGeqFader::SetValueChanged(int delta) {
  m_Throttle.Arm();
  Step(delta);
}

CCGeqFader* CCGeqFader::SetKnobColour(ui::COLORREF colour) {
  m_crKnobLine = colour;
  m_Label.SetFont(colour == CONTROL_RED ? kRedLabelPair : kLabelPair);
  Redraw();
  return this;
}

CCGeqFader* CCGeqFader::Enable(bool enable) {
  m_bEnabled = enable;
  if (enable) m_Throttle.Arm();
  Redraw();
  return this;
}

CCGeqFader* CCGeqFader::Show(bool show) {
  if (show == m_bVisible && IsCreated() && (!show || IsWindowVisible())) return this;
  if (show) m_Throttle.Arm();
  ShowControl(*this, m_bVisible, show, ui::Show::NoActivate, true);
  m_Label.Show(show);
  return this;
}

CCGeqFader* CCGeqFader::SetLabelBackColour(ui::COLORREF colour) {
  m_Label.SetBackColour(colour);
  return this;
}

CCGeqFader* CCGeqFader::SetLabelTextColour(ui::COLORREF colour) {
  m_Label.SetTextColour(colour);
  return this;
}



// A drag must start on the knob, but once begun it goes on wherever the captured mouse moves.
void CCGeqFader::OnMouseMove(ui::Point at) {
  const int top = KnobTop();
  const bool onKnob = top <= at.y && at.y <= top + kKnob.cy;
  if (ui::Window::GetCapture() != this || !(m_bDragging || onKnob)) return;
  m_bDragging = true;
  SetCursor(ui::ghGrabCursor);
  int v = 0;
  if (m_nType == GEQ_FADER_FINE) {
    v = GeqFineDragValue(std::clamp(at.y - kDragTop, 0, kFineRange));
  } else {
    // Type 0 at y = 40 gives -30 + (70 - 40) / 1.0 = 0, matching the line's row for value 0.
    v = std::clamp(Type().min + static_cast<int>((kDragBottom - at.y) / Type().scale), Type().min, Type().max);
  }
  if (v != m_nValue && m_Throttle.Pass() && GetParent()) GetParent()->SendMessage(WMU_FADER_CHANGED, GetDlgCtrlID(), v);
}

void CCGeqFader::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  static const auto backs = [] {
    std::array<std::pair<ui::Bitmap, ui::Bitmap>, kBackSets.size()> b;
    for (size_t i = 0; i < kBackSets.size(); ++i) {
      b[i] = {ui::Bitmap::FromResource(kBackSets[i].image), ui::Bitmap::FromResource(kBackSets[i].mask)};
    }
    return b;
  }();
  const auto& back = backs[static_cast<size_t>(kBackOfType[static_cast<size_t>(m_nType)])];
  // The size is the same for the level type, whose window is smaller and clips the rest.
  DrawMaskedBitmap(0, 0, kSize.cx, kSize.cy, dc, back.first, back.second);
  const int top = KnobTop();
  dc.BitBlt(kKnobX, top, kKnob.cx, kKnob.cy, KnobBitmap(), 0, 0, ui::SRCCOPY);
  if (m_bEnabled) {
    dc.FillSolidRect(ui::Rect::FromSize(kLineX, top + kLineRow, kLine.cx, kLine.cy), m_crKnobLine);
  } else {
    dc.BitBlt(kKnobX, top, kKnob.cx, kKnob.cy, CheckerboardBitmap(), 0, 0, ui::SRCAND);
  }
  if (m_bFocused) {
    const ui::Rect c = GetClientRect();
    DrawFocusFrame(dc, {c.left, c.top, c.right - 1, c.bottom - 1}, FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH);
  }
}


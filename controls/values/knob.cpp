/*
 * Draws a rotary knob and turns drags, clicks, held buttons and jog messages into
 * WMU_VALUE_CHANGED requests to the parent. WindowProc leads input to Step, which works from the
 * shown value; the pointer follows when the owner calls SetValue. A request clears m_bSendNow and
 * stamps a tick shared by all knobs, and steps that come too soon after it are dropped. During a
 * press the mouse is captured and the system cursor hidden, with the grab cursor's image drawn in
 * the knob instead; EndPress undoes this. The name label is a sibling window, while the captions
 * are children of the knob.
 */
#include "controls/values/knob.h"

#include <cmath>
#include <cstdlib>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/inclusive_rect.h"
#include "controls/base/masked_bitmap.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/sys/tick.h"
#include "platform/ui/cursor.h"
#include "platform/ui/shell_state.h"

uint32_t gdwKnobSendTick = 0;

// Types 11 and 12 alone bring their own pointer colour, which wins over the one given to
// SetColourMode.
const std::array<KnobType, KNOB_TYPE_COUNT> KnobTypeTable = {{
    {374, 661, {40, 38}, {20, 20}, KnobPlacement::CentredTop, {57, 21}, 0},
    {698, 661, {40, 38}, {20, 20}, KnobPlacement::CentredTop, {57, 21}, 0},
    {727, 790, {40, 38}, {20, 20}, KnobPlacement::CentredTop, {57, 21}, 0},
    {369, 665, {40, 38}, {20, 20}, KnobPlacement::CentredTop, {40, 16}, 0},
    {373, 661, {40, 38}, {20, 20}, KnobPlacement::CentredTop, {57, 21}, 0},
    {786, 665, {40, 38}, {20, 20}, KnobPlacement::CentredTop, {40, 16}, 0},
    {371, 658, {66, 64}, {33, 33}, KnobPlacement::CentredTop, {65, 21}, 0},
    {370, 657, {66, 42}, {33, 22}, KnobPlacement::CentredTop, {40, 14}, 0},
    {372, 659, {46, 49}, {23, 23}, KnobPlacement::CentredTop, {38, 14}, 0},
    {751, 749, {46, 49}, {23, 23}, KnobPlacement::CentredTop, {38, 14}, 0},
    {750, 748, {46, 49}, {23, 23}, KnobPlacement::CentredTop, {38, 14}, 0},
    {373, 661, {40, 38}, {20, 20}, KnobPlacement::CentredBoth, {39, 16}, 0x0000FF},
    {789, 788, {40, 38}, {20, 20}, KnobPlacement::CentredBoth, {39, 16}, 0x0080FF},
    {375, 663, {46, 47}, {23, 28}, KnobPlacement::Corner, {40, 16}, 0},
    {375, 663, {46, 47}, {23, 28}, KnobPlacement::Corner, {26, 14}, 0},
    {463, 662, {63, 42}, {31, 22}, KnobPlacement::CentredTop, {40, 14}, 0},
    {805, 804, {72, 57}, {36, 29}, KnobPlacement::Corner, {40, 21}, 0},
}};

namespace {

constexpr uint32_t kKnobStyle = ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP | SS_NOTIFY;
constexpr int kPointerLength = 14;
constexpr int kLargePointerLength = 19;
constexpr int kRepaintSquare = 32;
constexpr int kLargeRepaintSquare = 40;
constexpr int kLargeNamePair = 18;
constexpr int kNamePair = 9;
constexpr int kCaptionPair = 0;
constexpr int kSweepStart = 245;
constexpr int kSweep = 310;
// The program's own degree-to-radian factor (3.141516 / 180): the pointer falls where it always has.
constexpr double kRadiansPerDegree = 0.017452866666666667;
constexpr ui::COLORREF kDisabledPointer = 0x848484;
constexpr ui::COLORREF kSendLinkFrame = 0x00FFFF;
constexpr int kGrabIconHalf = 16;
constexpr int kGrabIconSize = 32;
// A coarse step is max / 50, held within 1 to 100: a maximum of 127 gives 2, 1000 gives 20, and 30
// gives 0, raised to 1.
constexpr int kCoarseDivisor = 50;
constexpr int kCoarseMax = 100;
constexpr int kCaptionHeight = 7;   // caption rows: B - 9 to B - 2
constexpr int kSendOperationKind1 = 3;
constexpr int kSendOperationKind2 = 5;
constexpr int kLinkHighShift = 8;

bool TypeHasCaptions(int type) { return (type >= 0 && type <= 5) || type == 11 || type == 12; }

const KnobType& TypeOf(int type) { return KnobTypeTable[static_cast<size_t>(type)]; }

}  // namespace

CCKnob::CCKnob() { CheckerboardBitmap(); }

// A knob destroyed in mid-press must still give the cursor back, and before Destroy, since
// RestoreCursor needs the window to convert the press point.
CCKnob::~CCKnob() {
  if (m_bHeld) RestoreCursor();
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

// An unknown type falls back to 0, so later table lookups stay in range. The window has to exist
// before CreateCaptions, which makes children of it and lays them out from its client rectangle.
CCKnob* CCKnob::Create(const ui::Rect& rect, const ui::Rect& nameRect, ui::Window* parent, ui::UINT id, int max, int type,
                       int backMode, ui::COLORREF backColour) {
  m_nType = type >= 0 && type < KNOB_TYPE_COUNT ? type : 0;
  m_nMax = max;
  m_nRangeStart = 0;
  m_nRangeEnd = max;
  m_nValue = 0;
  m_nLastSet = 0;
  m_bSendNow = true;
  m_nButton = -1;
  m_nBackMode = backMode;
  m_crBack = backColour;
  m_szFace = TypeOf(m_nType).faceSize;
  const ui::Rect window = InclusiveWindowRect(rect);
  PlaceFace(window.Width(), window.Height());
  m_Face = ui::Bitmap::FromResource(TypeOf(m_nType).face);
  m_Mask = ui::Bitmap::FromResource(TypeOf(m_nType).mask);
  ui::Window::Create(parent, window, id, kKnobStyle, ui::gstrLabelClass);
  GetSkinHost().AddFocusControl(this);
  m_NameLabel.Create("", nameRect, parent, CONTROL_ID_NONE);
  m_NameLabel.SetBevel(true)->SetBackColour(0)->SetFont(m_nType == KNOB_TYPE_LARGE ? kLargeNamePair : kNamePair);
  if (TypeHasCaptions(m_nType)) CreateCaptions();
  UpdateCursor();
  return this;
}

CCKnob* CCKnob::CreateAt(ui::Point at, ui::Point nameAt, ui::Window* parent, ui::UINT id, int max, int type, int backMode,
                         ui::COLORREF backColour) {
  const KnobType& t = TypeOf(type >= 0 && type < KNOB_TYPE_COUNT ? type : 0);
  // The rectangle is inclusive, hence the - 1: a 40 x 38 face at (10, 20) gives right 49 and
  // bottom 57.
  return Create({at.x, at.y, at.x + t.faceSize.cx - 1, at.y + t.faceSize.cy - 1},
                ui::Rect::FromSize(nameAt.x, nameAt.y, t.nameSize.cx, t.nameSize.cy), parent, id, max, type, backMode,
                backColour);
}

// Type 0 in a window 60 wide puts the face at x = (60 - 40) / 2 = 10 and the pointer's centre at
// (30, 20). Painting, repaint areas and the grab image all hang on this centre, so it must be
// worked out again when the type changes.
void CCKnob::PlaceFace(int width, int height) {
  const KnobType& t = TypeOf(m_nType);
  switch (t.placement) {
    case KnobPlacement::CentredTop: m_ptFace = {(width - t.faceSize.cx) / 2, 0}; break;
    case KnobPlacement::CentredBoth: m_ptFace = {(width - t.faceSize.cx) / 2, (height - t.faceSize.cy) / 2}; break;
    case KnobPlacement::Corner: m_ptFace = {0, 0}; break;
  }
  m_ptCentre = {m_ptFace.x + t.centre.x, m_ptFace.y + t.centre.y};
}

void CCKnob::CreateCaptions() {
  for (CCLabel& c : m_Caption) {
    c.Create("", {0, 0, 1, 1}, this, CONTROL_ID_NONE, true);
    c.SetFont(kCaptionPair);
  }
  // Has to be set before PlaceCaptions, which returns at once on a knob without captions.
  m_bCaptions = true;
  PlaceCaptions(true);
  const bool shown = m_nType == 11 || m_nType == 12;
  m_Caption[0].Show(shown);
  m_Caption[1].Show(shown);
}

// Types 11 and 12 carry their own fixed scale texts; the others are centred under the face
// until the owner gives them texts.
void CCKnob::PlaceCaptions(bool fill) {
  // Captions placed by the owner keep their rectangles, alignment and texts when the type changes.
  if (!m_bCaptions || m_bCaptionsAdded) return;
  const ui::Rect client = GetClientRect();
  const int w = client.right;   // right + 1 of the inclusive client rectangle
  const int b = client.bottom - 1;
  // In a 60 x 60 client w is 60 and b is 59, so this is {2, 50, 29, 57}, the lower right {31, 50,
  // 58, 57} and the upper left {2, 2, 29, 9}.
  const ui::Rect lowerLeft{2, b - 9, w / 2 - 1, b - 2};
  const ui::Rect lowerRight{w / 2 + 1, b - 9, w - 2, b - 2};
  const ui::Rect upperLeft{2, 2, w / 2 - 1, 2 + kCaptionHeight};
  m_Caption[0].SetRect(lowerLeft, false);
  m_Caption[1].SetRect(m_nType == 12 ? upperLeft : lowerRight, false);
  if (m_nType == 11 || m_nType == 12) {
    m_Caption[0].SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    m_Caption[1].SetAlign(m_nType == 11 ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    if (fill) {
      m_Caption[0].SetText("+10");
      m_Caption[1].SetText(m_nType == 11 ? "-68" : "-20");
    }
  } else {
    m_Caption[0].SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
    m_Caption[1].SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  }
}

// Paints at once through UpdateWindow, unlike SetValue, which just marks its area and leaves the
// painting to the next paint message.
void CCKnob::Redraw() {
  if (!IsCreated()) return;
  InvalidateFace(GetClientRect());
  UpdateWindow();
}

// The captions are see-through children: each shows the knob as it was when the caption last
// painted, so a repaint of the knob under one repaints the caption too, or it would keep the
// pointer where it stood before.
void CCKnob::InvalidateFace(const ui::Rect& area) {
  InvalidateRect(area, true);
  if (!m_bCaptions) return;
  for (CCLabel& c : m_Caption)
    if (!c.GetWindowRect().Intersect(area).IsEmpty()) c.Invalidate(true);
}

// Takes the owner's answer to a request. A value other than the last one set opens m_bSendNow, so
// the next step need not wait out the interval; the same value again leaves the gate as it is. The
// inner max keeps the clamp's bounds in order if the maximum is negative.
CCKnob* CCKnob::SetValue(int value) {
  value = std::clamp(value, 0, std::max(m_nMax, 0));
  if (value != m_nLastSet) {
    m_nLastSet = value;
    m_bSendNow = true;
  }
  if (value == m_nValue) return this;
  m_nValue = value;
  const int side = m_nType == KNOB_TYPE_LARGE ? kLargeRepaintSquare : kRepaintSquare;
  const int at = side / 2 + 1;
  // Repaints the square around the centre where the pointer turns, not the whole face: 32 pixels
  // starting 17 left of and above the centre, or 40 starting 21 away for the large type.
  InvalidateFace(ui::Rect::FromSize(m_ptCentre.x - at, m_ptCentre.y - at, side, side));
  return this;
}

CCKnob* CCKnob::SetMax(int max, bool redraw) {
  // A range that stays as it was draws nothing new: a page refreshing its knobs repaints none.
  const bool changed = max != m_nMax || max != m_nRangeEnd || m_nValue > max;
  m_nMax = max;
  // The display range follows the maximum, so a caller wanting another end must call SetRange
  // after this. The range's start is kept.
  m_nRangeEnd = max;
  if (m_nValue > max) m_nValue = max;
  m_bSendNow = true;
  if (redraw && changed) Redraw();
  return this;
}

// Changes how far the pointer turns for a value, not which values are allowed: SetValue and Step
// still clamp to 0 and the maximum.
CCKnob* CCKnob::SetRange(int start, int end) {
  m_nRangeStart = start;
  m_nRangeEnd = end;
  Redraw();
  return this;
}

// Opens the gate first, so this step is sent whatever the time since the last request.
void CCKnob::StepNow(int steps, bool coarse) {
  m_bSendNow = true;
  Step(steps, coarse);
}

// Steps count from the shown value, not from the last one asked for: a knob showing 50 asks for 51
// on each +1 until the owner sets a new value. A disabled knob reacts just while gbScreenChanging
// is set.
void CCKnob::Step(int steps, bool coarse) {
  if (!m_bEnable && !ui::gbScreenChanging) return;
  if (coarse) steps *= std::clamp(m_nMax / kCoarseDivisor, 1, kCoarseMax);
  const int wanted = std::clamp(m_nValue + steps, 0, std::max(m_nMax, 0));
  if (wanted == m_nValue) return;
  const uint32_t now = plat::TickCount();
  // A step that comes too early is dropped, not queued. The tick belongs to all knobs, so a
  // request from one also holds back another whose own gate is closed.
  if (!GetSkinHost().IsOffline() && !m_bSendNow && plat::TickElapsed(now, gdwKnobSendTick) < KNOB_SEND_INTERVAL_MS) return;
  // Cleared before the message goes out, because the parent may call SetValue while handling it
  // and open the gate again; clearing it afterwards would lose that.
  m_bSendNow = false;
  if (GetParent()) GetParent()->SendMessage(WMU_VALUE_CHANGED, GetDlgCtrlID(), wanted);
  gdwKnobSendTick = now;
}

// Swaps the face within the window as it stands: neither the knob nor its name label is resized,
// and no captions are created if the knob has none.
CCKnob* CCKnob::SetScale(int type) {
  if (type == m_nType || type < 0 || type >= KNOB_TYPE_COUNT) return this;
  m_nType = type;
  m_szFace = TypeOf(type).faceSize;
  m_Face = ui::Bitmap::FromResource(TypeOf(type).face);
  m_Mask = ui::Bitmap::FromResource(TypeOf(type).mask);
  const ui::Rect client = GetClientRect();
  PlaceFace(client.Width(), client.Height());
  PlaceCaptions(true);
  Redraw();
  return this;
}

CCKnob* CCKnob::SetColourMode(ui::COLORREF colour) {
  if (colour == m_crPointer) return this;
  m_crPointer = colour;
  Redraw();
  return this;
}

CCKnob* CCKnob::SetEnable(bool enable, bool nameToo) {
  // Done before the early return, so the name can be brought into line even when the knob's own
  // state stays the same.
  if (nameToo) m_NameLabel.SetEnable(enable);
  if (enable) m_bSendNow = true;
  if (enable == m_bEnable) return this;
  m_bEnable = enable;
  UpdateCursor();
  Redraw();
  return this;
}

CCKnob* CCKnob::Show(bool show) {
  // A knob flagged as shown but not visible on screen goes on to be shown again.
  if (show == m_bShown && (!show || IsWindowVisible())) return this;
  if (show) m_bSendNow = true;
  ShowControl(*this, m_bShown, show, ui::Show::NoActivate, true);
  m_NameLabel.Show(show);
  return this;
}

CCKnob* CCKnob::MoveTo(ui::Point at, ui::Point nameAt, bool redraw) {
  // The old area has to be marked before the move, while the window still lies there. The name
  // label is a sibling and does not move along, so it is moved separately below.
  if (redraw) InvalidateControlArea(this);
  const ui::Rect r = GetWindowRect();
  MoveWindow(ui::Rect::FromSize(at.x, at.y, r.Width(), r.Height()), redraw);
  m_NameLabel.MoveTo(nameAt, redraw);
  return this;
}

CCKnob* CCKnob::SetName(const char* text) {
  m_NameLabel.SetText(text);
  return this;
}

CCKnob* CCKnob::SetNameFont(int pair) {
  m_NameLabel.SetFont(pair);
  return this;
}

CCKnob* CCKnob::SetNameColour(ui::COLORREF colour) {
  m_NameLabel.SetTextColour(colour);
  return this;
}

CCKnob* CCKnob::SetNameSize(int width, int height) {
  const ui::Rect r = m_NameLabel.GetWindowRect();
  m_NameLabel.SetRect(ui::Rect::FromSize(r.left, r.top, width, height), true);
  return this;
}

CCKnob* CCKnob::AddCaptions(const ui::Rect& low, const ui::Rect& high) {
  if (m_bCaptions) return this;
  CreateCaptions();
  // Set after CreateCaptions, whose layout would otherwise be skipped; from here on PlaceCaptions
  // leaves these rectangles alone.
  m_bCaptionsAdded = true;
  m_Caption[0].SetRect(low, false)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  m_Caption[1].SetRect(high, false)->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  return this;
}

CCKnob* CCKnob::SetCaptions(const char* a, const char* b) {
  if (!m_bCaptions) return this;
  m_Caption[0].SetText(a)->SetFont(kCaptionPair)->Show(true);
  m_Caption[1].SetText(b)->SetFont(kCaptionPair)->Show(true);
  for (CCLabel& c : m_Caption) {
    if (GetTopPopupIndex() == PAGE_LEVEL) {
      InvalidateControlArea(&c);
    } else {
      InvalidateControlAreaIn(GetParent(), &c);
    }
  }
  return this;
}

CCKnob* CCKnob::SetCaptionColour(ui::COLORREF colour) {
  if (!m_bCaptions) return this;
  m_Caption[0].SetBackColour(colour);
  m_Caption[1].SetBackColour(colour);
  return this;
}

CCKnob* CCKnob::SetFocusSelf() {
  SetFocus();
  return this;
}

// A kind other than 0 changes the colour of the focus frame, and kinds 1 and 2 also make OnKey
// react to Enter. High 2 and low 5 pack into 0x0205.
CCKnob* CCKnob::SetSendLink(int kind, int high, int low) {
  m_nSendKind = kind;
  m_wSendLink = static_cast<uint16_t>((high << kLinkHighShift) + low);
  return this;
}

int CCKnob::PointerAngle() const {
  // An empty display range has no sweep: the pointer stays at its start.
  if (m_nRangeEnd == m_nRangeStart) return kSweepStart;
  // Multiplying before dividing keeps small steps in whole numbers: over 0 to 100, value 1 turns
  // 310 / 100 = 3 degrees, and 50 gives 245 - 155 = 90, straight up. A value outside the display
  // range turns past the sweep.
  return kSweepStart - (m_nValue - m_nRangeStart) * kSweep / (m_nRangeEnd - m_nRangeStart);
}

// Must cover the square where OnPaint draws the grab image: 32 x 32, centred across the pointer's
// centre and hanging down from it.
void CCKnob::InvalidateGrabArea() {
  InvalidateFace({m_ptCentre.x - kGrabIconHalf, m_ptCentre.y, m_ptCentre.x + kGrabIconHalf, m_ptCentre.y + kGrabIconSize});
}

// Puts the cursor back where the press began. Showing and hiding are counted on Windows, so each
// hide in Press needs exactly one call of this; the callers see to that by testing m_bHeld.
void CCKnob::RestoreCursor() {
  if (IsCreated()) ui::SetCursorPos(ClientToScreen(m_ptPress));
  ui::ShowCursor(true);
}

void CCKnob::Press(int button, ui::Point at) {
  if (m_bHeld) return;   // the other button is dragging
  if (!m_bEnable) {
    SetFocus();
    return;
  }
  // Set before SetFocus, so that the redraw in OnSetFocus already includes the grab image. A knob
  // that has the focus gets no such redraw and marks the area itself.
  m_bHeld = true;
  m_ptPress = at;
  m_bMoved = false;
  m_nButton = button;
  ui::ShowCursor(false);
  SetCapture();
  if (!m_bFocused) {
    SetFocus();
    // Marks a press that brought the focus: its release makes no step, though a drag or a held
    // button still does.
    m_bFocusClick = true;
  } else {
    InvalidateGrabArea();
  }
  m_Repeat.Begin(*this);
}

void CCKnob::OnMouseMove(ui::WPARAM keys, ui::Point at) {
  if (ui::Window::GetCapture() != this || !m_bHeld) return;
  // Putting the cursor back below can bring a further move message at the press point, which must
  // not count as movement.
  if (at == m_ptPress) return;
  m_Repeat.Stop(*this);
  // Two pixels make one step, and the axis with more steps wins: 10 right and 4 up give 5 against
  // 2, so +5. Right and up raise the value. A single pixel gives no step and, as the cursor is put
  // back each time, does not add up, yet it still ends the repeat and turns the press into a drag.
  const int dx = (at.x - m_ptPress.x) / 2;
  const int dy = (m_ptPress.y - at.y) / 2;
  ui::SetCursorPos(ClientToScreen(m_ptPress));
  const int d = std::abs(dx) > std::abs(dy) ? dx : dy;
  // The button held now decides between fine and coarse, so it can change in mid-drag. With both
  // down the left test comes last and makes the drag fine.
  if (keys & ui::MK_RBUTTON) m_nButton = 1;
  if (keys & ui::MK_LBUTTON) m_nButton = 0;
  if (d != 0) Step(d, m_nButton == 1);
  m_bMoved = true;
}

void CCKnob::Release(int button, ui::WPARAM keys) {
  if (ui::Window::GetCapture() != this || !m_bHeld) return;
  m_Repeat.Stop(*this);
  // Must come before EndPress, which clears both flags. The left button lowers and the right
  // raises, and Shift makes the step coarse.
  if (!m_bFocusClick && !m_bMoved) Step(button == 0 ? -1 : 1, (keys & ui::MK_SHIFT) != 0);
  EndPress();
  // Marked after m_bHeld is cleared, so that the repaint leaves out the grab image.
  InvalidateGrabArea();
}

void CCKnob::EndPress() {
  m_bHeld = false;
  m_bMoved = false;
  m_bFocusClick = false;
  if (ui::Window::GetCapture() == this) ui::Window::ReleaseCapture();
  RestoreCursor();
}

void CCKnob::PaintBackground(ui::DC& dc) {
  if (m_nBackMode == KNOB_BACK_COLOUR) {
    dc.FillSolidRect(GetClientRect(), m_crBack);
  } else {
    // The page, plain or striped, shows through as it lies behind the knob, so that its
    // pattern meets the page's around it.
    PaintBehind(*this, dc);
  }
}

void CCKnob::DrawPointer(ui::DC& dc) const {
  const ui::COLORREF own = TypeOf(m_nType).pointer;
  // The disabled grey wins over the type's colour, and that over the knob's own.
  const ui::COLORREF colour = !m_bEnable ? kDisabledPointer : own ? own : m_crPointer;
  const double radians = PointerAngle() * kRadiansPerDegree;
  const int r = m_nType == KNOB_TYPE_LARGE ? kLargePointerLength : kPointerLength;
  // The sine is subtracted from y because rows count downwards, and the casts cut towards zero. At
  // 90 degrees and length 14 the line runs from 3 to 13 pixels above the centre.
  const int dx = static_cast<int>(std::cos(radians) * r);
  const int dy = static_cast<int>(std::sin(radians) * r);
  const ui::Pen old = dc.SelectPen(ui::Pen::Solid(colour, 2));
  dc.MoveTo(m_ptCentre.x + dx / 4, m_ptCentre.y - dy / 4);
  dc.LineTo(m_ptCentre.x + dx, m_ptCentre.y - dy);
  dc.SelectPen(old);
}

void CCKnob::OnPaint() {
  ui::PaintDC dc(this);
  PaintBackground(dc);
  DrawMaskedBitmap(m_ptFace.x, m_ptFace.y, m_szFace.cx, m_szFace.cy, dc, m_Face, m_Mask,
                   m_bEnable ? nullptr : &CheckerboardBitmap());
  DrawPointer(dc);
  if (m_bHeld && ui::ghGrabCursor) ui::ghGrabCursor->DrawImage(dc, {m_ptCentre.x - kGrabIconHalf, m_ptCentre.y});
  if (m_bFocused) {
    const ui::Rect c = GetClientRect();
    const int w = c.Width();
    const int h = c.Height();
    const ui::Pen old = dc.SelectPen(ui::Pen::Solid(m_nSendKind ? kSendLinkFrame : FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH));
    const ui::Point frame[] = {{0, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}, {1, 0}};
    dc.Polyline(frame, 5);
    dc.SelectPen(old);
  }
}

void CCKnob::OnSetFocus() {
  m_bFocused = true;
  GetSkinHost().SetFocusId(GetDlgCtrlID());
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
  Redraw();
  // The first step after gaining the focus is sent at once, while the new tick makes other knobs
  // with closed gates wait a full interval.
  m_bSendNow = true;
  gdwKnobSendTick = plat::TickCount();
}

void CCKnob::OnKillFocus() {
  // Losing the focus in mid-press ends it without a step and gives back the capture and the
  // cursor.
  if (m_bHeld) {
    m_Repeat.Stop(*this);
    EndPress();
  }
  m_bFocused = false;
  m_bHeld = false;
  Redraw();
}

// Returns 1 for every key, whether or not it acts on it.
ui::LRESULT CCKnob::OnKey(ui::WPARAM key, ui::LPARAM shift) {
  if (key == KEY_ENTER && shift == 1 && (m_nSendKind == 1 || m_nSendKind == 2)) {
    if (ui::Window* view = GetSkinHost().MainView()) {
      view->SendMessage(WMU_OPEN_SEND_OPERATION, m_nSendKind == 1 ? kSendOperationKind1 : kSendOperationKind2, m_wSendLink);
    }
  }
  return 1;
}

void CCKnob::UpdateCursor() {
  if (IsCreated()) SetCursor(m_bEnable ? ui::ghHandCursor : ui::ghArrowCursor);
}

ui::LRESULT CCKnob::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_LBUTTONDBLCLK:
      // A button pressed or released while the other is down is ignored here, so a press lasts
      // until the last button is up.
      if (!(wParam & ui::MK_RBUTTON)) Press(0, at);
      return 0;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK:
      if (!(wParam & ui::MK_LBUTTON)) Press(1, at);
      return 0;
    case ui::WM_LBUTTONUP:
      if (!(wParam & ui::MK_RBUTTON)) Release(0, wParam);
      return 0;
    case ui::WM_RBUTTONUP:
      if (!(wParam & ui::MK_LBUTTON)) Release(1, wParam);
      return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(wParam, at); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    // Tells the system that the background is done, which avoids flicker, as OnPaint draws it.
    case ui::WM_ERASEBKGND: return 1;
    // Passes the state on to the name label but leaves m_bEnable alone; that belongs to SetEnable.
    case ui::WM_ENABLE:
      Redraw();
      m_NameLabel.EnableWindow(wParam != 0);
      return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: OnKillFocus(); return 0;
    case ui::WM_TIMER:
      if (m_Repeat.OnTimer(*this, static_cast<ui::UINT>(wParam), m_bHeld)) {
        if (m_bHeld) {
          Step(m_nButton == 1 ? 1 : -1, false);
        } else {
          m_Repeat.Stop(*this);
        }
      }
      return 0;
    // The step count is signed but travels in an unsigned wParam; going through LPARAM brings -1
    // back as -1.
    case WMU_JOG: Step(static_cast<int>(static_cast<ui::LPARAM>(wParam)), lParam == 1); return 1;
    case WMU_KEY: return OnKey(wParam, lParam);
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

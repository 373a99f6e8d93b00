/*
 * Shows one channel's delay in milliseconds and in the current scale, and hands new times to the
 * delay data. Create makes the controls and sets the range; ShowValue clamps a stored time, brings
 * the knob's range up to date, converts the time and fills label, caption and knob. The scale is
 * read from the common setup at each use and not kept here, so what is on show must be refreshed
 * after it changes. SetDelay only writes; showing the result is a separate call.
 */
#include "sections/delay/delay_unit.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/param_access.h"
#include "sections/support/section_support.h"

// Indexed by the stored scale, so the order must match the SCALE_ values used in ShowValue.
const std::array<const char*, DELAY_SCALE_COUNT> DelayScaleNames = {"METER", "FEET", "SAMPLE", "msec", "BEAT", "FRAME"};

namespace {

constexpr int kFont = 0;
constexpr int kMonitorFont = 9;
constexpr int kKnobType = 0;
constexpr ui::COLORREF kScaleBack = ui::RGB(57, 57, 57);

// Places relative to the unit's origin: in a strip, elsewhere.
struct UnitPlaces {
  ui::Rect msec;
  ui::Rect unit;
  ui::Rect knob;      // inclusive, as the knob takes it
  ui::Rect caption;
  ui::Rect button;    // inclusive
};
// In a strip the controls are stacked in one column; the panel form puts the button on the left,
// the knob in the middle and the texts to the right of it.
constexpr UnitPlaces kStripPlaces{{0, 1, 59, 18}, {29, 17, 59, 27}, {4, 29, 52, 69}, {0, 71, 59, 88}, {0, 88, 59, 104}};
constexpr UnitPlaces kPanelPlaces{{105, 5, 149, 18}, {126, 19, 151, 26}, {61, 3, 99, 40}, {105, 27, 149, 40},
                                  {5, 31, 46, 48}};
constexpr ui::Rect kScalePlace{114, 41, 150, 49};

// The MONITOR page's places (in the parent).
constexpr ui::Rect kMonitorMsec{8, 18, 81, 38};
constexpr ui::Rect kMonitorUnit{53, 38, 85, 47};
constexpr ui::Point kMonitorKnob{20, 49};
constexpr ui::Point kMonitorCaption{8, 93};
constexpr ui::Size kMonitorCaptionSize{73, 20};
constexpr ui::Rect kMonitorButton{8, 125, 81, 143};

ui::Rect At(ui::Rect r, ui::Point o) { return r.Offset(o.x, o.y); }

// Returns the raw byte, which may lie outside the six scales: SetRange clamps it and ShowValue has
// a default case.
int ScaleIndex() { return param::GetByte(AREA_COMMON_SETUP, CM_DELAY_SCALE); }

}  // namespace

CCDelayUnit::CCDelayUnit() = default;
CCDelayUnit::~CCDelayUnit() = default;

void CCDelayUnit::Create(ui::Point origin, ui::Window* parent, ui::UINT idBase, bool stripStyle, int kind) {
  // Stored first because SetRange, called at the end, reads the style.
  m_bStripStyle = stripStyle;
  m_nKind = kind;
  m_pParent = parent;
  const UnitPlaces& p = stripStyle ? kStripPlaces : kPanelPlaces;
  m_lblMsec.Create("123.34", At(p.msec, origin), parent, CONTROL_ID_NONE)
      ->SetFont(kFont)
      ->SetBackColour(0)
      ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE)
      ->SetBevel(true);
  m_lblUnit.Create("msec", At(p.unit, origin), parent, CONTROL_ID_NONE)->SetFont(kFont);
  if (!stripStyle) m_lblUnit.SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  // The maximum of 0 is a placeholder until SetRange below gives the real one.
  m_knbDelay.Create(At(p.knob, origin), At(p.caption, origin), parent, idBase + 2, 0, kKnobType);
  m_knbDelay.NameLabel().SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  if (!stripStyle) m_knbDelay.SetNameFont(kFont);
  m_btnOn.Create("DELAY", ui::WS_VISIBLE, At(p.button, origin), parent, idBase + 1, BUTTON_TOGGLE, true, 0, 0);
  // Strip units never get a scale label, which is why the other methods test IsCreated before
  // using it.
  if (!stripStyle) {
    m_lblScale.Create(DelayScaleNames[0], At(kScalePlace, origin), parent, CONTROL_ID_NONE)
        ->SetFont(kFont)
        ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE)
        ->SetBackColour(kScaleBack);
  }
  SetRange(kind, true);
}

void CCDelayUnit::SetRange(int kind, bool redraw) {
  m_nKind = kind;
  m_knbDelay.SetMax(GetMaxDelayInUnits(kind), redraw);
  // The clamp keeps the index inside the name array: a byte of 9 shows FRAME.
  if (!m_bStripStyle && m_lblScale.IsCreated())
    m_lblScale.SetText(DelayScaleNames[static_cast<size_t>(std::clamp(ScaleIndex(), 0, DELAY_SCALE_COUNT - 1))]);
}

// The scale may have changed since the range was set (the DELAY SCALE buttons beside the knob,
// or another screen): a value shown in the old range would be clamped there, and the next turn
// would write the clamped value instead of the delay on show.
void CCDelayUnit::FollowScaleRange() {
  const int max = GetMaxDelayInUnits(m_nKind);
  // Setting the maximum only when it differs spares the knob a redraw for each value shown.
  if (m_knbDelay.GetMax() != max) m_knbDelay.SetMax(max, true);
}

void CCDelayUnit::ShowValue(int time) {
  time = std::clamp(time, 0, GetDelayMax(m_nKind));
  // Has to come before SetValue, so that the knob takes the value in the new range.
  FollowScaleRange();
  int hundredths = 0;
  int display = 0;
  // 1234 hundredths become 12.34 in the label. `display` is the same time in the scale's own
  // steps, and the cases below place its decimal point.
  DelayTimeToUnits(time, &hundredths, &display);
  char msec[16];
  std::snprintf(msec, sizeof msec, "%4d.%02d", hundredths / 100, hundredths % 100);
  m_lblMsec.SetText(msec);
  char caption[24];
  int value = display;
  switch (ScaleIndex()) {
    // Counted in tenths: 123 reads 12.3.
    case SCALE_METER: std::snprintf(caption, sizeof caption, "%4d.%1d", display / 10, display % 10); break;
    case SCALE_FEET: std::snprintf(caption, sizeof caption, "%5d.%1d", display / 10, display % 10); break;
    case SCALE_SAMPLE: std::snprintf(caption, sizeof caption, "%d", display); break;
    // In this scale the knob's position is the stored time itself, not `display`, and the caption
    // repeats the label's text.
    case SCALE_MSEC:
      std::snprintf(caption, sizeof caption, "%s", msec);
      value = time;
      break;
    // Counted in thousandths: 1500 reads 1.500.
    case SCALE_BEAT: std::snprintf(caption, sizeof caption, "%d.%03d", display / 1000, display % 1000); break;
    case SCALE_FRAME: std::snprintf(caption, sizeof caption, "%4d.%02d", display / 100, display % 100); break;
    // An unknown scale empties the caption, while the knob still gets `display`.
    default: caption[0] = '\0'; break;
  }
  m_knbDelay.SetName(caption);
  m_knbDelay.SetValue(value);
}

// Takes the beats directly instead of a stored time: 2250 reads 2.250. The millisecond label keeps
// its old text, and that the scale is BEAT is assumed, not tested.
void CCDelayUnit::ShowBeatValue(int thousandths) {
  char caption[24];
  std::snprintf(caption, sizeof caption, "%d.%03d", thousandths / 1000, thousandths % 1000);
  FollowScaleRange();
  m_knbDelay.SetName(caption);
  m_knbDelay.SetValue(thousandths);
}

void CCDelayUnit::ShowChannelDelay(int kind, int ch) { ShowValue(GetDelayTime(kind, ch)); }

// The arguments alone decide what is written; m_nKind and the controls play no part.
void CCDelayUnit::SetDelay(int kind, int ch, int time) { SetDelayTimeClamped(kind, ch, time); }

void CCDelayUnit::SetOn(bool on) {
  m_btnOn.SetText(on ? "ON" : "OFF");
  m_btnOn.SetState(on ? 1 : 0, false);
}

void CCDelayUnit::Show(bool on) {
  m_lblMsec.Show(on);
  m_lblUnit.Show(on);
  m_knbDelay.Show(on);
  m_btnOn.Show(on);
  // The knob shows the page's pixels behind it as they were when it last painted: a page may
  // have drawn another frame there meanwhile (the second strip's, once a pair links), so a
  // shown unit paints it afresh.
  if (on) m_knbDelay.Invalidate(true);
  if (!m_lblScale.IsCreated()) return;
  const int function = CurrentFunction();
  // On the two DELAY pages the scale name stays visible even when the unit is hidden.
  m_lblScale.Show(on || function == FUNCTION_OUTPUT_DELAY || function == FUNCTION_INPUT_DELAY);
}

void CCDelayUnit::Place(ui::Point origin, bool redraw) {
  const UnitPlaces& p = kStripPlaces;
  m_lblMsec.SetRect(At(p.msec, origin), redraw);
  m_lblUnit.SetRect(At(p.unit, origin), redraw);
  const ui::Rect knob = At(p.knob, origin);
  const ui::Rect caption = At(p.caption, origin);
  // Knob and caption are moved by their top left corners only, unlike the labels and the button,
  // which get whole rectangles.
  m_knbDelay.MoveTo({knob.left, knob.top}, {caption.left, caption.top}, redraw);
  m_btnOn.SetRect(At(p.button, origin), redraw);
  if (m_lblScale.IsCreated()) m_lblScale.SetRect(kScalePlace.Offset(origin.x, origin.y), redraw);
}

void CCDelayUnit::MoveTo(ui::Point origin) { Place(origin, true); }

// Rearranges controls that Create has already made and makes none itself. The places are fixed in
// the parent, so the origin given to Create no longer counts.
void CCDelayUnit::CreateForMonitor() {
  m_lblMsec.SetRect(kMonitorMsec, true)->SetFont(kMonitorFont);
  m_lblUnit.SetRect(kMonitorUnit, true);
  m_knbDelay.MoveTo(kMonitorKnob, kMonitorCaption, true);
  m_knbDelay.SetNameSize(kMonitorCaptionSize.cx, kMonitorCaptionSize.cy)->SetNameFont(kMonitorFont);
  m_btnOn.SetRect(kMonitorButton, true);
}

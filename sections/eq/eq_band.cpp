/*
 * Builds one equaliser band as a child panel and turns stored values into knob positions, value
 * texts and visible buttons. Create stores the panel type and starts OnCreate, which makes the
 * controls that type can need; the Show and Set methods then push values in, and nothing here
 * writes data back. A filter switch takes two calls: SetFilterType sets the Q knob's range and
 * labels, while ShowQ or ShowQOut sets its scale and text. m_nType selects the input or output
 * rules, and ShowBandType may change it later.
 */
#include "sections/eq/eq_band.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "platform/ui/dc.h"
#include "sections/eq/eq_value_texts.h"

namespace {

// COLORREF keeps red in the lowest byte: Rgb(255, 128, 0) gives 0x0080FF, so the 0x00FFFF passed
// to the buttons below is yellow.
constexpr ui::COLORREF Rgb(int r, int g, int b) { return static_cast<ui::COLORREF>(r | g << 8 | b << 16); }

constexpr ui::COLORREF kUnitBack = Rgb(57, 57, 57);
constexpr ui::COLORREF kDividerLight = Rgb(128, 128, 128);
constexpr int kQMax = 40;
constexpr int kSlopeMax = 1;
constexpr int kFreqMax = 120;
constexpr int kGainMax = 72;
constexpr int kQKnobType = 8;
constexpr int kFKnobType = 7;
constexpr int kGKnobType = 6;
constexpr int kUnitFont = 9;
constexpr int kSmallFont = 0;
constexpr char kLowShelfGlyphs[] = "\x14\x15";
constexpr char kHighShelfGlyphs[] = "\x16\x17";

// Relies on the enum order: input types are 0 to 4, and output types start at EQB_OUT_SUB_LOW, 5.
bool IsOutputType(int t) { return t >= EQB_OUT_SUB_LOW; }
// The outer bands of both sides, plus the single-band types 4 and 11, which need the button
// because ShowBandType can turn them into an outer band later.
bool HasShelf(int t) { return t == 0 || t == 3 || t == 4 || t == 5 || t == 10 || t == 11; }
// The caption doubles as the test for a filter button: nullptr means the band gets none.
const char* FilterText(int t) {
  switch (t) {
    case EQB_IN_HIGH:
    case EQB_IN_SINGLE:
    case EQB_OUT_HIGH:
    case EQB_OUT_SINGLE: return "LPF";
    case EQB_OUT_SUB_LOW: return "HPF";
    default: return nullptr;
  }
}

}  // namespace

// Indexed by EqBandPanelType, so the order must follow the enum.
const std::array<EqBandPanelStyle, EQ_BAND_PANEL_TYPES> EqBandPanelTable = {{
    {" LOW", Rgb(255, 128, 0)},      {" LOW MID", Rgb(255, 255, 0)}, {" HIGH MID", Rgb(128, 255, 255)},
    {" HIGH", Rgb(255, 255, 255)},   {"", Rgb(255, 0, 0)},           {" SUB LOW", Rgb(255, 0, 0)},
    {" LOW", Rgb(255, 128, 0)},      {" LOW MID", Rgb(255, 255, 0)}, {" MID", Rgb(82, 255, 66)},
    {" HIGH MID", Rgb(128, 255, 255)}, {" HIGH", Rgb(255, 255, 255)}, {"", Rgb(255, 0, 0)},
}};

// Destroying the window here, before the members go, means the child controls still exist while it
// closes.
CCEqBand::~CCEqBand() { Destroy(); }

// Type and id base are stored before the base class creates the window, because WM_CREATE arrives
// during that call and OnCreate reads both. The type is clamped to stay inside the style table: 15
// becomes 11.
CCEqBand* CCEqBand::Create(ui::Point origin, ui::Window* parent, ui::UINT id, int type) {
  m_nType = std::clamp(type, 0, EQ_BAND_PANEL_TYPES - 1);
  m_nIdBase = static_cast<int32_t>(id);
  CCGroupPanel::Create(EqBandPanelTable[m_nType].caption,
                       ui::Rect::FromSize(origin.x, origin.y, EQ_BAND_WIDTH, EQ_BAND_HEIGHT), parent, id,
                       GROUP_FILL_DEFAULT_FRAMED);
  SetTitleAlign(1, 0);
  return this;
}

// Child ids are the id base plus offsets up to 6, so panels with a common owner need ids at least
// 7 apart. Returning -1 from WM_CREATE cancels the window.
int CCEqBand::OnCreate() {
  if (CCGroupPanel::OnCreate() == -1) return -1;
  const ui::UINT id = static_cast<ui::UINT>(m_nIdBase);
  const bool output = IsOutputType(m_nType);
  m_knobQ.CreateAt({4, 37}, {8, 86}, this, id + EQB_Q_KNOB, kQMax, kQKnobType, KNOB_BACK_COLOUR, GROUP_PANEL_DEFAULT_FILL);
  // On output bands the value caption starts at x = 52 instead of 40, clear of the BYPASS button
  // that ends at x = 50. The Hz label moves by the same 12 pixels.
  m_knobF.CreateAt({28, 121}, {output ? 52 : 40, 166}, this, id + EQB_F_KNOB, kFreqMax, kFKnobType, KNOB_BACK_COLOUR,
                   GROUP_PANEL_DEFAULT_FILL);
  m_knobG.CreateAt({57, 22}, {58, 86}, this, id + EQB_G_KNOB, kGainMax, kGKnobType, KNOB_BACK_COLOUR,
                   GROUP_PANEL_DEFAULT_FILL);
  m_lblQUnit.Create("Q", {4, 22, 50, 37}, this, CONTROL_ID_NONE);
  m_lblQUnit.SetFont(kUnitFont)->SetBackColour(kUnitBack);
  m_lblSlopeUnit.Create("", {5, 101, 51, 114}, this, CONTROL_ID_NONE);
  m_lblSlopeUnit.SetFont(kSmallFont)->SetBackColour(kUnitBack);
  m_lblHz.Create("Hz", output ? ui::Rect{94, 173, 112, 185} : ui::Rect{82, 173, 100, 185}, this, CONTROL_ID_NONE);
  m_lblHz.SetAlign(1, 3)->SetFont(kSmallFont);
  m_lblDb.Create("dB", {111, 109, 129, 122}, this, CONTROL_ID_NONE);
  m_lblDb.SetAlign(1, 3)->SetFont(kSmallFont);
  if (HasShelf(m_nType)) {
    const bool low = m_nType == EQB_IN_LOW || m_nType == EQB_OUT_SUB_LOW;
    m_btnShelf.Create(low ? kLowShelfGlyphs : kHighShelfGlyphs, ui::WS_VISIBLE, {57, 3, 89, 20}, this, id + EQB_SHELF_BUTTON,
                      BUTTON_TOGGLE, true, 0x00FFFF, 0);
  }
  if (const char* filter = FilterText(m_nType)) {
    m_btnFilter.Create(filter, ui::WS_VISIBLE, {89, 3, 121, 20}, this, id + EQB_FILTER_BUTTON, BUTTON_TOGGLE, true, 0x00FFFF, 0);
  }
  if (output) m_btnBypass.Create("BYPASS", ui::WS_VISIBLE, {1, 165, 50, 182}, this, id + EQB_BYPASS_BUTTON, BUTTON_TOGGLE, true, 0x00FFFF, 0);
  SetKnobColours(EqBandPanelTable[m_nType].colour);
  // The buttons overlap the caption's line: they stay above it.
  if (m_btnShelf.IsCreated()) m_btnShelf.BringToTop();
  if (m_btnFilter.IsCreated()) m_btnFilter.BringToTop();
  return 0;
}

void CCEqBand::SetKnobColours(ui::COLORREF colour) {
  m_knobQ.SetColourMode(colour);
  m_knobF.SetColourMode(colour);
  m_knobG.SetColourMode(colour);
}

// A scale of 0 keeps the knob's present scale, for bands that have no filter. With slope set, q is
// a slope index rather than a Q step, so its text comes from EqSlopeText.
void CCEqBand::ShowQWith(int q, bool slope, int scale) {
  if (scale) m_knobQ.SetScale(scale);
  m_knobQ.SetValue(q);
  m_knobQ.SetName(slope ? EqSlopeText(q) : EqQText(q));
}

// Band numbers run from the high end, unlike the panel types: band 0 is the one with the LPF.
// While its filter is on, q holds the slope.
void CCEqBand::ShowQ(int band, int q, bool filterOn) {
  if (band != 0) return ShowQWith(q, false, 0);
  ShowQWith(q, filterOn, filterOn ? EQB_SCALE_SLOPE_HIGH : EQB_SCALE_Q);
}

// Outputs have a filter at both ends: band 0 takes the high slope scale and band 5 the low one.
// Either returns to EQB_SCALE_Q when its filter goes off.
void CCEqBand::ShowQOut(int band, int q, bool filterOn) {
  if (band != 0 && band != 5) return ShowQWith(q, false, 0);
  const int slopeScale = band == 5 ? EQB_SCALE_SLOPE_LOW : EQB_SCALE_SLOPE_HIGH;
  ShowQWith(q, filterOn, filterOn ? slopeScale : EQB_SCALE_Q);
}

// The knob counts from 0 but frequencies start at index 4: f = 100 sets position 96 and shows
// EqFreqText(100), while f = 2 is raised to 4 and sets position 0.
void CCEqBand::ShowFreq(int f) {
  f = std::clamp(f, 4, EQ_FREQ_TEXTS - 1);
  m_knobF.SetValue(f - 4);
  m_knobF.SetName(EqFreqText(f));
}

// Gain is signed and the knob is not, so the value is shifted up: gain 0 lands on EQ_GAIN_TEXT_MAX
// and gain -5 five positions below it.
void CCEqBand::ShowGain(int gain) {
  gain = std::clamp(gain, EQ_GAIN_TEXT_MIN, EQ_GAIN_TEXT_MAX);
  m_knobG.SetValue(gain + EQ_GAIN_TEXT_MAX);
  m_knobG.SetName(EqGainText(gain));
}

void CCEqBand::SetShelving(bool on) {
  if (m_btnShelf.IsCreated()) m_btnShelf.SetState(on ? 1 : 0, false);
  m_knobQ.Show(!on);
  m_lblQUnit.Show(!on);
  m_lblSlopeUnit.Show(!on);
}

// Bands without a filter button return at once and so keep the Q layout that OnCreate built. The
// gain knob is hidden while the filter is on.
void CCEqBand::SetFilterType(bool on) {
  if (!m_btnFilter.IsCreated()) return;
  m_btnFilter.SetState(on ? 1 : 0, false);
  // An Enter press sets the button before the echo comes: the knobs follow the data, not it.
  if (m_bFilterLayout == on) return;
  m_bFilterLayout = on;
  m_knobG.Show(!on);
  m_lblDb.Show(!on);
  if (on) {
    m_lblQUnit.SetText("SLOPE");
    m_lblSlopeUnit.SetText("dB")->SetAlign(2, 0)->SetFont(kSmallFont);
  } else {
    m_lblQUnit.SetText("Q");
    m_lblSlopeUnit.SetText("");
  }
  // The range shrinks from 0..40 to the two slope positions 0 and 1. ShowQ does not change the
  // range, so the value shown after a switch depends on this call.
  m_knobQ.SetMax(on ? kSlopeMax : kQMax, true);
}

void CCEqBand::SetBypass(bool on) {
  if (m_btnBypass.IsCreated()) m_btnBypass.SetState(on ? 1 : 0, false);
}

// Redresses the panel as another band of the same side. The side is read from the old m_nType
// before t replaces it, so t must belong to that side. Buttons that OnCreate did not make are
// skipped, which is why the single-band types create theirs up front.
void CCEqBand::ShowBandType(int t) {
  t = std::clamp(t, 0, EQ_BAND_PANEL_TYPES - 1);
  if (!IsOutputType(m_nType)) {
    const bool shelf = t == EQB_IN_LOW || t == EQB_IN_HIGH;
    if (m_btnShelf.IsCreated()) {
      if (shelf) m_btnShelf.SetText(t == EQB_IN_LOW ? kLowShelfGlyphs : kHighShelfGlyphs);
      m_btnShelf.Show(shelf);
    }
    if (m_btnFilter.IsCreated()) m_btnFilter.Show(t == EQB_IN_HIGH);
  } else {
    const bool both = t == EQB_OUT_SUB_LOW || t == EQB_OUT_HIGH;
    if (m_btnShelf.IsCreated()) {
      if (both) m_btnShelf.SetText(t == EQB_OUT_SUB_LOW ? kLowShelfGlyphs : kHighShelfGlyphs);
      m_btnShelf.Show(both);
    }
    if (m_btnFilter.IsCreated()) {
      if (both) m_btnFilter.SetText(t == EQB_OUT_SUB_LOW ? "HPF" : "LPF");
      m_btnFilter.Show(both);
    }
  }
  SetKnobColours(EqBandPanelTable[t].colour);
  Invalidate(true);
  UpdateWindow();
  m_nType = t;
}

// Draws two grooves, each a black line with a light one a pixel beside it: the vertical one parts
// Q from gain, the horizontal one parts both from the frequency knob below.
void CCEqBand::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Pen old = dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  dc.MoveTo(53, 22);
  dc.LineTo(53, 119);
  dc.MoveTo(2, 119);
  dc.LineTo(122, 119);
  dc.SelectPen(ui::Pen::Solid(kDividerLight));
  dc.MoveTo(54, 22);
  dc.LineTo(54, 120);
  dc.MoveTo(2, 120);
  dc.LineTo(122, 120);
  dc.SelectPen(old);
}

ui::LRESULT CCEqBand::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    default: return CCGroupPanel::WindowProc(msg, wParam, lParam);
  }
}

/*
 * Three small panels that sit beside the EQ bands: an attenuator knob, a high-pass filter with its
 * slope choice, and a crossover gain choice. They share one pattern: Create stores the id and
 * opens the group panel, WM_CREATE leads to OnCreate, which builds the children, and the Show and
 * Set methods display values given by the owner. Child ids are the panel's id plus a fixed offset,
 * and choice buttons add their index, so an id alone tells which choice was clicked.
 */
#include "sections/eq/eq_sub_panels.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "sections/eq/eq_value_texts.h"

namespace {

constexpr ui::COLORREF kButtonOn = 0x00FFFF;
constexpr ui::COLORREF kButtonOff = 0;
constexpr int kTitleFont = 9;
constexpr int kSmallFont = 0;
constexpr int kAttKnobType = 5;
constexpr int kHpfKnobType = 1;
constexpr int kAttCaptionFont = 18;
constexpr int kHpfCaptionFont = 9;
constexpr int kSlopePitch = 18;
// The index is the slope value that ShowSlope takes, so the order fixes its meaning: 0 is 6dB and
// 2 is 18dB.
constexpr std::array<int, HPF_SLOPES> kSlopeDb = {6, 12, 18};
constexpr std::array<int, CROSSOVER_CHOICES> kCrossoverDb = {-3, -4, -5, -6};
// Two rows of two in the order of kCrossoverDb: choice 2, -5dB, is at the lower left. The rows
// start at y = 30, where the caption label ends.
constexpr std::array<ui::Rect, CROSSOVER_CHOICES> kCrossoverRects = {
    {{5, 30, 58, 47}, {62, 30, 115, 47}, {5, 47, 58, 64}, {62, 47, 115, 64}}};

// The array reference makes the compiler insist on a buffer of 8, enough for the longest text
// here, such as "18dB" or "-6dB" with its terminator.
void DbText(char (&text)[8], int db) { std::snprintf(text, sizeof text, "%ddB", db); }

// Radio buttons: the first of a group starts it, lighting one turns the others off.
void MakeRadio(CCButton& b, const char* text, const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool first) {
  b.Create(text, ui::WS_VISIBLE | (first ? WS_GROUP : 0), rect, parent, id, BUTTON_RADIO, true, kButtonOn, kButtonOff);
}

}  // namespace

CCAttParm::~CCAttParm() { Destroy(); }

// m_nId must be set before the base call, since OnCreate runs inside it and builds the child ids
// from it. The other two panels depend on the same order.
CCAttParm* CCAttParm::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  m_nId = static_cast<int32_t>(id);
  CCGroupPanel::Create("ATT", ui::Rect::FromSize(origin.x, origin.y, 60, 88), parent, id, GROUP_FILL_DEFAULT_FRAMED);
  SetTitleFont(kTitleFont);
  return this;
}

int CCAttParm::OnCreate() {
  if (CCGroupPanel::OnCreate() == -1) return -1;
  m_knob.Create({3, 15, 57, 63}, {3, 63, 44, 84}, this, static_cast<ui::UINT>(m_nId + ATT_KNOB_OFFSET), ATT_KNOB_MAX,
                kAttKnobType, KNOB_BACK_COLOUR, GROUP_PANEL_DEFAULT_FILL);
  m_knob.SetColourMode(CONTROL_RED)->SetNameFont(kAttCaptionFont)->SetCaptions("-96", "+24");
  m_lblDb.Create("dB", {46, 77, 57, 86}, this, CONTROL_ID_NONE);
  m_lblDb.SetAlign(1, 3)->SetFont(kSmallFont);
  return 0;
}

// The knob counts from 0, so the lowest attenuation text sits at position 0 and the rest follow
// upward. AttText takes the value before the shift, and the clamp keeps both inside their range.
void CCAttParm::ShowValue(int att) {
  att = std::clamp(att, ATT_TEXT_MIN, ATT_TEXT_MAX);
  m_knob.SetName(AttText(att));
  m_knob.SetValue(att - ATT_TEXT_MIN);
}

// The knob and its unit label have a visible state of their own, which is set together with the
// panel's.
void CCAttParm::Show(bool on) {
  CCGroupPanel::Show(on);
  m_knob.Show(on);
  m_lblDb.Show(on);
}

ui::LRESULT CCAttParm::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == ui::WM_CREATE) return OnCreate();
  return CCGroupPanel::WindowProc(msg, wParam, lParam);
}

CCHpfParm::~CCHpfParm() { Destroy(); }

CCHpfParm* CCHpfParm::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  m_nId = static_cast<int32_t>(id);
  CCGroupPanel::Create("HPF", ui::Rect::FromSize(origin.x, origin.y, 60, 187), parent, id, GROUP_FILL_DEFAULT_FRAMED);
  SetTitleFont(kTitleFont);
  return this;
}

// Returns -1 when the base panel fails, which cancels the window before any child is made.
int CCHpfParm::OnCreate() {
  if (CCGroupPanel::OnCreate() == -1) return -1;
  const ui::UINT id = static_cast<ui::UINT>(m_nId);
  m_knob.Create({3, 15, 57, 63}, {3, 63, 44, 77}, this, id + HPF_KNOB_OFFSET, HPF_KNOB_MAX, kHpfKnobType,
                KNOB_BACK_COLOUR, GROUP_PANEL_DEFAULT_FILL);
  m_knob.SetColourMode(CONTROL_RED)->SetNameFont(kHpfCaptionFont)->SetCaptions("20", "600");
  m_btnOn.Create("HPF OFF", ui::WS_VISIBLE, {1, 83, 58, 100}, this, id + HPF_ON_OFFSET, BUTTON_TOGGLE, true, kButtonOn, kButtonOff);
  for (int i = 0; i < HPF_SLOPES; ++i) {
    char text[8];
    // The buttons stack upward from the bottom in steps of 18: 6dB at y = 160, 12dB at 142 and
    // 18dB at 124, just under the SLOPE label that ends at 123.
    DbText(text, kSlopeDb[static_cast<size_t>(i)]);
    MakeRadio(m_btnSlope[static_cast<size_t>(i)], text, ui::Rect{8, 160, 53, 177}.Offset(0, -kSlopePitch * i), this,
              id + HPF_SLOPE_OFFSET + i, i == 0);
  }
  m_lblSlope.Create("SLOPE", {0, 111, 60, 123}, this, CONTROL_ID_NONE);
  m_lblSlope.SetAlign(0, 3)->SetFont(kTitleFont);
  m_lblHz.Create("Hz", {46, 70, 57, 79}, this, CONTROL_ID_NONE);
  m_lblHz.SetAlign(1, 3)->SetFont(kSmallFont);
  return 0;
}

void CCHpfParm::SetOn(bool on) {
  m_btnOn.SetState(on ? 1 : 0, false);
  m_btnOn.SetText(on ? "ON" : "OFF");
}

// Uses the same frequency index as the EQ bands, where 4 is the first one offered: f = 10 sets
// position 6 and shows EqFreqText(10). The upper limit follows from the knob's range, so position
// HPF_KNOB_MAX is the last.
void CCHpfParm::ShowFreq(int f) {
  f = std::clamp(f, 4, 4 + HPF_KNOB_MAX);
  m_knob.SetValue(f - 4);
  m_knob.SetName(EqFreqText(f));
}

// Lights one button and clears none, relying on the radio group to turn the others off. An
// out-of-range slope is clamped to keep the index valid, so 3 lights 18dB.
void CCHpfParm::ShowSlope(int slope) { m_btnSlope[static_cast<size_t>(std::clamp(slope, 0, HPF_SLOPES - 1))].SetState(1, false); }

ui::LRESULT CCHpfParm::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == ui::WM_CREATE) return OnCreate();
  return CCGroupPanel::WindowProc(msg, wParam, lParam);
}

CCCrossoverGain::~CCCrossoverGain() { Destroy(); }

CCCrossoverGain* CCCrossoverGain::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  m_nId = static_cast<int32_t>(id);
  // No title is passed because the heading needs two lines; OnCreate adds it as a label instead.
  CCGroupPanel::Create(nullptr, ui::Rect::FromSize(origin.x, origin.y, 120, 70), parent, id, GROUP_FILL_DEFAULT_FRAMED);
  return this;
}

// The first button opens the radio group, so the buttons must be created in index order for the
// four to act as one choice.
int CCCrossoverGain::OnCreate() {
  if (CCGroupPanel::OnCreate() == -1) return -1;
  m_lblCaption.Create("HPF/LPF\nCROSSOVER GAIN", {0, 0, 120, 30}, this, CONTROL_ID_NONE);
  m_lblCaption.SetFont(kTitleFont);
  for (int i = 0; i < CROSSOVER_CHOICES; ++i) {
    char text[8];
    DbText(text, kCrossoverDb[static_cast<size_t>(i)]);
    MakeRadio(m_btnChoice[static_cast<size_t>(i)], text, kCrossoverRects[static_cast<size_t>(i)], this,
              static_cast<ui::UINT>(m_nId + CROSSOVER_OFFSET + i), i == 0);
  }
  return 0;
}

// Works like ShowSlope: choice 0 lights -3dB, and a value above 3 is clamped and lights -6dB.
void CCCrossoverGain::ShowChoice(int choice) {
  m_btnChoice[static_cast<size_t>(std::clamp(choice, 0, CROSSOVER_CHOICES - 1))].SetState(1, false);
}

ui::LRESULT CCCrossoverGain::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == ui::WM_CREATE) return OnCreate();
  return CCGroupPanel::WindowProc(msg, wParam, lParam);
}

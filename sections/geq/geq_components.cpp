/*
 * Builds small panels of GEQ controls and shows the values handed to them; no GEQ data is kept
 * here. The limit and module/insert panels make their child controls when WM_CREATE reaches their
 * WindowProc, while the notch builds its panel, two knobs and toggle directly in Create. Child ids
 * count up from the panel's own id, and the owner works back from those ids to the control that
 * was used. The fader group adds no children, just its own painting.
 */
#include "sections/geq/geq_components.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "sections/geq/geq_texts.h"

namespace {

constexpr ui::Size kLimitSize{45, 95};
constexpr int kLimitTitlePair = 9;
constexpr int kLimitFill = 3;
constexpr ui::Rect kLimitFirst{0, 22, 45, 39};
constexpr int kLimitStep = 17;
// The index is the range number, so the order has to match the stored range. The literals are
// split after \x08 because a hex escape takes in every hex digit that follows, and "15dB" consists
// of nothing else.
constexpr const char* kLimitTexts[GEQ_LIMIT_CHOICES] = {"\x08" "15dB", "\x08" "12dB", "\x08" "6dB", "-24dB"};

constexpr ui::Size kNotchSize{132, 79};
constexpr int kNotchFill = 5;
constexpr int kNotchQMax = GEQ_NOTCH_Q_TEXTS - 1;
constexpr int kNotchFreqMax = GEQ_NOTCH_FREQ_TEXTS - 1;
constexpr int kNotchQKnob = 15;
constexpr int kNotchFreqKnob = 7;
constexpr ui::COLORREF kNotchPointer = ui::RGB(255, 0, 0);

constexpr ui::Size kModuleSize{137, 30};
constexpr int kInsertWider = 30;
constexpr int kModuleFill = 2;
constexpr int kModuleNamePair = 18;

}  // namespace

// Destroying the window here, while the object is still a CCGeqLimit, keeps its WindowProc
// override and its buttons alive during the teardown.
CCGeqLimit::~CCGeqLimit() { Destroy(); }

CCGeqLimit* CCGeqLimit::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  CCGroupPanel::Create("LIMIT", ui::Rect::FromSize(origin.x, origin.y, kLimitSize.cx, kLimitSize.cy), parent, id,
                       kLimitFill);
  SetTitleFont(kLimitTitlePair);
  return this;
}

ui::LRESULT CCGeqLimit::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg != ui::WM_CREATE) return CCGroupPanel::WindowProc(msg, wParam, lParam);
  if (OnCreate() == -1) return -1;
  // WS_GROUP on the first button alone makes the four one radio group. Choice i sits 17 pixels
  // below the one before: i = 3 spans y 73 to 90, inside the panel height of 95.
  for (int i = 0; i < GEQ_LIMIT_CHOICES; ++i)
    m_btnRange[static_cast<size_t>(i)].Create(kLimitTexts[i], ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u),
                                              kLimitFirst.Offset(0, kLimitStep * i), this,
                                              GetDlgCtrlID() + 1 + static_cast<ui::UINT>(i), BUTTON_RADIO, true, 0, 0);
  return 0;
}

CCGeqNotch::~CCGeqNotch() = default;

void CCGeqNotch::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  m_Group.Create(nullptr, ui::Rect::FromSize(origin.x, origin.y, kNotchSize.cx, kNotchSize.cy), parent, id, kNotchFill);
  m_knbQ.CreateAt({2, 3}, {12, 44}, &m_Group, id + 1, kNotchQMax, kNotchQKnob);
  m_knbQ.SetColourMode(kNotchPointer);
  m_knbFreq.CreateAt({65, 3}, {76, 44}, &m_Group, id + 2, kNotchFreqMax, kNotchFreqKnob);
  m_knbFreq.SetColourMode(kNotchPointer);
  m_btnOn.Create("", ui::WS_VISIBLE, {12, 60, 117, 77}, &m_Group, id + 3, BUTTON_TOGGLE, true, 0, 0);
}

// k counts from 0 but the caption counts from 1, so k = 0 with on set reads "NOTCH 1 ON". The
// longest possible int still fits the 24 bytes.
void CCGeqNotch::SetOn(int k, bool on) {
  char text[24];
  std::snprintf(text, sizeof text, "%s %d %s", "NOTCH", k + 1, on ? "ON" : "OFF");
  m_btnOn.SetText(text);
  m_btnOn.SetState(on, false);
}

void CCGeqNotch::ShowFreq(int f) {
  m_knbFreq.SetValue(f);
  m_knbFreq.SetName(GeqNotchFreqText(f));
}

void CCGeqNotch::ShowQ(int q) {
  m_knbQ.SetValue(q);
  m_knbQ.SetName(GeqNotchQText(q));
}

CCGeqFaderGroup::~CCGeqFaderGroup() { Destroy(); }

ui::LRESULT CCGeqFaderGroup::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg != ui::WM_PAINT) return CCGroupPanel::WindowProc(msg, wParam, lParam);
  ui::PaintDC dc(this);
  const ui::COLORREF grey = ui::RGB(128, 128, 128);
  dc.SelectPen(ui::Pen::Solid(0));
  // A black line with a grey one beside it, one pixel further down or right, gives the etched
  // look.
  dc.MoveTo(619, 111);
  dc.LineTo(646, 111);
  dc.LineTo(646, 120);
  dc.SelectPen(ui::Pen::Solid(grey));
  dc.MoveTo(619, 112);
  dc.LineTo(646, 112);
  dc.MoveTo(647, 111);
  dc.LineTo(647, 120);
  return 0;
}

CCModuleInsertSelect::~CCModuleInsertSelect() { Destroy(); }

CCModuleInsertSelect* CCModuleInsertSelect::Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool isInsert,
                                                   bool disabled) {
  // Both flags must be stored before the panel is created, because the WM_CREATE handler reads
  // them to choose the caption, the label width and the enabled state.
  m_bInsert = isInsert;
  m_bDisabled = disabled;
  const int width = kModuleSize.cx + (isInsert ? kInsertWider : 0);
  CCGroupPanel::Create(nullptr, ui::Rect::FromSize(origin.x, origin.y, width, kModuleSize.cy), parent, id, kModuleFill);
  return this;
}

ui::LRESULT CCModuleInsertSelect::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg != ui::WM_CREATE) return CCGroupPanel::WindowProc(msg, wParam, lParam);
  if (OnCreate() == -1) return -1;
  m_btnSelect.Create(m_bInsert ? "INSERT" : "MODULE", ui::WS_VISIBLE, {3, 6, 57, 23}, this, GetDlgCtrlID() + 1,
                     BUTTON_MOMENTARY, true, 0, 0);
  m_btnSelect.SetEnable(!m_bDisabled);
  m_lblName.Create("", {57, 3, 134 + (m_bInsert ? kInsertWider : 0), 27}, this, CONTROL_ID_NONE)
      ->SetFont(kModuleNamePair)
      ->SetBackColour(0)
      ->SetBevel(true);
  return 0;
}

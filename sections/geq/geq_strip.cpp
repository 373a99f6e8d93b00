/*
 * Builds the strip's controls at a given origin and passes a greyed state on to the graph. The two
 * group panels have to exist before the controls placed on them, which take the panel as parent
 * and positions inside it; the others are children of the page and get the origin added. No live
 * values are set here: both meters start on METER_NO_SOURCE, and the caller reaches the controls
 * through the accessors.
 */
#include "sections/geq/geq_strip.h"

#include "controls/base/control_messages.h"

namespace {

constexpr int kMeterFill = 5;
constexpr int kSelFill = 3;
constexpr int kMeterScale = 2;
constexpr int kStripType = 3;
constexpr int kUserNamePair = 12;
constexpr int kTextPair = 9;
constexpr int kPrePostPair = 0;
constexpr int kShift = 14;

ui::Rect At(ui::Rect r, ui::Point o) { return r.Offset(o.x, o.y); }

}  // namespace

CCGeqStrip::~CCGeqStrip() = default;

void CCGeqStrip::Create(ui::Point o, ui::Window* parent, ui::UINT idBase, bool shifted) {
  m_grpMeters.Create(nullptr, At({0, 0, 55, 68}, o), parent, CONTROL_ID_NONE, kMeterFill);
  m_mtr[0].Create({3, 3}, &m_grpMeters, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, 1);
  m_mtr[1].Create({39, 3}, &m_grpMeters, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, 1);
  m_stpMeter.Create({16, 3}, &m_grpMeters, 0, kStripType, false, false);
  m_lblPrePost.Create("PRE POST", {4, 4, 8, 8}, &m_grpMeters, CONTROL_ID_NONE)->SetFont(kPrePostPair);
  m_Graph.CreateSized({o.x + 56, o.y}, parent, nullptr, nullptr, EQG_GEQ_DOTS, idBase + 1);
  m_Graph.EnableDrag(true);
  m_lblUserName.Create("", At({116, 69, 172, 87}, o), parent, CONTROL_ID_NONE)
      ->SetStaticEdge(true)
      ->SetBackColour(0)
      ->SetFont(kUserNamePair);
  m_grpSel.Create(nullptr, At({0, 69, 121, 92}, o), parent, idBase + 2, kSelFill);
  m_btnSel.Create("SEL", ui::WS_VISIBLE, {0, 0, 27, 17}, &m_grpSel, idBase + 3, BUTTON_MOMENTARY, true, 0, 0);
  m_lblInsert.Create("OFF", {28, 0, 116, 18}, &m_grpSel, CONTROL_ID_NONE)
      ->SetStaticEdge(true)
      ->SetBackColour(0)
      ->SetFont(kTextPair);
  // The shift moves just this label: with an origin x of 100 its left edge stands at 114 when
  // shifted, at 100 otherwise.
  m_lblGeqName.Create("", At({0, 88, 158, 106}, {o.x + (shifted ? kShift : 0), o.y}), parent, CONTROL_ID_NONE)
      ->SetBackColour(0)
      ->SetStaticEdge(true)
      ->SetFont(kTextPair);
  m_btnOn.Create("GEQ OFF", ui::WS_VISIBLE, At({56, 50, 171, 67}, o), parent, idBase + 4, BUTTON_TOGGLE, true, 0, 0);
}

void CCGeqStrip::SetNotAvailable(bool flag) {
  // The flag starts as false, so a first call with false leaves the graph as it is.
  if (flag == m_bNotAvailable) return;
  m_bNotAvailable = flag;
  m_Graph.SetNotAvailable(flag);
  m_Graph.Redraw();
}

#pragma once
// CCEqCurvePair: the mini EQ view of one channel pair on the EQ channel list: per channel a
// small response curve, an EQ ON/OFF button, a level meter with its scale, the display name
// and the user name, and one pair button. A paired pair collapses to one curve and one EQ
// button with both meters beside it. Its controls are children of the owner page.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/eq_graph.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/pair_button.h"

constexpr int CURVE_PAIR_PAIR_OFFSET = 3;
constexpr int CURVE_PAIR_GRAPH_OFFSET = 4;   // + side
constexpr int CURVE_PAIR_ON_OFFSET = 6;      // + side
constexpr int CURVE_PAIR_STEREO_FIRST = 72;

// Where the owner page puts panel k (0 .. 11), and its id base.
ui::Point CurvePairOrigin(int k);
int CurvePairIdBase(int k);

class CCEqCurvePair {
 public:
  virtual ~CCEqCurvePair();

  void Create(ui::Point origin, ui::Window* parent, int idBase, bool isOutput);
  void ShowInputPair(int ch);
  void ShowOutputPair(int ch);
  void Move(ui::Point origin);
  void Show(bool on);
  void SetOn(int side, bool on);

  int32_t m_bShown = 1;

  int FirstChannel() const { return m_nFirst; }
  bool IsPairedLayout() const;
  CCEqGraph& Graph(int side) { return m_Graph[static_cast<size_t>(side)]; }
  CCButton& OnButton(int side) { return m_btnOn[static_cast<size_t>(side)]; }
  CCLabel& NameLabel(int side) { return m_lblName[static_cast<size_t>(side)]; }
  CCLabel& UserLabel(int side) { return m_lblUser[static_cast<size_t>(side)]; }
  CCGroupPanel& MeterGroup(int side) { return m_MeterGroup[static_cast<size_t>(side)]; }
  CCLevelMeter& Meter(int side) { return m_Meter[static_cast<size_t>(side)]; }
  CCPairButton& PairButton() { return m_btnPair; }

 private:
  void Layout();
  ui::Point At(int x, int y) const { return {m_ptOrigin.x + x, m_ptOrigin.y + y}; }
  ui::Rect At(const ui::Rect& r) const { return r.Offset(m_ptOrigin.x, m_ptOrigin.y); }
  bool PairButtonUsed() const { return !(m_bOutput && m_nFirst >= CURVE_PAIR_STEREO_FIRST); }

  CCPairButton m_btnPair;
  std::array<CCLabel, 2> m_lblName;
  std::array<CCLabel, 2> m_lblUser;
  std::array<CCButton, 2> m_btnOn;
  std::array<CCGroupPanel, 2> m_MeterGroup;
  std::array<CCLevelMeter, 2> m_Meter;
  std::array<CCMeterStrip, 2> m_Strip;
  std::array<CCEqGraph, 2> m_Graph;
  int32_t m_bOutput = 0;
  int32_t m_nFirst = -1;
  ui::Point m_ptOrigin;
};

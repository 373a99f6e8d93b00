#pragma once
// CCGeqStrip: one GEQ's strip on the GEQ ASSIGN page: its IN/OUT meters, the band dots (a
// drag source, to copy the GEQ onto another), the inserted channel's user name, SEL with the
// insert point, the GEQ's name and GEQ ON/OFF. The page fills the texts, meters and graph.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/eq_graph.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"

// The level meters of GEQ g: its input at GEQ_IN_METER_FIRST + g, its output at GEQ_OUT_METER_FIRST + g.
constexpr uint32_t GEQ_IN_METER_FIRST = 2176;
constexpr uint32_t GEQ_OUT_METER_FIRST = 2200;

class CCGeqStrip {
 public:
  virtual ~CCGeqStrip();
  // Ids: graph idBase + 1, SEL group + 2, SEL + 3, GEQ ON/OFF + 4.
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase, bool shifted);
  // Greys the graph or not; nothing when the flag is as it was.
  void SetNotAvailable(bool flag);

  CCEqGraph& Graph() { return m_Graph; }
  CCLevelMeter& Meter(int i) { return m_mtr[static_cast<size_t>(i)]; }
  CCLabel& UserName() { return m_lblUserName; }
  CCLabel& InsertPoint() { return m_lblInsert; }
  CCLabel& GeqName() { return m_lblGeqName; }
  CCButton& SelButton() { return m_btnSel; }
  CCButton& OnButton() { return m_btnOn; }

 private:
  CCGroupPanel m_grpMeters;
  std::array<CCLevelMeter, 2> m_mtr;
  CCMeterStrip m_stpMeter;
  CCLabel m_lblPrePost;
  CCEqGraph m_Graph;
  CCLabel m_lblUserName;
  CCGroupPanel m_grpSel;
  CCButton m_btnSel;
  CCLabel m_lblInsert;
  CCLabel m_lblGeqName;
  CCButton m_btnOn;
  bool m_bNotAvailable = false;
};

#pragma once
// CCDelayPair: the delay strip of a channel pair: GANG, the pair's heart, one delay unit per
// channel (unit 0 the even channel, unit 1 the odd one) and the channels' names. The DELAY page
// shows twelve per tab, with id bases 18 apart, and passes the strips' clicks and knob turns
// back here with the tab and its own id base.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/pair_button.h"
#include "sections/delay/delay_unit.h"

constexpr int DELAY_STRIP_ID_STEP = 18;
constexpr int DELAY_STRIP_CHANNELS = 24;   // per tab

class CCDelayPair {
 public:
  CCDelayPair();
  virtual ~CCDelayPair();

  // `kind` is the side's delay kind (input or output).
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase, int kind);
  void OnCtrlClick(ui::UINT id, int tab, int state, bool isInput, ui::UINT pageIdBase);
  void OnCtrlValue(ui::UINT id, int tab, int value, bool isInput, ui::UINT pageIdBase);
  void Show(bool on);
  // `wideLabels`: the STEREO outputs' name labels, 59 wide at the units' spacing.
  void Layout(ui::Point origin, bool wideLabels);

  CCDelayUnit& Unit(int k) { return m_Unit[static_cast<size_t>(k)]; }
  CCButton& Gang() { return m_btnGang; }
  CCPairButton& Pair() { return m_btnPair; }
  CCLabel& Name(int k) { return m_lblName[static_cast<size_t>(k)]; }
  CCLabel& NameCaption(int k) { return m_lblNameCaption[static_cast<size_t>(k)]; }

 private:
  CCButton m_btnGang;
  std::array<CCLabel, 2> m_lblName;
  std::array<CCLabel, 2> m_lblNameCaption;
  CCPairButton m_btnPair;
  std::array<CCDelayUnit, 2> m_Unit;
};

// The channel at `position` of tab `tab` in the side's channel list, -1 past its end.
int DelayStripChannel(bool isInput, int tab, int position);

#pragma once
// CCDelayUnit: the delay of one channel: ON/OFF, the time in milliseconds, and the knob with its
// value in the current DELAY SCALE. It lives in a delay strip (strip style) or on its own with
// the name of the scale beside it. Not a window: its controls are children of the parent.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "data/maps/setup_addresses.h"

// The names of the DELAY SCALE (Common Setup byte 32).
constexpr int DELAY_SCALE_COUNT = 6;
extern const std::array<const char*, DELAY_SCALE_COUNT> DelayScaleNames;

class CCDelayUnit {
 public:
  CCDelayUnit();
  virtual ~CCDelayUnit();

  // `kind` is the delay kind of the channels shown (input, output or monitor): it sets the
  // largest delay. Ids: ON/OFF idBase + 1, knob idBase + 2.
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase, bool stripStyle, int kind);
  // The knob's range in the current scale's units; outside a strip the scale name follows.
  void SetRange(int kind, bool redraw);
  // Shows a stored delay (0.02 ms steps), no more than the kind's largest.
  void ShowValue(int time);
  void ShowBeatValue(int thousandths);
  void ShowChannelDelay(int kind, int ch);
  void SetDelay(int kind, int ch, int time);
  void SetOn(bool on);
  void Show(bool on);
  void MoveTo(ui::Point origin);
  // The MONITOR page's own places.
  void CreateForMonitor();

  int Kind() const { return m_nKind; }
  CCButton& OnButton() { return m_btnOn; }
  CCKnob& Knob() { return m_knbDelay; }
  CCLabel& MsecLabel() { return m_lblMsec; }
  CCLabel& ScaleLabel() { return m_lblScale; }
  const char* KnobCaption() { return m_knbDelay.NameLabel().GetText(); }

 private:
  void Place(ui::Point origin, bool redraw);
  void FollowScaleRange();

  CCButton m_btnOn;
  CCLabel m_lblMsec;
  CCLabel m_lblUnit;
  CCKnob m_knbDelay;
  CCLabel m_lblScale;
  bool m_bStripStyle = false;
  int32_t m_nKind = 0;
  ui::Window* m_pParent = nullptr;
};

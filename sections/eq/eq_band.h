#pragma once
// CCEqBand: the panel of one parametric EQ band: its caption, the Q, frequency and gain knobs
// with their value captions and unit labels, and the shelving, filter and BYPASS buttons its
// band has. It only shows values; its controls notify the owner through the group panel.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"

enum EqBandPanelType {
  EQB_IN_LOW = 0,
  EQB_IN_LOW_MID = 1,
  EQB_IN_HIGH_MID = 2,
  EQB_IN_HIGH = 3,
  EQB_IN_SINGLE = 4,
  EQB_OUT_SUB_LOW = 5,
  EQB_OUT_LOW = 6,
  EQB_OUT_LOW_MID = 7,
  EQB_OUT_MID = 8,
  EQB_OUT_HIGH_MID = 9,
  EQB_OUT_HIGH = 10,
  EQB_OUT_SINGLE = 11,
};
constexpr int EQ_BAND_PANEL_TYPES = 12;
constexpr int EQ_BAND_WIDTH = 124;
constexpr int EQ_BAND_HEIGHT = 183;
// Child ids: the panel's id plus these.
constexpr int EQB_Q_KNOB = 1;
constexpr int EQB_F_KNOB = 2;
constexpr int EQB_G_KNOB = 3;
constexpr int EQB_SHELF_BUTTON = 4;
constexpr int EQB_FILTER_BUTTON = 5;
constexpr int EQB_BYPASS_BUTTON = 6;
// Knob scale types of the Q knob: Q, and the filter slopes of the two filter bands.
constexpr int EQB_SCALE_Q = 8;
constexpr int EQB_SCALE_SLOPE_LOW = 9;
constexpr int EQB_SCALE_SLOPE_HIGH = 10;

struct EqBandPanelStyle {
  const char* caption;
  ui::COLORREF colour;
};
extern const std::array<EqBandPanelStyle, EQ_BAND_PANEL_TYPES> EqBandPanelTable;

class CCEqBand : public CCGroupPanel {
 public:
  ~CCEqBand() override;

  CCEqBand* Create(ui::Point origin, ui::Window* parent, ui::UINT id, int type);
  void ShowQ(int band, int q, bool filterOn);
  void ShowQOut(int band, int q, bool filterOn);
  void ShowFreq(int f);
  void ShowGain(int gain);
  void SetShelving(bool on);
  void SetFilterType(bool on);
  void SetBypass(bool on);
  void ShowBandType(int type);

  int Type() const { return m_nType; }
  CCKnob& QKnob() { return m_knobQ; }
  CCKnob& FKnob() { return m_knobF; }
  CCKnob& GKnob() { return m_knobG; }
  CCLabel& QUnitLabel() { return m_lblQUnit; }
  CCLabel& SlopeUnitLabel() { return m_lblSlopeUnit; }
  CCButton& ShelvingButton() { return m_btnShelf; }
  CCButton& FilterButton() { return m_btnFilter; }
  CCButton& BypassButton() { return m_btnBypass; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void ShowQWith(int q, bool slope, int scale);
  void SetKnobColours(ui::COLORREF colour);

  CCKnob m_knobQ, m_knobF, m_knobG;
  CCLabel m_lblQUnit, m_lblSlopeUnit, m_lblHz, m_lblDb;
  CCButton m_btnShelf, m_btnFilter, m_btnBypass;
  int32_t m_nType = EQB_IN_LOW;
  bool m_bFilterLayout = false;   // the knobs and labels are laid out for the filter
  int32_t m_nIdBase = 0;
};

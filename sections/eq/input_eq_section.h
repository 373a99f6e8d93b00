#pragma once
// CCInEqParm: the complete parametric EQ of one input channel, embedded in its owner (the EQ
// PARAMETER page, or the INPUT EQ PARAMETER popup): title bar, attenuator, high-pass filter,
// crossover gain, four bands, the response graph, EQ FLAT, EQ ON/OFF, the library (or OK)
// button and, on the page, the PRE/POST meters. Its controls are children of the owner, which
// passes its messages on with the channel it shows. Edits go to the console and the section
// shows them when they come back; channel -1 edits the library edit record, shown at once.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/eq_graph.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "sections/eq/eq_band.h"
#include "sections/eq/eq_sub_panels.h"
#include "sections/support/channel_title_bar.h"

// Relative control ids (the id base plus these).
enum InEqRelativeId {
  INEQ_TITLE = 1,
  INEQ_SEL = 2,
  INEQ_PAIR = 3,
  INEQ_NAME = 4,
  INEQ_ATT = 6,
  INEQ_ATT_KNOB = 7,
  INEQ_HPF = 8,
  INEQ_HPF_KNOB = 9,
  INEQ_HPF_ON = 10,
  INEQ_HPF_SLOPE_FIRST = 11,   // 11, 12, 13: 6, 12, 18 dB
  INEQ_HPF_SLOPE_LAST = 13,
  INEQ_CROSSOVER = 14,
  INEQ_CROSSOVER_FIRST = 15,   // 15 .. 18
  INEQ_CROSSOVER_LAST = 18,
  INEQ_LIBRARY = 19,
  INEQ_GRAPH = 20,
  INEQ_FLAT = 21,
  INEQ_EQ_ON = 22,
  INEQ_BAND_FIRST = 23,        // band b's panel: 23 + 7b; its Q, F, G knobs + 1, + 2, + 3
  INEQ_BAND_STRIDE = 7,
  INEQ_BAND0_SHELF = 27,
  INEQ_BAND0_FILTER = 28,
  INEQ_BAND3_SHELF = 48,
  INEQ_LAST_VALUE_ID = 47,
};
constexpr int INEQ_NO_MOVE = -1;
constexpr int INEQ_EDIT_RECORD = -1;
constexpr int INEQ_BANDS = 4;
constexpr int INEQ_ATT_MAX_KNOB = 120;
constexpr int INEQ_HPF_FREQ_MAX = 63;

// One focus row: the relative ids the four cursor keys move to.
struct InEqFocusRow {
  int id, up, down, left, right;
};
extern const std::array<InEqFocusRow, 30> InEqFocusTable;

class CCInEqParm {
 public:
  CCInEqParm();
  virtual ~CCInEqParm();

  void Create(ui::Window* parent, int idBase, bool pageMode);
  void ShowChannel(int ch);
  void ShowLibNumber(int value);

  void OnCtrlClick(int ch, ui::UINT id, int state);
  void OnCtrlValue(int ch, ui::UINT id, int value);
  void OnGraphDrag(int ch, int band, int value);
  void OnCtrlFocus(ui::UINT id);
  void OnCursorKey(ui::Window* owner, int ch, ui::WPARAM key, bool shift);
  void OnDataWheel(int steps, bool shift);
  void OnPageActivate(ui::Window* owner);
  void OnSceneChange(int ch, int address, int length);
  void OnSceneBitChange(int ch, int address, int bitInfo);
  void OnNameChange(int ch, int address, int length);

  void LoadLibraryRecord(const uint8_t* hpf3, uint8_t att, uint8_t eqOn, const uint8_t* bands16);
  void StoreLibraryRecord(uint8_t* hpf3, uint8_t* att, uint8_t* eqOn, uint8_t* bands16) const;

  int32_t m_bEditModified = 0;

  CCChannelTitleBar& TitleBar() { return m_TitleBar; }
  CCAttParm& Att() { return m_Att; }
  CCHpfParm& Hpf() { return m_Hpf; }
  CCCrossoverGain& Crossover() { return m_Crossover; }
  CCEqGraph& Graph() { return m_Graph; }
  CCButton& LibraryButton() { return m_btnLibrary; }
  CCButton& FlatButton() { return m_btnFlat; }
  CCButton& OnButton() { return m_btnOn; }
  CCEqBand& Band(int b) { return m_Band[static_cast<size_t>(b)]; }
  CCGroupPanel& MeterGroup() { return m_MeterGroup; }
  int IdBase() const { return m_nIdBase; }

 private:
  void BindMeters(int ch);
  void BindGraph(int ch);
  void ShowAtt(int ch);
  void ShowHpfOn(int ch);
  void ShowHpfSlope(int ch);
  void ShowHpfFreq(int ch);
  void ShowCrossoverGain(int ch);
  void ShowEqOn(int ch);
  void ShowBandType(int ch, int b);
  void ShowBandQ(int ch, int b);
  void ShowBandFreq(int ch, int b);
  void ShowBandGain(int ch, int b);
  int GetBandQ(int ch, int b) const;
  void SetBandQ(int ch, int b, int value);
  void RefreshAfterValue(int ch, int r);
  void RefreshAfterClick(int ch, int r);
  void RedrawGraph();
  void PressFocused(int ch, int r);
  void FocusCurrent();
  ui::Window* Control(int relative) const;
  bool Accepted(int relative) const;
  int Fallback(ui::WPARAM key, int rejected) const;
  CCKnob* KnobOf(int relative);
  int FocusedRelative() const;
  ui::UINT Id(int relative) const { return static_cast<ui::UINT>(m_nIdBase + relative); }

  CCChannelTitleBar m_TitleBar;
  CCAttParm m_Att;
  CCHpfParm m_Hpf;
  CCCrossoverGain m_Crossover;
  CCButton m_btnLibrary;
  CCEqGraph m_Graph;
  CCButton m_btnFlat;
  CCButton m_btnOn;
  CCGroupPanel m_MeterGroup;
  std::array<CCLevelMeter, 2> m_Meter;
  std::array<CCLabel, 2> m_lblMeter;
  CCMeterStrip m_Strip;
  std::array<CCEqBand, INEQ_BANDS> m_Band;
  int32_t m_nIdBase = 0;
  int32_t m_bPageMode = 1;
  ui::Window* m_pParent = nullptr;
};

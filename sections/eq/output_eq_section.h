#pragma once
// CCOutEqParm: the six-band parametric EQ of one output channel, embedded in its owner (the
// output EQ PARAMETER page, the OUTPUT EQ PARAMETER popup and, through it, the output channel
// library): title bar, EQ ON/OFF, crossover gain, the library (or OK) button, the response
// graph, EQ FLAT, the PRE/POST meters of the page and six band panels. Its controls are
// children of the owner, which passes its messages on with the channel it shows. Edits go to
// the console and the section shows them when they come back; channel -1 edits the library
// edit record, shown at once and marked edited.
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
enum OutEqRelativeId {
  OUTEQ_TITLE = 1,
  OUTEQ_SEL = 2,
  OUTEQ_VIEW = 3,
  OUTEQ_CROSSOVER = 6,
  OUTEQ_CROSSOVER_FIRST = 7,   // 7 .. 10
  OUTEQ_CROSSOVER_LAST = 10,
  OUTEQ_LIBRARY = 11,
  OUTEQ_EQ_ON = 12,
  OUTEQ_GRAPH = 13,
  OUTEQ_FLAT = 14,
  OUTEQ_BAND_FIRST = 15,       // band k's panel: 15 + 7k; + 1 Q, + 2 F, + 3 G, + 4 shelf, + 5 filter, + 6 BYPASS
  OUTEQ_BAND_STRIDE = 7,
};
constexpr int OUTEQ_BANDS = 6;
constexpr int OUTEQ_EDIT_RECORD = -1;
constexpr int OUTEQ_FOCUS_ROWS = 37;

// One focus row: the relative ids the four cursor keys move to (-1 none).
struct OutEqFocusRow {
  int id, up, down, left, right;
};
extern const std::array<OutEqFocusRow, OUTEQ_FOCUS_ROWS> OutEqFocusTable;

class CCOutEqParm {
 public:
  CCOutEqParm();
  virtual ~CCOutEqParm();

  void Create(ui::Window* owner, int baseId, bool isPage);
  void ShowChannel(int channel);
  void ShowTitle(int channel);
  void LoadLibraryRecord(uint8_t eqOn, const uint8_t* bands);
  void StoreLibraryRecord(uint8_t* eqOn, uint8_t* bands) const;

  void OnCtrlClick(int channel, ui::UINT id, int state);
  void OnCtrlValue(int channel, ui::UINT id, int value);
  void OnCtrlFocus(ui::UINT id);
  void OnCursorKey(ui::Window* owner, int channel, ui::WPARAM key, bool shift);
  void OnDataWheel(int steps);
  void OnPageActivate(ui::Window* owner);
  void OnSceneChange(int channel, int address, int count);
  void OnSceneBitChange(int channel, int address, int bit);
  void OnNameChange(int channel, int address, int count);

  int32_t m_bEdited = 0;

  CCChannelTitleBar& TitleBar() { return m_TitleBar; }
  CCButton& OnButton() { return m_btnOn; }
  CCCrossoverGain& Crossover() { return m_Crossover; }
  CCButton& LibraryButton() { return m_btnLibrary; }
  CCEqGraph& Graph() { return m_Graph; }
  CCButton& FlatButton() { return m_btnFlat; }
  CCGroupPanel& MeterGroup() { return m_MeterGroup; }
  CCLevelMeter& Meter(int i) { return m_Meter[static_cast<size_t>(i)]; }
  CCEqBand& Band(int k) { return m_Band[static_cast<size_t>(k)]; }
  int BaseId() const { return static_cast<int>(m_nBaseId); }

 private:
  void BindMeters(int channel);
  void ShowEqOn(int channel);
  void ShowBandType(int channel, int k);
  void ShowBandQ(int channel, int k);
  void ShowBandFreq(int channel, int k);
  void ShowBandGain(int channel, int k);
  void ShowBand(int channel, int k);
  void RedrawGraph();
  void PressFocused(int channel, int r);
  void FocusCurrent();
  bool Accepted(int relative) const;
  int Fallback(ui::WPARAM key, int rejected) const;
  CCKnob* KnobOf(int relative);
  int FocusedRelative() const;
  ui::UINT Id(int relative) const { return m_nBaseId + static_cast<ui::UINT>(relative); }

  CCChannelTitleBar m_TitleBar;
  CCButton m_btnOn;
  CCCrossoverGain m_Crossover;
  CCButton m_btnLibrary;
  CCEqGraph m_Graph;
  CCButton m_btnFlat;
  CCGroupPanel m_MeterGroup;
  std::array<CCLevelMeter, 2> m_Meter;
  std::array<CCLabel, 2> m_lblMeter;
  CCMeterStrip m_Strip;
  std::array<CCEqBand, OUTEQ_BANDS> m_Band;
  uint32_t m_nBaseId = 0;
  int32_t m_bPage = 1;
  ui::Window* m_pOwner = nullptr;
};

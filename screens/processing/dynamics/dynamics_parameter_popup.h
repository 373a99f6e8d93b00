#pragma once
// CPDynamicsParameter: one dynamics processor at full size. Mode 0 hosts the gate section of
// an input channel, mode 2 the compressor section of an input or output channel (either shows
// a channel, or the library's edit record as channel -1), mode 1 builds its own page for the
// COMM IN gate on Console Setup A bytes 210-218. Every edit goes out at once; OK (or escape)
// ends the popup, and its owner deletes it.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/graphs/dyna_graph.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "sections/dynamics/comp_parm.h"
#include "sections/dynamics/gate_parm.h"

enum DynamicsPopupMode { DYNA_POPUP_GATE = 0, DYNA_POPUP_COMM_IN = 1, DYNA_POPUP_COMP = 2 };
constexpr ui::UINT DYNA_POPUP_OK_ID = DYNA_LIBRARY_ID;   // 1568
// The rectangle the channel screens open the popup with.
constexpr ui::Rect DYNA_POPUP_RECT{0, 0, 770, 454};

// The COMM IN gate's record in Console Setup A.
constexpr int CS_COMM_IN_GATE = 210;      // 210-217 the 8-byte gate record, as the graph reads it
constexpr int CS_COMM_IN_HPF = 211;       // bits 0-6 index 4-124, bit 7 filter off
constexpr int CS_COMM_IN_LPF = 212;
constexpr int CS_COMM_IN_RANGE = 213;     // signed dB -70..0
constexpr int CS_COMM_IN_THRESHOLD = 214; // signed dB -54..0
constexpr int CS_COMM_IN_ATTACK = 215;
constexpr int CS_COMM_IN_DECAY = 216;
constexpr int CS_COMM_IN_HOLD = 217;
constexpr int CS_COMM_IN_ON = 218;        // bit 0
constexpr ui::UINT COMM_IN_ON_ID = 1553;

class CPDynamicsParameter : public CPBase {
 public:
  // Creates the hidden popup (nothing when three popups are open: IsCreated() tells). The side
  // is the function's on screen: inputs on 16-23, else outputs. A non-zero `variant` is the
  // compact library layout.
  CPDynamicsParameter(const char* title, const ui::Rect& rect, ui::Window* owner, int mode, int variant);
  ~CPDynamicsParameter() override;

  // Modes 0 and 2: shows the channel (-1 the edit record); mode 1: RefreshKeyInPage.
  void Refresh(int channel);
  void RefreshKeyInPage();
  void LoadLibraryRecord(uint8_t on, uint8_t link, const uint8_t* gate, const uint8_t* comp);
  void StoreLibraryRecord(uint8_t* on, uint8_t* link, uint8_t* gate, uint8_t* comp) const;

  int Mode() const { return m_nMode; }
  int Channel() const { return m_nChannel; }
  bool IsOutput() const { return m_bOutput; }
  CCGateParm& Gate() { return m_Gate; }
  CCCompParm& Comp() { return m_Comp; }
  CCDynaSection& Section();
  // The COMM IN page (mode 1).
  CCButton& CommInOnButton() { return m_btnOn; }
  CCButton& CommInOkButton() { return m_btnOk; }
  CCLabel& CommInType() { return m_lblType; }
  CCKnob& CommInKnob(int k) { return m_knb[static_cast<size_t>(k)]; }
  CCKnob& CommInFilterKnob(int f) { return m_knbFilter[static_cast<size_t>(f)]; }
  CCButton& CommInFilterButton(int f) { return m_btnFilter[static_cast<size_t>(f)]; }
  CCDynaGraph& CommInGraph() { return m_Graph; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void EndWithResult();
  void OnCtrlClick(ui::UINT id, int value);
  void OnKey(ui::WPARAM key);
  void OnPairingChanged(int side, int channel);
  void OnSelect(bool input);
  // The COMM IN page (comm_in_gate_page.cpp).
  void CreateCommInPage();
  void PaintCommInPage(ui::DC& dc);
  void OnCommInClick(ui::UINT id, int value);
  void OnCommInValue(ui::UINT id, int value);
  void OnCommInData(int address);
  void OnCommInClock(int address, int length);
  void OnCommInKey(ui::WPARAM key);
  void ShowCommInOn();
  void ShowCommInType();
  void ShowCommInFilter(int f);
  void ShowCommInKnob(int k);

  int m_nChannel = 0;
  int m_nMode = DYNA_POPUP_GATE;
  int m_nVariant = 0;
  bool m_bOutput = false;
  CCCompParm m_Comp;
  CCGateParm m_Gate;
  // The COMM IN page.
  CCButton m_btnOn;
  CCButton m_btnOk;
  CCLabel m_lblType;
  CCDynaGraph m_Graph;
  std::array<CCLevelMeter, 4> m_mtr;     // GR, POST, PRE, KEY IN
  std::array<CCMeterStrip, 3> m_stp;     // beside GR, between PRE and POST, beside KEY IN
  std::array<CCLabel, 4> m_lblMeter;     // "GR", "POST", "PRE", "KEY IN"
  CCLabel m_lblKeyIn;
  std::array<CCLabel, GATE_FILTERS> m_lblFilter;
  std::array<CCButton, GATE_FILTERS> m_btnFilter;
  std::array<CCKnob, GATE_FILTERS> m_knbFilter;
  std::array<CCLabel, GATE_FILTERS> m_lblHz;
  std::array<CCLabel, GATE_KNOBS> m_lblKnobName;
  std::array<CCKnob, GATE_KNOBS> m_knb;
  std::array<CCLabel, GATE_KNOBS> m_lblUnit;
};

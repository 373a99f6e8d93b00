#pragma once
// CCGateParm: the editor of one input channel's gate: GATE or DUCKING, threshold, attack, hold,
// decay and range, the key-in source with its own high- and low-pass filters, GATE ON, LINK,
// the key-in CUE, the channel's meters and the transfer curve. Built like the compressor
// section; gates exist on the input side only.
#include <array>

#include "controls/values/knob.h"
#include "sections/dynamics/dyna_section.h"

constexpr ui::UINT GATE_CUE_ID = 1792;
constexpr ui::UINT GATE_FILTER_ON_FIRST_ID = 1796;   // HPF, LPF
constexpr ui::UINT GATE_FILTER_KNOB_FIRST_ID = 1856;
constexpr ui::UINT GATE_KNOB_FIRST_ID = 2304;        // THRESHOLD, ATTACK, HOLD, DECAY, RANGE
constexpr int GATE_KNOBS = 5;
constexpr int GATE_FILTERS = 2;
enum GateKnob { GATE_THRESHOLD = 0, GATE_ATTACK, GATE_HOLD, GATE_DECAY, GATE_RANGE };
// The key-in CUE: bit 0 of one of two Engine Setup bytes.
constexpr int GATE_CUE_ADDRESS = 225;
constexpr int GATE_CUE_ADDRESS_ALT = 289;

class CCGateParm : public CCDynaSection {
 public:
  CCGateParm();
  ~CCGateParm() override;

  int GetParamIndex(int channel, int byte) const override;
  bool IsPairLinked(int channel) const { return IsPaired(channel); }
  void OnEngineSetupChange(int address, int length);
  void OnEngineSetupBitChange(int address);
  // The Engine Setup byte that holds the CUE now.
  static int CueAddress();

  CCKnob& Knob(int k) { return m_knb[static_cast<size_t>(k)]; }
  CCKnob& FilterKnob(int f) { return m_knbFilter[static_cast<size_t>(f)]; }
  CCButton& FilterButton(int f) { return m_btnFilterOn[static_cast<size_t>(f)]; }
  CCButton& CueButton() { return m_btnCue; }

 protected:
  void CreateOwnControls(int editMode) override;
  void RefreshOwnValues() override;
  bool IsPaired(int channel) const override;
  MeterSources MeterSourcesOf(int channel) const override;
  const uint8_t* OnBitOf(int channel, uint8_t* mask) const override;
  bool ShowsPreMeter() const override;
  bool ShowsKeyInMeter() const override { return ShowsPreMeter(); }
  void SetOnState(int value) override;
  void SetLinkState(int value) override;
  int GetOnState() const override;
  int GetLinkState() const override;
  void SetKeySource(int source) override;
  void OnOwnClick(ui::UINT id, int value) override;
  void OnOwnValue(ui::UINT id, int value) override;
  void OnRecordByte(int byte) override;
  int RecordByteOf(int param) const override;
  void OnOwnBit(int param, int channel) override;
  std::span<const FocusMove> FocusTable() const override;
  void PaintOwn(ui::DC& dc) override;
  void RefreshTimes() override;
  bool PaintsKeyInGroup() const override { return OnPage(); }

 private:
  void RefreshType();
  void RefreshFilter(int f);
  void RefreshCue();
  void RefreshKnob(int k);
  void WriteCue(int value);

  CCButton m_btnCue;
  std::array<CCLabel, GATE_FILTERS> m_lblFilter;
  std::array<CCButton, GATE_FILTERS> m_btnFilterOn;
  std::array<CCKnob, GATE_FILTERS> m_knbFilter;
  std::array<CCLabel, GATE_FILTERS> m_lblHz;
  std::array<CCLabel, GATE_KNOBS> m_lblKnobName;
  std::array<CCKnob, GATE_KNOBS> m_knb;
  std::array<CCLabel, GATE_KNOBS> m_lblUnit;
  std::array<ui::Rect, GATE_FILTERS> m_rcFilter{};
  std::array<ui::Rect, GATE_KNOBS> m_rcKnob{};
};

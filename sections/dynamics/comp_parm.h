#pragma once
// CCCompParm: the complete editor of one channel's compressor: type, threshold, ratio, attack,
// release, gain, knee or width, the key-in source with its filter, ON and LINK, the channel's
// and its partner's meters and the transfer curve. It serves inputs or outputs, fixed at
// construction; the COMP page and the dynamics parameter popup own it (the popup also edits
// the compressor libraries through the edit record, channel -1).
#include <array>

#include "controls/values/knob.h"
#include "sections/dynamics/dyna_section.h"

constexpr ui::UINT COMP_FILTER_KNOB_ID = 2304;
constexpr ui::UINT COMP_KNOB_FIRST_ID = 2305;   // THRESHOLD, RATIO, ATTACK, RELEASE, GAIN, WIDTH
constexpr ui::UINT COMP_KNEE_FIRST_ID = 1824;   // HARD, SOFT 1-5
constexpr ui::UINT COMP_HPF_ID = 1840;
constexpr ui::UINT COMP_LPF_ID = 1841;
constexpr ui::UINT COMP_FILTER_ON_ID = 1842;
constexpr int COMP_KNOBS = 6;
constexpr int COMP_KNEES = 6;
enum CompKnob { COMP_THRESHOLD = 0, COMP_RATIO, COMP_ATTACK, COMP_RELEASE, COMP_GAIN, COMP_WIDTH };

class CCCompParm : public CCDynaSection {
 public:
  // `output` is the side; -1 takes it from the current display function (16-23 input).
  explicit CCCompParm(int output = -1);
  ~CCCompParm() override;

  int GetParamIndex(int channel, int byte) const override;
  int CompType() const { return m_nCompType; }
  CCKnob& Knob(int k) { return m_knb[static_cast<size_t>(k)]; }
  CCKnob& FilterKnob() { return m_knbFilter; }
  CCButton& FilterButton(int i) { return m_btnFilter[static_cast<size_t>(i)]; }
  CCButton& KneeButton(int i) { return m_btnKnee[static_cast<size_t>(i)]; }

 protected:
  void CreateOwnControls(int editMode) override;
  void RefreshOwnValues() override;
  bool IsPaired(int channel) const override;
  MeterSources MeterSourcesOf(int channel) const override;
  const uint8_t* OnBitOf(int channel, uint8_t* mask) const override;
  bool ShowsPreMeter() const override;
  bool ShowsKeyInMeter() const override { return true; }
  void SetOnState(int value) override;
  void SetLinkState(int value) override;
  int GetOnState() const override;
  int GetLinkState() const override;
  void SetKeySource(int source) override;
  void OnOwnClick(ui::UINT id, int value) override;
  void OnOwnValue(ui::UINT id, int value) override;
  void OnRecordByte(int byte) override;
  int RecordByteOf(int param) const override;
  bool CountsForChannel(int channel) const override;
  void OnOwnBit(int param, int channel) override;
  std::span<const FocusMove> FocusTable() const override;
  void PaintOwn(ui::DC& dc) override;
  void RefreshTimes() override { RefreshRelease(); }

 private:
  void RefreshType();
  void RefreshFilter();
  void RefreshKneeOrWidth();
  void RefreshThreshold();
  void RefreshRatio();
  void RefreshAttack();
  void RefreshRelease();
  void RefreshGain();
  bool IsCompander() const { return m_nCompType >= COMP_TYPE_COMPANDER_H; }

  CCLabel m_lblFilter;
  CCKnob m_knbFilter;
  std::array<CCButton, 3> m_btnFilter;
  CCLabel m_lblHz;
  bool m_bFilterOn = false;
  std::array<CCLabel, COMP_KNOBS> m_lblKnobName;
  std::array<CCKnob, COMP_KNOBS> m_knb;
  std::array<CCLabel, COMP_KNOBS> m_lblUnit;
  CCLabel m_lblKnee;
  std::array<CCButton, COMP_KNEES> m_btnKnee;
  int32_t m_nCompType = -1;
  ui::Rect m_rcFilter;
  std::array<ui::Rect, COMP_KNOBS> m_rcKnob{};
  ui::Rect m_rcKnee;
};

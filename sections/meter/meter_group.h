#pragma once
// CCMeterGroup: a block of level meters on a METER page, with the row of level texts and the
// row of channel numbers under them and, on the channel layouts, a pair button between the two
// channels of each pair. The page fills the texts, gives the meters their sources and binds the
// pair buttons; the group itself only answers a pair button's click by asking the main view
// for the pairing popup of that pair.
#include <array>

#include "controls/meters/level_meter.h"
#include "controls/text/label.h"
#include "controls/values/pair_button.h"
#include "platform/ui/window.h"

// The layouts: 0 input channels, 1 input stereo, 2 MIX, 3 MATRIX, 4 input gain reduction,
// 5 its stereo, 6 output gain reduction, 7 as 6 (no page uses it).
enum MeterGroupLayout {
  METER_LAYOUT_INPUT = 0,
  METER_LAYOUT_INPUT_STEREO = 1,
  METER_LAYOUT_MIX = 2,
  METER_LAYOUT_MATRIX = 3,
  METER_LAYOUT_INPUT_GR = 4,
  METER_LAYOUT_INPUT_GR_STEREO = 5,
  METER_LAYOUT_OUTPUT_GR = 6,
  METER_LAYOUT_SPARE = 7,
};
constexpr int METER_GROUP_STRIPS = 12;
constexpr int METER_GROUP_PAIRS = 6;
constexpr int METER_GROUP_STEREO_METERS = 4;
constexpr int METER_GROUP_STEREO_NAMES = 2;
constexpr ui::UINT METER_GROUP_NO_PAIR_ID = 65535;

// The METER function (display function 6) and its tabs, which choose what a pair button opens.
constexpr int FUNCTION_METER = 6;
constexpr int METER_TAB_INPUT_LOW = 0;
constexpr int METER_TAB_INPUT_HIGH = 1;
constexpr int METER_TAB_MIX = 2;
constexpr int METER_TAB_MATRIX = 3;
constexpr int METER_TAB_INPUT_GR = 4;
constexpr int METER_TAB_OUTPUT_GR = 5;
constexpr int METER_TABS = 6;

// Console data of the METER pages. Console Setup A byte 63: bit 0 INPUT GR shows CH 49-96,
// bit 1 COMP, bit 2 OUTPUT GR shows MATRIX / STEREO. Engine Setup byte 158: bits 0-3 the inputs'
// metering point (bit 0 post-fader, bits 1-2 the pre-fader point, bit 3 the post-fader point),
// bits 4-7 the outputs' and OUT PEAK HOLD; byte 159 bit 1 IN PEAK HOLD.
constexpr int CS_METER_BANKS = 63;
constexpr int ES_METER_POINT = 158;
constexpr int ES_METER_HOLD = 159;

class CCMeterGroup : public ui::Window {
 public:
  ~CCMeterGroup() override;

  CCMeterGroup* Create(ui::Point origin, ui::Window* parent, int layout, ui::UINT pairBaseId, int channelOffset, bool visible);
  void SetOffset(int channel) { m_nChannelOffset = channel; }
  int Offset() const { return m_nChannelOffset; }
  int Layout() const { return m_nLayout; }
  // Layouts 0 and 4 only: hides the pair buttons and widens the number labels, or the reverse.
  void ShowPairButtons(bool hide);
  bool IsStereo() const { return m_nLayout == METER_LAYOUT_INPUT_STEREO || m_nLayout == METER_LAYOUT_INPUT_GR_STEREO; }

  // Channel layouts: strips 0-11 and pairs 0-5; stereo layouts: meters and level labels 0-3,
  // name labels 0-1.
  CCLevelMeter& Meter(int i) { return m_aMeter[Index(i, METER_GROUP_STRIPS)]; }
  CCLabel& LevelLabel(int i) { return m_aLevel[Index(i, METER_GROUP_STRIPS)]; }
  CCLabel& NumberLabel(int i) { return m_aNumber[Index(i, METER_GROUP_STRIPS)]; }
  CCPairButton& PairButton(int p) { return m_aPair[Index(p, METER_GROUP_PAIRS)]; }

  // A pair button's click: the channel its pair opens and the side, by the METER tab shown.
  // False when the button or tab is not one that opens a pair.
  bool PairTarget(ui::UINT id, int& kind, int& channel) const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  static size_t Index(int i, int count) { return static_cast<size_t>(i >= 0 && i < count ? i : 0); }
  int OnCreate();
  void CreateChannelStrips();
  void CreateStereoStrips();
  void PlaceNumberLabels(bool wide);
  void OnPairButton(ui::UINT id);
  void OnPaint();

  std::array<CCLevelMeter, METER_GROUP_STRIPS> m_aMeter;
  std::array<CCLabel, METER_GROUP_STRIPS> m_aLevel;
  std::array<CCLabel, METER_GROUP_STRIPS> m_aNumber;
  std::array<CCPairButton, METER_GROUP_PAIRS> m_aPair;
  int m_nLayout = METER_LAYOUT_INPUT;
  ui::UINT m_nPairBaseId = METER_GROUP_NO_PAIR_ID;
  int m_nChannelOffset = 0;
};

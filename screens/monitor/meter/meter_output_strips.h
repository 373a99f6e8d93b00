#pragma once
// What the two output meter pages share: the four MIX groups, the fader level under each MIX
// and MATRIX strip (the second member's for a paired pair, the console's live value while a
// fader is touched), the four STEREO level labels and the pair buttons. The level page and the
// gain-reduction page derive from it and say where their MATRIX strips and STEREO labels are.
#include <array>

#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "screens/monitor/meter/meter_page_support.h"
#include "sections/meter/meter_group.h"

constexpr int METER_MIX_STRIPS = 48;
constexpr int METER_MATRIX_STRIPS = 24;
constexpr int METER_OUT_STEREO_LABELS = 4;
constexpr int METER_OUT_LIVE_FLAGS = METER_MIX_STRIPS + METER_MATRIX_STRIPS + 2;

class CMeterOutputPage : public ui::Window {
 public:
  ~CMeterOutputPage() override;

  CCMeterGroup& MixGroup(int g) { return m_aMix[static_cast<size_t>(g >= 0 && g < METER_CHANNEL_GROUPS ? g : 0)]; }
  CCLevelMeter& MixMeter(int ch) { return MixGroup(ch / METER_GROUP_STRIPS).Meter(ch % METER_GROUP_STRIPS); }
  // The level label and the pair button of output channel 0-71 (MIX, then MATRIX), null where
  // the page has none.
  CCLabel* StripLabel(int ch);
  CCPairButton* StripPair(int ch);
  virtual CCLabel* StereoLabel(int j) = 0;
  // Whether the MATRIX strips (and STEREO labels) are the ones shown, else the MIX strips.
  virtual bool MatrixShown() const = 0;

  void ShowLiveMixLevels();
  void ShowLiveMatrixLevels();

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  void CreateMixGroups(int layout);
  virtual CCMeterGroup& MatrixGroup(int g) = 0;
  // The pairs' levels of the MIX or of the MATRIX strips, with their pair buttons bound.
  void ShowPairLevels(bool matrix);
  void ShowStereoLevels();
  void ClearLiveFlags() { m_abLive = {}; }
  // The pair-button keys of the MIX rows: Right from the right edge goes to `rightEdge`.
  static ui::UINT MixPairKeyTarget(ui::UINT id, ui::WPARAM key, ui::UINT rightEdge);
  void OnPairingChanged(ui::WPARAM side, int channel);
  virtual void OnPairsChanged(bool matrix) { ShowPairLevels(matrix); }

  ui::Bitmap m_Background;

 private:
  void ShowLiveLevels(int first, int count);
  void OnSceneBit(int address, int bit);
  void OnSceneData(int address, int length);
  void OnOutputFader(int ch);

  std::array<CCMeterGroup, METER_CHANNEL_GROUPS> m_aMix;
  std::array<bool, METER_OUT_LIVE_FLAGS> m_abLive{};
};

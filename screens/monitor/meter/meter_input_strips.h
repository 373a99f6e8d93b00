#pragma once
// What the two input meter pages share: four channel groups of 12 strips and two stereo groups
// of 4, the channels the strips show, the fader level under each strip (the console's live
// value while a fader is touched) and the pair buttons. The level page (CH 1-48 and CH 49-96)
// and the gain-reduction page derive from it; each says which half it shows and gives the
// meters their sources.
#include <array>

#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "screens/monitor/meter/meter_page_support.h"
#include "sections/meter/meter_group.h"

constexpr int METER_INPUT_HALF = 48;
constexpr int METER_INPUT_MONO = 96;
constexpr int METER_INPUT_GROUP_FIRST_MAX = 85;
// Console Setup A byte 259 bit 4: the middle groups trade places.
constexpr int METER_INPUT_FLIP_BIT = 4;

class CMeterInputPage : public ui::Window {
 public:
  ~CMeterInputPage() override;

  CCMeterGroup& Group(int g) { return m_aGroup[Clamp(g, METER_CHANNEL_GROUPS)]; }
  CCMeterGroup& StereoGroup(int s) { return m_aStereo[Clamp(s, METER_STEREO_GROUPS)]; }
  // Strip 0-47 of the channel groups (12 per group), stereo strip 0-7.
  CCLevelMeter& StripMeter(int strip) { return Group(strip / METER_GROUP_STRIPS).Meter(strip % METER_GROUP_STRIPS); }
  CCLabel& StripLevel(int strip) { return Group(strip / METER_GROUP_STRIPS).LevelLabel(strip % METER_GROUP_STRIPS); }
  CCLabel& StripNumber(int strip) { return Group(strip / METER_GROUP_STRIPS).NumberLabel(strip % METER_GROUP_STRIPS); }
  CCLevelMeter& StereoMeter(int k) { return StereoGroup(k / METER_GROUP_STEREO_METERS).Meter(k % METER_GROUP_STEREO_METERS); }
  CCLabel& StereoLevel(int k) { return StereoGroup(k / METER_GROUP_STEREO_METERS).LevelLabel(k % METER_GROUP_STEREO_METERS); }
  int StripChannel(int strip) const { return m_anStripChannel[Clamp(strip, METER_CHANNEL_STRIPS)]; }
  int GroupFirst(int g) const { return m_anGroupFirst[Clamp(g, METER_CHANNEL_GROUPS)]; }
  // The strip 0-47 showing input channel `channel`, -1 for none.
  int FindStrip(int channel) const;
  // The input half the page shows: 0 CH 1-48 and ST IN 1-4, 1 CH 49-96 and ST IN 5-8.
  virtual int Half() const = 0;
  // The channel of stereo strip k (0-7) of the half shown.
  int StereoChannel(int k) const { return METER_INPUT_MONO + METER_STEREO_STRIPS * Half() + k; }

  void AssignGroup(int first, int group);
  void LayoutGroups();
  void ShowLiveFaderLevels();

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  // The groups at their places; layouts of the channel and the stereo groups, the x of the
  // stereo groups.
  void CreateGroups(int channelLayout, int stereoLayout, int stereoX);
  // Gives every meter its source (after each layout).
  virtual void RegisterMeters() = 0;
  // The arrow keys of the page's buttons, and the button a pair button's Right leads to from
  // the right edge.
  virtual std::span<const MeterKeyRow> ButtonKeys() const = 0;
  virtual ui::UINT RightEdgeTarget() const = 0;
  // Whether the selected engine has 96 input channels.
  static bool EngineHasAllChannels();
  void ShowStereoLabels();
  void ClearLiveFlags() { m_abLive = {}; }
  void OnKey(ui::WPARAM key);
  void OnPairingChanged(ui::WPARAM side, int channel);
  void OnSceneBit(int address, int bit);
  void OnSceneData(int address, int length);

  ui::Bitmap m_Background;

 private:
  static size_t Clamp(int i, int count) { return static_cast<size_t>(i >= 0 && i < count ? i : 0); }
  ui::UINT PairKeyTarget(ui::UINT id, ui::WPARAM key) const;
  void RebindPairOf(int channel);
  bool OnThisHalf(int channel) const { return channel >= METER_INPUT_HALF * Half() && channel < METER_INPUT_HALF * (Half() + 1); }

  std::array<CCMeterGroup, METER_CHANNEL_GROUPS> m_aGroup;
  std::array<CCMeterGroup, METER_STEREO_GROUPS> m_aStereo;
  std::array<int, METER_CHANNEL_STRIPS> m_anStripChannel{};
  std::array<int, METER_CHANNEL_GROUPS> m_anGroupFirst{};
  // Per channel strip and stereo strip: the label shows the live fader value.
  std::array<bool, METER_CHANNEL_STRIPS + METER_STEREO_STRIPS> m_abLive{};
};

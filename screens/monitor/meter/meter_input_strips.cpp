/*
 * Keeps the strips that the input meter pages share: which channel each one shows, the fader text
 * under it, its pair button and the arrow keys between pair buttons. LayoutGroups fills the map
 * from strips to channels through AssignGroup and then has the derived page bind its meters, so it
 * must run before FindStrip can answer correctly. Scene, pairing and fader messages enter through
 * WindowProc and are narrowed to the channels of the half shown. The label texts are then read
 * from the stored or live data, not from the message.
 */
#include "screens/monitor/meter/meter_input_strips.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

// Where the groups stand: channel group g (strips 12g ... 12g + 11 of the tab), the stereo
// groups of ST IN 1-2 (bottom) and 3-4 (top) or 5-6 and 7-8.
constexpr ui::Point kInputGroupPlaces[METER_CHANNEL_GROUPS] = {{10, 221}, {10, 7}, {380, 221}, {380, 7}};
constexpr int kInputStereoRows[METER_STEREO_GROUPS] = {221, 7};
constexpr int kInputStereoChannelOffset = 96;
// The first strips of groups 0-3 within the half, by order flag: 0 puts strips 13-24 above
// 1-12, 1 beside them.
constexpr int kInputGroupOrder[2][METER_CHANNEL_GROUPS] = {{0, 12, 24, 36}, {0, 24, 12, 36}};
// Parameter numbers as SceneAddressToParam returns them: OnSceneData acts on the fader number,
// OnSceneBit on the pairing number.
constexpr int kInputFaderParam = 2988;
constexpr int kInputPairingParam = 2832;
constexpr int kInputPairsPerGroup = METER_GROUP_PAIRS;
// Caps the bytes walked for one Scene message, so that a huge length cannot hold up the window.
constexpr int kInputSceneLengthMax = 1 << 16;

}  // namespace

// The groups are members and outlive this body, so the window goes before them. Virtual calls no
// longer reach the derived class from here, so a page with controls of its own has to call Destroy
// in its own destructor.
CMeterInputPage::~CMeterInputPage() { Destroy(); }

void CMeterInputPage::CreateGroups(int channelLayout, int stereoLayout, int stereoX) {
  for (int g = 0; g < METER_CHANNEL_GROUPS; ++g) {
    // Each group owns six consecutive pair ids, group 2 starting at METER_PAIR_FIRST + 12.
    // PairKeyTarget divides by the same six to get the group back.
    Group(g).Create(kInputGroupPlaces[g], this, channelLayout, METER_PAIR_FIRST + static_cast<ui::UINT>(kInputPairsPerGroup * g),
                    METER_GROUP_STRIPS * g, true);
  }
  for (int s = 0; s < METER_STEREO_GROUPS; ++s) {
    StereoGroup(s).Create({stereoX, kInputStereoRows[s]}, this, stereoLayout, METER_GROUP_NO_PAIR_ID, kInputStereoChannelOffset, true);
  }
}

bool CMeterInputPage::EngineHasAllChannels() {
  const CSystemData* sd = CSystemData::Instance();
  // The engine's number serves as the bit number; without system data the answer is false.
  return sd && MeterConsoleSetupBit(CS_ENGINE_CHANNELS, sd->GetSelectedEngine());
}

int CMeterInputPage::FindStrip(int channel) const {
  for (int g = 0; g < METER_CHANNEL_GROUPS; ++g) {
    // A group holds 12 consecutive channels, so its first channel is enough. With the middle
    // groups swapped, channel 26 lies in group 1 (first 24) and gives 12 + 26 - 24 = strip 14.
    const int first = m_anGroupFirst[static_cast<size_t>(g)];
    if (channel >= first && channel < first + METER_GROUP_STRIPS) return METER_GROUP_STRIPS * g + channel - first;
  }
  return -1;
}

void CMeterInputPage::AssignGroup(int first, int group) {
  // The highest start accepted is 84, whose group ends at channel 95, the last mono channel.
  // Anything outside leaves the group as it was.
  if (first < 0 || first >= METER_INPUT_GROUP_FIRST_MAX || group < 0 || group >= METER_CHANNEL_GROUPS) return;
  const CSystemData* sd = CSystemData::Instance();
  CCMeterGroup& g = Group(group);
  for (int i = 0; i < METER_GROUP_STRIPS; ++i) {
    const int channel = first + i;
    // Only the printed number goes through MapChannelOrder; the fader, the pair button and the
    // strip map keep the unmapped channel.
    ShowMeterNumber(g.NumberLabel(i), (sd ? sd->MapChannelOrder(channel) : channel) + 1);
    ShowMeterFaderText(g.LevelLabel(i), InputSceneFader(channel));
    if (i % 2 == 0) g.PairButton(i / 2).SetChannel(PAIR_INPUT, channel);
    m_anStripChannel[static_cast<size_t>(METER_GROUP_STRIPS * group + i)] = channel;
  }
  m_anGroupFirst[static_cast<size_t>(group)] = first;
  // The offset counts within the half: a group starting at channel 60 gets 12.
  g.SetOffset(first >= METER_INPUT_HALF ? first - METER_INPUT_HALF : first);
}

void CMeterInputPage::LayoutGroups() {
  const bool flag = MeterCommonSetupByte(CM_PAIR_MODE) != 0 || MeterConsoleSetupBit(CS_FLIP, METER_INPUT_FLIP_BIT);
  // On the second half with the flag set, group 1 starts at 48 + 24 = 72 and group 2 at 48 + 12 =
  // 60.
  for (int g = 0; g < METER_CHANNEL_GROUPS; ++g) AssignGroup(METER_INPUT_HALF * Half() + kInputGroupOrder[flag ? 1 : 0][g], g);
  for (CCMeterGroup& g : m_aGroup) g.ShowPairButtons(false);
  // Comes last because the meters' sources depend on the channels just assigned.
  RegisterMeters();
}

void CMeterInputPage::ShowStereoLabels() {
  for (int k = 0; k < METER_STEREO_STRIPS; ++k) {
    if (k % 2 == 0) {
      char name[16];
      // Two meters share one name, so the even one writes it: k = 6 on the second half gives ST8,
      // in label 1 of stereo group 1.
      std::snprintf(name, sizeof name, "ST%d", 1 + 4 * Half() + k / 2);
      StereoGroup(k / METER_GROUP_STEREO_METERS).NumberLabel((k % METER_GROUP_STEREO_METERS) / 2).SetText(name);
    }
    ShowMeterFaderText(StereoLevel(k), InputSceneFader(StereoChannel(k)));
  }
}

// A strip follows the console's fader while it is touched and goes back to the Scene value
// once when it is released.
void CMeterInputPage::ShowLiveFaderLevels() {
  // Indexes 0-47 are the channel strips and 48-55 the stereo strips, the order m_abLive uses.
  for (int n = 0; n < METER_CHANNEL_STRIPS + METER_STEREO_STRIPS; ++n) {
    const bool stereo = n >= METER_CHANNEL_STRIPS;
    const int channel = stereo ? StereoChannel(n - METER_CHANNEL_STRIPS) : StripChannel(n);
    CCLabel& label = stereo ? StereoLevel(n - METER_CHANNEL_STRIPS) : StripLevel(n);
    bool& live = m_abLive[static_cast<size_t>(n)];
    if (InputFaderTouched(channel)) {
      ShowMeterFaderText(label, InputLiveFader(channel));
      live = true;
    } else if (live) {
      ShowMeterFaderText(label, InputSceneFader(channel));
      live = false;
    }
  }
}

void CMeterInputPage::RebindPairOf(int channel) {
  const int strip = FindStrip(channel);
  if (strip < 0) return;
  // A pair button is bound to the even strip of its pair: strip 17 goes back to strip 16 and pair
  // button 2 of group 1.
  const int first = strip - strip % 2;
  Group(strip / METER_GROUP_STRIPS).PairButton((strip % METER_GROUP_STRIPS) / 2).SetChannel(PAIR_INPUT, StripChannel(first));
}

void CMeterInputPage::OnPairingChanged(ui::WPARAM side, int channel) {
  if (side != PAIR_INPUT) return;
  if (channel >= 0 && channel < METER_INPUT_MONO && OnThisHalf(channel)) {
    for (int strip = 0; strip < METER_CHANNEL_STRIPS; ++strip) ShowMeterFaderText(StripLevel(strip), InputSceneFader(StripChannel(strip)));
    RebindPairOf(channel);
  } else if (channel >= StereoChannel(0) && channel < StereoChannel(METER_STEREO_STRIPS)) {
    for (int k = 0; k < METER_STEREO_STRIPS; ++k) ShowMeterFaderText(StereoLevel(k), InputSceneFader(StereoChannel(k)));
  }
}

void CMeterInputPage::OnSceneBit(int address, int bit) {
  int channel = -1;
  int index = -1;
  if (SceneAddressToParam(address, &channel, &index, bit) != kInputPairingParam) return;
  if (channel >= 0 && channel < METER_INPUT_MONO && OnThisHalf(channel)) RebindPairOf(channel);
}

// A fader byte of the Scene rewrites its strip's label, also while the label shows the live
// value: the next Fader-area change shows the live value again.
void CMeterInputPage::OnSceneData(int address, int length) {
  // The end is taken from the address before it is raised to 0, so address -3 with length 10
  // covers bytes 0-6.
  const int end = address + std::clamp(length, 0, kInputSceneLengthMax);
  for (int a = std::max(address, 0); a < end; ++a) {
    int channel = -1;
    int index = -1;
    if (SceneAddressToParam(a, &channel, &index, SCENE_NO_BIT) != kInputFaderParam) continue;
    const int level = InputSceneFader(channel);
    if (channel >= StereoChannel(0) && channel < StereoChannel(METER_STEREO_STRIPS)) {
      ShowMeterFaderText(StereoLevel(channel - StereoChannel(0)), level);
    } else if (channel >= 0 && channel < METER_INPUT_MONO) {
      const int strip = FindStrip(channel);
      // A channel of the other half has no strip here and is skipped.
      if (strip >= 0) ShowMeterFaderText(StripLevel(strip), level);
    }
  }
}

ui::UINT CMeterInputPage::PairKeyTarget(ui::UINT id, ui::WPARAM key) const {
  if (id < METER_PAIR_FIRST || id > METER_PAIR_LAST) return METER_KEY_STAY;
  const int n = static_cast<int>(id - METER_PAIR_FIRST);
  const int g = n / kInputPairsPerGroup;
  const int p = n % kInputPairsPerGroup;
  const ui::UINT step = kInputPairsPerGroup;
  // Groups 0 and 2 are the bottom row, 1 and 3 the top row; 0 and 1 on the left.
  switch (key) {
    case KEY_UP: return g % 2 == 0 ? id + step : METER_KEY_STAY;
    case KEY_DOWN: return g % 2 == 1 ? id - step : METER_KEY_STAY;
    case KEY_RIGHT:
      if (p < kInputPairsPerGroup - 1) return id + 1;
      // Counted from METER_PAIR_FIRST, Right from 5, the end of group 0, gives 5 + 1 + 6 = 12, the
      // start of group 2 in the same row. Left takes the same step back.
      return g < 2 ? id + 1 + step : RightEdgeTarget();
    case KEY_LEFT:
      if (p > 0) return id - 1;
      return g >= 2 ? id - 1 - step : METER_KEY_STAY;
    default: return METER_KEY_STAY;
  }
}

void CMeterInputPage::OnKey(ui::WPARAM key) {
  StepMeterFocus(*this, ButtonKeys(), key, [&](ui::UINT id) { return PairKeyTarget(id, key); });
}

ui::LRESULT CMeterInputPage::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    // Reports the background as erased, so the default erase does not flash before the page is
    // painted.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAIRING_CHANGED: OnPairingChanged(wParam, static_cast<int>(lParam)); return 0;
    case WMU_AREA_SCENE_BIT:
      // Here lParam points to the change record and must be valid during the call; for
      // WMU_AREA_SCENE it is a byte count.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_AREA_SCENE: OnSceneData(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_FADER: ShowLiveFaderLevels(); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

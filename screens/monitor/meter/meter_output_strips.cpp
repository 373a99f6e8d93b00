/*
 * Keeps the fader levels, numbers and pair buttons of the output strips in step with the stored
 * Scene and the live fader reports. WindowProc sorts the change messages: pairing and Scene
 * changes redraw from stored bytes, while fader reports go through ShowLiveMixLevels or
 * ShowLiveMatrixLevels. StripLabel and StripPair turn a channel number into a control, asking the
 * derived page for its MATRIX groups. Changes to strips that MatrixShown reports as hidden are
 * dropped, so switching between MIX and MATRIX needs a fresh ShowPairLevels, and ShowStereoLevels
 * for the STEREO labels.
 */
#include "screens/monitor/meter/meter_output_strips.h"

#include <algorithm>
#include <cstdio>

#include "data/link/link_message.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

// Groups 0 and 1 (MIX 1-24) form the lower row at y 221, groups 2 and 3 (MIX 25-48) the upper one;
// MixPairKeyTarget relies on this order.
constexpr ui::Point kOutputMixPlaces[METER_CHANNEL_GROUPS] = {{10, 221}, {318, 221}, {10, 7}, {318, 7}};
constexpr int kOutputFaderParam = 9792;
constexpr int kOutputStereoFaderParam = 9952;
constexpr int kOutputPairingParam = 9776;
constexpr int kOutputSceneLengthMax = 1 << 16;
// STEREO A's labels 0-1 show its right member's byte 9952, B's labels 2-3 byte 9954.
constexpr int kOutputStereoMembers = 2;
// Pair buttons in one row: two groups of six.
constexpr int kOutputMixRow = 12;
// Live flags 0-71 are indexed by channel number; 72 and 73 belong to STEREO A and B.
constexpr int kOutputLiveStereoFirst = METER_MIX_STRIPS + METER_MATRIX_STRIPS;

bool IsMatrixChannel(int ch) { return ch >= OUTPUT_MATRIX_FIRST && ch < OUTPUT_STEREO_FIRST; }
bool IsMixChannel(int ch) { return ch >= 0 && ch < OUTPUT_MATRIX_FIRST; }

}  // namespace

// Runs before the members are destroyed, so the MIX groups still exist while the window goes.
CMeterOutputPage::~CMeterOutputPage() { Destroy(); }

void CMeterOutputPage::CreateMixGroups(int layout) {
  // Group 1, for example, gets pair button ids from 1574 and the numbers 13 to 24.
  for (int g = 0; g < METER_CHANNEL_GROUPS; ++g) {
    MixGroup(g).Create(kOutputMixPlaces[g], this, layout, METER_PAIR_FIRST + static_cast<ui::UINT>(METER_GROUP_PAIRS * g),
                       METER_GROUP_STRIPS * g, true);
    for (int i = 0; i < METER_GROUP_STRIPS; ++i) {
      ShowMeterNumber(MixGroup(g).NumberLabel(i), METER_GROUP_STRIPS * g + i + 1);
    }
  }
}

// Channel 53 is MATRIX index 5, so group 0, strip 5. STEREO and out-of-range channels give null;
// callers that dereference the result must stay within 0-71.
CCLabel* CMeterOutputPage::StripLabel(int ch) {
  if (IsMixChannel(ch)) return &MixGroup(ch / METER_GROUP_STRIPS).LevelLabel(ch % METER_GROUP_STRIPS);
  if (!IsMatrixChannel(ch)) return nullptr;
  const int m = ch - OUTPUT_MATRIX_FIRST;
  return &MatrixGroup(m / METER_GROUP_STRIPS).LevelLabel(m % METER_GROUP_STRIPS);
}

CCPairButton* CMeterOutputPage::StripPair(int ch) {
  if (IsMixChannel(ch)) return &MixGroup(ch / METER_GROUP_STRIPS).PairButton((ch % METER_GROUP_STRIPS) / 2);
  if (!IsMatrixChannel(ch)) return nullptr;
  const int m = ch - OUTPUT_MATRIX_FIRST;
  return &MatrixGroup(m / METER_GROUP_STRIPS).PairButton((m % METER_GROUP_STRIPS) / 2);
}

// A paired pair keeps its level in its second member's byte.
void CMeterOutputPage::ShowPairLevels(bool matrix) {
  const int first = matrix ? OUTPUT_MATRIX_FIRST : 0;
  const int last = matrix ? OUTPUT_STEREO_FIRST : OUTPUT_MATRIX_FIRST;
  for (int ch = first; ch < last; ch += 2) {
    const int second = OutputSceneFader(ch + 1);
    ShowMeterFaderText(*StripLabel(ch), IsOutputChannelPaired(ch) ? second : OutputSceneFader(ch));
    ShowMeterFaderText(*StripLabel(ch + 1), second);
    StripPair(ch)->SetChannel(PAIR_OUTPUT, ch);
  }
}

void CMeterOutputPage::ShowStereoLevels() {
  for (int j = 0; j < METER_OUT_STEREO_LABELS; ++j) {
    if (CCLabel* label = StereoLabel(j)) ShowMeterFaderText(*label, OutputSceneFader(OUTPUT_STEREO_FIRST + j - j % kOutputStereoMembers));
  }
}

void CMeterOutputPage::ShowLiveMixLevels() { ShowLiveLevels(0, METER_MIX_STRIPS); }

void CMeterOutputPage::ShowLiveMatrixLevels() {
  ShowLiveLevels(OUTPUT_MATRIX_FIRST, METER_MATRIX_STRIPS);
  // STEREO A and B: both labels of the bus follow its one touch bit.
  for (int bus = 0; bus < 2; ++bus) {
    const int ch = OUTPUT_STEREO_FIRST + kOutputStereoMembers * bus;
    bool& live = m_abLive[static_cast<size_t>(kOutputLiveStereoFirst + bus)];
    // Stays -1 when the bus is neither touched nor just released, and then its labels are left
    // alone.
    int level = -1;
    if (OutputFaderTouched(ch)) {
      level = OutputLiveFader(ch);
      live = true;
    } else if (live) {
      level = OutputSceneFader(ch);
      live = false;
    }
    if (level < 0) continue;
    for (int j = 0; j < kOutputStereoMembers; ++j) {
      if (CCLabel* label = StereoLabel(kOutputStereoMembers * bus + j)) ShowMeterFaderText(*label, level);
    }
  }
}

// A touched fader shows its live byte and sets its flag. The first pass after release finds the
// flag still set, puts the stored level back once and clears it; later passes write nothing.
void CMeterOutputPage::ShowLiveLevels(int first, int count) {
  for (int ch = first; ch < first + count; ++ch) {
    bool& live = m_abLive[static_cast<size_t>(ch)];
    CCLabel* label = StripLabel(ch);
    if (OutputFaderTouched(ch)) {
      ShowMeterFaderText(*label, OutputLiveFader(ch));
      live = true;
    } else if (live) {
      const int level = OutputSceneFader(ch);
      ShowMeterFaderText(*label, level);
      // The second member's byte is the level of the whole pair, so the first member's label is
      // restored with it. The odd channel comes after the even one in the loop, so this text is
      // the one that stays.
      if (ch % 2 == 1 && IsOutputChannelPaired(ch)) ShowMeterFaderText(*StripLabel(ch - 1), level);
      live = false;
    }
  }
}

ui::UINT CMeterOutputPage::MixPairKeyTarget(ui::UINT id, ui::WPARAM key, ui::UINT rightEdge) {
  if (id < METER_PAIR_FIRST || id > METER_PAIR_LAST) return METER_KEY_STAY;
  const int n = static_cast<int>(id - METER_PAIR_FIRST);
  const bool bottom = n < kOutputMixRow;
  // Id 1579 gives n = 11 and p = 11, the right end of the lower row: Right goes to `rightEdge` and
  // Up to 1591.
  const int p = n % kOutputMixRow;
  switch (key) {
    case KEY_UP: return bottom ? id + kOutputMixRow : METER_KEY_STAY;
    case KEY_DOWN: return bottom ? METER_KEY_STAY : id - kOutputMixRow;
    case KEY_RIGHT: return p == kOutputMixRow - 1 ? rightEdge : id + 1;
    case KEY_LEFT: return p == 0 ? METER_KEY_STAY : id - 1;
    default: return METER_KEY_STAY;
  }
}

void CMeterOutputPage::OnPairingChanged(ui::WPARAM side, int channel) {
  if (side != PAIR_OUTPUT) return;
  // Only the visible strips are redrawn. MIX and MATRIX go through the virtual OnPairsChanged,
  // which a derived page can replace.
  const bool matrix = MatrixShown();
  if ((IsMixChannel(channel) && !matrix) || (IsMatrixChannel(channel) && matrix)) OnPairsChanged(matrix);
  else if (channel >= OUTPUT_STEREO_FIRST && channel < OUTPUT_CHANNELS && matrix) ShowStereoLevels();
}

void CMeterOutputPage::OnSceneBit(int address, int bit) {
  int ch = -1;
  int index = -1;
  if (SceneAddressToParam(address, &ch, &index, bit) != kOutputPairingParam) return;
  const bool matrix = MatrixShown();
  if ((IsMixChannel(ch) && !matrix) || (IsMatrixChannel(ch) && matrix)) {
    // The pair button is bound to the even channel of the pair: a bit of channel 13 refreshes the
    // button of channel 12.
    const int even = ch - ch % 2;
    StripPair(even)->SetChannel(PAIR_OUTPUT, even);
  }
}

// The even member of a paired pair holds no level: a change of its byte shows nothing.
void CMeterOutputPage::OnOutputFader(int ch) {
  const bool matrix = MatrixShown();
  if (!((IsMixChannel(ch) && !matrix) || (IsMatrixChannel(ch) && matrix))) return;
  const int even = ch - ch % 2;
  if (!IsOutputChannelPaired(even)) {
    ShowMeterFaderText(*StripLabel(ch), OutputSceneFader(ch));
  } else if (ch % 2 == 1) {
    ShowMeterFaderText(*StripLabel(even), OutputSceneFader(ch));
    ShowMeterFaderText(*StripLabel(ch), OutputSceneFader(ch));
  }
}

void CMeterOutputPage::OnSceneData(int address, int length) {
  // A negative length becomes an empty range, and the upper clamp bounds the loop.
  const int end = address + std::clamp(length, 0, kOutputSceneLengthMax);
  for (int a = std::max(address, 0); a < end; ++a) {
    int ch = -1;
    int index = -1;
    // One change may span several parameters, so each address is resolved separately.
    const int id = SceneAddressToParam(a, &ch, &index, SCENE_NO_BIT);
    if (id == kOutputFaderParam) OnOutputFader(ch);
    else if (id == kOutputStereoFaderParam && index == 0 && MatrixShown()) ShowStereoLevels();
  }
}

ui::LRESULT CMeterOutputPage::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    // Nonzero tells Windows that no background erase is needed.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAIRING_CHANGED: OnPairingChanged(wParam, static_cast<int>(lParam)); return 0;
    case WMU_AREA_SCENE_BIT:
      // Here lParam is a pointer to the changed bits, whereas for WMU_AREA_SCENE it is a byte
      // count.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_AREA_SCENE: OnSceneData(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_FADER:
      if (MatrixShown()) ShowLiveMatrixLevels();
      else ShowLiveMixLevels();
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

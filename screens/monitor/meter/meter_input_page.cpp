/*
 * Shows the input level meters and lets the user choose the point in the channel at which they
 * measure, and whether peaks are held. Both settings live in Engine Setup bytes: a click only
 * writes them, and the returning change message registers the meter sources again and relights the
 * buttons. The open tab, taken over at each page refresh, decides between the low and the high
 * channels. RegisterMeters combines the two, using fixed address blocks for PRE ATT and the slow
 * address map for the other points.
 */
#include "screens/monitor/meter/meter_input_page.h"

#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kInputLevelBitmap = 555;
constexpr MeterBar kInputLevelBars[] = {{4, 38, 656, 12}, {4, 252, 656, 12}};
constexpr const char* kInputPointTexts[METER_IN_POINTS] = {"PRE ATT", "PRE GATE", "PRE FADER", "POST FADER", "POST ON"};
// The buttons in the panel, 90 x 17 pixels; POST FADER and POST ON stand apart.
constexpr int kInputPointTops[METER_IN_POINTS] = {16, 33, 50, 75, 92};
constexpr int kInputPointLeft = 6;
constexpr int kInputPointWidth = 90;
constexpr int kInputPointHeight = 17;
constexpr ui::Rect kInputPeakHoldRect{681, 187, 771, 208};

// Engine Setup byte 158: bit 0 post-fader; bits 1-2 the pre-fader point (3 shows PRE ATT);
// bit 3 the post-fader point. Byte 159 bit 1 IN PEAK HOLD.
constexpr int kInputPostBit = 0x01;
constexpr int kInputPreShift = 1;
constexpr int kInputPreMask = 0x03;
constexpr int kInputPostOnBit = 0x08;
constexpr int kInputPointBits = 0x07;
// Clears bits 0 to 2, so choosing a pre-fader point also drops the post-fader bit, while bit 3
// keeps the last post-fader choice.
constexpr int kInputPreKeep = 0xF8;
constexpr int kInputPostKeep = 0xF7;
constexpr int kInputPreAttCode = 3;   // shown as PRE ATT, addressed as the other points
constexpr int kInputPeakHoldBit = 1;
constexpr int kInputSelectedEngineByte = CS_SELECTED_ENGINE;

// The Meter-area bytes of the inputs at PRE ATT; the Scene layout's rows otherwise.
constexpr int kInputPreAttLevel = 1664;
// One byte for each of the 96 channels: the last level is at 1664 + 95 = 1759, directly below this
// block.
constexpr int kInputPreAttHold = 1760;
constexpr int kInputPreAttStereoLevel = 1952;
constexpr int kInputPreAttStereoHold = 1968;
constexpr int kInputLevelBase = 144;
constexpr int kInputHoldBase = 168;

// Arrow keys of the buttons; the pair buttons move by their groups.
constexpr MeterKeyRow kInputLevelKeys[] = {
    {1536, METER_KEY_STAY, 1537, METER_KEY_STAY, 1591}, {1537, 1536, 1538, METER_KEY_STAY, 1591},
    {1538, 1537, 1539, METER_KEY_STAY, 1591},           {1539, 1538, 1540, METER_KEY_STAY, 1591},
    {1540, 1539, 1541, METER_KEY_STAY, 1591},           {1541, 1540, 1585, METER_KEY_STAY, 1591},
};

// The address map and the meters each have their own marker for "nothing here". The cast alone
// would hand the map's marker to the meter as if it were an address.
uint32_t InputMeterAt(int address) { return address == SLOW_NO_ADDRESS ? METER_NO_SOURCE : static_cast<uint32_t>(address); }

}  // namespace

// The window goes while the page's own controls still exist.
CFMeterInput::~CFMeterInput() { Destroy(); }

int CFMeterInput::OnCreate() {
  m_Background = ui::Bitmap::FromResource(kInputLevelBitmap);
  CreateGroups(METER_LAYOUT_INPUT, METER_LAYOUT_INPUT_STEREO, 300);
  m_Panel.Create(nullptr, METER_IN_POINT_PANEL, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  for (int n = 0; n < METER_IN_POINTS; ++n) {
    // Right and bottom are inclusive, hence the - 1: PRE ATT covers rows 16 to 32 and PRE GATE
    // starts at 33 without a gap.
    const ui::Rect rect = ui::Rect{kInputPointLeft, kInputPointTops[n], kInputPointLeft + kInputPointWidth - 1,
                                   kInputPointTops[n] + kInputPointHeight - 1};
    // The ids count up in button order, and OnClick subtracts the first id to get the point back.
    PointButton(n).Create(kInputPointTexts[n], ui::WS_VISIBLE | (n == 0 ? WS_GROUP : 0u), rect, &m_Panel,
                          METER_IN_PRE_ATT + static_cast<ui::UINT>(n), BUTTON_RADIO, true, ui::kWhite, 0);
  }
  m_btnPeakHold.Create("IN PEAK HOLD", ui::WS_VISIBLE, kInputPeakHoldRect, this, METER_IN_PEAK_HOLD, BUTTON_TOGGLE, true,
                       ui::kWhite, 0);
  return 0;
}

std::span<const MeterKeyRow> CFMeterInput::ButtonKeys() const { return kInputLevelKeys; }

void CFMeterInput::OnPageRefresh(int tab) {
  Invalidate(true);
  GetSkinHost().RegisterPageFocus(&m_btnPeakHold, 0);
  // One page object serves both input tabs, so the tab is stored before the layout: RegisterMeters
  // reads it to decide what is available and where the stereo block starts.
  m_nTab = tab == METER_TAB_INPUT_HIGH ? 1 : 0;
  ShowStereoLabels();
  LayoutGroups();
  ShowMeteringPoint();
  // The second console of a dual-console system follows the first one's metering point.
  const bool enabled = !MeterOnSecondConsole();
  for (CCButton& button : m_aPoint) button.SetEnable(enabled);
  m_btnPeakHold.SetEnable(enabled);
  ClearLiveFlags();
}

// Every source change rebuilds the meter requests: the tab's fixed block follows PRE ATT.
void CFMeterInput::RegisterMeters() {
  const bool available = EngineHasAllChannels() || m_nTab == 0;
  // Bit 3 is left out of the test, because it matters only after the fader: 0x08 is still PRE ATT.
  const bool preAtt = (MeterEngineSetupByte(ES_METER_POINT) & kInputPointBits) == 0;
  for (int strip = 0; strip < METER_CHANNEL_STRIPS; ++strip) {
    const int ch = StripChannel(strip);
    if (!available) StripMeter(strip).SetSource(METER_NO_SOURCE, METER_NO_SOURCE);
    else if (preAtt) StripMeter(strip).SetSource(static_cast<uint32_t>(kInputPreAttLevel + ch), static_cast<uint32_t>(kInputPreAttHold + ch));
    else StripMeter(strip).SetSource(InputMeterAt(SlowInputAddress(kInputLevelBase, ch)), InputMeterAt(SlowInputAddress(kInputHoldBase, ch)));
  }
  for (int k = 0; k < METER_STEREO_STRIPS; ++k) {
    const int ch = StereoChannel(k);
    // The fixed PRE ATT block is indexed by the stereo strip counted across both tabs, so the high
    // tab starts METER_STEREO_STRIPS bytes in. The address map takes the channel number ch
    // instead.
    const int n = METER_STEREO_STRIPS * m_nTab + k;
    if (!available) StereoMeter(k).SetSource(METER_NO_SOURCE, METER_NO_SOURCE);
    else if (preAtt) StereoMeter(k).SetSource(static_cast<uint32_t>(kInputPreAttStereoLevel + n), static_cast<uint32_t>(kInputPreAttStereoHold + n));
    else StereoMeter(k).SetSource(InputMeterAt(SlowInputAddress(kInputLevelBase, ch)), InputMeterAt(SlowInputAddress(kInputHoldBase, ch)));
  }
}

void CFMeterInput::ShowMeteringPoint() {
  const int b = MeterEngineSetupByte(ES_METER_POINT);
  int on = 0;
  // Bit 0 decides which of the other bits count. Byte 0x04 gives (4 >> 1) & 3 = 2, PRE FADER; byte
  // 0x09 has bits 0 and 3 set and gives 4, POST ON.
  if ((b & kInputPostBit) == 0) {
    on = (b >> kInputPreShift) & kInputPreMask;
    if (on == kInputPreAttCode) on = 0;
  } else {
    on = (b & kInputPostOnBit) ? 4 : 3;
  }
  for (int n = 0; n < METER_IN_POINTS; ++n) PointButton(n).SetState(n == on ? 1 : 0, false);
  m_btnPeakHold.SetState((MeterEngineSetupByte(ES_METER_HOLD) >> kInputPeakHoldBit) & 1, false);
}

// The page writes only; the returning Engine Setup change moves the meters and the buttons.
void CFMeterInput::OnClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int engine = sd->GetSelectedEngine();
  // The byte is read from the same engine it is written back to, so the bits a click does not
  // concern keep that engine's values.
  const int b = sd->GetEngineSetupByte(ES_METER_POINT, engine);
  if (id >= METER_IN_PRE_ATT && id < METER_IN_POST_FADER) {
    const int k = static_cast<int>(id - METER_IN_PRE_ATT);
    // With the byte at 0x09, PRE GATE gives (0x09 & 0xF8) | (1 << 1) = 0x0A: no longer post-fader,
    // but bit 3 still remembers POST ON.
    sd->SetEngineSetupByte(ES_METER_POINT, (b & kInputPreKeep) | (k << kInputPreShift), engine);
  } else if (id >= METER_IN_POST_FADER && id < METER_IN_PEAK_HOLD) {
    const int k = static_cast<int>(id - METER_IN_POST_FADER);
    // With the byte at 0x04, POST ON gives 0x05 | 0x08 = 0x0D, so the pre-fader point in bits 1
    // and 2 survives the switch.
    sd->SetEngineSetupByte(ES_METER_POINT, ((b | kInputPostBit) & kInputPostKeep) | (k ? kInputPostOnBit : 0), engine);
  } else if (id == METER_IN_PEAK_HOLD) {
    sd->SetEngineSetupBit(ES_METER_HOLD, kInputPeakHoldBit, state != 0 ? 1 : 0, engine);
  }
}

void CFMeterInput::OnEngineSetup(int first, int length) {
  // Leaves when the changed range misses both metering bytes, 158 and 159. A range from 150 of
  // length 8 ends at 157 and is ignored; length 9 reaches 158 and is handled.
  if (first > ES_METER_HOLD || first + length <= ES_METER_POINT) return;
  ShowMeteringPoint();
  RegisterMeters();
}

ui::LRESULT CFMeterInput::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: PaintMeterPage(*this, m_Background, kInputLevelBars); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      if (a == ES_METER_POINT || a == ES_METER_HOLD) {
        RegisterMeters();
        ShowMeteringPoint();
      }
      return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetup(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_COMMON_SETUP: return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      // The metering point is stored separately for each engine, so selecting another engine can
      // change the addresses the meters need.
      if (a == kInputSelectedEngineByte) RegisterMeters();
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: {
      const auto* bits = reinterpret_cast<const BitChangeInfo*>(lParam);
      // A flip needs the groups laid out again, while a change in the engine's channels only
      // affects which meters have a source.
      if (a == CS_FLIP && ChangeNamesBit(bits, METER_INPUT_FLIP_BIT)) LayoutGroups();
      else if (a == CS_ENGINE_CHANNELS) RegisterMeters();
      return 0;
    }
    default: return CMeterInputPage::WindowProc(msg, wParam, lParam);
  }
}

/*
 * Shows the gain reduction of the gate or the compressor on the input meters, for one half of the
 * channels at a time. The selection lives in two Console Setup A bits and not in the page: a click
 * writes a bit, and the change message that comes back relights the buttons and lays the page out.
 * A change made elsewhere therefore takes the same path as a click. RegisterMeters gives each
 * strip a meter address and the on switch that belongs to it, both chosen by the same bit.
 */
#include "screens/monitor/meter/meter_input_gr_page.h"

#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kInputGrBitmap = 905;
constexpr ui::Rect kInputGrHalfPanel{678, 26, 769, 100};
constexpr ui::Rect kInputGrDynamicsPanel{678, 98, 769, 146};
// Captions by [pair mode vertical][half]; the halves' buttons are 90 x 30, GATE and COMP 90 x 17.
constexpr const char* kInputGrHalfTexts[2][2] = {{"CH 1-48 /\nSTIN 1-4", "CH 49-96 /\nSTIN 5-8"},
                                                 {"CH 1,49- /\nSTIN 1-4", "CH25,73- /\nSTIN 5-8"}};
constexpr const char* kInputGrDynamicsTexts[2] = {"GATE", "COMP"};
constexpr int kInputGrButtonWidth = 90;
constexpr int kInputGrHalfHeight = 30;
constexpr int kInputGrHalfPitch = 31;
constexpr int kInputGrDynamicsHeight = 17;
constexpr int kInputGrDynamicsPitch = 18;
constexpr int kInputGrButtonTop = 12;

// The Meter-area rows of the gate and the compressor gain reduction, and the Scene on switches
// that keep a meter dark while its dynamics are off.
constexpr int kInputGrGateBase = 96;
constexpr int kInputGrCompBase = 120;
constexpr int kInputGrGateOn = 10066;
constexpr int kInputGrCompOn = 10069;

// Each row begins with a button's id, followed by the buttons before and after it. The four form
// one chain in panel order, and the last leads on to 1591.
constexpr MeterKeyRow kInputGrKeys[] = {
    {1536, METER_KEY_STAY, 1537, METER_KEY_STAY, 1591},
    {1537, 1536, 1538, METER_KEY_STAY, 1591},
    {1538, 1537, 1539, METER_KEY_STAY, 1591},
    {1539, 1538, 1591, METER_KEY_STAY, 1591},
};

}  // namespace

// The window goes while the page's own controls still exist.
CFMeterInputGr::~CFMeterInputGr() { Destroy(); }

int CFMeterInputGr::OnCreate() {
  m_Background = ui::Bitmap::FromResource(kInputGrBitmap);
  CreateGroups(METER_LAYOUT_INPUT_GR, METER_LAYOUT_INPUT_GR_STEREO, 299);
  m_HalfPanel.Create(nullptr, kInputGrHalfPanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  m_DynamicsPanel.Create(nullptr, kInputGrDynamicsPanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  const int vertical = MeterCommonSetupByte(CM_PAIR_MODE) != 0 ? 1 : 0;
  // One loop fills both panels: buttons 0 and 1 are the halves, 2 and 3 the dynamics, and row
  // restarts at 0 in the second panel. For n = 3, row is 1, top is 12 + 18 = 30 and the rectangle
  // is 0, 30, 89, 46, as right and bottom are inclusive. Its id is 1536 + 3 = 1539, COMP.
  for (int n = 0; n < METER_GR_BUTTONS; ++n) {
    const bool half = n < 2;
    const int row = n % 2;
    const int top = kInputGrButtonTop + row * (half ? kInputGrHalfPitch : kInputGrDynamicsPitch);
    const int height = half ? kInputGrHalfHeight : kInputGrDynamicsHeight;
    const ui::Rect rect{0, top, kInputGrButtonWidth - 1, top + height - 1};
    SelectButton(n).Create(half ? kInputGrHalfTexts[vertical][row] : kInputGrDynamicsTexts[row],
                           ui::WS_VISIBLE | (row == 0 ? WS_GROUP : 0u), rect, half ? &m_HalfPanel : &m_DynamicsPanel,
                           METER_GR_LOW_HALF + static_cast<ui::UINT>(n), BUTTON_RADIO, true, ui::kWhite, 0);
  }
  return 0;
}

std::span<const MeterKeyRow> CFMeterInputGr::ButtonKeys() const { return kInputGrKeys; }

void CFMeterInputGr::LayOut() {
  ShowStereoLabels();
  LayoutGroups();
  if (ui::Window* parent = GetParent()) parent->Invalidate(true);
  Invalidate(true);
}

void CFMeterInputGr::OnPageRefresh() {
  GetSkinHost().RegisterPageFocus(&SelectButton(0), 0);
  LayOut();
  ShowSelection();
  ClearLiveFlags();
}

// A gain-reduction meter may stay dark while its gate or compressor is off: it watches the
// channel's on switch in the Scene.
void CFMeterInputGr::RegisterMeters() {
  CSystemData* sd = CSystemData::Instance();
  const bool comp = MeterConsoleSetupBit(CS_METER_BANKS, METER_GR_COMP_BIT);
  // The low half can be shown in either case; the high half needs an engine that has all channels.
  const bool available = EngineHasAllChannels() || Half() == 0;
  auto source = [&](CCLevelMeter& meter, int ch) {
    const int address = available ? SlowInputAddress(comp ? kInputGrCompBase : kInputGrGateBase, ch) : SLOW_NO_ADDRESS;
    // Strips are reused when the half or the dynamics change, so the indicator must be cleared
    // along with the meter, or the strip would go on watching the switch of its former channel.
    if (address == SLOW_NO_ADDRESS) {
      meter.SetSource(METER_NO_SOURCE, METER_NO_SOURCE);
      meter.SetIndicatorSource(nullptr, 0);
      return;
    }
    meter.SetSource(static_cast<uint32_t>(address), METER_NO_SOURCE);
    // The on switches are packed eight channels to a byte: the address finds the byte and ch
    // modulo 8 the bit, so ch 10 has mask 0x04. The meter is given a pointer into the Scene image,
    // not a copy of the switch.
    const int on = NormalInputBitAddress(comp ? kInputGrCompOn : kInputGrGateOn, ch);
    if (sd && on > 0) meter.SetIndicatorSource(&sd->m_abyScene[on], static_cast<uint8_t>(1u << (ch % BITS_PER_BYTE)));
  };
  // A strip's number is not its channel number: StripChannel and StereoChannel supply the channel,
  // and the meter address and the switch both follow from it.
  for (int strip = 0; strip < METER_CHANNEL_STRIPS; ++strip) source(StripMeter(strip), StripChannel(strip));
  for (int k = 0; k < METER_STEREO_STRIPS; ++k) source(StereoMeter(k), StereoChannel(k));
}

// The state comes from the stored bits and not from the last click, so one button of each pair is
// lit whoever made the change.
void CFMeterInputGr::ShowSelection() {
  const int half = Half();
  const int comp = MeterConsoleSetupBit(CS_METER_BANKS, METER_GR_COMP_BIT) ? 1 : 0;
  for (int n = 0; n < 2; ++n) {
    SelectButton(n).SetState(n == half ? 1 : 0, false);
    SelectButton(2 + n).SetState(n == comp ? 1 : 0, false);
  }
}

// The bit is written only when it differs; the returning change lays the page out again.
void CFMeterInputGr::OnClick(ui::UINT id) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || id < METER_GR_LOW_HALF || id > METER_GR_COMP) return;
  // The two buttons of a pair share one bit and differ in the value: GATE writes 0 and COMP writes
  // 1 to the COMP bit. This relies on the ids running halves first, then GATE and COMP.
  const int bit = id < METER_GR_GATE ? METER_GR_HALF_BIT : METER_GR_COMP_BIT;
  const int value = (id == METER_GR_HIGH_HALF || id == METER_GR_COMP) ? 1 : 0;
  if (sd->GetConsoleSetupBit(CS_METER_BANKS, bit, 0) != value) sd->SetConsoleSetupBit(CS_METER_BANKS, bit, value, 0);
}

ui::LRESULT CFMeterInputGr::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: PaintMeterPage(*this, m_Background, {}); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: {
      const auto* bits = reinterpret_cast<const BitChangeInfo*>(lParam);
      // The message names a byte and the bits that changed in it, so a change to some other bit of
      // the same byte does not cause a new layout. A flip leaves the two selection bits alone,
      // which is why that branch does not touch the buttons.
      if (a == CS_METER_BANKS && (ChangeNamesBit(bits, METER_GR_HALF_BIT) || ChangeNamesBit(bits, METER_GR_COMP_BIT))) {
        ShowSelection();
        LayOut();
      } else if (a == CS_FLIP && ChangeNamesBit(bits, METER_INPUT_FLIP_BIT)) {
        LayOut();
      }
      return 0;
    }
    default: return CMeterInputPage::WindowProc(msg, wParam, lParam);
  }
}

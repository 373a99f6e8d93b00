/*
 * Shows the output level meters, MIX on one tab and MATRIX with STEREO, MONITOR and CUE on the
 * other, and lets the user set the output metering point and OUT PEAK HOLD. OnCreate builds the
 * controls of both tabs once; OnPageRefresh then shows one set, hides the other and binds the
 * visible meters to their Meter-area bytes. Clicks write single bits of one Engine Setup byte for
 * the selected engine. The buttons are drawn from that stored byte alone, through
 * ShowMeteringPoint, both after a click and when a change message arrives.
 */
#include "screens/monitor/meter/meter_output_page.h"

#include <cstdio>

#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kOutputMixBitmap = 556;
constexpr int kOutputMatrixBitmap = 557;
constexpr MeterBar kOutputMixBars[] = {{4, 38, 631, 12}, {4, 252, 630, 12}};
constexpr MeterBar kOutputMatrixBars[] = {{40, 38, 199, 12}, {283, 38, 199, 12}, {525, 38, 83, 12}, {4, 252, 777, 12}};
constexpr ui::Point kOutputMatrixPlaces[2] = {{11, 222}, {380, 222}};
constexpr ui::Point kOutputStereoMonitorAt{19, -4};
constexpr ui::Rect kOutputPointPanel{658, 26, 772, 140};
constexpr ui::Rect kOutputPeakHoldRect{663, 183, 767, 204};
// Indexed by id - METER_OUT_PRE, like the rectangles and the bits below, so the three tables must
// keep the same order. PRE stands beside EQ and the first FADER, POST beside the second FADER and
// ON.
constexpr const char* kOutputPointTexts[METER_OUT_POINTS] = {"PRE", "POST", "EQ", "FADER", "FADER", "ON"};
// The buttons' rectangles in the panel, in id order. They tile the panel edge to edge (PRE's right
// is EQ's left, EQ's bottom FADER's top), so they are taken as exclusive here: read inclusive,
// each button would cover one pixel of its neighbour.
constexpr ui::Rect kOutputPointRects[METER_OUT_POINTS] = {{0, 26, 40, 62},  {0, 73, 40, 109},  {40, 26, 112, 44},
                                                          {40, 44, 112, 62}, {40, 73, 112, 91}, {40, 91, 112, 109}};
// Engine Setup byte 158: the bit each button writes and the value it writes; OUT PEAK HOLD
// writes bit 4 with the button's new state.
struct OutputPointBit {
  int bit;
  int value;
};
// Two neighbouring entries share a bit and differ in the value: EQ writes 0 to bit 6 and the first
// FADER writes 1.
constexpr OutputPointBit kOutputPointBits[METER_OUT_POINTS] = {{5, 0}, {5, 1}, {6, 0}, {6, 1}, {7, 0}, {7, 1}};
constexpr int kOutputPeakHoldBit = 4;

// Meter-area bytes: MIX and MATRIX level and hold rows, STEREO, MONITOR and CUE by console.
constexpr int kOutputMixLevel = 1264;
// The hold row follows the level row directly: 48 MIX levels fill 1264-1311. MATRIX does the same
// with 24 bytes, 1560-1583.
constexpr int kOutputMixHold = 1312;
constexpr int kOutputMatrixLevel = 1560;
constexpr int kOutputMatrixHold = 1584;
constexpr int kOutputStereoLevel = 1380;
constexpr int kOutputStereoHold = 1384;
// Index 0 is console 1, index 1 console 2, whose block lies 20 bytes higher. Within a block come
// four monitor levels (1616-1619), two cue levels (1620-1621), then the holds in the same order.
constexpr int kOutputMonitorLevel[2] = {1616, 1636};
constexpr int kOutputMonitorHold[2] = {1622, 1642};
constexpr int kOutputCueLevel[2] = {1620, 1640};
constexpr int kOutputCueHold[2] = {1626, 1646};
constexpr int kOutputMonitorMeters = 4;
constexpr int kOutputCueMeters = 2;

// Arrow keys of the buttons: the down and left targets by tab 2 and tab 3.
struct OutputKeyRow {
  ui::UINT id, up, down[2], right, left[2];
};
// Stands for a direction that leads nowhere, so the focus stays.
constexpr ui::UINT S = METER_KEY_STAY;
// The columns are id, up, down by tab, right, left by tab. From 1542, Down leads to 1579 on the
// MIX tab and 1603 on the MATRIX tab, while Left leads to 1591 on the MIX tab and nowhere on the
// other.
constexpr OutputKeyRow kOutputLevelKeys[] = {
    {1536, S, {1537, 1537}, 1538, {1591, S}}, {1537, 1536, {1542, 1542}, 1540, {1591, S}},
    {1538, S, {1539, 1539}, S, {1536, 1536}}, {1539, 1538, {1540, 1540}, S, {1536, 1536}},
    {1540, 1539, {1541, 1541}, S, {1537, 1537}}, {1541, 1540, {1542, 1542}, S, {1537, 1537}},
    {1542, 1537, {1579, 1603}, S, {1591, S}},
};

uint32_t OutputAt(int address) { return static_cast<uint32_t>(address); }

}  // namespace

// The window goes while the page's own controls still exist.
CFMeterOutput::~CFMeterOutput() { Destroy(); }

int CFMeterOutput::OnCreate() {
  m_Background = ui::Bitmap::FromResource(kOutputMixBitmap);
  m_MatrixBackground = ui::Bitmap::FromResource(kOutputMatrixBitmap);
  CreateMixGroups(METER_LAYOUT_MIX);
  for (int g = 0; g < 2; ++g) {
    MatrixGroup(g).Create(kOutputMatrixPlaces[g], this, METER_LAYOUT_MATRIX,
                          METER_MATRIX_PAIR_FIRST + static_cast<ui::UINT>(METER_GROUP_PAIRS * g),
                          OUTPUT_MATRIX_FIRST + METER_GROUP_STRIPS * g, false);
    for (int i = 0; i < METER_GROUP_STRIPS; ++i) {
      // Written once here, since these groups keep the same MATRIX strips for the life of the
      // page.
      ShowMeterNumber(MatrixGroup(g).NumberLabel(i), METER_GROUP_STRIPS * g + i + 1);
    }
  }
  m_StereoMonitor.Create(kOutputStereoMonitorAt, this, false, false);
  m_Panel.Create(nullptr, kOutputPointPanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  for (int n = 0; n < METER_OUT_POINTS; ++n) {
    const ui::Rect& r = kOutputPointRects[n];
    // The 1 taken off right and bottom turns the exclusive edges into inclusive ones: PRE ends at
    // column 39 and EQ starts at 40.
    PointButton(n).Create(kOutputPointTexts[n], ui::WS_VISIBLE, {r.left, r.top, r.right - 1, r.bottom - 1}, &m_Panel,
                          METER_OUT_PRE + static_cast<ui::UINT>(n), BUTTON_TOGGLE, true, ui::kWhite, 0);
  }
  m_btnPeakHold.Create("OUT PEAK HOLD", ui::WS_VISIBLE, kOutputPeakHoldRect, this, METER_OUT_PEAK_HOLD, BUTTON_TOGGLE, true,
                       ui::kWhite, 0);
  return 0;
}

void CFMeterOutput::OnPageRefresh(int tab) {
  Invalidate(true);
  GetSkinHost().RegisterPageFocus(&m_btnPeakHold, 0);
  // Any tab value other than METER_TAB_MATRIX is taken as the MIX tab.
  m_nTab = tab == METER_TAB_MATRIX ? METER_TAB_MATRIX : METER_TAB_MIX;
  const bool matrix = MatrixShown();
  for (int g = 0; g < METER_CHANNEL_GROUPS; ++g) MixGroup(g).ShowWindow(matrix ? ui::Show::Hide : ui::Show::NoActivate);
  for (CCMeterGroup& g : m_aMatrix) g.ShowWindow(matrix ? ui::Show::NoActivate : ui::Show::Hide);
  m_StereoMonitor.ShowWindow(matrix ? ui::Show::NoActivate : ui::Show::Hide);
  if (!matrix) {
    // Level and hold use the same index in their own rows: channel 47 reads bytes 1311 and 1359.
    for (int ch = 0; ch < METER_MIX_STRIPS; ++ch) MixMeter(ch).SetSource(OutputAt(kOutputMixLevel + ch), OutputAt(kOutputMixHold + ch));
  } else {
    for (int m = 0; m < METER_MATRIX_STRIPS; ++m) {
      MatrixGroup(m / METER_GROUP_STRIPS).Meter(m % METER_GROUP_STRIPS).SetSource(OutputAt(kOutputMatrixLevel + m), OutputAt(kOutputMatrixHold + m));
    }
    for (int j = 0; j < STEREO_MONITOR_STEREO_METERS; ++j) {
      m_StereoMonitor.Meter(j).SetSource(OutputAt(kOutputStereoLevel + j), OutputAt(kOutputStereoHold + j));
    }
    // On console 2 the cue meters show its own cue; the monitor meters its own monitors only
    // in dual console operation.
    const int second = MeterOnSecondConsole() ? 1 : 0;
    // Console 2 without dual operation gives second = 1 and dual = 0: its monitor meters read from
    // 1616, as on console 1, but its cue meters from 1640. With dual operation the monitors move
    // to 1636.
    const int dual = second && (MeterCommonSetupByte(CM_SYSTEM) >> CM_SYSTEM_DUAL_CONSOLE_BIT & 1) ? 1 : 0;
    for (int i = 0; i < kOutputMonitorMeters; ++i) {
      m_StereoMonitor.Meter(STEREO_MONITOR_FIRST_MONITOR + i).SetSource(OutputAt(kOutputMonitorLevel[dual] + i), OutputAt(kOutputMonitorHold[dual] + i));
    }
    for (int i = 0; i < kOutputCueMeters; ++i) {
      m_StereoMonitor.Meter(STEREO_MONITOR_FIRST_CUE + i).SetSource(OutputAt(kOutputCueLevel[second] + i), OutputAt(kOutputCueHold[second] + i));
    }
    ShowStereoLevels();
  }
  ShowPairLevels(matrix);
  ShowMeteringPoint();
  // On console 2 the buttons still show the metering point, but they are disabled there, so it
  // cannot be changed from this page.
  const bool enabled = !MeterOnSecondConsole();
  for (CCButton& button : m_aPoint) button.SetEnable(enabled);
  m_btnPeakHold.SetEnable(enabled);
  ClearLiveFlags();
}

// The three pairs show their bits independently: a pre-fader choice outlives a POST.
void CFMeterOutput::ShowMeteringPoint() {
  const int b = MeterEngineSetupByte(ES_METER_POINT);
  for (int n = 0; n < METER_OUT_POINTS; ++n) {
    const OutputPointBit& p = kOutputPointBits[n];
    // One button of each pair is lit. A byte of 0xA0 has bits 5 and 7 set and bit 6 clear, which
    // lights POST, EQ and ON and leaves OUT PEAK HOLD off.
    PointButton(n).SetState(((b >> p.bit) & 1) == p.value ? 1 : 0, false);
  }
  m_btnPeakHold.SetState((b >> kOutputPeakHoldBit) & 1, false);
}

// The store is the only thing changed here; the selected engine is looked up at each click, so the
// write goes to the engine chosen at that moment.
void CFMeterOutput::OnClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int engine = sd->GetSelectedEngine();
  if (id >= METER_OUT_PRE && id < METER_OUT_PEAK_HOLD) {
    const OutputPointBit& p = kOutputPointBits[id - METER_OUT_PRE];
    // The button's new state is ignored: a click on a lit button writes the same value again, so a
    // pair can never end with both its buttons off.
    sd->SetEngineSetupBit(ES_METER_POINT, p.bit, p.value, engine);
  } else if (id == METER_OUT_PEAK_HOLD) {
    sd->SetEngineSetupBit(ES_METER_POINT, kOutputPeakHoldBit, state != 0 ? 1 : 0, engine);
  }
  // The buttons show the choice when the bit comes back; until then they keep the old one.
  ShowMeteringPoint();
}

// The buttons' own table is asked first, the pair buttons' rules only when the focused control has
// no row in it. A focus that fits neither leaves the target at METER_KEY_STAY and nothing moves.
void CFMeterOutput::OnKey(ui::WPARAM key) {
  const size_t tab = MatrixShown() ? 1 : 0;
  const ui::UINT focused = FocusedControlId();
  ui::UINT target = METER_KEY_STAY;
  bool found = false;
  for (const OutputKeyRow& row : kOutputLevelKeys) {
    if (row.id != focused) continue;
    // Needed apart from the target, because a row may itself answer METER_KEY_STAY and the pair
    // rules must not run then.
    found = true;
    // Picks the down and left targets of the current tab, which gives the plain row that
    // MeterKeyTarget takes.
    const MeterKeyRow plain{row.id, row.up, row.down[tab], row.right, row.left[tab]};
    target = MeterKeyTarget(plain, key);
  }
  if (!found && !MatrixShown()) target = MixPairKeyTarget(focused, key, METER_OUT_PEAK_HOLD);
  if (!found && MatrixShown() && focused >= METER_MATRIX_PAIR_FIRST && focused <= METER_MATRIX_PAIR_LAST) {
    // The MATRIX pair buttons form a single row, so Up leaves it for OUT PEAK HOLD and Down has no
    // target. Right from the last one also goes to OUT PEAK HOLD; Left from the first stays.
    if (key == KEY_UP) target = METER_OUT_PEAK_HOLD;
    if (key == KEY_RIGHT) target = focused == METER_MATRIX_PAIR_LAST ? METER_OUT_PEAK_HOLD : focused + 1;
    if (key == KEY_LEFT && focused > METER_MATRIX_PAIR_FIRST) target = focused - 1;
  }
  if (target != METER_KEY_STAY) FocusControl(*this, target);
}

void CFMeterOutput::OnPaint() {
  if (MatrixShown()) PaintMeterPage(*this, m_MatrixBackground, kOutputMatrixBars);
  else PaintMeterPage(*this, m_Background, kOutputMixBars);
}

ui::LRESULT CFMeterOutput::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      // Which bit changed does not matter, as all the buttons are drawn again from the stored
      // byte. That byte must hold the new value before the message arrives.
      if (a == ES_METER_POINT) ShowMeteringPoint();
      return 0;
    case WMU_AREA_ENGINE_SETUP:
      // Tests whether the written range contains the byte, its end being exclusive: for byte 158,
      // address 150 with length 8 stops at 157 and misses it, length 9 reaches it.
      if (a <= ES_METER_POINT && a + static_cast<int>(lParam) > ES_METER_POINT) ShowMeteringPoint();
      return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    // Everything else, such as Scene and fader changes, is left to the shared output page.
    default: return CMeterOutputPage::WindowProc(msg, wParam, lParam);
  }
}

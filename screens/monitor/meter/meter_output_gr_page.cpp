/*
 * Shows the output compressors' gain reduction in one of two views and lets two buttons choose
 * between them. The page stores no view of its own: MatrixShown reads the Console Setup bit each
 * time, and OnViewChanged brings groups, sources, buttons and labels into line with it. A click
 * only writes the bit; the display changes when the change message for that bit reaches
 * WindowProc. MIX groups 0 and 1 serve both views, so their offsets, sources and numbers have to
 * be set again on each change.
 */
#include "screens/monitor/meter/meter_output_gr_page.h"

#include <cstdio>

#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kOutputGrMixBitmap = 907;
constexpr int kOutputGrMatrixBitmap = 906;
constexpr ui::Point kOutputGrStereoAt{19, -4};
constexpr ui::Rect kOutputGrPanel{678, 26, 769, 100};
constexpr const char* kOutputGrViewTexts[2] = {"MIX", "MATRIX\n/ STEREO"};
constexpr int kOutputGrButtonWidth = 90;
constexpr int kOutputGrButtonHeight = 30;
constexpr int kOutputGrButtonPitch = 31;
constexpr int kOutputGrButtonTop = 12;
// Meter-area rows of the compressors' gain reduction, and the Scene compressor on switches.
constexpr int kOutputGrMixLevel = 1216;
constexpr int kOutputGrMatrixLevel = 1536;
// Each row here ends where the level row of the output level page begins: 1216 + 48 = 1264 for
// MIX, 1536 + 24 = 1560 for MATRIX and 1376 + 4 = 1380 for STEREO.
constexpr int kOutputGrStereoLevel = 1376;
constexpr int kOutputGrCompOn = 14824;
constexpr int kOutputGrStereoCompOn = 17748;

}  // namespace

// The window goes while the page's own controls still exist.
CFMeterOutputGr::~CFMeterOutputGr() { Destroy(); }

int CFMeterOutputGr::OnCreate() {
  m_Background = ui::Bitmap::FromResource(kOutputGrMixBitmap);
  // Both backgrounds are loaded up front, so a view change just selects one when painting.
  m_MatrixBackground = ui::Bitmap::FromResource(kOutputGrMatrixBitmap);
  CreateMixGroups(METER_LAYOUT_OUTPUT_GR);
  m_Stereo.Create(kOutputGrStereoAt, this, false, true);
  m_Panel.Create(nullptr, kOutputGrPanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  for (int n = 0; n < 2; ++n) {
    const int top = kOutputGrButtonTop + kOutputGrButtonPitch * n;
    // The rectangle's right and bottom are inclusive: the first button covers rows 12-41 and the
    // second starts at 43. WS_GROUP on the first opens the radio group.
    ViewButton(n).Create(kOutputGrViewTexts[n], ui::WS_VISIBLE | (n == 0 ? WS_GROUP : 0u),
                         {0, top, kOutputGrButtonWidth - 1, top + kOutputGrButtonHeight - 1}, &m_Panel,
                         METER_OUT_GR_MIX + static_cast<ui::UINT>(n), BUTTON_RADIO, true, ui::kWhite, 0);
  }
  return 0;
}

// In the MATRIX view the bottom row's groups show MATRIX 1-24 under their own numbers.
void CFMeterOutputGr::ShowView() {
  const bool matrix = MatrixShown();
  // Groups 2 and 3 exist only in the MIX view; the stereo meters replace them. NoActivate shows a
  // control without activating it.
  for (int g = 2; g < METER_CHANNEL_GROUPS; ++g) MixGroup(g).ShowWindow(matrix ? ui::Show::Hide : ui::Show::NoActivate);
  m_Stereo.ShowWindow(matrix ? ui::Show::NoActivate : ui::Show::Hide);
  // In the MIX view group 1 gets offset 12, in the MATRIX view OUTPUT_MATRIX_FIRST + 12.
  for (int g = 0; g < 2; ++g) MixGroup(g).SetOffset((matrix ? OUTPUT_MATRIX_FIRST : 0) + METER_GROUP_STRIPS * g);
}

void CFMeterOutputGr::RegisterOutputGrMeters() {
  CSystemData* sd = CSystemData::Instance();
  const bool matrix = MatrixShown();
  const int strips = matrix ? METER_MATRIX_STRIPS : METER_MIX_STRIPS;
  for (int n = 0; n < strips; ++n) {
    const int ch = (matrix ? OUTPUT_MATRIX_FIRST : 0) + n;
    CCLevelMeter& meter = MixMeter(n);
    meter.SetSource(static_cast<uint32_t>((matrix ? kOutputGrMatrixLevel : kOutputGrMixLevel) + n), METER_NO_SOURCE);
    // The meter gets a pointer into the system data's Scene array and a mask for one bit in that
    // byte: strip 12 uses 1 << 4.
    if (sd) meter.SetIndicatorSource(&sd->m_abyScene[NormalOutputBitAddress(kOutputGrCompOn, ch)], static_cast<uint8_t>(1u << (n % BITS_PER_BYTE)));
  }
  // The stereo meters are hidden in the MIX view and keep the sources they had.
  if (!matrix) return;
  for (int j = 0; j < STEREO_MONITOR_STEREO_METERS; ++j) {
    m_Stereo.Meter(j).SetSource(static_cast<uint32_t>(kOutputGrStereoLevel + j), METER_NO_SOURCE);
    // Meters 0 and 1 share switch bit 0, meters 2 and 3 bit 1, so both sides of a stereo bus
    // follow one compressor switch.
    if (sd) m_Stereo.Meter(j).SetIndicatorSource(&sd->m_abyScene[kOutputGrStereoCompOn], static_cast<uint8_t>(1u << (j / 2)));
  }
}

void CFMeterOutputGr::ShowSelection() {
  const int matrix = MatrixShown() ? 1 : 0;
  for (int n = 0; n < 2; ++n) ViewButton(n).SetState(n == matrix ? 1 : 0, false);
}

void CFMeterOutputGr::ShowLevels() {
  const bool matrix = MatrixShown();
  for (int g = 0; g < 2; ++g) {
    for (int i = 0; i < METER_GROUP_STRIPS; ++i) {
      // Numbers run 1-24 in both views, because MATRIX counts from 1 again.
      ShowMeterNumber(MixGroup(g).NumberLabel(i), METER_GROUP_STRIPS * g + i + 1);
    }
  }
  ShowPairLevels(matrix);
  if (matrix) ShowStereoLevels();
  if (ui::Window* parent = GetParent()) parent->Invalidate(true);
  Invalidate(true);
}

// Run for a page refresh and for each change of the view bit. It rebuilds everything that depends
// on the view, so it may be called again with the view unchanged.
void CFMeterOutputGr::OnViewChanged() {
  ShowView();
  RegisterOutputGrMeters();
  ShowSelection();
  ShowLevels();
}

void CFMeterOutputGr::OnPageRefresh() {
  GetSkinHost().RegisterPageFocus(&ViewButton(0), 0);
  OnViewChanged();
  ClearLiveFlags();
}

void CFMeterOutputGr::OnClick(ui::UINT id) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || (id != METER_OUT_GR_MIX && id != METER_OUT_GR_MATRIX)) return;
  const int value = id == METER_OUT_GR_MATRIX ? 1 : 0;
  // A click on the view already shown writes nothing and so causes no change message.
  if (sd->GetConsoleSetupBit(CS_METER_BANKS, METER_OUT_GR_VIEW_BIT, 0) != value) {
    sd->SetConsoleSetupBit(CS_METER_BANKS, METER_OUT_GR_VIEW_BIT, value, 0);
  }
}

// The pair buttons can be reached only in the MIX view; in the MATRIX view the keys just move
// between the two view buttons. The MATRIX button is handed to MixPairKeyTarget as the way out of
// the pair buttons.
void CFMeterOutputGr::OnKey(ui::WPARAM key) {
  const bool matrix = MatrixShown();
  const ui::UINT focused = FocusedControlId();
  ui::UINT target = METER_KEY_STAY;
  if (focused == METER_OUT_GR_MIX) {
    if (key == KEY_DOWN) target = METER_OUT_GR_MATRIX;
    if (key == KEY_LEFT && !matrix) target = METER_PAIR_LAST;
  } else if (focused == METER_OUT_GR_MATRIX) {
    if (key == KEY_UP) target = METER_OUT_GR_MIX;
    if ((key == KEY_DOWN || key == KEY_LEFT) && !matrix) target = METER_PAIR_LAST;
  } else if (!matrix) {
    target = MixPairKeyTarget(focused, key, METER_OUT_GR_MATRIX);
  }
  if (target != METER_KEY_STAY) FocusControl(*this, target);
}

ui::LRESULT CFMeterOutputGr::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: PaintMeterPage(*this, MatrixShown() ? m_MatrixBackground : m_Background, {}); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      // Other bits share this byte, so the page is rebuilt only when the change names the view
      // bit. The address is checked first, before lParam is read as a change record.
      if (static_cast<int>(wParam) == CS_METER_BANKS &&
          ChangeNamesBit(reinterpret_cast<const BitChangeInfo*>(lParam), METER_OUT_GR_VIEW_BIT)) {
        OnViewChanged();
      }
      return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    default: return CMeterOutputPage::WindowProc(msg, wParam, lParam);
  }
}

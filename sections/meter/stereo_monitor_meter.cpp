/*
 * Builds one child window that holds a block of level meters, level labels and titles, in a
 * ten-meter form or a four-meter gain-reduction form. Create records the form and then makes the
 * window; WM_CREATE leads to OnCreate, which asks MeterCount and TitleCount how much to build.
 * After that the window itself only paints its background, and the child controls do the rest.
 */
#include "sections/meter/stereo_monitor_meter.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"

namespace {

constexpr int kStereoMonitorWidth = 610;
constexpr int kStereoMonitorHeight = 224;
constexpr int kStereoMonitorLevelFont = 36;
constexpr int kStereoMonitorTitleFont = 13;
constexpr int kStereoMonitorGainReductionTitles = 2;
// The meters' columns: steps of 58 with 68 after the fourth and the eighth meter.
constexpr int kStereoMonitorMeterX[STEREO_MONITOR_METERS] = {27, 85, 143, 201, 269, 327, 385, 443, 511, 569};
// Each title starts 6 left of the first meter of its pair, for example 137 against 143 and 505
// against 511. Move both tables together.
constexpr int kStereoMonitorTitleX[STEREO_MONITOR_TITLES] = {21, 137, 263, 379, 505};
constexpr const char* kStereoMonitorTitleTexts[STEREO_MONITOR_TITLES] = {"STEREO A", "STEREO B", "MONITOR A", "MONITOR B",
                                                                          "CUE"};
constexpr int kStereoMonitorTallTop = 42;
constexpr int kStereoMonitorShortTop = 54;

}  // namespace

CCStereoMonitorMeter::~CCStereoMonitorMeter() { Destroy(); }

CCStereoMonitorMeter* CCStereoMonitorMeter::Create(ui::Point origin, ui::Window* parent, bool visible, bool gainReduction) {
  // Set before the window exists, because WM_CREATE arrives during ui::Window::Create and OnCreate
  // already reads it.
  m_bGainReduction = gainReduction;
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, kStereoMonitorWidth, kStereoMonitorHeight), CONTROL_ID_NONE,
                     ui::WS_CHILD | (visible ? ui::WS_VISIBLE : 0u));
  return this;
}

int CCStereoMonitorMeter::TitleCount() const { return m_bGainReduction ? kStereoMonitorGainReductionTitles : STEREO_MONITOR_TITLES; }

int CCStereoMonitorMeter::OnCreate() {
  // The STEREO meters use the tall level scale; MONITOR and CUE, and every gain-reduction
  // meter, the normal one.
  for (int i = 0; i < MeterCount(); ++i) {
    const bool tall = !m_bGainReduction && i < STEREO_MONITOR_STEREO_METERS;
    const int kind = m_bGainReduction ? METER_KIND_GAIN_REDUCTION : 0;
    Meter(i).Create({kStereoMonitorMeterX[i], tall ? kStereoMonitorTallTop : kStereoMonitorShortTop}, this, METER_NO_SOURCE,
                    METER_NO_SOURCE, tall ? 0 : 1, kind);
  }
  for (int j = 0; j < STEREO_MONITOR_STEREO_METERS; ++j) {
    // The step of 58 fits only the first four meter columns; a fifth label would start at 253,
    // while its meter stands at 269.
    LevelLabel(j).Create("", {21 + 58 * j, 184, 46 + 58 * j, 196}, this, CONTROL_ID_NONE)
        ->SetFont(kStereoMonitorLevelFont)
        ->SetBackColour(ui::kBlack);
  }
  for (int n = 0; n < TitleCount(); ++n) {
    const int x = kStereoMonitorTitleX[n];
    Title(n).Create(kStereoMonitorTitleTexts[n], {x, 198, x + 83, 217}, this, CONTROL_ID_NONE)
        ->SetFont(kStereoMonitorTitleFont)
        ->SetBackColour(ui::kBlack);
  }
  return 0;
}

ui::LRESULT CCStereoMonitorMeter::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      PaintBehind(*this, dc);
      return 0;
    }
    // Claims the background as erased, so WM_PAINT alone draws it.
    case ui::WM_ERASEBKGND: return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

#pragma once
// CCStereoMonitorMeter: the block of the STEREO A and B, MONITOR A and B and CUE meters of the
// output meter page, or only the two STEREO buses on the gain-reduction page. It builds and
// places its parts; the page gives the meters their sources and writes the level texts.
#include <array>

#include "controls/meters/level_meter.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

// Meters: 0-3 STEREO A L/R and B L/R, 4-5 MONITOR A L/R, 6-7 MONITOR B L/R, 8-9 CUE L/R.
constexpr int STEREO_MONITOR_METERS = 10;
constexpr int STEREO_MONITOR_STEREO_METERS = 4;
constexpr int STEREO_MONITOR_FIRST_MONITOR = 4;
constexpr int STEREO_MONITOR_FIRST_CUE = 8;
constexpr int STEREO_MONITOR_TITLES = 5;

class CCStereoMonitorMeter : public ui::Window {
 public:
  ~CCStereoMonitorMeter() override;

  CCStereoMonitorMeter* Create(ui::Point origin, ui::Window* parent, bool visible, bool gainReduction);
  bool IsGainReduction() const { return m_bGainReduction; }
  // The number of meters the form has (4 or 10), and of its titles (2 or 5).
  int MeterCount() const { return m_bGainReduction ? STEREO_MONITOR_STEREO_METERS : STEREO_MONITOR_METERS; }
  int TitleCount() const;

  CCLevelMeter& Meter(int i) { return m_aMeter[Index(i, STEREO_MONITOR_METERS)]; }
  CCLabel& LevelLabel(int j) { return m_aLevel[Index(j, STEREO_MONITOR_STEREO_METERS)]; }
  CCLabel& Title(int n) { return m_aTitle[Index(n, STEREO_MONITOR_TITLES)]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  static size_t Index(int i, int count) { return static_cast<size_t>(i >= 0 && i < count ? i : 0); }
  int OnCreate();

  std::array<CCLevelMeter, STEREO_MONITOR_METERS> m_aMeter;
  std::array<CCLabel, STEREO_MONITOR_STEREO_METERS> m_aLevel;
  std::array<CCLabel, STEREO_MONITOR_TITLES> m_aTitle;
  bool m_bGainReduction = false;
};

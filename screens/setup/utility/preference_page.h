#pragma once
// CFPreference: the PREFERENCE page of the UTILITY function. The console's preference switches
// (confirmations, warning messages, library protection, steal patch, the gain-reduction meter
// link) follow the console's echo; a calendar and clock show the PC's local time; battery
// gauges show the backup batteries of the console and the two engines the PC is linked to.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr ui::UINT PREF_PATCH_ID = 1300;
constexpr ui::UINT PREF_RECALLING_ID = 1301;
constexpr ui::UINT PREF_STORING_ID = 1302;
constexpr ui::UINT PREF_TC_DROP_ID = 1303;
constexpr ui::UINT PREF_DIGITAL_IO_ID = 1304;
constexpr ui::UINT PREF_GR_METER_LINK_ID = 1305;
constexpr ui::UINT PREF_STEAL_PATCH_ID = 1306;
constexpr ui::UINT PREF_FOLLOW_SCENE_ID = 1317;
constexpr ui::UINT PREF_CLOCK_TIMER = 400;
constexpr ui::UINT PREF_CLOCK_PERIOD_MS = 500;

constexpr int PREF_SWITCHES = 8;
constexpr int BATTERY_ROWS = 3;   // CONSOLE, ENGINE A, ENGINE B
constexpr int CLOCK_FIELDS = 6;   // year, month, day, hour, minute, second

// A battery word's state: its text and gauge picture.
struct BatteryState {
  const char* text;
  int bitmap;
};
BatteryState BatteryStateOf(int word);
// The clock's six texts of a local time.
std::array<std::array<char, 8>, CLOCK_FIELDS> ClockTexts(int year, int month, int day, int hour, int minute, int second);

class CFPreference : public ui::Window {
 public:
  CFPreference();
  ~CFPreference() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCButton* Switch(ui::UINT id);
  CCLabel& ClockField(int f) { return m_aClock[static_cast<size_t>(f)]; }
  CCLabel& BatteryGauge(int row) { return m_aGauge[static_cast<size_t>(row)]; }
  CCLabel& BatteryText(int row) { return m_aState[static_cast<size_t>(row)]; }
  bool BatteryRowShown(int row) const { return m_abShown[static_cast<size_t>(row)]; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void ShowSwitch(int row);
  void ShowClock();
  void UpdateBatteries();
  void UpdateRowVisibility();
  void OnClicked(ui::UINT id, int state);
  void OnConsoleSetupBit(int address, int bit);
  void OnKey(int key);

  CCGroupPanel m_Preferences;
  CCGroupPanel m_Calendar;
  std::array<CCLabel, 48> m_aStatic;   // headings, item names, separator lines
  int m_nStatic = 0;
  std::array<CCButton, PREF_SWITCHES> m_aSwitch;
  std::array<CCLabel, CLOCK_FIELDS> m_aClock;
  std::array<CCLabel, BATTERY_ROWS> m_aName;
  std::array<CCLabel, BATTERY_ROWS> m_aBattery;
  std::array<CCLabel, BATTERY_ROWS> m_aGauge;
  std::array<CCLabel, BATTERY_ROWS> m_aState;
  std::array<int, BATTERY_ROWS> m_anShownState{-1, -1, -1};
  std::array<bool, BATTERY_ROWS> m_abShown{};

  CCLabel& NextStatic();
};

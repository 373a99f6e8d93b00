#pragma once
// WordClockMonitor: while the built-in simulation plays the console's control processor, the
// view does the console's word-clock supervision: it keeps the word-clock setup (Common Setup
// bytes 52-99) in step with the master clock and with the clock state every engine, console
// and unit reports, and, online, raises the word-clock and sync messages ten times a second.
#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/window.h"
#include "screens/routing/system/word_clock_model.h"

class CSystemData;

constexpr ui::UINT CLOCK_MONITOR_TIMER = 503;
constexpr ui::UINT CLOCK_MONITOR_PERIOD_MS = 100;

// The messages the monitor raises.
constexpr int CLOCK_MSG_WRONG_CLOCK = 24;
constexpr int CLOCK_MSG_SYNC_ERROR = 25;
constexpr int CLOCK_MSG_CARD_SYNC = 26;
constexpr int CLOCK_MSG_CHANNEL_SYNC = 27;
constexpr int CLOCK_MSG_2TR_SYNC = 28;

// Device kinds of a WRONG WORD CLOCK or SYNC ERROR message, by rank.
enum class ClockDevice : int { Console = 1, Unit = 2, Engine = 3 };

class WordClockMonitor : public WordClockModel {
 public:
  static constexpr int kLines = 36;
  static constexpr int kSetupFirst = 52;
  static constexpr int kSetupBytes = 48;

  explicit WordClockMonitor(ui::Window& timerOwner) : m_Owner(timerOwner) {}

  // The measured clock byte lies in the window of its rate kind.
  static bool IsClockInRange(int rateKind, int measured);
  // The line's select value when nothing overrides it: by the unit-type byte of a slot.
  static int GetUnitClockValue(int unitType);

  void StartClockTimer();
  bool TimerStarted() const { return m_bTimerStarted; }
  void SetClockHoldOff(int ms);
  void SetStatusHoldOff(int ms);
  // One 100 ms tick of timer 503.
  void OnTick();

  // Load, bring every line in step, store (only while the simulation answers).
  void RefreshClockLines();
  void OnClockDataChanged() { RunClockMonitor(); }
  void RestoreClockMaster();
  void RunClockMonitor();

  // n 24-28; `device` and `number` name the device (24, 25) or `fields` the numbers (26-28).
  void RaiseClockMessage(int n, ClockDevice device, int number, const std::array<int, 4>& fields = {});
  void StepClockMessage(int raised);
  int CurrentMessage() const { return m_nMessage; }
  const std::string& CurrentText() const { return m_strText; }
  int RemainingMs() const { return m_nRemainingMs; }
  void ForgetMessage() { m_nMessage = m_nRank = m_nRemainingMs = 0; }

  // The WORD CLOCK page's model.
  void Load() override;
  void Store() override;
  uint8_t& SetupByte(int address) override;
  void MarkModified() override { m_bChanged = true; }
  void UpdateLineStates() override;
  void SelectEngineMaster(int choice, int engine) override;
  void SelectConsoleMaster(int choice, int console) override;
  void SelectUnitMaster(int choice, int engine) override;
  void InitClockBasic() override;
  void InitClockAdvanced() override;
  // A choice shows a lamp only while it is the one in force.
  int GetEngineMasterStatus(int engine, int choice) const override;
  int GetSlotMasterStatus(int engine, int pair) const override;
  int GetConsoleMasterStatus(int console, int choice) const override;
  int GetConsoleInputStatus(int console, int input) const override;
  int GetEngineInputStatus(int engine, int input) const override;
  int GetUnitInputStatus(int engine, int unit, int input) const override;

 private:
  int LineMode(int line) const;
  int Select(int line) const;
  void SetSelect(int line, int value);
  void SetEveryLineMode(int mode);

  bool Gated(int engine) const;
  int CheckEngineLineClock(int engine, bool forced) const;
  int CheckConsoleLineClock(int console, bool forced) const;
  int CheckUnitLineClock(int engine, int slot, bool forced) const;
  int CheckLine(int line) const;
  bool IsLineClockOk(int line) const;
  int CheckEngineMasterClock(int engine, int k) const;
  int CheckUnitMasterClock(int engine, int k) const;
  int CheckConsoleMasterClock(int console, int k) const;
  int GetEngineLockState(int engine) const;
  int GetSlotLockState(int engine, int slot) const;
  bool CheckUnitSync(int slot);
  bool Check2TrDigitalSync(int input);
  int ConsolePort(int console, int engine) const;
  // A unit the monitor watches: present, of its side and controllable; usable when it is not
  // skipped either.
  bool SlotPresent(int engine, int slot) const;
  bool SlotUsable(int engine, int slot) const;

  ui::Window& m_Owner;
  std::array<uint8_t, kSetupBytes> m_abySetup{};
  bool m_bChanged = false;
  int m_nMessage = 0;
  int m_nRank = 0;
  int m_nRemainingMs = 0;
  std::string m_strText;
  int m_nHoldOffMs = 0;
  int m_nStatusHoldOffMs = 0;
  bool m_bTimerStarted = false;
};

#pragma once
// The word-clock model the WORD CLOCK page edits through: a work copy of the word-clock setup
// (Common Setup bytes 52-99) that the page loads before every change and stores after it, the
// master selections and set-ups that keep the derived fields in step, and the lamp code of
// every choice. The main view holds the model; the page finds it through its parent.
#include <cstdint>

// Lamp codes of a choice: 0 unlocked, 1 locked, 2 unknown, 3 locked but not synchronised,
// 4 SRC on; any other code shows no lamp.
constexpr int CLOCK_LAMP_NONE = 5;

class WordClockModel {
 public:
  virtual ~WordClockModel() = default;

  // Copies Common Setup bytes 52-99 into the work copy and clears the modified flag.
  virtual void Load() = 0;
  // Sends the work copy when it was modified and this program works as console 1.
  virtual void Store() = 0;
  // The work copy's byte of Common Setup `address` (52-99); writing it does not mark it.
  virtual uint8_t& SetupByte(int address) = 0;
  virtual void MarkModified() = 0;
  virtual void UpdateLineStates() = 0;
  virtual void SelectEngineMaster(int choice, int engine) = 0;
  virtual void SelectConsoleMaster(int choice, int console) = 0;
  virtual void SelectUnitMaster(int choice, int engine) = 0;
  // Back to BASIC (every input AUTO) or to the mirror set-up (ADVANCED, every input its own).
  virtual void InitClockBasic() = 0;
  virtual void InitClockAdvanced() = 0;

  // Lamp codes; `choice` 0-3 of a master, 0 AUTO / 1 W.CLOCK IN of an input, unit 0-15.
  virtual int GetEngineMasterStatus(int engine, int choice) const = 0;
  virtual int GetSlotMasterStatus(int engine, int pair) const = 0;
  virtual int GetConsoleMasterStatus(int console, int choice) const = 0;
  virtual int GetConsoleInputStatus(int console, int input) const = 0;
  virtual int GetEngineInputStatus(int engine, int input) const = 0;
  virtual int GetUnitInputStatus(int engine, int unit, int input) const = 0;
};

// The window that holds the model (the main view).
class WordClockHost {
 public:
  virtual ~WordClockHost() = default;
  virtual WordClockModel& ClockModel() = 0;
};

namespace ui {
class Window;
}
// The model of the nearest window from `w` up that holds one; null when none does.
WordClockModel* FindWordClockModel(ui::Window* w);

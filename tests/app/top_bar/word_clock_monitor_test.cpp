// The word-clock supervision's tables and its messages: which one wins and how the device is
// named; the monitor's pass: which units it watches, the line modes and the console master.
#include <gtest/gtest.h>

#include <string>

#include "app/top_bar/word_clock_monitor.h"
#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "tests/app/view_fixture.h"

namespace {

// Engine Status: running, a slot's own-clock flags (bit 3 on its own clock, bit 2 that clock
// good), the unit sync bits and the engine's lock flags (8: its word-clock input).
constexpr int kEngineRunning = 78, kSlotFlags = 103, kSlotStride = 160, kUnitSync = 2682, kEngineLock = 2680;
constexpr uint8_t kOwnClock = 0x08, kOwnClockGood = 0x04, kLockInputB = 8;
// Common Setup: the master, engine A's unit select values and line modes.
constexpr int kMasterByte = 53, kUnitSelects = 58, kUnitModes = 92;
// Console Setup A: the console's port setting; Console Status: the port's measured clock.
constexpr int kSetupPorts = 263, kConsoleMeasured = 138;

TEST(WordClockRange, WindowsByRateKind) {
  struct Case {
    int kind, measured;
    bool in;
  };
  const Case cases[] = {
      {2, 118, false}, {2, 119, true}, {2, 164, true}, {2, 165, false},
      {3, 116, false}, {3, 117, true}, {3, 157, true}, {3, 158, false},
      {0, 118, false}, {0, 119, true}, {1, 157, true}, {1, 158, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WordClockMonitor::IsClockInRange(c.kind, c.measured), c.in) << "kind " << c.kind << " " << c.measured;
}

TEST(WordClockRange, UnitDefaultsByType) {
  const int expected[] = {3, 4, 5, 3, 4, 5, 6, 3, 4, 0};
  for (int t = 0; t < 10; ++t) EXPECT_EQ(WordClockMonitor::GetUnitClockValue(t), expected[t]) << "type " << t;
  EXPECT_EQ(WordClockMonitor::GetUnitClockValue(255), 0);
}

class WordClockMessageTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    store->m_bOffline = 0;   // messages are raised online only
  }
  WordClockMonitor& Monitor() { return view.ClockMonitor(); }
};

TEST_F(WordClockMessageTest, DevicesAreNamedInTheText) {
  struct Case {
    ClockDevice device;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {ClockDevice::Unit, 9, "WRONG WORD CLOCK![INPUT UNIT-10]"},
      {ClockDevice::Unit, 15, "WRONG WORD CLOCK![OUTPUT UNIT-6]"},
      {ClockDevice::Engine, 1, "WRONG WORD CLOCK![ENGINE B]"},
      {ClockDevice::Console, 1, "WRONG WORD CLOCK![CONSOLE 2]"},
  };
  for (const Case& c : cases) {
    Monitor().ForgetMessage();
    Monitor().RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, c.device, c.number);
    EXPECT_EQ(Monitor().CurrentText(), c.text);
  }
  Monitor().ForgetMessage();
  Monitor().RaiseClockMessage(CLOCK_MSG_CHANNEL_SYNC, ClockDevice::Unit, 2, {3, 5, 5, 6});
  EXPECT_EQ(Monitor().CurrentText(), "DIGITAL INPUT SYNC ERROR![UNIT- 3:SLOT-5:CH-5/6]");
  Monitor().ForgetMessage();
  Monitor().RaiseClockMessage(CLOCK_MSG_2TR_SYNC, ClockDevice::Console, 0, {1, 0, 0, 0});
  EXPECT_EQ(Monitor().CurrentText(), "DIGITAL INPUT SYNC ERROR![2TR IN DIGITAL-1]");
}

TEST_F(WordClockMessageTest, AnEngineReplacesAUnitAtOnceAConsoleOnlyNearTheEnd) {
  Monitor().RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Unit, 0);
  EXPECT_EQ(Monitor().RemainingMs(), 3000);
  Monitor().RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Console, 0);
  EXPECT_EQ(Monitor().CurrentText(), "WRONG WORD CLOCK![INPUT UNIT-1]");
  Monitor().RaiseClockMessage(CLOCK_MSG_WRONG_CLOCK, ClockDevice::Engine, 0);
  EXPECT_EQ(Monitor().CurrentText(), "WRONG WORD CLOCK![ENGINE A]");
  // A sync error (lower priority) waits until the current message has a second or less.
  for (int i = 0; i < 19; ++i) Monitor().OnTick();
  Monitor().RaiseClockMessage(CLOCK_MSG_SYNC_ERROR, ClockDevice::Console, 0);
  EXPECT_EQ(Monitor().CurrentMessage(), CLOCK_MSG_WRONG_CLOCK);
  Monitor().OnTick();
  Monitor().RaiseClockMessage(CLOCK_MSG_SYNC_ERROR, ClockDevice::Console, 0);
  EXPECT_EQ(Monitor().CurrentText(), "SYNC ERROR![CONSOLE 1]");
}

// The monitor's pass on a link to an engine with no console, the one online road on which the
// program watches the clocks itself. Every unit slot starts empty.
class WordClockPassTest : public WordClockMessageTest {
 protected:
  static constexpr int kSlot = 2;
  void SetUp() override {
    WordClockMessageTest::SetUp();
    store->m_byOwnId = LINK_ID_PC_ENGINE;
    for (int e = 0; e < ENGINE_COUNT; ++e)
      for (int s = 0; s < UNIT_SLOTS; ++s) store->m_abyEngineStatus[e][STATUS_SLOT_STATE + s] = UNIT_TYPE_NONE;
    Monitor().SetClockHoldOff(0);
    Monitor().SetStatusHoldOff(0);
    Monitor().ForgetMessage();
  }
  uint8_t& Es(int address) { return store->m_abyEngineStatus[0][address]; }
  // An input unit of type `type` in slot s that the engine reports active.
  void PresentUnit(int s, int type) {
    Es(STATUS_SLOT_STATE + s) = static_cast<uint8_t>(type);
    Es(STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * s + STATUS_SLOT_FLAGS) = 0x80;
  }
};

TEST_F(WordClockPassTest, OnlyControllableUnitsThatAreNotSkippedAreWatched) {
  struct Case {
    const char* what;
    bool secondEngine;
    int type;
    bool maskedVirtual;
    bool reported;
  };
  const Case cases[] = {
      {"watched", false, 0, false, true},
      {"masked as virtual", false, 0, true, false},
      {"second engine, type its own", true, 0, false, true},
      {"second engine, type skipped", true, 1, false, false},
  };
  for (const Case& c : cases) {
    Monitor().ForgetMessage();
    store->m_abyCommonSetup[CM_SYSTEM] = c.secondEngine ? 1 : 0;
    store->m_abyEngineSetup[0][ES_VIRTUAL_UNITS + 1] = c.maskedVirtual ? 1 << kSlot : 0;
    PresentUnit(kSlot, c.type);   // locked to nothing: a wrong word clock
    Monitor().RunClockMonitor();
    if (c.reported) {
      EXPECT_EQ(Monitor().CurrentText(), "WRONG WORD CLOCK![INPUT UNIT-3]") << c.what;
    } else {
      EXPECT_EQ(Monitor().CurrentMessage(), 0) << c.what << ": " << Monitor().CurrentText();
    }
  }
}

TEST_F(WordClockPassTest, AUnitLineFollowsItsOwnLineMode) {
  constexpr int kOwnSlot = 3;
  PresentUnit(0, 0);
  PresentUnit(kOwnSlot, 0);
  Es(kEngineRunning) = 1;
  Es(kSlotFlags + kSlotStride * kOwnSlot) = kOwnClock | kOwnClockGood;
  Es(kUnitSync) = 1 << kOwnSlot;
  store->m_abyCommonSetup[kUnitModes] = 1 << (2 * kOwnSlot);   // slot 3 in mode 1, slot 0 in mode 0
  Monitor().Load();
  EXPECT_EQ(Monitor().GetUnitInputStatus(0, kOwnSlot, 0), 1) << "running on its own clock";
  Monitor().UpdateLineStates();
  EXPECT_EQ(Monitor().SetupByte(kUnitSelects + kOwnSlot), 2) << "its own clock selected";
  EXPECT_EQ(Monitor().SetupByte(kUnitSelects), WordClockMonitor::GetUnitClockValue(0)) << "slot 0 keeps the default";
}

// With no console on the line, what its status says of a console master is not judged.
TEST_F(WordClockPassTest, AConsoleMasterIsNotJudgedWithoutAConsole) {
  constexpr int kMasterConsole1 = 2, kMeasuredInRange = 130;
  store->m_abyCommonSetup[kMasterByte] = kMasterConsole1;
  store->m_abyConsoleSetup[0][kSetupPorts] = 1;
  Es(kEngineLock) = kLockInputB;   // engine A locked to its word-clock input
  store->m_abyConsoleStatus[0][kConsoleMeasured] = kMeasuredInRange;
  Monitor().RunClockMonitor();
  EXPECT_EQ(Monitor().CurrentMessage(), 0) << Monitor().CurrentText();
}

}  // namespace

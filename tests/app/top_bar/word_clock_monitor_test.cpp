// The word-clock supervision's tables and its messages: which one wins and how the device is
// named.
#include <gtest/gtest.h>

#include <string>

#include "app/top_bar/word_clock_monitor.h"
#include "tests/app/view_fixture.h"

namespace {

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

}  // namespace

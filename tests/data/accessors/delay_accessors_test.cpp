/*
 * Checks the conversion between stored delay times and the units on display, and the limits and
 * addresses of the delay setters. One stored step is 0.02 ms, so 50 steps make a millisecond.
 * Scale, frame kind, tempo and sample rate are all read from Common Setup, so a test has to set
 * those bytes before it converts anything.
 */
#include "data/accessors/delay_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

class DelayTest : public AccessorTest {
 protected:
  // Online the rate follows Common Setup byte 48 (2 is 44.1 kHz).
  void Use(int scale, bool rate441 = false) {
    sd->m_abyCommonSetup[32] = uint8_t(scale);
    sd->m_abyCommonSetup[48] = rate441 ? 2 : 0;
  }
};

// 48 samples at 48 kHz last 1 ms and give 50 steps; at 44.1 kHz they give 54.4, cut to 54. Half a
// beat at 120 per minute is 250 ms, or 12500 steps. Results are held between 0 and the limit of
// the delay kind, and an unknown scale gives 0.
TEST_F(DelayTest, DisplayUnitsToStoredTimeInEveryScaleAndRate) {
  sd->m_abyCommonSetup[31] = 100;   // tempo word 100: 120 beats per minute
  struct Case {
    int scale;
    bool rate441;
    int frameKind;
    int kind, value, time;
  };
  const Case cases[] = {
      {SCALE_METER, false, 0, DELAY_OUTPUT, 10, 146},     // 1.0 m: 145 remainder 17945, rounded up
      {SCALE_METER, false, 0, DELAY_INPUT, 1000, 12500},  // 100 m is 14552, clamped for an input
      {SCALE_METER, false, 0, DELAY_OUTPUT, 1000, 14552},
      {SCALE_FEET, false, 0, DELAY_OUTPUT, 100, 443},     // truncated
      {SCALE_SAMPLE, false, 0, DELAY_OUTPUT, 48, 50},
      {SCALE_SAMPLE, true, 0, DELAY_OUTPUT, 441, 500},
      {SCALE_SAMPLE, true, 0, DELAY_OUTPUT, 48, 54},
      {SCALE_MSEC, false, 0, DELAY_OUTPUT, 777, 777},
      {SCALE_BEAT, false, 0, DELAY_OUTPUT, 500, 12500},
      {SCALE_FRAME, false, 0, DELAY_OUTPUT, 100, 1667},
      {SCALE_FRAME, false, 4, DELAY_OUTPUT, 100, 2000},
      {SCALE_FRAME, false, 5, DELAY_OUTPUT, 100, 2083},
      {SCALE_FRAME, false, 2, DELAY_OUTPUT, 100, 1668},
      {SCALE_MSEC, false, 0, DELAY_MONITOR, 40000, 37500},
      {SCALE_MSEC, false, 0, DELAY_INPUT, -5, 0},
      {6, false, 0, DELAY_OUTPUT, 100, 0},
  };
  for (const Case& c : cases) {
    Use(c.scale, c.rate441);
    sd->m_abyCommonSetup[29] = uint8_t(c.frameKind);
    EXPECT_EQ(DelayUnitsToTime(c.kind, c.value), c.time) << "scale " << c.scale << " value " << c.value;
  }
}

// The return value is the number of decimals in the display value. 1000 steps are 20 ms: 960
// samples at 48 kHz, 0.040 of a 500 ms beat, or 0.50 of a 40 ms frame.
TEST_F(DelayTest, StoredTimeToDisplayUnitsInEveryScaleAndRate) {
  sd->m_abyCommonSetup[31] = 100;
  struct Case {
    int scale;
    bool rate441;
    int frameKind;
    int time, display, decimals;
  };
  const Case cases[] = {
      {SCALE_METER, false, 0, 12500, 859, 1},   // 85.8975 m rounds up by its second decimal
      {SCALE_FEET, false, 0, 1000, 225, 1},
      {SCALE_SAMPLE, false, 0, 1000, 960, 0},
      {SCALE_SAMPLE, true, 0, 1000, 882, 0},
      {SCALE_MSEC, false, 0, 1000, 2000, 2},
      {SCALE_BEAT, false, 0, 1000, 40, 3},
      {SCALE_FRAME, false, 4, 1000, 50, 2},
      {SCALE_FRAME, false, 3, 777, 46, 2},
  };
  for (const Case& c : cases) {
    Use(c.scale, c.rate441);
    sd->m_abyCommonSetup[29] = uint8_t(c.frameKind);
    int hundredths = 0, display = 0;
    EXPECT_EQ(DelayTimeToUnits(c.time, &hundredths, &display), c.decimals) << "scale " << c.scale;
    EXPECT_EQ(display, c.display) << "scale " << c.scale << " time " << c.time;
    EXPECT_EQ(hundredths, 2 * c.time);
  }
  // An unknown scale returns 0 decimals and leaves the display value untouched, so callers must
  // initialise it.
  Use(6);
  int hundredths = 0, display = -7;
  EXPECT_EQ(DelayTimeToUnits(100, &hundredths, &display), 0);
  EXPECT_EQ(display, -7);
}

TEST_F(DelayTest, MaximaInDisplayUnits) {
  Use(SCALE_MSEC);
  EXPECT_EQ(GetMaxDelayInUnits(DELAY_INPUT), 12500);   // the msec knob counts stored steps
  Use(SCALE_METER);
  EXPECT_EQ(GetMaxDelayInUnits(DELAY_INPUT), 859);
  EXPECT_EQ(GetMaxDelayInUnits(DELAY_OUTPUT), 3436);
  Use(SCALE_SAMPLE, true);
  EXPECT_EQ(GetMaxDelayInUnits(DELAY_INPUT), 11025);
  Use(SCALE_SAMPLE, false);
  EXPECT_EQ(GetMaxDelayInUnits(DELAY_INPUT), 12000);
}

TEST_F(DelayTest, SampleRateOfflineAndOnline) {
  EXPECT_EQ(GetSampleRateKhz(), 48.0);
  sd->m_abyCommonSetup[48] = 2;
  EXPECT_EQ(GetSampleRateKhz(), 44.1);
  // Offline, byte 48 is ignored although it still says 44.1 kHz. Bytes 53 and 55 decide instead,
  // and a selection outside the known ones falls back to 48 kHz.
  sd->m_bOffline = 1;
  EXPECT_EQ(GetSampleRateKhz(), 48.0);
  sd->m_abyCommonSetup[53] = 1;
  sd->m_abyCommonSetup[55] = 1;
  EXPECT_EQ(GetSampleRateKhz(), 44.1);
  sd->m_abyCommonSetup[53] = 4;   // no such selection
  EXPECT_EQ(GetSampleRateKhz(), 48.0);
}

// Input time stops at 12500 (0x30D4) and output time at 50000 (0xC350), and a negative time
// becomes 0. Output 3 is written at 17616 + 2 * 3. Input 112 does not exist and sends nothing.
TEST_F(DelayTest, DelayFields) {
  SetDelayTime(0, 0, 20000);
  SetDelayTime(1, 0, 60000);
  SetDelayTimeClamped(1, 3, -4);
  SetDelayOn(1, 73, 1);
  SetDelayGang(1, 74, 1);
  SetDelayGang(0, 99, 1);
  SetDelayTime(0, 112, 5);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(11004, {0x30, 0xD4}), SceneData(17616, {0xC3, 0x50}),
                                         SceneData(17622, {0, 0}), SceneBit(17746, 1, 1), SceneBit(2293, 3, 1),
                                         SceneBit(InputPairFlagAddress(450, 99), 1, 1)}));
  sd->m_abyScene[11004] = 0x01;
  sd->m_abyScene[11005] = 0x02;
  EXPECT_EQ(GetDelayTime(0, 0), 0x0102);
}

}  // namespace
}  // namespace datatest

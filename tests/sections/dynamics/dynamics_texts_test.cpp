// The dynamics sections' texts: ratio and gain tables, and the choice of the time tables by
// the sampling rate, which sticks when Common Setup names no rate.
#include <gtest/gtest.h>

#include <cstring>

#include "sections/dynamics/dynamics_texts.h"

namespace {

TEST(DynamicsTexts, RatioAndGainTextsByStoredValue) {
  EXPECT_STREQ(CompRatioText(0), " 1:1 ");
  EXPECT_STREQ(CompRatioText(14), " 20:1");
  EXPECT_STREQ(CompRatioText(15), " \x10\x11:1");
  EXPECT_STREQ(CompRatioText(99), " \x10\x11:1");
  struct Case {
    int type;
    int gain;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, " 0.0"}, {1, 19, " 9.5"}, {0, 20, "10.0"}, {1, 36, "18.0"}, {0, 99, "18.0"},
      {2, -36, "-18.0"}, {3, -19, " -9.5"}, {2, -1, " -0.5"}, {3, 0, "  0.0"}, {2, 5, "  0.0"},
  };
  for (const Case& c : cases) EXPECT_STREQ(CompGainText(c.type, c.gain), c.text) << c.type << "/" << c.gain;
}

TEST(DynamicsTexts, TimeTablesEndAndStartWhereTheRatesSay) {
  EXPECT_STREQ(ReleaseTexts(DynaClock::Fs48k)[0], "  5m");
  EXPECT_STREQ(ReleaseTexts(DynaClock::Fs44k1)[0], "  6m");
  EXPECT_STREQ(ReleaseTexts(DynaClock::Fs48k)[RELEASE_TEXTS - 1], "42.3");
  EXPECT_STREQ(HoldTexts(DynaClock::Fs48k)[HOLD_TEXTS - 1], " 1.96");
  EXPECT_STREQ(HoldTexts(DynaClock::Fs44k1)[HOLD_TEXTS - 1], " 2.13");
  for (const char* t : ReleaseTexts(DynaClock::Fs44k1)) EXPECT_EQ(std::strlen(t), 4u) << t;
  for (const char* t : HoldTexts(DynaClock::Fs48k)) EXPECT_EQ(std::strlen(t), 5u) << t;
}

TEST(DynamicsTexts, TheClockFollowsCommonSetupAndKeepsItsChoiceOtherwise) {
  using C = DynaClock;
  struct Case {
    C current;
    DynaClockInputs in;
    C chosen;
  };
  const Case cases[] = {
      {C::Fs48k, {false, 2, 0, {}}, C::Fs44k1},
      {C::Fs44k1, {false, 3, 0, {}}, C::Fs48k},
      {C::Fs44k1, {false, 0, 0, {}}, C::Fs44k1},   // online, no rate named: the last choice stays
      {C::Fs48k, {false, 7, 0, {}}, C::Fs48k},
      {C::Fs48k, {true, 0, 2, {0, 0, 1, 0}}, C::Fs44k1},
      {C::Fs44k1, {true, 0, 1, {1, 0, 1, 1}}, C::Fs48k},
      {C::Fs44k1, {true, 2, 4, {1, 1, 1, 1}}, C::Fs48k},   // no such offline slot: 48 kHz
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseDynaClock(c.current, c.in), c.chosen);
}

}  // namespace

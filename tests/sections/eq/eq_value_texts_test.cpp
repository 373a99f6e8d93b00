/*
 * Checks the functions that turn stored EQ numbers into the fixed-width texts shown on the knobs.
 * Table rows pin single values, out-of-range input must fall back to the nearest end, and the
 * frequency texts are also parsed back into numbers to prove that the series rises evenly.
 */
#include "sections/eq/eq_value_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

TEST(EqValueTexts, FrequenciesFollowTheSeriesInFiveCharacters) {
  struct Case {
    int f;
    const char* text;
  };
  const Case cases[] = {
      {0, "-----"}, {3, "-----"},  {4, "  20 "},  {5, " 21.2"},  {19, " 47.5"}, {31, "  95 "},
      {32, " 100 "}, {33, " 106 "}, {71, " 950 "}, {72, " 1.0k"}, {73, "1.06k"}, {78, " 1.4k"},
      {86, "2.24k"}, {88, " 2.5k"}, {112, "10.0k"}, {113, "10.6k"}, {124, "20.0k"}, {125, "20.0k"},
      {-7, "-----"},
  };
  for (const Case& c : cases) EXPECT_STREQ(EqFreqText(c.f), c.text) << c.f;
  for (int f = 0; f < EQ_FREQ_TEXTS; ++f) ASSERT_EQ(std::strlen(EqFreqText(f)), 5u) << f;
  // Index 4 + 40k is 20 x 10^k Hz, and the texts rise through the series.
  EXPECT_STREQ(EqFreqText(4 + 40 * 2), " 2.0k");
  EXPECT_STREQ(EqFreqText(4 + 40 * 3), "20.0k");
  // stod() skips leading blanks and stops at the k, which is then applied as a factor of 1000. The
  // dashes below index 4 cannot be parsed, so callers start at 4.
  auto hz = [](int f) {
    const std::string t = EqFreqText(f);
    return std::stod(t) * (t.back() == 'k' ? 1000 : 1);
  };
  // Forty steps make a decade, so the ideal ratio is about 1.059. The limits leave room for
  // rounding in the texts: 21.2 / 20 is 1.06.
  for (int f = 5; f <= 124; ++f) {
    const double ratio = hz(f) / hz(f - 1);
    ASSERT_GT(ratio, 1.04) << f;
    ASSERT_LT(ratio, 1.08) << f;
  }
}

TEST(EqValueTexts, QGainSlopeAndAttTexts) {
  EXPECT_STREQ(EqQText(0), "10.0 ");
  EXPECT_STREQ(EqQText(21), " 0.90");
  EXPECT_STREQ(EqQText(40), " 0.10");
  EXPECT_STREQ(EqQText(99), " 0.10");
  EXPECT_STREQ(EqGainText(0), " \x08" "0.0");
  EXPECT_STREQ(EqGainText(-1), " -0.5");
  EXPECT_STREQ(EqGainText(1), " +0.5");
  EXPECT_STREQ(EqGainText(-36), "-18.0");
  EXPECT_STREQ(EqGainText(36), "+18.0");
  EXPECT_STREQ(EqGainText(90), "+18.0");
  EXPECT_STREQ(EqSlopeText(1), "12");
  EXPECT_STREQ(AttText(0), "  0");
  EXPECT_STREQ(AttText(-96), "-96");
  EXPECT_STREQ(AttText(-9), " -9");
  EXPECT_STREQ(AttText(9), " +9");
  EXPECT_STREQ(AttText(24), "+24");
}

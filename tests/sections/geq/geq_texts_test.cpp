// The GEQ panel's notch texts and GEQ names: five characters each, in the series' order.
#include <gtest/gtest.h>

#include <cstring>

#include "sections/geq/geq_texts.h"

namespace {

// Checks the text lookups at both ends and between: an index outside the table gives the nearest
// entry, so -3 reads like 0 and 999 like 240, and the fixed width holds for every frequency.
TEST(GeqTexts, NotchFrequenciesRunTwentyToTwentyKiloInFiveCharacters) {
  struct Case {
    int index;
    const char* text;
  };
  const Case cases[] = {{-3, " 20  "}, {0, " 20  "}, {1, " 20.5"}, {2, " 21.2"}, {5, " 23  "}, {56, " 100 "},
                        {135, " 972 "}, {136, "1.00k"}, {137, "1.03k"}, {216, "10.0k"}, {240, "20.0k"}, {999, "20.0k"}};
  for (const Case& c : cases) EXPECT_STREQ(GeqNotchFreqText(c.index), c.text) << c.index;
  for (int i = 0; i < GEQ_NOTCH_FREQ_TEXTS; ++i) EXPECT_EQ(std::strlen(GeqNotchFreqText(i)), 5u) << i;
}

TEST(GeqTexts, NotchQAndNames) {
  EXPECT_STREQ(GeqNotchQText(0), "50.0 ");
  EXPECT_STREQ(GeqNotchQText(42), " 0.1 ");
  EXPECT_STREQ(GeqNotchQText(60), " 0.1 ");
  // Names count from 1 while indexes count from 0; a space pads single digits to five characters.
  EXPECT_STREQ(GeqName(0), "GEQ 1");
  EXPECT_STREQ(GeqName(9), "GEQ10");
  EXPECT_STREQ(GeqName(23), "GEQ24");
}

}  // namespace

// The pan, gain and level texts, walked as tables, and values from outside clamped.
#include "controls/text/value_texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ValueTexts, PanGainAndLevelTables) {
  struct Case {
    int value;
    const char* text;
  };
  for (const Case& c : {Case{0, "L63"}, Case{53, "L10"}, Case{54, " L9"}, Case{62, " L1"}, Case{63, " C "},
                        Case{64, " R1"}, Case{73, "R10"}, Case{126, "R63"}})
    EXPECT_STREQ(PanTextTable[static_cast<size_t>(c.value)], c.text) << c.value;
  for (const Case& c : {Case{0, "+10"}, Case{1, " +9"}, Case{10, " \x08" "0"}, Case{11, " -1"}, Case{78, "-68"},
                        Case{80, "-70"}})
    EXPECT_STREQ(GainTextTable[static_cast<size_t>(c.value)], c.text) << c.value;
  for (const char* text : PanTextTable) EXPECT_EQ(std::strlen(text), 3u);
  for (const char* text : GainTextTable) EXPECT_EQ(std::strlen(text), 3u);
  EXPECT_EQ(LevelTextTable.data(), FaderDbText.data()) << "one table of level texts";

  // A stored gain byte past the table (step 81 and up) or a pan from the line past 126.
  EXPECT_STREQ(GainText(245), "-70");
  EXPECT_STREQ(GainText(-3), "+10");
  EXPECT_STREQ(PanText(200), "R63");
}

}  // namespace

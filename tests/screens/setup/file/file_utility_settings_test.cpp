/*
 * Checks the rules behind the file utility's choices: how ranges and categories are edited, what
 * size a selection comes to, how numbers are written, and which prompt a load gets. Each test
 * builds a plain settings object and calls free functions on it, so no page or store is needed.
 * The edits within a test build on one another, so their order matters. For the load prompt, a
 * header made empty and then given a few kinds stands in for a file on disk.
 */
#include "screens/setup/file/file_utility_settings.h"

#include <gtest/gtest.h>

namespace {

using sysfile::MainHeader;

// A header that holds nothing: every pair and flag all ones.
MainHeader EmptyHeader() {
  // The zero fill does not mean empty, because absent is all ones; each kind therefore gets its
  // pair or its flag written.
  MainHeader header{};
  for (int kind = 0; kind < sysfile::kKindCount; ++kind) {
    if (sysfile::IsNumberedKind(kind)) sysfile::SetHeaderPair(header, kind, {sysfile::kAbsent, sysfile::kAbsent});
    else sysfile::SetHeaderFlag(header, kind, sysfile::kFlagNotIncluded);
  }
  return header;
}

MainHeader ScenesOnly(uint16_t first, uint16_t last) {
  MainHeader header = EmptyHeader();
  sysfile::SetHeaderPair(header, sysfile::kKindScene, {first, last});
  return header;
}

FileUtilitySettings SceneOnlySettings(uint16_t from, uint16_t to) {
  FileUtilitySettings s;
  // The mask has one bit per kind, at the kind's own number; entries 0 and 1 of the basic ranges
  // belong to the scenes.
  s.categoryMask = 1u << sysfile::kKindScene;
  s.basicRanges[0] = from;
  s.basicRanges[1] = to;
  return s;
}

TEST(FileUtilitySettingsTest, KiloBytesAndSizeEstimate) {
  EXPECT_EQ(FormatKiloBytes(1536), "1.5KB");
  // Tenths are cut, not rounded: 1023 / 1024 is 0.999 and shows as 0.9.
  EXPECT_EQ(FormatKiloBytes(1023), "0.9KB");
  EXPECT_EQ(FormatKiloBytes(0), "0.0KB");

  FileUtilitySettings s = SceneOnlySettings(10, 999);
  // Both ends count: 10 to 999 is 990 scenes, and 990 * 20624 + 128 = 20417888.
  EXPECT_EQ(GetSelectedSize(s), 20417888u);
  EXPECT_EQ(SelectedSizeText(s), "19939.3KB");
  // With nothing chosen the fixed 128 bytes drop out too; they alone would show as 0.1KB.
  s.categoryMask = 0;
  EXPECT_EQ(SelectedSizeText(s), "0.0KB");
  s.categoryMask = 1u << sysfile::kKindSetup;
  EXPECT_EQ(GetSelectedSize(s), 128u + 160 + 35328);
  // ADVANCED counts its one category over the source range, whatever the mask.
  s.selectMode = FILE_MODE_ADVANCED;
  s.advancedCategory = sysfile::kKindUnit;
  s.advancedRanges = {10, 19, 50, 59};
  EXPECT_EQ(GetSelectedSize(s), 128u + 10 * 3024);
}

TEST(FileUtilitySettingsTest, BasicRangesStayOrdered) {
  FileUtilitySettings s;
  SetBasicRange(s, 0, 500);
  // The end set last wins and drags the other along: a To of 300 pulls the From of 500 down.
  SetBasicRange(s, 1, 300);
  EXPECT_EQ(s.basicRanges[0], 300);
  EXPECT_EQ(s.basicRanges[1], 300);
  SetBasicRange(s, 2, 95);
  SetBasicRange(s, 3, 99);
  SetBasicRange(s, 2, 99);
  EXPECT_EQ(s.basicRanges[3], 99);
  SetBasicRange(s, 3, 20);
  EXPECT_EQ(s.basicRanges[2], 20);

  ClearAllCategories(s);
  EXPECT_FALSE(IsAnyCategorySelected(s));
  EXPECT_EQ(s.basicRanges[0], 300) << "CLEAR ALL keeps the numbers";
  SelectAllCategories(s);
  EXPECT_EQ(s.categoryMask, FILE_ALL_CATEGORIES);
  EXPECT_EQ(s.basicRanges[0], 10);
  EXPECT_EQ(s.basicRanges[1], 999);
}

TEST(FileUtilitySettingsTest, AdvancedDestinationFollowsTheSourceSpan) {
  FileUtilitySettings s;
  s.selectMode = FILE_MODE_ADVANCED;
  s.advancedRanges = {10, 100, 900, 990};
  // The source now spans 190, and 900 + 190 would pass 999, so the destination moves down to 999 -
  // 190 = 809.
  SetAdvancedRange(s, ADV_SOURCE_TO, 200);
  EXPECT_EQ(s.advancedRanges, (std::array<uint16_t, 4>{10, 200, 809, 999}));
  SetAdvancedRange(s, ADV_DEST_FROM, 100);
  EXPECT_EQ(s.advancedRanges, (std::array<uint16_t, 4>{10, 200, 100, 290}));
  // A From above To lifts To to 300; the span becomes 0, so the destination shrinks to 100 to 100.
  SetAdvancedRange(s, ADV_SOURCE_FROM, 300);
  EXPECT_EQ(s.advancedRanges, (std::array<uint16_t, 4>{300, 300, 100, 100}));
  SetAdvancedRange(s, ADV_DEST_TO, 500);
  EXPECT_EQ(s.advancedRanges[ADV_DEST_TO], 100) << "DESTINATION To is never set directly";

  SelectAdvancedCategory(s, sysfile::kKindEffect);
  EXPECT_EQ(s.advancedRanges, (std::array<uint16_t, 4>{81, 199, 81, 199}));
  EXPECT_TRUE(IsSourceSavable(s));
  // 80 lies just below the effects' first number, 81; the setter accepts it, and only the savable
  // check refuses it.
  SetAdvancedRange(s, ADV_SOURCE_FROM, 80);
  EXPECT_FALSE(IsSourceSavable(s));
  SetAdvancedRange(s, ADV_SOURCE_FROM, 81);
  EXPECT_TRUE(IsSourceSavable(s));
  s.categoryMask = 0;
  EXPECT_TRUE(IsAnyCategorySelected(s)) << "ADVANCED does not depend on the mask";
}

TEST(FileUtilitySettingsTest, NumberTexts) {
  EXPECT_EQ(CategoryNumberText(sysfile::kKindScene, 10), "01.0");
  EXPECT_EQ(CategoryNumberText(sysfile::kKindScene, 999), "99.9");
  EXPECT_EQ(CategoryNumberText(sysfile::kKindUnit, 5), "05");
  EXPECT_EQ(CategoryNumberText(sysfile::kKindInputView, 1), "001");
  // A kind without numbers gives one blank, not an empty text.
  EXPECT_EQ(CategoryNumberText(sysfile::kKindMidi, 1), " ");
}

TEST(FileUtilitySettingsTest, LoadPromptByWhatTheFileHolds) {
  const MainHeader scenes = ScenesOnly(10, 99);
  struct Case {
    FileUtilitySettings settings;
    bool confirm;
    const char* firstLine;
    int width;
  };
  FileUtilitySettings all;
  all.categoryMask = FILE_ALL_CATEGORIES;
  FileUtilitySettings unitOnly;
  unitOnly.categoryMask = 1u << sysfile::kKindUnit;
  const Case cases[] = {
      {SceneOnlySettings(10, 999), true, "Will load \"SHOW1.VX4\".", 400},
      {all, true, "Will load \"SHOW1.VX4\".", 400},
      {SceneOnlySettings(20, 50), true, "Will load \"SHOW1.VX4\", although all has not chosen.", 520},
      {unitOnly, false, "Selected library has not been saved!", 400},
      {SceneOnlySettings(500, 600), false, "Selected range has not been saved!", 400},
  };
  // The file holds scenes 10 to 99: 10 to 999 covers them all, 20 to 50 only a part, and 500 to
  // 600 none, which leaves nothing to confirm.
  for (const Case& c : cases) {
    const LoadPrompt prompt = MakeLoadPrompt(scenes, c.settings, "SHOW1");
    EXPECT_EQ(prompt.confirm, c.confirm) << c.firstLine;
    EXPECT_EQ(prompt.firstLine, c.firstLine);
    EXPECT_EQ(prompt.width, c.width) << c.firstLine;
    EXPECT_EQ(prompt.secondLine, c.confirm ? "Are you sure?" : " ");
  }
  // A file holding a category that is not chosen is not loaded whole either.
  MainHeader scenesAndTc = scenes;
  sysfile::SetHeaderFlag(scenesAndTc, sysfile::kKindTc, sysfile::kFlagIncluded);
  EXPECT_EQ(MakeLoadPrompt(scenesAndTc, SceneOnlySettings(10, 999), "A").width, 520);
}

}  // namespace

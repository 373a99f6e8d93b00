// The range tables walked row by row: every row lies inside its block and before the
// block's trailer, rows do not overlap, and each run holds whole fields of its rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/checks/parameter_groups.h"
#include "data/checks/record_tables.h"
#include "data/checks/scene_section_tables.h"
#include "data/link/link_message.h"
#include "data/maps/scene_map.h"

namespace {

struct Table {
  const char* name;
  std::span<const FieldRow> rows;
  int end;   // first byte the rows may not reach (the trailer)
  bool ordered;
};

// Rows hold offsets inside one block, so base shifts the same rows to each place where that block
// repeats. Runs are half-open: to is the first byte after the run and may equal the trailer's
// offset. The rows are compared with each other just for ordered tables, through last, the
// furthest end reached so far.
void ExpectSoundRows(const Table& t, int base = 0, int begin = 0) {
  int last = begin;
  for (const FieldRow& row : t.rows) {
    const int from = base + row.from, to = base + row.to;
    EXPECT_LT(from, to) << t.name << " row at " << from;
    EXPECT_GE(from, begin) << t.name << " row at " << from;
    EXPECT_LE(to, t.end) << t.name << " row at " << from;
    // A remainder would mean that the run ends in the middle of a field: with a stride of 2, a run
    // from 10 to 13 leaves 1 over.
    EXPECT_EQ((to - from) % FieldRuleStride(row.rule), 0) << t.name << " row at " << from;
    EXPECT_LE(row.min, row.max) << t.name << " row at " << from;
    if (t.ordered) {
      EXPECT_GE(from, last) << t.name << " row at " << from;
    }
    // A failed EXPECT does not stop the loop, so the maximum keeps a misplaced row from pulling
    // the mark back for the rows after it.
    last = std::max(last, to);
  }
}

TEST(RangeTables, RecordRowsLieInsideTheirRecords) {
  // These rows may stand out of address order, so they are tested for bounds, stride and limits
  // but not for overlap.
  ExpectSoundRows({"input channel", InputChannelRows, 233, false});
  ExpectSoundRows({"output channel", OutputChannelRows, 138, true});
  ExpectSoundRows({"common setup", CommonSetupRows, int(COMMON_SETUP_IMAGE_SIZE) - 4, true});
  ExpectSoundRows({"console setup", ConsoleSetupRows, int(CONSOLE_SETUP_IMAGE_SIZE) - 4, true});
  ExpectSoundRows({"engine setup", EngineSetupRows, int(ENGINE_SETUP_IMAGE_SIZE) - 4, true});
}

TEST(RangeTables, SceneRowsCoverTheirSectionsOnce) {
  struct Section {
    const char* name;
    std::span<const SceneTable> tables;
    int start, tag;
  };
  // Each section's last four bytes are its trailer, so tag is the next section's start, or the
  // scene's end, less 4.
  for (const Section& s : {Section{"slow", SceneSlowTables, SCENE_SLOW_START, SCENE_QUICK_START - 4},
                           Section{"quick", SceneQuickTables, SCENE_QUICK_START, SCENE_NORMAL_START - 4},
                           Section{"normal", SceneNormalTables, SCENE_NORMAL_START, SCENE_END - 4}}) {
    // Every byte before the trailer lies in exactly one row of one block.
    std::vector<int> rowsAt(size_t(s.tag - s.start));
    for (const SceneTable& table : s.tables)
      for (uint16_t base : table.bases) {
        ExpectSoundRows({s.name, table.rows, s.tag, true}, base, s.start);
        // A row running past the trailer has already failed above, but the test goes on, so the
        // count stops at the tag instead of writing past the end of rowsAt.
        for (const FieldRow& row : table.rows)
          for (int a = base + row.from; a < base + row.to && a < s.tag; ++a) ++rowsAt[size_t(a - s.start)];
      }
    // A count of 0 is a gap and 2 is an overlap. This also catches overlaps between two blocks,
    // which ExpectSoundRows cannot see because its mark starts afresh with each call.
    for (size_t i = 0; i < rowsAt.size(); ++i) EXPECT_EQ(rowsAt[i], 1) << s.name << " address " << s.start + int(i);
  }
}

TEST(RangeTables, RegionAndRuleTablesRunUpToTheirTrailers) {
  struct Regions {
    std::span<const NameRegionRow> rows;
    int end;
  };
  for (const Regions& r : {Regions{NameRecordRegions, 2556}, Regions{UnitNameRegions, 2972}}) {
    EXPECT_EQ(r.rows.back().type, NameRegion::End);
    EXPECT_EQ(r.rows.back().first, r.end);
    EXPECT_TRUE(std::is_sorted(r.rows.begin(), r.rows.end(), [](auto& a, auto& b) { return a.first < b.first; }));
  }
  EXPECT_EQ(PatchRecordRules.back().side, PatchSide::End);
  EXPECT_EQ(PatchRecordRules.back().first, 1276);
  for (size_t i = 0; i + 1 < PatchRecordRules.size(); ++i) {
    const PatchRuleRow& row = PatchRecordRules[i];
    EXPECT_LT(row.first, PatchRecordRules[i + 1].first);
    // Neighbouring bounds enclose one range, so n bounds make n - 1 ranges. A forbidden mask has
    // one bit per range: with 5 ranges it must stay below 32. The value 0xFFFF is exempt from that
    // limit.
    const size_t ranges = (row.side == PatchSide::Input ? InputPortRangeBounds : OutputPortRangeBounds).size() - 1;
    if (row.forbidden != 0xFFFF) {
      EXPECT_LT(row.forbidden, 1u << ranges) << row.first;
    }
  }
  EXPECT_EQ(InputPortRangeBounds.back(), 376);
  EXPECT_EQ(OutputPortRangeBounds.back(), 382);
}

TEST(RangeTables, EffectMaximaKeepTheTellingRows) {
  const uint16_t row0[] = {8, 83, 5000, 9, 23, 10, 100, 799, 100, 300, 1000, 100, 61, 120, 215, 159, 104, 101, 0, 0, 0, 100};
  const uint16_t row4[] = {3, 16383, 14, 200, 3, 16383, 14, 200, 3, 16383, 14, 200, 3, 16383, 14, 198, 9, 104, 101, 0, 0, 100};
  const uint16_t row39[] = {3, 1148, 120, 48, 3, 1140, 120, 120, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 100};
  EXPECT_TRUE(std::equal(std::begin(row0), std::end(row0), EffectParamMaxima[0]));
  EXPECT_TRUE(std::equal(std::begin(row4), std::end(row4), EffectParamMaxima[4]));
  EXPECT_TRUE(std::equal(std::begin(row39), std::end(row39), EffectParamMaxima[39]));
  for (int type = 0; type < kEffectTypeCount; ++type) {
    EXPECT_EQ(EffectParamMaxima[type][kEffectParamCount - 1], 100) << type;   // WET
    // A two-word parameter's low word takes all 14 bits; no word goes past them.
    for (int p = 0; p < kEffectParamCount; ++p) EXPECT_LE(EffectParamMaxima[type][p], 16383) << type << "/" << p;
  }
}

TEST(RangeTables, EveryDisplayFunctionHasItsTabStripOfPages) {
  int pages = 0;
  for (uint8_t n : DisplayFunctionPageCounts) {
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 12);   // a tab strip holds at most 12 pages
    pages += n;
  }
  // The sum catches a changed page count that still lies within 2 to 12.
  EXPECT_EQ(pages, 136);
}

}  // namespace

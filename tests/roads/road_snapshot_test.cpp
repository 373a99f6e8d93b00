// The comparison the roads are judged by, on snapshots built by hand: what counts as a
// difference of which kind, and which table rows take it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/roads/road_expectations.h"
#include "tests/roads/road_snapshot.h"

namespace {

constexpr int kSide = 4;

// A 4 x 4 black picture under a tree of two windows, a shown one and a hidden one.
Snapshot TwoWindows() {
  Snapshot s;
  s.lines = {"0\tCCButton\t1\t0,0,2,2\tVE\t\"ON\"", "0\tCCLabel\t2\t2,2,4,4\t-E\t\"A\""};
  s.shown = {true, false};
  s.width = kSide;
  s.height = kSide;
  s.pixels.assign(kSide * kSide, 0);
  return s;
}

std::vector<DiffKind> Kinds(const std::vector<Difference>& found) {
  std::vector<DiffKind> kinds;
  for (const Difference& d : found) kinds.push_back(d.kind);
  return kinds;
}

TEST(RoadSnapshot, EachChangeIsItsKindOfDifference) {
  struct Case {
    const char* what;
    void (*change)(Snapshot&);
    std::vector<DiffKind> kinds;
    ui::Rect maskedBefore{};   // a meter in the first picture
  };
  const Case cases[] = {
      {"nothing", [](Snapshot&) {}, {}},
      {"a shown window moved", [](Snapshot& s) { s.lines[0] = "0\tCCButton\t1\t0,0,3,3\tVE\t\"ON\""; }, {DiffKind::Tree}},
      {"a hidden window shown",
       [](Snapshot& s) {
         s.lines[1] = "0\tCCLabel\t2\t2,2,4,4\tVE\t\"A\"";
         s.shown[1] = true;
       },
       {DiffKind::Tree}},
      {"a hidden window's caption", [](Snapshot& s) { s.lines[1] = "0\tCCLabel\t2\t2,2,4,4\t-E\t\"B\""; },
       {DiffKind::HiddenCaption}},
      {"a pixel", [](Snapshot& s) { s.pixels[5] = 1; }, {DiffKind::Pixels}},
      {"a pixel under a meter of the first picture", [](Snapshot& s) { s.pixels[5] = 1; }, {}, {1, 1, 2, 2}},
      {"a pixel under a meter of the second picture",
       [](Snapshot& s) {
         s.pixels[5] = 1;
         s.masked.push_back({0, 0, 2, 2});
       },
       {}},
  };
  for (const Case& c : cases) {
    Snapshot before = TwoWindows();
    if (!c.maskedBefore.IsEmpty()) before.masked.push_back(c.maskedBefore);
    Snapshot after = TwoWindows();
    c.change(after);
    EXPECT_EQ(Kinds(Compare(before, after)), c.kinds) << c.what;
  }
}

TEST(RoadSnapshot, PixelsReportTheirCountAndBounds) {
  Snapshot after = TwoWindows();
  after.pixels[1 * kSide + 1] = 1;
  after.pixels[2 * kSide + 3] = 1;
  const std::vector<Difference> found = Compare(TwoWindows(), after);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].count, 2);
  EXPECT_EQ(found[0].box, (ui::Rect{1, 1, 4, 3}));
}

TEST(RoadExpectations, ARowTakesOnlyWhatItsPatternOrAreaHolds) {
  const Road tab{12, 0, RoadKind::Tab, 3};
  Difference gang{DiffKind::Tree};
  gang.lines = {"- 1\tCCButton\t1556\t16,361,137,378\tVE\t\"GANG\"", "+ 1\tCCButton\t1556\t16,361,138,379\tVE\t\"GANG\""};
  EXPECT_NE(Matching(PrescribedDifferences(), tab, gang), nullptr);
  // One line more that the row does not name: the row no longer takes the difference.
  gang.lines.push_back("+ 1\tCCLabel\t65535\t0,0,10,10\tVE\t\"\"");
  EXPECT_EQ(Matching(PrescribedDifferences(), tab, gang), nullptr);
  // Another tab of the same page: no row.
  gang.lines.pop_back();
  EXPECT_EQ(Matching(PrescribedDifferences(), {12, 0, RoadKind::Tab, 1}, gang), nullptr);

  const Road pair{9, 0, RoadKind::PairRelease};
  Difference mark{DiffKind::Pixels};
  mark.box = {452, 50, 480, 60};
  EXPECT_NE(Matching(PrescribedDifferences(), pair, mark), nullptr);
  mark.box.right = 500;   // past the EDIT mark
  EXPECT_EQ(Matching(PrescribedDifferences(), pair, mark), nullptr);
}

}  // namespace

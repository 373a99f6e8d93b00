// Every page of every function, reached by every road, against the page opened fresh; and
// every tab of the channel select popup reached from every other tab. Each road runs in a
// process of its own. A difference fails the test unless the pages are built to show it
// (road_expectations.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screens/page/function_captions.h"
#include "tests/roads/road_expectations.h"
#include "tests/roads/road_process.h"

namespace {

// Lines of a difference a failure prints: enough to see the fault, short enough to read.
constexpr size_t kReportLines = 12;

struct FunctionGroup {
  const char* name;
  std::vector<int> functions;
};
void PrintTo(const FunctionGroup& group, std::ostream* out) { *out << group.name; }

// Rows: the ctest entry's name and its functions, grouped so that each entry runs in about the
// same time.
const FunctionGroup kGroups[] = {
    {"Effect", {0}},
    {"GeqScene", {1, 2}},
    {"MidiUtilitySystem", {3, 4, 5}},
    {"MeterMonitor", {6, 7}},
    {"OutPatchInsert", {8, 9}},
    {"OutEqComp", {10, 11}},
    {"OutDelayDcaRouting", {12, 13, 14}},
    {"OutView", {15}},
    {"InPatch", {16}},
    {"InInsert", {17}},
    {"InEq", {18}},
    {"InDynamics", {19}},
    {"InDelayDcaRouting", {20, 21, 22}},
    {"InView", {23}},
};

std::string Describe(const Road& road, const Difference& d) {
  std::string text = RoadName(road) + ": " + DiffKindName(d.kind);
  if (d.kind == DiffKind::Pixels) {
    text += " " + std::to_string(d.count) + " in (" + std::to_string(d.box.left) + "," + std::to_string(d.box.top) +
            ")-(" + std::to_string(d.box.right) + "," + std::to_string(d.box.bottom) + ")";
  }
  for (size_t i = 0; i < d.lines.size() && i < kReportLines; ++i) text += "\n    " + d.lines[i];
  if (d.lines.size() > kReportLines) text += "\n    ... " + std::to_string(d.lines.size() - kReportLines) + " more";
  return text;
}

struct Tally {
  int pages = 0;
  int roads = 0;
  std::map<std::string, int> found;   // by kind of difference and how the tables take it
};

class EveryRoad : public ::testing::TestWithParam<FunctionGroup> {};

// A row of every function (-1) can be met by a road of any group, so one group alone cannot
// tell that no road meets it any more. The groups run in this process add up here; once they
// have covered every function, the rows none of them met are reported, once. A run of one
// group, as each ctest entry is, never reports them.
struct EveryFunctionRows {
  std::set<int> covered;
  std::set<const ExpectedDifference*> met;
  bool reported = false;
};
EveryFunctionRows& AcrossGroups() {
  static EveryFunctionRows rows;
  return rows;
}

TEST_P(EveryRoad, ReachesWhatThePageOpenedFreshShows) {
  Tally tally;
  std::set<const ExpectedDifference*> met;
  // VX4E_ROADS_ALL set: every difference is printed, also those the tables take.
  const bool everyDifference = std::getenv("VX4E_ROADS_ALL") != nullptr;
  for (int function : GetParam().functions)
    for (int page = 0; page < PageCountOf(function); ++page) {
      ++tally.pages;
      for (const Road& road : RoadsOf(function, page, SurveyInOwnProcess(function, page))) {
        ++tally.roads;
        const RoadOutcome outcome = TakeRoadInOwnProcess(road);
        EXPECT_TRUE(outcome.failure.empty()) << RoadName(road) << ": " << outcome.failure;
        for (const Difference& d : outcome.differences) {
          std::string how = "unexpected";
          const ExpectedDifference* known = nullptr;
          if (d.kind == DiffKind::HiddenCaption) {
            how = "counted";
          } else if (const ExpectedDifference* row = Matching(PrescribedDifferences(), road, d)) {
            how = "prescribed";
            met.insert(row);
          } else if ((known = Matching(KnownDefects(), road, d))) {
            how = "known defect";
            met.insert(known);
          }
          ++tally.found[std::string(DiffKindName(d.kind)) + " " + how];
          if (how == "unexpected") ADD_FAILURE() << Describe(road, d);
          else if (everyDifference) std::printf("%s (%s)\n", Describe(road, d).c_str(), how.c_str());
        }
      }
    }
  std::printf("%s: %d pages, %d roads\n", GetParam().name, tally.pages, tally.roads);
  for (const auto& [what, count] : tally.found) std::printf("  %s: %d\n", what.c_str(), count);
  // A known defect no road meets any more has been mended: its row should go. A row of the
  // pages' own differences that no road meets says something the pages no longer do.
  EveryFunctionRows& across = AcrossGroups();
  across.covered.insert(GetParam().functions.begin(), GetParam().functions.end());
  across.met.insert(met.begin(), met.end());
  const bool everyFunctionDone = !across.reported && static_cast<int>(across.covered.size()) == FUNCTION_COUNT;
  const auto noLongerMet = [&](const ExpectedDifference& row) {
    if (row.function < 0) return everyFunctionDone && !across.met.count(&row);
    return std::count(GetParam().functions.begin(), GetParam().functions.end(), row.function) && !met.count(&row);
  };
  if (everyFunctionDone) across.reported = true;
  for (auto [table, what] : {std::pair{KnownDefects(), "known defect"}, std::pair{PrescribedDifferences(), "prescribed"}})
    for (const ExpectedDifference& row : table)
      if (noLongerMet(row))
        std::printf("  %s no longer met: %s %s %s (%d,%d)-(%d,%d): %s\n", what,
                    RoadName({row.function, row.page, row.road, row.roadArgument}).c_str(), DiffKindName(row.kind),
                    row.line ? row.line : "", row.area.left, row.area.top, row.area.right, row.area.bottom, row.reason);
}

INSTANTIATE_TEST_SUITE_P(ByFunctionGroup, EveryRoad, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<FunctionGroup>& info) { return info.param.name; });

}  // namespace

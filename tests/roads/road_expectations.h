#pragma once
// The differences a road may show: those the pages are built to show (prescribed), and the
// defects known and not yet mended (kept apart, so that each stays in sight until it is).
#include <span>

#include "tests/roads/road_snapshot.h"
#include "tests/roads/roads.h"

struct ExpectedDifference {
  int function;          // -1: every function
  int page;              // -1: every page
  RoadKind road;
  int roadArgument;      // the road's first argument (the tab, channel, mode); -1: any
  DiffKind kind;
  const char* line;      // tree kinds: every changed line holds a match of this pattern; null: any line
  ui::Rect area;         // pixels: every changed pixel lies here; empty: anywhere
  const char* reason;
};

std::span<const ExpectedDifference> PrescribedDifferences();
std::span<const ExpectedDifference> KnownDefects();

// The row of `table` a difference of `road` matches, or null.
const ExpectedDifference* Matching(std::span<const ExpectedDifference> table, const Road& road, const Difference& d);

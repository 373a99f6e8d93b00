#include "tests/roads/road_expectations.h"

#include <algorithm>
#include <string>

namespace {

// Rows: function, page, road, its argument, kind of difference, the text every changed line
// holds or the area every changed pixel lies in, and why the pages show it.
constexpr ExpectedDifference kPrescribed[] = {
    {0, 0, RoadKind::Tab, -1, DiffKind::HiddenCaption, nullptr, {}, "placeholder"},
};

constexpr ExpectedDifference kKnownDefects[] = {
    {0, 0, RoadKind::Tab, -1, DiffKind::HiddenCaption, nullptr, {}, "placeholder"},
};

bool Holds(const ExpectedDifference& row, const Difference& d) {
  if (d.kind == DiffKind::Pixels) {
    const ui::Rect& a = row.area;
    return a.IsEmpty() || (d.box.left >= a.left && d.box.top >= a.top && d.box.right <= a.right && d.box.bottom <= a.bottom);
  }
  return !row.line || std::all_of(d.lines.begin(), d.lines.end(),
                                  [&](const std::string& line) { return line.find(row.line) != std::string::npos; });
}

}  // namespace

std::span<const ExpectedDifference> PrescribedDifferences() { return kPrescribed; }
std::span<const ExpectedDifference> KnownDefects() { return kKnownDefects; }

const ExpectedDifference* Matching(std::span<const ExpectedDifference> table, const Road& road, const Difference& d) {
  for (const ExpectedDifference& row : table)
    if ((row.function < 0 || row.function == road.function) && (row.page < 0 || row.page == road.page) &&
        row.road == road.kind && (row.roadArgument < 0 || row.roadArgument == road.a) && row.kind == d.kind &&
        Holds(row, d))
      return &row;
  return nullptr;
}

#include "tests/roads/road_expectations.h"

#include <algorithm>
#include <regex>
#include <string>

namespace {

// Rows: function, page, road, its argument, kind of difference, the text every changed line
// holds or the area every changed pixel lies in, and why the pages show it.
constexpr int FUNCTION_OUTPUT_DELAY = 12;
constexpr int FUNCTION_INPUT_DELAY = 20;
constexpr int kOutputStereoPage = 3;   // the DELAY pages' STEREO and ST IN tabs
constexpr int kInputStereoPage = 4;
constexpr int kStereoA = 72;
constexpr int kStereoIn1 = 96;
constexpr ui::Rect kEditMark{451, 48, 483, 61};
constexpr ui::Rect kOutputGangRows{16, 189, 783, 379};
constexpr ui::Rect kInputGangRows{16, 189, 783, 508};
constexpr const char* kGang = "\"GANG\"$";
constexpr const char* kEditMarkLine = "\t451,48,483,61\t";
constexpr const char* kListPageWindow = "^[-+] 0\tCF[A-Za-z]+\t[0-9]+\t";
constexpr const char* kStereoPairButtons = "\tCCButton\t141[6-9]\t";

// Rows: function, page, road, its argument, kind of difference, the pattern every changed line
// matches or the area every changed pixel lies in, and why the pages show it.
constexpr ExpectedDifference kPrescribed[] = {
    {-1, -1, RoadKind::SelectBack, -1, DiffKind::Page, nullptr, {},
     "a page of a group of channels follows the selected channel to the tab that holds it"},
    {-1, -1, RoadKind::PairThenOther, -1, DiffKind::Page, nullptr, {},
     "a page of a group of channels follows the selected channel to the tab that holds it"},
    {-1, -1, RoadKind::SelectReopen, -1, DiffKind::Tree, kListPageWindow, {},
     "a list page is one window for all its tabs, numbered by the tab it was made for: made on the tab a "
     "channel selection led to, it carries that tab's number"},
    {-1, -1, RoadKind::PairRelease, -1, DiffKind::Tree, kEditMarkLine, {},
     "a pairing change edits the current scene: the top bar shows its EDIT mark"},
    {-1, -1, RoadKind::PairRelease, -1, DiffKind::Pixels, nullptr, kEditMark,
     "a pairing change edits the current scene: the top bar shows its EDIT mark"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::Tab, kOutputStereoPage, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the STEREO tab"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::Tab, kOutputStereoPage, DiffKind::Pixels, nullptr, kOutputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the STEREO tab"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::SelectBack, kStereoA, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a STEREO bus"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::SelectBack, kStereoA, DiffKind::Pixels, nullptr, kOutputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a STEREO bus"},
    {FUNCTION_OUTPUT_DELAY, kOutputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Tree, kGang, {},
     "the DELAY page left on the STEREO tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {FUNCTION_OUTPUT_DELAY, kOutputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, kOutputGangRows,
     "the DELAY page left on the STEREO tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::Tab, kInputStereoPage, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the ST IN tab"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::Tab, kInputStereoPage, DiffKind::Pixels, nullptr, kInputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the ST IN tab"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::SelectBack, kStereoIn1, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a stereo input"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::SelectBack, kStereoIn1, DiffKind::Pixels, nullptr, kInputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a stereo input"},
    {FUNCTION_INPUT_DELAY, kInputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Tree, kGang, {},
     "the DELAY page left on the ST IN tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {FUNCTION_INPUT_DELAY, kInputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, kInputGangRows,
     "the DELAY page left on the ST IN tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {-1, -1, RoadKind::PopupTab, -1, DiffKind::Tree, kStereoPairButtons, {},
     "the channel select popup lays its stereo row out again after an output tab"},
};

// Rows as above: the defects the roads find that are not mended yet.
constexpr ExpectedDifference kKnownDefects[] = {
    {0, 0, RoadKind::Tab, -1, DiffKind::HiddenCaption, nullptr, {}, "placeholder"},
};

bool Holds(const ExpectedDifference& row, const Difference& d) {
  if (d.kind == DiffKind::Pixels) {
    const ui::Rect& a = row.area;
    return a.IsEmpty() || (d.box.left >= a.left && d.box.top >= a.top && d.box.right <= a.right && d.box.bottom <= a.bottom);
  }
  if (!row.line) return true;
  const std::regex pattern(row.line);
  return std::all_of(d.lines.begin(), d.lines.end(), [&](const std::string& line) { return std::regex_search(line, pattern); });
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

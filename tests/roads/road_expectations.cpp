/*
 * Decides whether a difference found along a road through the pages is an expected one. A road and
 * its difference are held against a table of rows, and a row accepts them when its function, page,
 * road, argument and kind agree and the whole difference stays within the row's pattern or area.
 * The two tables are constant and separate, so a caller can tell prescribed behaviour from known
 * defects. Tree and pixel differences are judged apart: a road that shows both needs a row for
 * each.
 */
#include "tests/roads/road_expectations.h"

#include <algorithm>
#include <array>
#include <regex>
#include <string>

namespace {

constexpr int FUNCTION_OUTPUT_DELAY = 12;
constexpr int FUNCTION_INPUT_DELAY = 20;
constexpr int FUNCTION_OUTPUT_INSERT = 9;
constexpr int kInsertStereoPage = 3;   // the output INSERT page's STEREO tab, one row without pair buttons
// The output and input pages number their stereo tabs differently, 3 against 4, so their Tab and
// SelectReopen rows cannot share one constant.
constexpr int kOutputStereoPage = 3;   // the DELAY pages' STEREO and ST IN tabs
constexpr int kInputStereoPage = 4;
// Channel numbers as the selection roads carry them in their argument; SelectBack rows use them to
// accept one selected channel and no other.
constexpr int kStereoA = 72;
constexpr int kStereoIn1 = 96;
// The same rectangle is written as text in kEditMarkLine and in the dynamics rows' patterns, so a
// moved mark has to be changed in all of them.
constexpr ui::Rect kEditMark{451, 48, 483, 61};
// Shared by the ScrollBack rows of functions 2, 3, 8 and 16. Only function 2, page 0 has a tree
// row as well; on the other pages a changed tree line is not covered by this reason.
constexpr const char* kListSelectionFollowsScroll =
    "a list scrolled by lines pulls its selected row into the rows it shows: scrolled to the end and "
    "back, the selection stands on the last shown row (in SCENE MEMORY the selected scene too)";
// One pairing changes two things at once, so these rows name both the LINK button and the EDIT
// mark in their pattern, and their area starts at the mark's corner and reaches down over the
// button.
constexpr const char* kPairLinksDynamics =
    "a pairing switches the pair's dynamics LINK on and its release leaves it on: the page shows the "
    "new state (and the scene's EDIT mark)";
// Covers both ways back to the page, reopening it and returning from another tab, with the same
// area.
constexpr const char* kOutChViewHomeFocus =
    "OUT CH VIEW pins its focus to SEL: reopened, or back from another tab, the page gives SEL the focus "
    "whatever control it was left on";
// Tied to the selection of channel 48 alone; another channel giving the same picture would not be
// accepted.
constexpr const char* kSubInFocusFollowsMatrix =
    "SUB IN moves the focus only for a selected MATRIX: another channel selected after one leaves the focus "
    "on the knob the MATRIX put it on";
// The scrolled list changes label texts as well as pixels, hence one row of each kind.
constexpr const char* kNameListFollowsInPlace =
    "the NAME page scrolls its list to a channel selected in place without remembering that position: made "
    "anew it shows the list where it was left, with the row the selection left selected";
// The seventh of 13 rows is the middle one, with six above and six below, which is why the ends of
// the list are the exception.
constexpr const char* kSceneMemoryCentres =
    "SCENE MEMORY opened or refreshed shows the selected scene in the seventh row (at the list's ends in the "
    "first or last 13 rows); scrolled by lines it stands where the scroll pulled it";
// Used for two roads with different areas: SelectBack from channel 72 on any page of the function,
// and PairThenOther on the STEREO tab only.
constexpr const char* kInsertFocusFollowsOnTheOldTab =
    "the INSERT page picks the control a selection focuses on the tab the selection finds, before it "
    "moves to the channel's tab; where that control is hidden there, the new tab's remembered focus, "
    "or the next control shown, takes the focus, and the way back follows from that control";
// Both DELAY areas share their left, top and right edges; the output rows end at 379 and the input
// rows at 508, so the input area would be too generous for the output page.
constexpr ui::Rect kOutputGangRows{16, 189, 783, 379};
constexpr ui::Rect kInputGangRows{16, 189, 783, 508};
// The pixel side of kStereoPairButtons: the two PopupTab rows describe the same change, once as
// picture and once as tree lines.
constexpr ui::Rect kStereoRow{14, 376, 224, 404};
// The DELAY pages' pair layout: GANG buttons, on the input page the pair buttons too, and the
// list page's window when the road reopens it on another tab.
constexpr const char* kGang = "\"GANG\"$|\\tCCPairButton\\t|^[-+] 0\\tCFDelay\\t";
// The tabs on both sides tie the match to a complete field, so that 1451,48,483,61 is not taken
// for the mark.
constexpr const char* kEditMarkLine = "\t451,48,483,61\t";
// The leading sign is that of a removed or an added line, so the old window and the new one both
// match, whatever number each carries.
constexpr const char* kListPageWindow = "^[-+] 0\\tCF[A-Za-z]+\\t[0-9]+\\t";
// Matches the four ids 1416 to 1419 and, through the closing tab, no longer number that begins
// with them.
constexpr const char* kStereoPairButtons = "\tCCButton\t141[6-9]\t";
// The NAME page's channel column, the labels its list scrolls.
constexpr const char* kNameChannelLabels = "\tCCLabel\t65535\t138,[0-9]+,200,[0-9]+\t";

// Rows: function, page, road, its argument, kind of difference, the pattern every changed line
// matches or the area every changed pixel lies in, and why the pages show it.
constexpr ExpectedDifference kPrescribed[] = {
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
    {-1, -1, RoadKind::PopupTab, -1, DiffKind::Pixels, nullptr, kStereoRow,
     "the channel select popup lays its stereo row out again after an output tab"},
    {2, 0, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {17, 150, 737, 368}, kListSelectionFollowsScroll},
    {2, 4, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {334, 156, 745, 515}, kListSelectionFollowsScroll},
    {2, 0, RoadKind::ScrollBack, 0, DiffKind::Tree, "\tCCLabel\t1039\t", {}, kListSelectionFollowsScroll},
    {3, 2, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {231, 129, 768, 288}, kListSelectionFollowsScroll},
    {3, 4, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {275, 127, 773, 366}, kListSelectionFollowsScroll},
    {3, 2, RoadKind::ScrollBack, 1, DiffKind::Pixels, nullptr, {325, 343, 769, 502}, kListSelectionFollowsScroll},
    {3, 3, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {353, 184, 658, 455}, kListSelectionFollowsScroll},
    {3, -1, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {401, 127, 774, 486}, kListSelectionFollowsScroll},
    {8, 4, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {200, 165, 337, 500}, kListSelectionFollowsScroll},
    {8, 4, RoadKind::ScrollBack, 1, DiffKind::Pixels, nullptr, {410, 182, 718, 195}, kListSelectionFollowsScroll},
    {16, 5, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {200, 165, 337, 500}, kListSelectionFollowsScroll},
    {16, 5, RoadKind::ScrollBack, 1, DiffKind::Pixels, nullptr, {410, 182, 718, 195}, kListSelectionFollowsScroll},
    {11, 0, RoadKind::PairRelease, -1, DiffKind::Tree, "\tCCButton\t1554\t|\t451,48,483,61\t", {}, kPairLinksDynamics},
    {19, -1, RoadKind::PairRelease, -1, DiffKind::Tree, "\tCCButton\t1554\t|\t451,48,483,61\t", {}, kPairLinksDynamics},
    {11, 0, RoadKind::PairRelease, -1, DiffKind::Pixels, nullptr, {451, 48, 634, 247}, kPairLinksDynamics},
    {19, -1, RoadKind::PairRelease, -1, DiffKind::Pixels, nullptr, {451, 48, 634, 247}, kPairLinksDynamics},
    {15, 0, RoadKind::ScrollReopen, 0, DiffKind::Pixels, nullptr, {19, 101, 453, 440}, kOutChViewHomeFocus},
    {15, 0, RoadKind::ScrollTab, 0, DiffKind::Pixels, nullptr, {19, 101, 453, 440}, kOutChViewHomeFocus},
    {14, 2, RoadKind::SelectBack, 48, DiffKind::Pixels, nullptr, {38, 348, 201, 465}, kSubInFocusFollowsMatrix},
    {16, 5, RoadKind::SelectReopen, kStereoIn1, DiffKind::Pixels, nullptr, {139, 167, 349, 497}, kNameListFollowsInPlace},
    {16, 5, RoadKind::SelectReopen, kStereoIn1, DiffKind::Tree, kNameChannelLabels, {}, kNameListFollowsInPlace},
    {2, 0, RoadKind::ScrollReopen, 0, DiffKind::Pixels, nullptr, {17, 150, 783, 364}, kSceneMemoryCentres},
    {2, 0, RoadKind::ScrollTab, 0, DiffKind::Pixels, nullptr, {17, 150, 783, 364}, kSceneMemoryCentres},
    {FUNCTION_OUTPUT_INSERT, -1, RoadKind::SelectBack, kStereoA, DiffKind::Pixels, nullptr, {12, 312, 85, 515},
     kInsertFocusFollowsOnTheOldTab},
    {FUNCTION_OUTPUT_INSERT, kInsertStereoPage, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr,
     {64, 494, 345, 515}, kInsertFocusFollowsOnTheOldTab},
};

// Rows as above: the defects the roads find that are not mended yet. Each row goes when its
// defect is mended; a row no road meets any more is reported by the test. None is left.
constexpr std::array<ExpectedDifference, 0> kKnownDefects{};

// Tells whether the row explains the whole difference, not just a part of it. It looks at the
// difference's kind only, so the caller must have checked that the row is of the same kind: a
// pixel row has no pattern and would accept any tree difference.
bool Holds(const ExpectedDifference& row, const Difference& d) {
  if (d.kind == DiffKind::Pixels) {
    const ui::Rect& a = row.area;
    // An empty area accepts any box. Otherwise the edges may touch: for kEditMark a box from 451
    // to 483 fits, and one reaching 484 does not.
    return a.IsEmpty() || (d.box.left >= a.left && d.box.top >= a.top && d.box.right <= a.right && d.box.bottom <= a.bottom);
  }
  if (!row.line) return true;
  const std::regex pattern(row.line);
  // One line that does not match rejects the row. The search may hit anywhere in a line, so
  // patterns that need its start or end carry their own anchors. A difference without lines
  // passes.
  return std::all_of(d.lines.begin(), d.lines.end(), [&](const std::string& line) { return std::regex_search(line, pattern); });
}

}  // namespace

// The table has static storage, so the span, and a row pointer that Matching() takes from it, stay
// valid for the whole run.
std::span<const ExpectedDifference> PrescribedDifferences() { return kPrescribed; }
// With no rows in the table the span is empty, and Matching() over it returns null for every
// difference.
std::span<const ExpectedDifference> KnownDefects() { return kKnownDefects; }

// Returns the first row that accepts the difference, or null; rows are never combined. A row that
// fails does not end the search: after a pairing on function 11, page 0, a changed LINK button
// fails the general EDIT mark row, and the later dynamics row accepts both lines. Negative
// function, page or argument values in a row match anything. Holds() comes last because it relies
// on equal kinds, and so a pattern is compiled only for rows that agree otherwise.
const ExpectedDifference* Matching(std::span<const ExpectedDifference> table, const Road& road, const Difference& d) {
  for (const ExpectedDifference& row : table)
    if ((row.function < 0 || row.function == road.function) && (row.page < 0 || row.page == road.page) &&
        row.road == road.kind && (row.roadArgument < 0 || row.roadArgument == road.a) && row.kind == d.kind &&
        Holds(row, d))
      return &row;
  return nullptr;
}

#include "tests/roads/road_snapshot.h"

#include <algorithm>
#include <sstream>

#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "screens/setup/file/utility_file_page.h"
#include "screens/setup/utility/preference_page.h"
#include "tests/support/atlas/window_tree.h"

namespace {

// The tree dump's field of the visible flag (depth, class, id, rectangle, flags, caption).
constexpr size_t kFlagsField = 4;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// The PREFERENCE page's clock of the PC's time and the LOAD / SAVE page's free space of the
// real disk: their texts as well as their pictures.
bool ShowsTimeOrDisk(ui::Window& window) {
  for (ui::Window* up = window.GetParent(); up; up = up->GetParent()) {
    if (auto* files = dynamic_cast<FUtilityFile*>(up)) return &files->FreeLabel() == &window;
    if (auto* preference = dynamic_cast<CFPreference*>(up)) {
      for (int field = 0; field < CLOCK_FIELDS; ++field)
        if (&preference->ClockField(field) == &window) return true;
      return false;
    }
  }
  return false;
}

// Windows whose picture moves with time and not with the state a road reaches.
bool ChangesWithTime(ui::Window& window) {
  if (dynamic_cast<CCLevelMeter*>(&window) || dynamic_cast<CCGeqMeter*>(&window)) return true;
  if (auto* label = dynamic_cast<CCLabel*>(&window); label && label->IsBlinking()) return true;
  return ShowsTimeOrDisk(window);
}

// In the tree dump's order: each shown window that changes with time, as its rectangle in the
// picture, and the lines of the clock and the free space.
void CollectMasked(ui::Window& window, ui::Point origin, Snapshot& s, size_t& line) {
  for (ui::Window* child : window.Children()) {
    const ui::Rect rect = child->GetWindowRect().Offset(origin.x, origin.y);
    if (child->IsWindowVisible() && ChangesWithTime(*child)) s.masked.push_back(rect);
    if (ShowsTimeOrDisk(*child)) s.maskedLines.push_back(line);
    ++line;
    CollectMasked(*child, {rect.left, rect.top}, s, line);
  }
}

// The longest common subsequence of two line lists, as the lines of each left out of it.
void LinesApart(const std::vector<std::string>& a, const std::vector<std::string>& b, std::vector<std::string>& out) {
  const size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      ++i, ++j;
    } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
      out.push_back("- " + a[i++]);
    } else {
      out.push_back("+ " + b[j++]);
    }
  }
}

std::vector<std::string> ShownLines(const Snapshot& s) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < s.lines.size(); ++i)
    if (s.shown[i]) lines.push_back(s.lines[i]);
  return lines;
}

bool InAny(const std::vector<ui::Rect>& rects, ui::Point p) {
  return std::any_of(rects.begin(), rects.end(), [p](const ui::Rect& r) { return r.Contains(p); });
}

void Count(Difference& d) { d.count = static_cast<int>(d.lines.size()); }

}  // namespace

const char* DiffKindName(DiffKind kind) {
  switch (kind) {
    case DiffKind::Tree: return "tree";
    case DiffKind::Pixels: return "pixels";
    case DiffKind::HiddenCaption: return "hidden caption";
    case DiffKind::Page: return "page";
  }
  return "?";
}

Snapshot TakeSnapshot(ui::Window& root, const ui::Bitmap& picture) {
  Snapshot s;
  std::ostringstream tree;
  DumpWindowTree(root, tree);
  std::istringstream in(tree.str());
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> fields = Fields(line);
    s.shown.push_back(fields.size() > kFlagsField && fields[kFlagsField][0] == 'V');
    s.lines.push_back(line);
  }
  s.width = picture.Width();
  s.height = picture.Height();
  s.pixels.reserve(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.pixels.push_back(picture.GetPixel(x, y));
  size_t line = 0;
  CollectMasked(root, {0, 0}, s, line);
  // The time's and the free space's texts are no part of the state either.
  for (size_t at : s.maskedLines)
    if (at < s.lines.size()) s.lines[at] = s.lines[at].substr(0, s.lines[at].rfind('\t'));
  return s;
}

std::vector<Difference> Compare(const Snapshot& expected, const Snapshot& reached) {
  std::vector<Difference> found;
  Difference tree{DiffKind::Tree};
  LinesApart(ShownLines(expected), ShownLines(reached), tree.lines);
  if (!tree.lines.empty()) {
    Count(tree);
    found.push_back(tree);
  }
  // Windows hidden on both sides, line for line where the trees hold the same windows.
  Difference hidden{DiffKind::HiddenCaption};
  if (expected.lines.size() == reached.lines.size())
    for (size_t i = 0; i < expected.lines.size(); ++i)
      if (!expected.shown[i] && !reached.shown[i] && expected.lines[i] != reached.lines[i]) {
        hidden.lines.push_back("- " + expected.lines[i]);
        hidden.lines.push_back("+ " + reached.lines[i]);
      }
  if (!hidden.lines.empty()) {
    Count(hidden);
    found.push_back(hidden);
  }
  Difference pixels{DiffKind::Pixels};
  if (expected.width != reached.width || expected.height != reached.height) {
    pixels.count = -1;
    found.push_back(pixels);
    return found;
  }
  ui::Rect box{expected.width, expected.height, 0, 0};
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(expected.width) + static_cast<size_t>(x);
      if (expected.pixels[at] == reached.pixels[at] || InAny(expected.masked, {x, y}) || InAny(reached.masked, {x, y}))
        continue;
      ++pixels.count;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  if (pixels.count > 0) {
    pixels.box = box;
    found.push_back(pixels);
  }
  return found;
}

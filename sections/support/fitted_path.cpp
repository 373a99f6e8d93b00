#include "sections/support/fitted_path.h"

#include <algorithm>

#include "files/system_file/system_file_loader.h"

namespace {

// The narrowest shortening the rule makes, and the pixels of edge or frame a label may draw
// over its text on each side.
constexpr int kShortestPath = 6;
constexpr int kLabelEdge = 1;

}  // namespace

std::string FittedPath(const CCTextDraw& style, const std::string& text, int width) {
  CCTextDraw probe = style;
  const auto fits = [&](const std::string& shown) {
    probe.SetText(shown.c_str());
    return probe.TextWidth() <= width;
  };
  if (text.size() <= static_cast<size_t>(TEXT_MAX_LENGTH) && fits(text)) return text;
  std::string shown = text;
  for (int chars = std::min(static_cast<int>(text.size()) - 1, TEXT_MAX_LENGTH); chars >= kShortestPath; --chars) {
    shown.assign(static_cast<size_t>(chars), ' ');
    sysfile::AbbreviatePath(shown.data(), text.c_str(), chars);
    if (fits(shown)) break;
  }
  return shown;
}

CCLabel* SetFittedPath(CCLabel& label, const std::string& text) {
  const int width = label.IsCreated() ? label.GetClientRect().Width() - 2 * kLabelEdge : 0;
  return label.SetText(FittedPath(label, text, width).c_str());
}

/*
 * Cuts a path down until it fits a width in pixels. FittedPath tries ever fewer characters, has
 * ShortenedPath make each candidate and measures it on a copy of the caller's text style, so the
 * label itself is not touched while searching. SetFittedPath supplies the label's width and sets
 * the result.
 */
#include "sections/support/fitted_path.h"

#include <algorithm>

#include "files/system_file/system_file_loader.h"

namespace {

// The pixels of edge or frame a label may draw over its text on each side.
constexpr int kLabelEdge = 1;

}  // namespace

std::string ShortenedPath(const std::string& path, int width) {
  if (width <= 0 || path.size() <= static_cast<size_t>(width)) return path;
  std::string shown(static_cast<size_t>(width), ' ');
  return sysfile::AbbreviatePath(shown.data(), path.c_str(), width) ? shown : path;
}

std::string FittedPath(const CCTextDraw& style, const std::string& text, int width) {
  CCTextDraw probe = style;
  const auto fits = [&](const std::string& shown) {
    probe.SetText(shown.c_str());
    return probe.TextWidth() <= width;
  };
  if (text.size() <= static_cast<size_t>(TEXT_MAX_LENGTH) && fits(text)) return text;
  std::string shown = text;
  for (int chars = std::min(static_cast<int>(text.size()) - 1, TEXT_MAX_LENGTH); chars > 0; --chars) {
    std::string shorter = ShortenedPath(text, chars);
    // ShortenedPath hands back its input when the rule cannot go that short, so the last shorter
    // text stands.
    if (shorter == text) break;   // narrower than the rule shortens to
    shown = std::move(shorter);
    if (fits(shown)) break;
  }
  return shown;
}

CCLabel* SetFittedPath(CCLabel& label, const std::string& text) {
  const int width = label.IsCreated() ? label.GetClientRect().Width() - 2 * kLabelEdge : 0;
  return label.SetText(FittedPath(label, text, width).c_str());
}

#pragma once
// A path or device name in a label too narrow for it: shortened by the file screens' rule
// (first 3 characters, "..", the end) to as many characters as the label's width holds in its
// font, so the end, the folder's or the device's own name, shows whole. A centred label given
// the whole text would show its middle, both ends cut, and could run under its neighbours.
#include <string>

#include "controls/text/label.h"

// `path` shortened by that rule to `width` characters; the path itself when it is no longer
// or `width` is narrower than the rule shortens to.
std::string ShortenedPath(const std::string& path, int width);
// The text itself when it fits `width` pixels in the font of `style`, else the longest
// shortening that fits (the shortest one when none does).
std::string FittedPath(const CCTextDraw& style, const std::string& text, int width);
// Sets the shortening of `text` that the label's own font and width hold as its text.
CCLabel* SetFittedPath(CCLabel& label, const std::string& text);

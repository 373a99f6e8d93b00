#pragma once
// A text dump of a window tree, one line per window under the root in creation order, for
// comparing what a page or popup built with the layout it should have: depth, class, control
// id, rectangle in the root's client coordinates (right and bottom exclusive), visible and
// enabled, and the caption a text-bearing control shows.
#include <ostream>

namespace ui {
class Window;
}

void DumpWindowTree(ui::Window& root, std::ostream& out);

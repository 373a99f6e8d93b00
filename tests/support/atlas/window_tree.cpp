#include "tests/support/atlas/window_tree.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "controls/text/text_draw.h"
#include "platform/ui/window.h"

namespace {

std::string ClassName(const ui::Window& window) {
  const char* mangled = typeid(window).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

// A caption of several lines is written with its line breaks as "\n", so that each window stays
// one line of the dump.
std::string Caption(ui::Window& window) {
  const auto* text = dynamic_cast<const CCTextDraw*>(&window);
  const std::string caption = text && text->GetText() ? std::string(text->GetText()) : window.GetWindowText();
  std::string oneLine;
  for (char c : caption) oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
  return oneLine;
}

// `origin` is the place of `window`'s client area in the root's; a window's rectangle is kept in
// its parent's client coordinates.
void DumpChildren(ui::Point origin, ui::Window& window, int depth, std::ostream& out) {
  for (ui::Window* child : window.Children()) {
    const ui::Rect rect = child->GetWindowRect().Offset(origin.x, origin.y);
    out << depth << '\t' << ClassName(*child) << '\t' << child->GetDlgCtrlID() << '\t' << rect.left << ','
        << rect.top << ',' << rect.right << ',' << rect.bottom << '\t' << (child->IsWindowVisible() ? 'V' : '-')
        << (child->IsWindowEnabled() ? 'E' : '-') << "\t\"" << Caption(*child) << "\"\n";
    DumpChildren({rect.left, rect.top}, *child, depth + 1, out);
  }
}

}  // namespace

void DumpWindowTree(ui::Window& root, std::ostream& out) {
  DumpChildren({0, 0}, root, 0, out);
}

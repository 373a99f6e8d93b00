/*
 * Finds where a cursor key leads from the focused control and moves the focus there.
 * FindFocusTarget only computes the id, testing the alternatives in order through Holds.
 * MoveFocusByTable starts from the skin host's focus id, records the new one there and gives its
 * window the keyboard focus.
 */
#include "sections/support/focus_moves.h"

#include "controls/base/button.h"
#include "controls/base/skin_host.h"

namespace {

bool Holds(const FocusTarget& t, const ui::Window& owner, bool onPage) {
  if (t.when == FocusIf::Always) return true;
  if (t.when == FocusIf::OnPage) return onPage;
  const ui::Window* w = owner.FindDescendant(t.id);
  if (!w || !w->IsWindowVisible()) return false;
  if (t.when != FocusIf::VisibleEnabled) return true;
  const auto* button = dynamic_cast<const CCButton*>(w);
  return button ? button->IsEnabled() : w->IsWindowEnabled();
}

}  // namespace

ui::UINT FindFocusTarget(std::span<const FocusMove> table, ui::UINT focused, int key, const ui::Window& owner,
                         bool onPage) {
  if (key < FOCUS_UP || key > FOCUS_LEFT) return 0;
  for (const FocusMove& move : table) {
    // The first row for an id decides: when none of its conditions holds, the search ends without
    // looking at later rows.
    if (move.from != focused) continue;
    for (const FocusTarget& t : move.to[static_cast<size_t>(key)]) {
      if (t.id == 0) return 0;
      if (Holds(t, owner, onPage)) return t.id;
    }
    return 0;
  }
  return 0;
}

bool MoveFocusByTable(std::span<const FocusMove> table, int key, ui::Window& owner, bool onPage) {
  const ui::UINT target = FindFocusTarget(table, GetSkinHost().GetFocusId(), key, owner, onPage);
  if (target == 0) return false;
  GetSkinHost().SetFocusId(target);
  if (ui::Window* w = owner.FindDescendant(target)) w->SetFocus();
  return true;
}

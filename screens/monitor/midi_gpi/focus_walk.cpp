/*
 * Moves the keyboard focus between controls by id. WalkFocusRows only works out where an arrow key
 * leads and touches no control; a caller then hands the resulting id, with its control, to
 * GiveKeyFocus, which makes the move. CanTakeKeyFocus can back the walk's availability test once
 * an id is resolved to its control.
 */
#include "screens/monitor/midi_gpi/focus_walk.h"

#include "controls/base/button.h"
#include "controls/base/skin_host.h"
#include "controls/values/knob.h"

namespace {

constexpr int kFocusWalkLimit = 64;   // longer than any route

}  // namespace

int WalkFocusRows(std::span<const FocusWalkRow> rows, int from, int key, const std::function<bool(int)>& available,
                  const FocusWalkMove& next, const FocusWalkMove& replace) {
  if (key < 0 || key > 3) return 0;
  int at = from;
  // The step limit ends a route that loops among unavailable controls, such as 5 to 6 and back to
  // 5; the result is then 0, no move.
  for (int step = 0; step < kFocusWalkLimit; ++step) {
    int target = 0;
    bool listed = false;
    for (const FocusWalkRow& row : rows)
      if (row.id == at) {
        target = row.to[size_t(key)];
        listed = true;
        break;
      }
    if (!listed && next) target = next(at, key);
    if (target == 0) return 0;
    if (available(target)) return target;
    if (const int landing = replace ? replace(target, key) : 0; landing != 0 && available(landing)) return landing;
    // The walk goes on from the refused target's own row, not from a refused landing.
    at = target;
  }
  return 0;
}

bool CanTakeKeyFocus(const ui::Window* control) {
  if (!control || !control->IsCreated() || !control->IsWindowVisible()) return false;
  if (const auto* button = dynamic_cast<const CCButton*>(control)) return button->IsEnabled();
  if (const auto* knob = dynamic_cast<const CCKnob*>(control)) return knob->IsEnabled();
  return control->IsWindowEnabled();
}

void GiveKeyFocus(ui::Window* control, int id) {
  if (!control) return;
  // The id first: a control that passes the focus on (a list to its row button) records the
  // control that ends up with it.
  GetSkinHost().SetFocusId(ui::UINT(id));
  control->SetFocus();
}

void RestorePageKeyFocus(const std::function<ui::Window*(int id)>& controlOf) {
  const int id = int(GetSkinHost().GetPageFocusId());
  ui::Window* control = controlOf(id);
  if (control && control->IsWindowVisible()) GiveKeyFocus(control, id);
}

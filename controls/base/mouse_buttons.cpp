/*
 * Reduces raw mouse messages to a press, a release or nothing, remembering for each button whether
 * its coming release must be dropped.
 */
#include "controls/base/mouse_buttons.h"

MouseButtonRule::Action MouseButtonRule::Filter(ui::UINT msg, ui::WPARAM keys) {
  int button = 0;
  bool down = false;
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_LBUTTONDBLCLK: down = true; break;
    case ui::WM_LBUTTONUP: break;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK: button = 1, down = true; break;
    case ui::WM_RBUTTONUP: button = 1; break;
    default: return Action::None;
  }
  if (down) {
    const ui::WPARAM other = button == 0 ? ui::MK_RBUTTON : ui::MK_LBUTTON;
    // Right pressed while left is held yields None and marks the right button's next release,
    // which clears the mark.
    if (keys & other) {
      ignoreUp_[button] = true;
      return Action::None;
    }
    return Action::Down;
  }
  if (ignoreUp_[button]) {
    ignoreUp_[button] = false;
    return Action::None;
  }
  return Action::Up;
}

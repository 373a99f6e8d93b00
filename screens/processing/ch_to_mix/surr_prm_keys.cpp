// The SURR PRM page's cursor keys: the pan steps of a graph in edit mode, the moves between
// the two channels' button rows, and the walk over the page's cursor table past hidden or
// disabled controls.
#include "controls/base/skin_host.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/ch_to_mix/surr_prm_page.h"
#include "screens/processing/ch_to_mix/surround_focus_table.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kStep = 8;
constexpr int kShiftStep = 32;
constexpr int kRange = CELL_LABEL_RANGE;

// One edit-mode step of a pan axis: the ends count one further out, the result snaps to the
// nearest multiple of the step (halves away from zero) and stays in range.
int StepAxis(int value, int delta, int step) {
  if (value == kRange) value = kRange + 1;
  if (value == -kRange) value = -kRange - 1;
  const int v = value + delta;
  const int snapped = (v >= 0 ? (v + step / 2) / step : -((-v + step / 2) / step)) * step;
  return snapped > kRange ? kRange : snapped < -kRange ? -kRange : snapped;
}

}  // namespace

bool CFSurrPrm::Usable(int id) const {
  const ui::Window* w = id > 0 ? FindDescendant(static_cast<ui::UINT>(id)) : nullptr;
  if (!w || !w->IsWindowVisible() || !w->IsWindowEnabled()) return false;
  // Buttons and graphs keep their own enable flags.
  if (const auto* b = dynamic_cast<const CCButton*>(w)) return b->IsEnabled();
  return true;
}

void CFSurrPrm::MoveTo(ui::UINT id) { FocusControl(*this, id); }

bool CFSurrPrm::EditStep(int j, ui::WPARAM key, bool shift) {
  const int step = shift ? kShiftStep : kStep;
  const int c = m_nChannel + j;
  int x = SurroundPanValue(GetInputSurroundPanX(c));
  int y = SurroundPanValue(GetInputSurroundPanY(c));
  switch (key) {
    case KEY_UP: y = StepAxis(y, step, step); break;
    case KEY_DOWN: y = StepAxis(y, -step, step); break;
    case KEY_RIGHT: x = StepAxis(x, step, step); break;
    case KEY_LEFT: x = StepAxis(x, -step, step); break;
    default: return false;
  }
  SetInputSurroundPan(c, x, y);
  return true;
}

// The direct moves that come before the table; 0 when none applies.
int CFSurrPrm::DirectTarget(int f, ui::WPARAM key, bool shift) const {
  const int name0 = SURR_BUS_NAME_FIRST_ID;
  const int on0 = SURR_BUS_ON_FIRST_ID;
  const bool busButton = f >= name0 && f < static_cast<int>(SURR_LFE_KNOB_FIRST_ID);
  const int first = f >= on0 ? on0 : name0;
  const int j = busButton ? (f - first) / 6 : -1;
  const int q = busButton ? (f - first) % 6 : -1;
  const auto shown = [&](int id) {
    const ui::Window* w = FindDescendant(static_cast<ui::UINT>(id));
    return w && w->IsWindowVisible();
  };
  switch (key) {
    case KEY_UP:
      if (shift && busButton && q >= 3) return f - 3;
      return 0;
    case KEY_DOWN:
      if (shift && busButton && q < 3) return f + 3;
      if (f == static_cast<int>(SURR_SEL_ID) && m_nMode == 0) return name0;
      return 0;
    case KEY_RIGHT:
      if (shift && j == 0 && (q == 2 || q == 5)) return f + 4;
      if (f == on0 + 8 && !shown(SURR_DIVERGENCE_FIRST_ID + 2) && shown(SURR_LFE_KNOB_FIRST_ID + 1))
        return SURR_LFE_KNOB_FIRST_ID + 1;
      if ((f == on0 + 11 || f == static_cast<int>(SURR_GRAPH_FIRST_ID) + 1) && !shown(SURR_LFE_ON_FIRST_ID + 1) &&
          shown(SURR_DIVERGENCE_FIRST_ID + 2))
        return SURR_DIVERGENCE_FIRST_ID + 2;
      if (shift && busButton) return f + 1;
      return 0;
    case KEY_LEFT:
      if (shift && j == 1 && (q == 0 || q == 3)) return f - 4;
      if (f == name0 && !shown(SURR_DIVERGENCE_FIRST_ID)) return SURR_SEL_ID;
      if ((f == name0 + 3 || f == static_cast<int>(SURR_GRAPH_FIRST_ID)) && !shown(SURR_LFE_ON_FIRST_ID) &&
          shown(SURR_DIVERGENCE_FIRST_ID))
        return SURR_DIVERGENCE_FIRST_ID;
      if (shift && busButton) return f - 1;
      return 0;
    default: return 0;
  }
}

void CFSurrPrm::OnKey(ui::WPARAM key, bool shift) {
  const int f = static_cast<int>(FocusedControlId());
  const bool onGraph = f == static_cast<int>(SURR_GRAPH_FIRST_ID) || f == static_cast<int>(SURR_GRAPH_FIRST_ID) + 1;
  const int g = onGraph ? f - static_cast<int>(SURR_GRAPH_FIRST_ID) : -1;
  if (key == KEY_ENTER) {
    if (onGraph && m_nMode != 0) {
      const size_t s = static_cast<size_t>(g);
      m_abEdit[s] = !m_abEdit[s];
      m_Graph[s].SetActive(m_abEdit[s]);
    }
    return;
  }
  if (key > KEY_LEFT) return;
  if (onGraph && m_abEdit[static_cast<size_t>(g)]) {
    EditStep(g, key, shift);
    return;
  }
  // The walk ends at the first control met twice, and after as many steps as the table has.
  int at = f;
  int visited[SURROUND_FOCUS_ROWS + 1];
  int steps = 0;
  int target = 0;
  while (steps < SURROUND_FOCUS_ROWS) {
    for (int i = 0; i < steps; ++i)
      if (visited[i] == at) return;
    visited[steps++] = at;
    int next = DirectTarget(at, key, shift);
    if (next) {
      target = next;
      break;
    }
    const FocusRow* row = FindFocusRow(SurroundFocusTable.data(), SURROUND_FOCUS_ROWS, at);
    next = row ? FocusRowTarget(*row, static_cast<int>(key)) : -1;
    if (next < 0 || !FindDescendant(static_cast<ui::UINT>(next))) return;
    if (Usable(next)) {
      target = next;
      break;
    }
    at = next;
  }
  if (target > 0) MoveTo(static_cast<ui::UINT>(target));
}

// The CH to MIX page's cursor keys: Shift jumps, the scrolling at the matrix's edges, and the
// walk over the page's cursor table past hidden controls, with the send blocks' own rule for
// the controls a FIX or paired MIX pair hides.
#include <array>
#include <cstddef>
#include <utility>

#include "controls/base/skin_host.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/ch_to_mix/ch_to_mix_focus_table.h"
#include "screens/processing/ch_to_mix/ch_to_mix_page.h"
#include "screens/processing/processing_page.h"

namespace {

// Shift+Up from below the matrix first goes to a send point button of the column.
constexpr std::pair<int, int> kShiftUp[] = {
    {1658, 1648}, {1659, 1648}, {1679, 1648}, {1685, 1648}, {1660, 1647}, {1670, 1647}, {1671, 1647},
    {1672, 1647}, {1673, 1647}, {1678, 1647}, {1661, 1650}, {1662, 1650}, {1680, 1650}, {1686, 1650},
    {1663, 1651}, {1664, 1654}, {1665, 1654}, {1682, 1654}, {1687, 1654}, {1666, 1653}, {1674, 1653},
    {1675, 1653}, {1676, 1653}, {1677, 1653}, {1681, 1653}, {1667, 1656}, {1668, 1656}, {1683, 1656},
    {1688, 1656}, {1669, 1657},
};
// Below the matrix, Left with Shift goes to the left-right button from these, else to CENTER.
constexpr int kToLeftRight[] = {1659, 1662, 1665, 1668, 1672, 1673, 1676, 1677, 1678, 1679, 1680, 1681, 1682, 1683};

bool InSend(int id) { return id >= static_cast<int>(CTM_SEND_FIRST_ID) && id < static_cast<int>(CTM_PRE_FADER_FIRST_ID); }

template <class Range>
bool Contains(const Range& r, int id) {
  for (int v : r)
    if (v == id) return true;
  return false;
}

}  // namespace

// Finds the control to focus when the table leads to a hidden send control. The offset splits into
// column (24 ids), row (6 ids) and kind. With Down, offset 33 is column 1, row 1, kind 3; it moves
// to row 2, kind 1, and for an unpaired mix the result is offset 37.
int CFChToMix::VisibleSendTarget(ui::WPARAM key, int hidden) const {
  int n = (hidden - CTM_SEND_FIRST_ID) % 6;
  const int c = (hidden - CTM_SEND_FIRST_ID) / 24;
  int r = ((hidden - CTM_SEND_FIRST_ID) % 24) / 6;
  if (key == KEY_DOWN && (n == SEND_PRE_POST || n == SEND_PRE_POST + 1)) {
    if (r == CTM_ROWS - 1) {
      // The link button sits at the left of even columns and at the right of odd ones, so Down
      // reaches it from that side and the send point button from the other.
      const bool toLink = (c % 2 == 0 && n == SEND_PRE_POST) || (c % 2 == 1 && n == SEND_PRE_POST + 1);
      return toLink ? CTM_VARI_LINK_FIRST_ID + c : CTM_PRE_FADER_FIRST_ID + 3 * c;
    }
    ++r;
    n = n % 2;
  }
  // The mix is worked out after the row step, because the pairing and FIX state that decide the
  // target are those of the new row.
  const int m = m_nFirstMix + 2 * r + n % 2;
  const int b = CTM_SEND_FIRST_ID + 24 * c + 6 * r;
  if (!IsOutputChannelPaired(m)) return b + m % 2;
  if (IsMixBusFixed(m)) return b + 1;
  return m % 2 ? b + 1 : b + SEND_KNOB;
}

// The edge rules: a target, or 0 with F perhaps moved by a scroll.
int CFChToMix::EdgeRule(int* focused, ui::WPARAM key, bool shift) {
  int& f = *focused;
  const int v = m_barV.GetPos();
  const int h = m_barH.GetPos();
  if (InSend(f)) {
    const int n = (f - CTM_SEND_FIRST_ID) % 6;
    const int c = (f - CTM_SEND_FIRST_ID) / 24;
    const int r = ((f - CTM_SEND_FIRST_ID) % 24) / 6;
    const int m = m_nFirstMix + 2 * r + n % 2;
    const bool paired = IsOutputChannelPaired(m);
    const bool fixed = IsMixBusFixed(m) != 0;
    const bool onButton = n < SEND_PRE_POST, onPrePost = n == 2 || n == 3, onKnob = n >= SEND_KNOB;
    switch (key) {
      case KEY_UP:
        // After the scroll the same mix pair sits one row lower, so F moves by one block of 6 ids
        // to stay on it. The walk in OnKey then takes the actual step up.
        if (r == 0 && (onButton || onKnob) && v >= 1 && ScrollLine(true, -1)) f += 6;
        return 0;
      case KEY_DOWN:
        if (shift) return CTM_PRE_FADER_FIRST_ID + 3 * c + (n % 2 ? 0 : 1);
        // An on button scrolls here only for a FIX pair; for the others the walk goes by the
        // table.
        if (r == CTM_ROWS - 1 && (onPrePost || onKnob || (onButton && fixed)) && v < CTM_VMAX && ScrollLine(true, 1)) f -= 6;
        return 0;
      case KEY_RIGHT:
        if (shift) return CTM_VSCROLL_ID;
        // One horizontal step moves two channels, so F shifts by two columns, 2 * 24 = 48 ids.
        if (c == 3 && (n == 1 || n == 3) && h < m_nHMax && ScrollLine(false, 1)) f -= 48;
        return 0;
      case KEY_LEFT:
        if (shift) return onPrePost ? CTM_MIX_TYPE_FIRST_ID + 3 * r : CTM_MIX_TYPE_FIRST_ID + 3 * r + MIX_TYPE_SURROUND;
        if (c == 0 && (n == 0 || n == 2 || (n == SEND_KNOB && paired) || (n == 1 && paired && fixed)) && h >= 1 &&
            ScrollLine(false, -1))
          f += 48;
        return 0;
      default: return 0;
    }
  }
  if (f >= static_cast<int>(CTM_MIX_TYPE_FIRST_ID) && f < static_cast<int>(CTM_SEND_FIRST_ID)) {
    const int n = (f - CTM_MIX_TYPE_FIRST_ID) % 3;
    const int r = (f - CTM_MIX_TYPE_FIRST_ID) / 3;
    // Rows of the MIX pair column are 3 ids apart, hence the shift of 3 after a scroll.
    if (key == KEY_UP && n == MIX_TYPE_SURROUND && r == 0 && ScrollLine(true, -1)) f += 3;
    if (key == KEY_DOWN && shift) return CTM_CENTER_ID;
    if (key == KEY_DOWN && n == MIX_TYPE_FIX_VARI && r == CTM_ROWS - 1 && ScrollLine(true, 1)) f -= 3;
    return 0;
  }
  if (f >= 1646 && f <= 1688) {
    if (key == KEY_DOWN && shift) return CTM_HSCROLL_ID;
    if (key == KEY_RIGHT && shift) return CTM_VSCROLL_ID;
    if (key == KEY_LEFT && shift) return Contains(kToLeftRight, f) ? CTM_LEFT_RIGHT_ID : CTM_CENTER_ID;
    // The shift matches two channels in each group of ids: 6 where a column has three ids, 3 for
    // one header pair, 2 for two link buttons.
    const int rightStep = (f == 1656 || f == 1667 || f == 1668) ? 6 : f == 1683 ? 3 : f == 1688 ? 2 : 0;
    const int leftStep = (f == 1648 || f == 1658 || f == 1659) ? 6 : f == 1679 ? 3 : f == 1685 ? 2 : 0;
    if (key == KEY_RIGHT && rightStep && ScrollLine(false, 1)) f -= rightStep;
    if (key == KEY_LEFT && leftStep && ScrollLine(false, -1)) f += leftStep;
  }
  return 0;
}

void CFChToMix::OnKey(ui::WPARAM key, bool shift) {
  // The arrow keys are the codes up to KEY_LEFT; other keys are dropped.
  if (key > KEY_LEFT) return;
  int f = static_cast<int>(FocusedControlId());
  if (key == KEY_UP && shift) {
    // No target in the list is also a source, so at most one entry applies although the loop runs
    // on.
    for (const auto& [from, to] : kShiftUp)
      if (from == f) f = to;
  }
  const int start = f;
  // EdgeRule may scroll and change f, so the walk starts from the adjusted id while start keeps
  // the id from before the scroll.
  int target = EdgeRule(&f, key, shift);
  if (!target) {
    const auto& table = CFChToMixFocusTable();
    // The walk ends at the first control met twice, and after as many steps as the table has.
    int at = f;
    std::array<int, CH_TO_MIX_FOCUS_ROWS> visited{};
    for (int steps = 0; steps < CH_TO_MIX_FOCUS_ROWS && !target; ++steps) {
      // Hidden controls can lead back to one another; meeting an id again ends the key without
      // moving the focus.
      for (int i = 0; i < steps; ++i)
        if (visited[static_cast<size_t>(i)] == at) return;
      visited[static_cast<size_t>(steps)] = at;
      const FocusRow* row = FindFocusRow(table.data(), CH_TO_MIX_FOCUS_ROWS, at);
      const int next = row ? FocusRowTarget(*row, static_cast<int>(key)) : -1;
      if (next < 0) return;
      // A control the page doesn't have ends the walk, while a hidden one outside the send rule is
      // stepped over in the same direction.
      const ui::Window* w = FindDescendant(static_cast<ui::UINT>(next));
      if (!w) return;
      if (w->IsWindowVisible()) {
        target = next;
      } else if (InSend(next) && (key == KEY_UP || key == KEY_DOWN ||
                                  (key == KEY_RIGHT && start >= 1537 && start <= 1547 && start % 2 == 1))) {
        target = VisibleSendTarget(key, next);
      } else {
        at = next;
      }
    }
  }
  if (target > 0) MoveTo(static_cast<ui::UINT>(target));
}

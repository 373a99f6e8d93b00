// The GEQ ASSIGN page's keys: the focus walks the strips' graph, GEQ ON/OFF and SEL, the LINK
// buttons and REVERSE; Enter acts on the focused control. An open popup takes the keys.
#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/effect/geq/geq_assign.h"
#include "screens/processing/processing_page.h"

namespace {

// Slots 0-3 are the bottom row and 8-11 the top one, so adding four to a slot moves up a row.
constexpr int kGeqKeyColumns = 4;
constexpr int kGeqKeyTopRowFirst = 8;

}  // namespace

// Only a strip control sets the column, so focus landing on a LINK button or REVERSE leaves it as
// it was.
void CFGeqAssign::OnCtrlFocus(ui::UINT id) {
  int s = 0, offset = 0;
  if (StripControlOf(id, &s, &offset)) m_nColumn = s % 2;
}

// Gives the id a key leads to, or 0 when nothing lies that way, which OnKey drops. The walk goes
// by slot and does not read the REVERSE state.
ui::UINT CFGeqAssign::KeyTarget(ui::UINT focused, int key, bool shift) const {
  if (focused == GEQ_ASSIGN_REVERSE_ID) return key == KEY_DOWN ? StripId(GEQ_ASSIGN_SLOTS - 1, GEQ_STRIP_GRAPH) : 0;
  if (focused >= GEQ_ASSIGN_LINK_FIRST_ID && focused < GEQ_ASSIGN_LINK_FIRST_ID + GEQ_ASSIGN_PAIRS) {
    const int k = static_cast<int>(focused - GEQ_ASSIGN_LINK_FIRST_ID);
    switch (key) {
      // LINK k sits under slots 2k and 2k + 1: with k = 2 and column 1, Up gives SEL of slot 5 and
      // Down the graph of slot 1.
      case KEY_UP: return StripId(2 * k + m_nColumn, GEQ_STRIP_SEL);
      case KEY_DOWN: return 2 * k >= kGeqKeyColumns ? StripId(2 * k - kGeqKeyColumns + m_nColumn, GEQ_STRIP_GRAPH) : 0;
      case KEY_RIGHT: return k % 2 == 0 ? focused + 1 : 0;
      case KEY_LEFT: return k % 2 == 1 ? focused - 1 : 0;
      default: return 0;
    }
  }
  int s = 0, offset = 0;
  if (!StripControlOf(focused, &s, &offset)) return 0;
  if (key == KEY_RIGHT) return s % kGeqKeyColumns != kGeqKeyColumns - 1 ? StripId(s + 1, offset) : 0;
  if (key == KEY_LEFT) return s % kGeqKeyColumns != 0 ? StripId(s - 1, offset) : 0;
  // For slot 1 this is (1 + 4) / 2 = 2, the LINK of slots 4 and 5. From slot 8 on it would pass
  // the last LINK, so the top row has to be tested before the value is used.
  const ui::UINT linkOfRowAbove = GEQ_ASSIGN_LINK_FIRST_ID + static_cast<ui::UINT>((s + kGeqKeyColumns) / 2);
  switch (offset) {
    case GEQ_STRIP_GRAPH:
      if (key == KEY_UP) {
        if (s >= kGeqKeyTopRowFirst) return GEQ_ASSIGN_REVERSE_ID;
        // Shift jumps from graph to graph, past the stops in between.
        return shift ? StripId(s + kGeqKeyColumns, GEQ_STRIP_GRAPH) : linkOfRowAbove;
      }
      if (key == KEY_DOWN) {
        if (!shift) return StripId(s, GEQ_STRIP_ON);
        return s >= kGeqKeyColumns ? StripId(s - kGeqKeyColumns, GEQ_STRIP_GRAPH) : 0;
      }
      return 0;
    case GEQ_STRIP_ON:
      if (key == KEY_UP) return StripId(s, GEQ_STRIP_GRAPH);
      return key == KEY_DOWN ? StripId(s, GEQ_STRIP_SEL) : 0;
    case GEQ_STRIP_SEL:
      if (key == KEY_UP) return StripId(s, GEQ_STRIP_ON);
      return key == KEY_DOWN ? GEQ_ASSIGN_LINK_FIRST_ID + static_cast<ui::UINT>(s / 2) : 0;
    default: return 0;
  }
}

void CFGeqAssign::OnKey(int key, bool shift) {
  if (m_pPopup) {
    m_pPopup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  const ui::UINT focused = GetSkinHost().GetFocusId();
  int s = 0, offset = 0;
  const bool onStrip = StripControlOf(focused, &s, &offset);
  if (key == KEY_ENTER) {
    if (onStrip && offset == GEQ_STRIP_GRAPH) OpenParameterPopup(focused);
    if (onStrip && offset == GEQ_STRIP_SEL) OpenPatchSelect(s);
    if (focused >= GEQ_ASSIGN_LINK_FIRST_ID && focused < GEQ_ASSIGN_LINK_FIRST_ID + GEQ_ASSIGN_PAIRS) {
      CCButton& link = LinkButton(static_cast<int>(focused - GEQ_ASSIGN_LINK_FIRST_ID));
      link.SetState(link.GetState() ? 0 : 1, true);
    }
    return;
  }
  const ui::UINT target = KeyTarget(focused, key, shift);
  if (target == 0 || !FocusControl(*this, target)) return;
  const bool sideways = key == KEY_RIGHT || key == KEY_LEFT;
  // The column follows the direction of travel: Right from LINK 0 to LINK 1 sets 0, so Up then
  // reaches slot 2; Left back to LINK 0 sets 1, so Up reaches slot 1.
  if (sideways && !onStrip) m_nColumn = key == KEY_RIGHT ? 0 : 1;
  if (sideways && onStrip) m_nColumn = s % 2;
}

// The cursor keys of the EQ list. A panel holds, per channel, a curve above an EQ ON button,
// and its pair button below; the rows of panels run upwards from the bottom row. The side
// last focused decides which channel of a pair a move into the panel lands on.
#include "controls/base/button.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/eq/eq_list_page.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kPair = CURVE_PAIR_PAIR_OFFSET;
constexpr int kCurve = CURVE_PAIR_GRAPH_OFFSET;
constexpr int kOn = CURVE_PAIR_ON_OFFSET;

}  // namespace

// Also the step between rows: with two columns, panel 5 is in row 2, column 1, counted from the
// bottom left.
int CFEqList::Columns() const { return m_Layout == EqListLayout::Normal ? 3 : 2; }

// Splits the id into panel p and control offset r, then picks the neighbour by r. The id must
// belong to a panel, which OnKey checks first; the result 0 means that the focus stays.
ui::UINT CFEqList::KeyTarget(ui::UINT focused, ui::WPARAM key) const {
  const int p = static_cast<int>(focused - EQ_LIST_FIRST_ID) / EQ_LIST_ID_STRIDE;
  const int r = static_cast<int>(focused - EQ_LIST_FIRST_ID) % EQ_LIST_ID_STRIDE;
  const int columns = Columns();
  const bool oneRow = m_Layout == EqListLayout::OneRow;
  const bool leftColumn = p % columns == 0;
  const bool rightColumn = p % columns == columns - 1;
  const bool bottomRow = p < columns;
  // With eight panels in two columns, panels 6 and 7 are on top, as 6 + 2 reaches 8.
  const bool topRow = p + columns >= ShownPanels();
  // A paired panel is addressed through its first side, whatever side was last used.
  const int side = IsPaired(p) ? 0 : m_nSide;
  // The second control of a panel when it shows, else its first.
  const auto secondOrFirst = [&](int panel, int first) {
    const ui::UINT second = ControlId(panel, first + 1);
    return IsShownControl(*this, second) ? second : ControlId(panel, first);
  };
  const auto sideOf = [&](int panel) { return IsPaired(panel) ? 0 : m_nSide; };
  constexpr ui::UINT none = 0;
  switch (r) {
    case kPair:
      if (key == KEY_UP) return ControlId(p, kOn + side);
      if (key == KEY_DOWN) return bottomRow || oneRow ? none : ControlId(p - columns, kCurve + sideOf(p - columns));
      if (key == KEY_LEFT) return leftColumn ? none : ControlId(p - 1, kPair);
      if (key == KEY_RIGHT) return rightColumn ? none : ControlId(p + 1, kPair);
      break;
    case kCurve:
    case kCurve + 1:
      if (key == KEY_UP) return topRow || oneRow ? none : ControlId(p + columns, kPair);
      if (key == KEY_DOWN) return ControlId(p, kOn + (r - kCurve));
      if (key == KEY_LEFT) {
        if (r == kCurve + 1) return ControlId(p, kCurve);
        // Going left enters the neighbour from its right edge, hence its second curve if that
        // shows.
        return leftColumn ? none : secondOrFirst(p - 1, kCurve);
      }
      if (key == KEY_RIGHT) {
        if (r == kCurve && IsShownControl(*this, ControlId(p, kCurve + 1))) return ControlId(p, kCurve + 1);
        return rightColumn ? none : ControlId(p + 1, kCurve);
      }
      break;
    case kOn:
    case kOn + 1:
      if (key == KEY_UP) return ControlId(p, kCurve + (r - kOn));
      if (key == KEY_DOWN) return oneRow ? none : ControlId(p, kPair);
      if (key == KEY_LEFT) {
        if (r == kOn + 1) return ControlId(p, kOn);
        return leftColumn ? none : secondOrFirst(p - 1, kOn);
      }
      if (key == KEY_RIGHT) {
        if (r == kOn && IsShownControl(*this, ControlId(p, kOn + 1))) return ControlId(p, kOn + 1);
        return rightColumn ? none : ControlId(p + 1, kOn);
      }
      break;
    default: break;
  }
  return none;
}

// Does for Enter what a click on the same control does: curves and pair buttons use the handlers
// that their click messages use.
void CFEqList::PressFocused(ui::UINT focused) {
  const int r = static_cast<int>(focused - EQ_LIST_FIRST_ID) % EQ_LIST_ID_STRIDE;
  if (r == kPair) {
    OnPairCommand(focused);
  } else if (r == kCurve || r == kCurve + 1) {
    OpenParameterPopup(focused);
  } else if (r == kOn || r == kOn + 1) {
    auto* button = dynamic_cast<CCButton*>(FindDescendant(focused));
    if (button) button->SetState(button->GetState() ? 0 : 1, true);
  }
}

// An open popup takes all keys, so the focus cannot move on the page behind it.
void CFEqList::OnKey(ui::WPARAM key, bool shift) {
  if (m_pPopup) {
    m_pPopup->SendMessage(WMU_KEY, key, shift ? 1 : 0);
    return;
  }
  const ui::UINT f = FocusedControlId();
  // Guards the unsigned subtractions below and in KeyTarget, which would wrap for an id under
  // EQ_LIST_FIRST_ID.
  if (f < EQ_LIST_FIRST_ID || f >= ControlId(EQ_LIST_PANELS, 0)) return;
  if (key == KEY_ENTER) {
    PressFocused(f);
    return;
  }
  if (key != KEY_UP && key != KEY_DOWN && key != KEY_LEFT && key != KEY_RIGHT) return;
  const ui::UINT target = KeyTarget(f, key);
  // When the focus cannot move, m_nSide must keep its value too.
  if (!target || !FocusControl(*this, target)) return;
  if (key != KEY_LEFT && key != KEY_RIGHT) return;
  const int p = static_cast<int>(f - EQ_LIST_FIRST_ID) / EQ_LIST_ID_STRIDE;
  const int r = static_cast<int>(f - EQ_LIST_FIRST_ID) % EQ_LIST_ID_STRIDE;
  if (r == kPair || IsPaired(p)) {
    // A pair button or a paired panel has no side to pass on, so the direction decides: going left
    // arrives at the next panel's second side, going right at its first.
    m_nSide = key == KEY_LEFT ? 1 : 0;
  } else {
    const int tr = static_cast<int>(target - EQ_LIST_FIRST_ID) % EQ_LIST_ID_STRIDE;
    // Curves and EQ ON buttons both reduce to side 0 or 1 here, which relies on kOn lying an even
    // number of ids from kCurve.
    m_nSide = (tr - kCurve) % 2;
  }
}

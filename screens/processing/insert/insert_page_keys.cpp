// The INSERT page's cursor keys between its panels: inside a panel the panel's own moves,
// between panels by column and row, and to and from the UNIT LIBRARY button. Every walk stops
// at a control met twice and after as many steps as the page has controls.
#include <set>
#include <tuple>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/insert/insert_page.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kPair = UNIT_PARM_PAIR;
constexpr int kNone = -1;
constexpr int kUnitLibrary = static_cast<int>(INSERT_UNIT_LIBRARY_ID);
constexpr int kControlsPerPanel = 16;
constexpr int kWalkLimit = INSERT_PANELS * kControlsPerPanel + 1;
constexpr int kInputTabWithKeysToLibrary = 9;
constexpr int kOutputOneRowTab = 3;
constexpr int kGlyph = UNIT_PARM_GLYPH;
constexpr int kKnob = UNIT_PARM_KNOB;
// Adding this to a left-side id gives the same control on the right side of the panel, and
// subtracting it goes back. That holds only while both sides keep the same order of offsets.
constexpr int kSideStep = UNIT_PARM_SIDE_BASE[1] - UNIT_PARM_SIDE_BASE[0];

int Base(int panel) { return static_cast<int>(CFInsert::PanelId(panel)); }
int Offset(int id) { return id % UNIT_PARM_ID_STEP; }

}  // namespace

// Inverts PanelId: ids start at (i + 1) * UNIT_PARM_ID_STEP, so integer division minus 1 gives i.
// An id from 0 up to one step gives -1. UNIT LIBRARY is given panel 0, which is not its neighbour,
// so the key handlers test for it first.
int CFInsert::PanelOf(int id) const { return id == kUnitLibrary ? 0 : id / UNIT_PARM_ID_STEP - 1; }

// Rows count from the bottom up: with 2 rows of 6, panels 6 to 11 are the upper row (6 / 6 = 1)
// and 0 to 5 the lower. With one row the limit is 0, so every panel counts as upper.
bool CFInsert::UpperRow(int panel) const { return panel / m_nColumns >= m_nRows - 1; }

bool CFInsert::Visible(int id) const {
  if (id == kUnitLibrary) return m_btnUnitLibrary.IsWindowVisible();
  const int p = PanelOf(id);
  return p >= 0 && p < ShownCount() && id >= UNIT_PARM_ID_STEP && m_aPanel[static_cast<size_t>(p)].IsControlVisible(id);
}

// Returns false for a hidden control, which lets the walks try one candidate after another. The
// UNIT LIBRARY branch also records its id in the skin host, because OnKey reads the starting
// control from there.
bool CFInsert::FocusId(int id) {
  if (id == kUnitLibrary) {
    if (!m_btnUnitLibrary.IsWindowVisible()) return false;
    m_btnUnitLibrary.TakeFocus();
    GetSkinHost().SetFocusId(INSERT_UNIT_LIBRARY_ID);
    return true;
  }
  if (!Visible(id)) return false;
  return m_aPanel[static_cast<size_t>(PanelOf(id))].FocusControl(id) != 0;
}

void CFInsert::FocusUnitLibrary() { FocusId(kUnitLibrary); }

// Returns the base offset of the side, not a side number 0 or 1, so that subtracting it from
// Offset(id) leaves the control's place within its side.
int CFInsert::SideKind(int id) const {
  const int o = Offset(id);
  for (int base : UNIT_PARM_SIDE_BASE)
    if (o >= base && o <= base + kKnob) return base;
  return kNone;
}

// The list order is the order of preference, with the knob as the last resort. The result is a
// full control id, not an offset.
int CFInsert::FirstVisibleOfSide(int panel, int side) const {
  const int base = Base(panel) + UNIT_PARM_SIDE_BASE[side];
  for (int o : {0, UNIT_PARM_A, UNIT_PARM_B, UNIT_PARM_48V, kGlyph, kKnob})
    if (Visible(base + o)) return base + o;
  return kNone;
}

// Finds the control to focus when channel ch is selected, keeping to the same kind of control
// where it can. Channel 29 gives 29 % 24 = 5, so panel 2, side 1. The result is kNone if no
// candidate is visible.
int CFInsert::SelectionFocusTarget(int ch, int focus) const {
  const int p = (ch % 24) / 2;
  const int side = ch % 2;
  const int pair = Visible(Base(p) + kPair) ? Base(p) + kPair : kNone;
  const int glyph = Base(p) + UNIT_PARM_SIDE_BASE[side] + kGlyph;
  const auto sideOrPair = [&](int preferred) {
    if (preferred != kNone && Visible(preferred)) return preferred;
    const int first = FirstVisibleOfSide(p, side);
    return first != kNone ? first : pair;
  };
  if (focus == kUnitLibrary) return sideOrPair(glyph);
  if (focus >= UNIT_PARM_ID_STEP && Offset(focus) == kPair) {
    if (pair != kNone) return pair;
    return Visible(glyph) ? glyph : FirstVisibleOfSide(p, side);
  }
  const int kind = focus >= UNIT_PARM_ID_STEP ? SideKind(focus) : kNone;
  // Focus on a left knob leads to the right knob when the new channel is odd, since only the place
  // within the side is carried over.
  if (kind != kNone) return sideOrPair(Base(p) + UNIT_PARM_SIDE_BASE[side] + Offset(focus) - kind);
  return pair;
}

bool CFInsert::KeyUp(int f) {
  if (f == kUnitLibrary) return false;
  const int p = PanelOf(f);
  const int t = m_aPanel[static_cast<size_t>(p)].NextUp(p, f);
  if (t != kNone && FocusId(t)) return true;
  if (UpperRow(p)) {
    if (!m_bInput && m_nTab == kOutputOneRowTab) FocusUnitLibrary();
    return true;
  }
  // One row up adds the column count, so with 6 columns panel 2 leads to panel 8, entered at its
  // pair button.
  const int above = Base(p + m_nColumns) + kPair;
  if (Visible(above)) FocusId(above);
  return true;
}

bool CFInsert::KeyDown(int f) {
  const int last = m_nRows * m_nColumns - 1;
  int c = f;
  int p = PanelOf(f);
  if (f == kUnitLibrary) {
    p = last;
    if (FirstVisibleOfSide(last, 1) == kNone) {
      if (Visible(Base(last) + kPair)) FocusId(Base(last) + kPair);
      return true;
    }
    if (!(m_bInput && m_nTab == kInputTabWithKeysToLibrary)) {
      FocusId(FirstVisibleOfSide(last, 1));
      return true;
    }
    // From here the key acts as if pressed on this control of the last panel. If nothing under it
    // takes the focus, the code after the branch goes on to the panel beneath, 11 - 6 = 5 in a
    // grid of 2 rows of 6.
    c = Base(last) + UNIT_PARM_AB_LINK;
    const int t = m_aPanel[static_cast<size_t>(last)].NextDown(last, c);
    if (t != kNone && FocusId(t)) return true;
  } else {
    const int t = m_aPanel[static_cast<size_t>(p)].NextDown(p, c);
    if (t != kNone && FocusId(t)) return true;
    if (!UpperRow(p) || (!m_bInput && m_nTab == kOutputOneRowTab)) return true;
    if (Offset(c) == kPair) {
      const int below = p - m_nColumns;
      for (int side : {0, 1}) {
        const int first = FirstVisibleOfSide(below, side);
        if (first != kNone) return FocusId(first);
      }
      if (Visible(Base(below) + kPair)) FocusId(Base(below) + kPair);
      return true;
    }
  }
  const int below = p - m_nColumns;
  const int k = SideKind(c);
  // With a single row every panel passes UpperRow, so below can be negative here, as panel 3 less
  // 6 columns gives -3. It must not reach the array index further down.
  if (below < 0 || k == kNone) return true;
  const int top = Base(below) + k;
  if (FocusId(top)) return true;
  // The side's top control may be hidden, but its id still serves as the starting point for
  // finding one under it.
  const int t = m_aPanel[static_cast<size_t>(below)].NextDown(below, top);
  if (t != kNone) FocusId(t);
  return true;
}

// The walk to the right: across the row, then over the rows, and finally to UNIT LIBRARY.
bool CFInsert::KeyRight(int f) {
  if (f == kUnitLibrary) return false;
  int c = f;
  int p = PanelOf(f);
  int m = 0;
  int w = 0;
  std::set<std::tuple<int, int, int>> met;   // panel, control, row changes
  // The row count w is part of the key because each row change computes the same p and c from f
  // again. Without it the second arrival would count as a repeat and end the loop before w reaches
  // m_nRows and the focus goes to UNIT LIBRARY.
  for (int steps = 0; steps < kWalkLimit && met.insert({p, c, w}).second; ++steps) {
    if (p >= 0 && p < ShownCount()) {
      const int t = m_aPanel[static_cast<size_t>(p)].NextRight(p, c);
      if (t != kNone && FocusId(t)) return true;
    }
    if (SideKind(c) == UNIT_PARM_SIDE_BASE[0]) {
      // The pair button is offered only in the first panel entered along a row; further on the
      // walk looks at the sides alone.
      if (m == 1 && FocusId(Base(p) + kPair)) return true;
      c += kSideStep;
      continue;
    }
    if (p % m_nColumns < m_nColumns - 1) {
      const bool wasPair = Offset(c) == kPair;
      ++p;
      ++m;
      // A control that is not the pair button is on the right side by now, so taking off kSideStep
      // enters the next panel at the same control on its left side.
      c = wasPair ? Base(p) + kPair : Base(p) + Offset(c) - kSideStep;
      if (FocusId(c)) return true;
      const int first = FirstVisibleOfSide(p, 0);
      if (first != kNone && FocusId(first)) return true;
      continue;
    }
    if (w >= m_nRows) {
      FocusUnitLibrary();
      return true;
    }
    const int q = PanelOf(f);
    const int k = SideKind(f);
    const int kk = k == kNone ? 0 : k;
    // Changes to the other row in the column where the key was pressed, not to the start of that
    // row: with 6 columns, 8 gives 2 and 2 gives 8. The target is the side's base offset when
    // going down and its knob when going up.
    p = q >= m_nColumns ? q - m_nColumns : q + m_nColumns;
    c = Base(p) + (q >= m_nColumns ? kk : kk + kKnob);
    if (k == kNone) c = Base(p);   // names no control
    ++w;
    m = 0;
  }
  return true;
}

// Mirrors KeyRight, entering each panel from its right side. When the rows are used up the focus
// stays where it was instead of going to UNIT LIBRARY.
bool CFInsert::KeyLeft(int f) {
  const int last = m_nRows * m_nColumns - 1;
  int c = f;
  int p = PanelOf(f);
  int m = 0;
  int w = 0;
  if (f == kUnitLibrary) {
    p = last;
    c = Base(last) + UNIT_PARM_AB_LINK;
    if (FocusId(c)) return true;
    const int t = m_aPanel[static_cast<size_t>(last)].NextDown(last, c);
    if (t != kNone && FocusId(t)) return true;
  }
  std::set<std::tuple<int, int, int>> met;   // panel, control, row changes
  for (int steps = 0; steps < kWalkLimit && met.insert({p, c, w}).second; ++steps) {
    if (p >= 0 && p < ShownCount()) {
      const int t = m_aPanel[static_cast<size_t>(p)].NextLeft(p, c);
      if (t != kNone && FocusId(t)) return true;
    }
    if (SideKind(c) == UNIT_PARM_SIDE_BASE[1]) {
      if (m == 1 && FocusId(Base(p) + kPair)) return true;
      c -= kSideStep;
      continue;
    }
    if (p % m_nColumns >= 1) {
      const bool wasPair = Offset(c) == kPair;
      --p;
      ++m;
      c = wasPair ? Base(p) + kPair : Base(p) + Offset(c) + kSideStep;
      if (FocusId(c)) return true;
      const int first = FirstVisibleOfSide(p, 1);
      if (first != kNone && FocusId(first)) return true;
      continue;
    }
    if (w >= m_nRows) return true;
    // PanelOf gives 0 for UNIT LIBRARY, so the general row change below would start from the wrong
    // column. This one takes the last panel of the bottom row, 5 with 6 columns.
    if (f == kUnitLibrary) {
      p = m_nColumns - 1;
      c = Base(p) + UNIT_PARM_AB_LINK;
      const int first = FirstVisibleOfSide(p, 1);
      if (first != kNone && FocusId(first)) return true;
      ++w;
      continue;
    }
    const int q = PanelOf(f);
    const int k = SideKind(f);
    const int kk = k == kNone ? 0 : k;
    p = q >= m_nColumns ? q - m_nColumns : q + m_nColumns;
    c = Base(p) + (q >= m_nColumns ? kk : kk + kKnob);
    if (k == kNone) c = Base(p);
    ++w;
  }
  return true;
}

void CFInsert::OnKey(ui::WPARAM key, bool shift) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  if (focused == static_cast<ui::UINT>(-1)) {
    m_btnUnitLibrary.TakeFocus();
    return;
  }
  if (m_pUnitLibrary) {
    m_pUnitLibrary->SendMessage(WMU_KEY, key, shift ? 1 : 0);
    return;
  }
  const int f = static_cast<int>(focused);
  // KeyUp, KeyDown and the Enter case index m_aPanel by PanelOf(f) without a check of their own,
  // so ids outside the shown panels must stop here.
  if (f != kUnitLibrary && (f < UNIT_PARM_ID_STEP || PanelOf(f) >= ShownCount())) return;
  switch (key) {
    case KEY_UP: KeyUp(f); return;
    case KEY_DOWN: KeyDown(f); return;
    case KEY_RIGHT: KeyRight(f); return;
    case KEY_LEFT: KeyLeft(f); return;
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN:
    case KEY_ENTER: {
      const int o = Offset(f);
      if (f == kUnitLibrary) return;
      if (o == UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_SHORT_NAME || o == UNIT_PARM_SIDE_BASE[1] + UNIT_PARM_SHORT_NAME)
        m_aPanel[static_cast<size_t>(PanelOf(f))].SendMessage(WMU_LABEL_CLICKED, focused, 0);
      return;
    }
    default: return;
  }
}

// The MONITOR page from the keys: the focus walks the key map, Enter presses the focused
// control, PageUp / PageDown and the data wheel step the focused knob.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/monitor_focus_table.h"
#include "screens/monitor/monitor/monitor_page.h"
#include "screens/processing/processing_page.h"
#include "sections/support/channel_title_bar.h"

namespace {

constexpr int kMonKeyCoarse = 10;

// A row for a single tab matches when its being an A row agrees with the page being on tab A, so a
// B row passes exactly when tabA is false.
bool MonRowTab(const MonitorFocusMove& row, bool tabA) {
  return row.tab == MON_FOCUS_ANY_TAB || (row.tab == MON_FOCUS_A_TAB) == tabA;
}

// A MIX (block 0 or 1) or MATRIX (block 2) button: its block, column and row, or block -1.
struct MonGridPlace {
  int block = -1;
  int column = 0;
  int row = 0;
};

// Splits an id into its place in a block of 12 rows by 2 columns, numbered across first. MIX 29 is
// id 1590: k is 28, which gives block 1, column 0, row 2. An id outside both runs keeps block -1.
MonGridPlace MonGridOf(ui::UINT id) {
  MonGridPlace g;
  int k = -1;
  if (id >= MON_MIX_FIRST && id < MON_MIX_FIRST + MON_MIXES) {
    k = static_cast<int>(id - MON_MIX_FIRST);
    g.block = k / 24;
  } else if (id >= MON_MATRIX_FIRST && id < MON_MATRIX_FIRST + MON_MATRICES) {
    k = static_cast<int>(id - MON_MATRIX_FIRST);
    g.block = 2;
  }
  if (k >= 0) {
    g.column = (k % 24) % 2;
    g.row = (k % 24) / 2;
  }
  return g;
}

// The inverse of MonGridOf. It checks no ranges, so the caller must stay inside the block.
ui::UINT MonGridId(int block, int column, int row) {
  const ui::UINT k = static_cast<ui::UINT>(2 * row + column);
  return block == 2 ? MON_MATRIX_FIRST + k : MON_MIX_FIRST + 24 * static_cast<ui::UINT>(block) + k;
}

// Gives the neighbour in the grid, or 0 where there is none. A step past a block's side enters the
// next block in the same row, so Right from MIX 30 leads to MATRIX 5. The 0 at the right edge of
// the A tab is not reached from KeyTarget, because the key map has a row for each MATRIX button of
// that column and is searched first.
ui::UINT MonGridTarget(const MonGridPlace& g, ui::WPARAM key, bool tabA) {
  switch (key) {
    case KEY_UP: return g.row > 0 ? MonGridId(g.block, g.column, g.row - 1) : 0;
    case KEY_DOWN:
      if (g.row < MON_GRID_ROWS - 1) return MonGridId(g.block, g.column, g.row + 1);
      if (g.block < 2) return MON_2TR_IN_3;
      return tabA ? MON_LEVEL : 0;
    case KEY_RIGHT:
      if (g.column == 0) return MonGridId(g.block, 1, g.row);
      if (g.block < 2) return MonGridId(g.block + 1, 0, g.row);
      return tabA ? 0 : MON_OUTPUT;
    case KEY_LEFT:
      if (g.column == 1) return MonGridId(g.block, 0, g.row);
      if (g.block > 0) return MonGridId(g.block - 1, 1, g.row);
      return 0;
    default: return 0;
  }
}

bool MonIsKnob(ui::UINT id) {
  return id == MON_DIM_COMM || id == MON_DIM_TALKBACK || id == MON_DELAY_KNOB || id == MON_LEVEL ||
         id == MON_SEL_L + UNIT_SEL_GAIN || id == MON_SEL_R + UNIT_SEL_GAIN || id == MON_SEL_C + UNIT_SEL_GAIN;
}

}  // namespace

// Searches the absolute table, then the table of the selector that holds the focus, then the grid,
// so a row in the key map overrides the grid's arithmetic. A result of 0 means that the focus
// stays.
ui::UINT CFMonitor::KeyTarget(ui::UINT focused, ui::WPARAM key) const {
  const bool tabA = OnTabA();
  auto shown = [this](ui::UINT id) { return IsShownControl(*this, id); };
  // The first row of `rows` for the key, its ids offset by `base`; true when one matched.
  auto walk = [&](std::span<const MonitorFocusMove> rows, ui::UINT base, ui::UINT from, ui::UINT* target) {
    // Zero must stay zero instead of becoming the base itself, or a row without a target would
    // send the focus to the selector's base id.
    auto resolve = [base](uint16_t id) { return id == MON_FOCUS_NONE ? 0u : id < MON_FOCUS_ABSOLUTE ? base + id : id; };
    for (const MonitorFocusMove& row : rows) {
      if (resolve(row.from) != from || row.key != key || !MonRowTab(row, tabA)) continue;
      *target = resolve(row.otherwise);
      // The fallback is already in target here, so a hidden guard control only skips the
      // candidates.
      if (row.needsShown != MON_FOCUS_NONE && !shown(resolve(row.needsShown))) return true;
      for (uint16_t candidate : row.tryShown) {
        if (candidate == MON_FOCUS_NONE) break;
        if (shown(resolve(candidate))) {
          *target = resolve(candidate);
          break;
        }
      }
      return true;
    }
    return false;
  };
  ui::UINT target = 0;
  if (walk(MonitorFocusMoves(), 0, focused, &target)) return target;
  for (ui::UINT base : {MON_SEL_L, MON_SEL_R}) {
    if (focused >= base && focused < base + MON_SEL_SPAN && walk(MonitorDirectInMoves(), base, focused, &target))
      return target;
  }
  if (focused >= MON_SEL_C && focused < MON_SEL_C + MON_SEL_SPAN && walk(MonitorCommInMoves(), MON_SEL_C, focused, &target))
    return target;
  const MonGridPlace g = MonGridOf(focused);
  return g.block >= 0 ? MonGridTarget(g, key, tabA) : 0;
}

void CFMonitor::StepKnob(ui::UINT focused, int steps) {
  // The data wheel and the page keys call this for whatever has the focus, so anything that is not
  // a knob is dropped here.
  if (!MonIsKnob(focused) || steps == 0) return;
  if (CCKnob* knob = Knob(focused)) knob->StepNow(steps, false);
}

void CFMonitor::OnEnter(ui::UINT focused) {
  if (focused == MON_GATE_GRAPH) {
    OpenGatePopup();
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const ui::UINT base = i == 0 ? MON_SEL_L : i == 1 ? MON_SEL_R : MON_SEL_C;
    if (focused == base + UNIT_SEL_SEL) {
      if (CCChannelTitleBar* bar = m_aSel[static_cast<size_t>(i)].TitleBar()) bar->ShowSelPressed();
      return;
    }
    if (focused == base + UNIT_SEL_SHORT_NAME) {
      m_aSel[static_cast<size_t>(i)].SendMessage(WMU_LABEL_CLICKED, focused, 0);
      return;
    }
  }
  if (focused == MON_COMM_ON || MonIsKnob(focused)) return;
  CCButton* button = Button(focused);
  if (!button || !button->IsWindowVisible()) return;
  // Enter can light a radio button but not put it out, so a source or mode stays chosen. Other
  // buttons flip.
  if (button->GetKind() == BUTTON_RADIO) {
    if (button->GetState() == 0) button->SetState(1, true);
  } else {
    button->SetState(button->GetState() ? 0 : 1, true);
  }
}

void CFMonitor::OnKey(ui::WPARAM key, bool shift) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  // The page's control ids lie above 1536. An id of -1 becomes the largest unsigned value, which
  // would pass the first test, so it is checked by itself.
  if (focused < MON_FOCUS_ABSOLUTE || focused == static_cast<ui::UINT>(-1)) return;
  switch (key) {
    case KEY_ENTER: OnEnter(focused); return;
    case KEY_PAGE_UP: StepKnob(focused, shift ? kMonKeyCoarse : 1); return;
    case KEY_PAGE_DOWN: StepKnob(focused, shift ? -kMonKeyCoarse : -1); return;
    default: break;
  }
  const ui::UINT target = KeyTarget(focused, key);
  if (target != 0) FocusControl(*this, target);
}

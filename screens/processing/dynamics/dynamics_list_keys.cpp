// The cursor keys of the DYNAMICS list. A strip stands, top to bottom, as gate graph, gate ON,
// compressor graph and compressor ON; the pair buttons stand in the label row under their
// pair. A step onto a control that is not shown goes on in the same direction.
#include "platform/sys/program_messages.h"
#include "screens/processing/dynamics/dynamics_list_page.h"
#include "screens/processing/processing_page.h"

namespace {

// The order is that of kBase, which Decode and Encode index by kind. KIND_NONE lies past the table
// and must not reach Encode.
enum StripKind { KIND_GATE_GRAPH, KIND_GATE_ON, KIND_COMP_GRAPH, KIND_COMP_ON, KIND_PAIR, KIND_NONE };

struct StripControl {
  StripKind kind = KIND_NONE;
  int index = 0;   // the strip, or the pair
};

constexpr ui::UINT kBase[] = {DYNA_LIST_GATE_GRAPH_ID, DYNA_LIST_GATE_ON_ID, DYNA_LIST_COMP_GRAPH_ID,
                              DYNA_LIST_COMP_ON_ID, DYNA_LIST_PAIR_ID};

// Finds the id range that holds the control: the gate ON base plus 3 gives KIND_GATE_ON and index
// 3. An id outside the five ranges gives KIND_NONE.
StripControl Decode(ui::UINT id) {
  for (int k = KIND_GATE_GRAPH; k <= KIND_PAIR; ++k) {
    const int count = k == KIND_PAIR ? DYNA_LIST_PAIRS : DYNA_LIST_STRIPS;
    if (id >= kBase[k] && id < kBase[k] + static_cast<ui::UINT>(count))
      return {static_cast<StripKind>(k), static_cast<int>(id - kBase[k])};
  }
  return {};
}

ui::UINT Encode(StripKind kind, int index) { return kBase[kind] + static_cast<ui::UINT>(index); }

}  // namespace

// Works out one step from the grid alone and returns 0 where the grid ends. It may name a hidden
// control; OnKey then steps on from there.
ui::UINT CFDynamicsList::Step(ui::UINT id, ui::WPARAM key) const {
  const StripControl c = Decode(id);
  const int columns = Columns();
  const int pairsPerRow = columns / 2;
  const int s = c.index;
  // Low indices stand in the lower row, as Layout places them, so going up raises the index by a
  // row.
  const bool lowerRow = c.kind == KIND_PAIR ? s < pairsPerRow : s < columns;
  // Which strip of a pair to enter from its button: the even one when paired, as the odd one's
  // controls are hidden, otherwise the side last recorded in m_nPairSide.
  const auto sideOf = [&](int strip) { return IsStripShown(strip) && IsPaired(m_nFirst + strip) ? 0 : m_nPairSide; };
  switch (key) {
    case KEY_UP:
      switch (c.kind) {
        case KIND_PAIR: return Encode(KIND_COMP_ON, 2 * s + sideOf(2 * s));
        case KIND_COMP_ON: return Encode(KIND_COMP_GRAPH, s);
        case KIND_COMP_GRAPH:
          if (m_bInput) return Encode(KIND_GATE_ON, s);
          // With 6 columns, strip 3 leads up to pair 3 / 2 + 3 = 4, the button under the upper
          // row.
          return lowerRow ? Encode(KIND_PAIR, s / 2 + pairsPerRow) : 0;
        case KIND_GATE_ON: return Encode(KIND_GATE_GRAPH, s);
        case KIND_GATE_GRAPH: return lowerRow ? Encode(KIND_PAIR, s / 2 + pairsPerRow) : 0;
        default: return 0;
      }
    case KEY_DOWN:
      switch (c.kind) {
        case KIND_GATE_GRAPH: return Encode(KIND_GATE_ON, s);
        case KIND_GATE_ON: return Encode(KIND_COMP_GRAPH, s);
        case KIND_COMP_GRAPH: return Encode(KIND_COMP_ON, s);
        case KIND_COMP_ON: return Encode(KIND_PAIR, s / 2);
        case KIND_PAIR: {
          if (lowerRow) return 0;
          const int strip = 2 * (s - pairsPerRow);
          return Encode(m_bInput ? KIND_GATE_GRAPH : KIND_COMP_GRAPH, strip + sideOf(strip));
        }
        default: return 0;
      }
    case KEY_LEFT:
    case KEY_RIGHT: {
      if (c.kind == KIND_NONE) return 0;
      const int perRow = c.kind == KIND_PAIR ? pairsPerRow : columns;
      const int next = s + (key == KEY_RIGHT ? 1 : -1);
      // Stops at the row's ends. The test for a negative index is needed because -1 / 6 is 0 in
      // C++, which would pass as the first row.
      if (next < 0 || next / perRow != s / perRow) return 0;
      return Encode(c.kind, next);
    }
    default: return 0;
  }
}

void CFDynamicsList::PressFocused(ui::UINT id) {
  const StripControl c = Decode(id);
  switch (c.kind) {
    case KIND_PAIR: OnPairCommand(id); break;
    case KIND_GATE_ON:
    case KIND_COMP_ON: {
      CCButton& button = c.kind == KIND_GATE_ON ? GateOn(c.index) : CompOn(c.index);
      button.SetState(button.GetState() ? 0 : 1, true);
      break;
    }
    case KIND_GATE_GRAPH:
    case KIND_COMP_GRAPH: OpenPopup(id); break;
    default: break;
  }
}

void CFDynamicsList::OnKey(ui::WPARAM key) {
  if (m_pGatePopup || m_pCompPopup) {
    SendToPopup(WMU_KEY, key, 0);
    return;
  }
  const ui::UINT f = FocusedControlId();
  const StripControl from = Decode(f);
  if (from.kind == KIND_NONE) return;
  if (key == KEY_ENTER) {
    PressFocused(f);
    return;
  }
  ui::UINT target = Step(f, key);
  // Walks over hidden controls; the guard bounds the walk should no shown control turn up.
  for (int guard = 0; target && !IsShownControl(*this, target) && guard < DYNA_LIST_STRIPS * 5; ++guard)
    target = Step(target, key);
  if (!target || !FocusControl(*this, target)) return;
  // Up and down leave the side alone, so a walk through a pair button returns to the same column.
  if (key != KEY_LEFT && key != KEY_RIGHT) return;
  const int channel = m_nFirst + from.index;
  if (from.kind == KIND_PAIR || IsPaired(channel)) {
    // A pair is left as a whole: going left lands on the odd strip of the next pair, going right
    // on the even strip of the other.
    m_nPairSide = key == KEY_LEFT ? 1 : 0;
  } else {
    // A single step changes parity: from channel 4 either key lands on an odd channel, 3 or 5, so
    // the side is 1.
    m_nPairSide = channel % 2 == 0 ? 1 : 0;
  }
}

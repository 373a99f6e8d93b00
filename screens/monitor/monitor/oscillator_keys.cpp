// The OSCILLATOR page from the keys: a table for the named controls, by the mode shown, and
// the grid rules for the MIX and MATRIX assignment buttons.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/monitor_tab_focus_tables.h"
#include "screens/monitor/monitor/oscillator_page.h"
#include "screens/processing/processing_page.h"

namespace {

// Down out of the last row: MIX 23 and 24 to STEREO L, MIX 47 to STEREO R, the rest to
// CLEAR ALL.
ui::UINT OscGridDownExit(const montab::GridPlace& g) {
  if (g.block == 0) return OSC_STEREO_L;
  if (g.block == 1 && g.column == 0) return OSC_STEREO_R;
  return OSC_CLEAR_ALL;
}

ui::UINT OscGridTarget(const montab::GridPlace& g, ui::WPARAM key, int mode) {
  const ui::UINT inside = montab::GridStep(g, key, OSC_MIX_FIRST, OSC_MATRIX_FIRST);
  if (inside != 0) return inside;
  switch (key) {
    case KEY_UP: return OSC_BURST_NOISE;
    case KEY_DOWN: return OscGridDownExit(g);
    case KEY_LEFT: return OscillatorGridLeftExits()[static_cast<size_t>(g.row)][static_cast<size_t>(mode)];
    default: return 0;
  }
}

}  // namespace

ui::UINT CFOscillator::KeyTarget(ui::UINT focused, ui::WPARAM key, int mode) {
  if (key > KEY_LEFT || mode < 0 || mode > 3) return 0;
  for (const OscFocusRow& row : OscillatorFocusRows()) {
    if (row.from == focused) return row.to[key][static_cast<size_t>(mode)];
  }
  const montab::GridPlace g = montab::GridOf(focused, OSC_MIX_FIRST, OSC_MATRIX_FIRST);
  return g.block >= 0 ? OscGridTarget(g, key, mode) : 0;
}

void CFOscillator::OnKey(ui::WPARAM key) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  if (focused < OSC_LEVEL_L || focused == static_cast<ui::UINT>(-1)) return;
  const ui::UINT target = KeyTarget(focused, key, m_nMode);
  if (target != 0) FocusControl(*this, target);
}

// The TALKBACK page from the keys: a table for the named controls, the grid rules for the
// MIX and MATRIX assignment buttons. Enter, PageUp and PageDown do nothing here.
#include <array>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/monitor_tab_focus_tables.h"
#include "screens/monitor/monitor/talkback_page.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kTalkbackLeftRows[3] = {4, 9, 12};   // MIX 1-24 left column: rows 0-3, 4-8, 9-11
constexpr ui::UINT kTalkbackLeftTargets[3] = {TB_ON, TB_STEREO, TB_MONITOR_B};

ui::UINT TalkbackGridTarget(const montab::GridPlace& g, ui::WPARAM key) {
  const ui::UINT inside = montab::GridStep(g, key, TB_MIX_FIRST, TB_MATRIX_FIRST);
  if (inside != 0) return inside;
  if (key == KEY_DOWN) return TB_CLEAR_ALL;
  if (key == KEY_LEFT) {
    for (int k = 0; k < 3; ++k) {
      if (g.row < kTalkbackLeftRows[k]) return kTalkbackLeftTargets[k];
    }
  }
  return 0;
}

}  // namespace

ui::UINT CFTalkback::KeyTarget(ui::UINT focused, ui::WPARAM key) {
  if (key > KEY_LEFT) return 0;
  for (const TabFocusRow& row : TalkbackFocusRows()) {
    if (row.from == focused) return row.to[key];
  }
  const montab::GridPlace g = montab::GridOf(focused, TB_MIX_FIRST, TB_MATRIX_FIRST);
  return g.block >= 0 ? TalkbackGridTarget(g, key) : 0;
}

void CFTalkback::OnKey(ui::WPARAM key) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  if (focused < TB_48V || focused == static_cast<ui::UINT>(-1)) return;
  const ui::UINT target = KeyTarget(focused, key);
  if (target != 0) FocusControl(*this, target);
}

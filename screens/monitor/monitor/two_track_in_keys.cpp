// The 2TR IN page from the keys: the rules over the six pairs, and Enter on the INPUT
// CONSOLE, SRC and source buttons. PageUp, PageDown and the data wheel do nothing here.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/two_track_in_page.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr TwoTrackKind kTwoTrackKinds[] = {TT_IC1,  TT_IC2,    TT_SRC,   TT_ANALOG, TT_AES,
                                           TT_COAX, TT_GLYPH0, TT_KNOB0, TT_GLYPH1, TT_KNOB1};

// The kind and pair of a control id; TT_NONE when it is none of the page's.
TwoTrackKind TwoTrackKindOf(ui::UINT id, int* pair) {
  for (int k = 0; k < TT_PAIRS; ++k) {
    for (TwoTrackKind kind : kTwoTrackKinds) {
      if (CF2trIn::ControlId(kind, k) == id) {
        *pair = k;
        return kind;
      }
    }
  }
  return TT_NONE;
}

}  // namespace

ui::UINT CF2trIn::KeyTarget(ui::UINT focused, ui::WPARAM key, bool rowInUse) {
  int k = 0;
  const TwoTrackKind kind = TwoTrackKindOf(focused, &k);
  if (kind == TT_NONE) return 0;
  for (const TwoTrackFocusRule& rule : TwoTrackFocusRules()) {
    if (rule.key != key || rule.from != kind || ((rule.pairs >> k) & 1) == 0) continue;
    return rowInUse ? ControlId(rule.to, k + rule.toPair) : ControlId(rule.otherwise, k + rule.otherwisePair);
  }
  return 0;
}

void CF2trIn::OnKey(ui::WPARAM key) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  if (focused < TT_FOCUS_FLOOR || focused == static_cast<ui::UINT>(-1)) return;
  if (key == KEY_ENTER) {
    int k = 0;
    const TwoTrackKind kind = TwoTrackKindOf(focused, &k);
    CCButton* button = kind == TT_NONE || kind >= TT_GLYPH0 ? nullptr : Button(focused);
    if (!button || !button->IsWindowVisible() || !button->IsEnabled()) return;
    if (kind == TT_IC1 || kind == TT_IC2) OnClick(focused, 1);
    else if (kind == TT_SRC) button->SetState(button->GetState() ? 0 : 1, true);
    else button->SetState(1, true);
    return;
  }
  const bool rowInUse = IsShownControl(*this, ControlId(TT_IC1, 0));
  const ui::UINT target = KeyTarget(focused, key, rowInUse);
  if (target != 0) FocusControl(*this, target);
}

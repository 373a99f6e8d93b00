// The M/S page's cursor keys: within a strip, between the two rows, along a row (over the
// page edge to the neighbouring page) and between the strips and the scroll bar.
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "screens/processing/ch_to_mix/ms_page.h"

namespace {

// Offset of a control's id within its strip. The order matters: KeyTarget steps inside a strip by
// adding or subtracting 1 from the focused id.
enum StripKind { KIND_KNOB = 0, KIND_DECODE = 1, KIND_PAIR = 2 };
constexpr int kRow = PAIR_STRIP_COLUMNS;

ui::UINT IdOf(int strip, int kind) {
  return MS_SGAIN_FIRST_ID + MS_STRIP_ID_STRIDE * static_cast<ui::UINT>(strip) + static_cast<ui::UINT>(kind);
}

// Undoes IdOf and leaves both outputs untouched for an id outside the strips, so callers must test
// the result before using them.
bool Decode(ui::UINT id, int* strip, int* kind) {
  if (id < MS_SGAIN_FIRST_ID || id >= MS_SGAIN_FIRST_ID + MS_STRIP_ID_STRIDE * MS_STRIPS) return false;
  *strip = static_cast<int>((id - MS_SGAIN_FIRST_ID) / MS_STRIP_ID_STRIDE);
  *kind = static_cast<int>((id - MS_SGAIN_FIRST_ID) % MS_STRIP_ID_STRIDE);
  return true;
}

}  // namespace

ui::UINT CFMs::KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift, int* page) const {
  int s = 0;
  int kind = 0;
  // From the scroll bar only UP leads anywhere: to the pair button of the remembered home strip,
  // or of strip 0 when the home control is hidden or is no strip control.
  if (focused == MS_SCROLL_ID) {
    if (key != KEY_UP) return 0;
    int home = 0;
    int homeKind = 0;
    const ui::Window* w = Control(MsMemory().homeId);
    if (w && w->IsWindowVisible() && Decode(MsMemory().homeId, &home, &homeKind)) return IdOf(home, KIND_PAIR);
    return IdOf(0, KIND_PAIR);
  }
  if (!Decode(focused, &s, &kind)) return 0;
  // Strips 0 to kRow - 1 form the lower row, so UP adds kRow and DOWN subtracts it.
  const bool lower = s < kRow;
  switch (key) {
    case KEY_UP:
      if (shift || kind == KIND_KNOB) return lower ? IdOf(s + kRow, KIND_PAIR) : 0;
      return focused - 1;
    case KEY_DOWN:
      if (shift) return lower ? MS_SCROLL_ID : IdOf(s - kRow, KIND_KNOB);
      if (kind != KIND_PAIR) return focused + 1;
      return lower ? MS_SCROLL_ID : IdOf(s - kRow, KIND_KNOB);
    case KEY_RIGHT:
      if (s % kRow != kRow - 1) return IdOf(s + 1, kind);
      // At the row's end the strip keeps its row on the next page: the last lower strip, kRow - 1,
      // leads to strip 0.
      if (*page >= MaxPage()) return 0;
      ++*page;
      return IdOf(s - (kRow - 1), kind);
    case KEY_LEFT:
      if (s % kRow != 0) return IdOf(s - 1, kind);
      if (*page <= 0) return 0;
      --*page;
      return IdOf(s + (kRow - 1), kind);
    default: return 0;
  }
}

void CFMs::OnKey(ui::WPARAM key, bool shift) {
  int page = MsMemory().page;
  const ui::UINT target = KeyTarget(FocusedControlId(), key, shift, &page);
  // The page turns before the visibility test, which must see the target as it stands on its own
  // page.
  if (page != MsMemory().page) TurnTo(page);
  const ui::Window* w = Control(target);
  if (!w || !w->IsWindowVisible()) return;
  MsMemory().focusedId = target;
  MoveTo(target);
}

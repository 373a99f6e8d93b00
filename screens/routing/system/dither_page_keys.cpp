// The DITHER page's key moves between the unit buttons and the cells' ON/OFF and word-length
// buttons, and Enter on a button.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/dither_page.h"

namespace {

constexpr ui::UINT kNone = 0;
constexpr int kLastRow = DITHER_ROWS - 1;
constexpr int kLastColumn = DITHER_COLUMNS - 1;
constexpr int kLineLength = 4;        // word-length buttons per line
constexpr int kLastLength = DITHER_LENGTHS - 1;

ui::UINT U(int n) { return DITHER_UNIT_ID + static_cast<ui::UINT>(n); }
ui::UINT O(int r, int c) { return DITHER_ON_ID + static_cast<ui::UINT>(10 * r + c); }
// Cells are 10 apart and rows 50 apart, so ids have gaps: L(1, 2, 3) is 1632 + 50 + 20 + 3 = 1705,
// and no button has k = 9.
ui::UINT L(int r, int c, int k) { return DITHER_LENGTH_ID + static_cast<ui::UINT>(50 * r + 10 * c + k); }

// A focused id as a unit button (n), an ON/OFF button (r, c) or a word-length button (r, c, k).
struct Focus {
  enum Kind { None, Unit, On, Length } kind = None;
  int n = 0, r = 0, c = 0, k = 0;
};

// Undoes U, O and L. The range tests let the gaps between buttons through, so the column and
// length are tested again: 1568 + 17 splits into row 1, column 7, which is past the last column
// and decodes to None.
Focus Decode(ui::UINT id) {
  Focus f;
  if (id >= DITHER_UNIT_ID && id < U(DITHER_UNITS)) {
    f.kind = Focus::Unit;
    f.n = static_cast<int>(id - DITHER_UNIT_ID);
  } else if (id >= DITHER_ON_ID && id <= O(kLastRow, kLastColumn)) {
    const int d = static_cast<int>(id - DITHER_ON_ID);
    f = {Focus::On, 0, d / 10, d % 10, 0};
    if (f.c > kLastColumn) f.kind = Focus::None;
  } else if (id >= DITHER_LENGTH_ID && id <= L(kLastRow, kLastColumn, kLastLength)) {
    const int d = static_cast<int>(id - DITHER_LENGTH_ID);
    f = {Focus::Length, 0, d / 50, (d % 50) / 10, d % 10};
    if (f.c > kLastColumn || f.k > kLastLength) f.kind = Focus::None;
  }
  return f;
}

ui::UINT UnitTarget(int n, ui::WPARAM key) {
  switch (key) {
    case KEY_UP: return n > 0 ? U(n - 1) : kNone;
    case KEY_DOWN: return n < DITHER_UNITS - 1 ? U(n + 1) : kNone;
    case KEY_RIGHT: {
      // Units 0-2 enter the first cell at its three word-length lines, unit 3 at its ON/OFF
      // button, and units 4 and 5 at the cell below.
      constexpr ui::UINT kRight[DITHER_UNITS] = {DITHER_LENGTH_ID, DITHER_LENGTH_ID + 4, DITHER_LENGTH_ID + 8,
                                                 DITHER_ON_ID,     DITHER_LENGTH_ID + 50, DITHER_LENGTH_ID + 50};
      return kRight[n];
    }
    default: return kNone;
  }
}

ui::UINT OnTarget(int r, int c, ui::WPARAM key, bool shift) {
  switch (key) {
    // ON/OFF sits below its cell's word lengths, so Up enters the same cell at the last length and
    // Down enters the next row's cell at the first. Shift skips the lengths and goes from ON/OFF
    // to ON/OFF.
    case KEY_UP: return !shift ? L(r, c, kLastLength) : r > 0 ? O(r - 1, c) : kNone;
    case KEY_DOWN: return r >= kLastRow ? kNone : shift ? O(r + 1, c) : L(r + 1, c, 0);
    case KEY_RIGHT: return c < kLastColumn ? O(r, c + 1) : kNone;
    case KEY_LEFT: return c > 0 ? O(r, c - 1) : r > 0 ? U(DITHER_UNITS - 1) : U(3);
    default: return kNone;
  }
}

ui::UINT LengthTarget(int r, int c, int k, ui::WPARAM key, bool shift) {
  switch (key) {
    case KEY_UP:
      if (shift) return r > 0 ? L(r - 1, c, k) : kNone;
      return k >= kLineLength ? L(r, c, k - kLineLength) : r > 0 ? O(r - 1, c) : kNone;
    case KEY_DOWN:
      if (shift) return r < kLastRow ? L(r + 1, c, k) : kNone;
      // From 0-4 the button below exists (4 leads to 8). From 5-7 adding a line would pass 8, so
      // these go to ON/OFF, as 8 itself does.
      return k <= kLineLength ? L(r, c, k + kLineLength) : O(r, c);
    case KEY_RIGHT:
      // Length 8 is alone on its line, so its right neighbour is the next cell's 8; 3 and 7 go to
      // the next cell's 0 and 4.
      if (shift || k == kLastLength) return c < kLastColumn ? L(r, c + 1, k) : kNone;
      if (k % kLineLength == kLineLength - 1) return c < kLastColumn ? L(r, c + 1, k - 3) : kNone;
      return L(r, c, k + 1);
    case KEY_LEFT: {
      const bool lineStart = k % kLineLength == 0;
      if (!shift && !lineStart) return L(r, c, k - 1);
      // Mirrors UnitTarget's Right for the top row: k = 0, 4 and 8 return to units 0, 1 and 2.
      // Lower rows return to unit 5.
      if (c == 0) return r > 0 ? U(DITHER_UNITS - 1) : U(k / kLineLength);
      // Adding 3 to length 8 would give 11, outside the cell, so it keeps its k.
      if (shift || k == kLastLength) return L(r, c - 1, k);
      return L(r, c - 1, k + 3);
    }
    default: return kNone;
  }
}

}  // namespace

ui::UINT CFDither::KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift) const {
  const Focus f = Decode(focused);
  switch (f.kind) {
    case Focus::Unit: return UnitTarget(f.n, key);
    case Focus::On: return OnTarget(f.r, f.c, key, shift);
    case Focus::Length: return LengthTarget(f.r, f.c, f.k, key, shift);
    default: return kNone;
  }
}

void CFDither::OnKey(ui::WPARAM key, bool shift) {
  const ui::UINT focused = FocusedControlId();
  // Enter sets a unit or length button to 1 whatever its state, as they are choices; only ON/OFF
  // toggles.
  if (key == KEY_ENTER) {
    const Focus f = Decode(focused);
    if (f.kind == Focus::Unit) m_aUnit[At(f.n)].SetState(1, true);
    if (f.kind == Focus::On) {
      CCButton& on = m_aOn[At(f.r)][At(f.c)];
      on.SetState(on.GetState() ? 0 : 1, true);
    }
    if (f.kind == Focus::Length) m_aLength[At(f.r)][At(f.c)][At(f.k)].SetState(1, true);
    return;
  }
  const ui::UINT target = KeyTarget(focused, key, shift);
  if (target == kNone) return;
  // The cast gives null when no button with that id is found, and the focus then stays where it
  // was.
  if (auto* button = dynamic_cast<CCButton*>(FindDescendant(target))) {
    button->TakeFocus();
    GetSkinHost().SetFocusId(target);
  }
}

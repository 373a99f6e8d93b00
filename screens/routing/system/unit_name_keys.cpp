// The UNIT NAME page's cursor keys, Enter and data wheel.
#include <algorithm>
#include <array>

#include "controls/base/skin_host.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/routing/system/unit_name_layout.h"
#include "screens/routing/system/unit_name_page.h"

namespace {

// Targets besides plain ids.
constexpr int kNone = 0;
// The negative values are orders that OnKey works out when the key arrives. Control ids are
// positive, so one field can hold either.
constexpr int kPrev = -1;           // the id before
constexpr int kNext = -2;           // the id after
constexpr int kPlus10 = -3;         // the output button beside an input button
constexpr int kMinus10 = -4;        // the input button beside an output button
constexpr int kPortRow = -5;        // the focused card-list row, SB1 with an empty list
constexpr int kPortRowOrOut6 = -6;  // the focused card-list row, OUT6 with an empty list
constexpr int kFirstPort = -7;      // P0 (the focused row becomes 0), SB1 with an empty list
constexpr int kCardStep = -8;       // a step through the card list
constexpr int kSampleStep = -9;     // a step through the sample list
constexpr int kFirstSample = -10;   // S0, column group 0
constexpr int kGroupBottom = -11;   // the bottom cell of the last used column group
constexpr int kKeyAt = -12;         // a keyboard key: the key's own move stands

constexpr int kId(ui::UINT id) { return static_cast<int>(id); }
constexpr int LIB = kId(UNIT_NAME_LIBRARY_ID);
constexpr int IN1 = kId(UNIT_NAME_UNIT_FIRST_ID);
constexpr int IN10 = IN1 + 9;
// Input and output unit buttons share one run of ids, with output n ten after input n. kPlus10 and
// kMinus10 depend on that.
constexpr int OUT1 = IN1 + 10;
constexpr int OUT6 = OUT1 + 5;
constexpr int AUTO = kId(UNIT_NAME_AUTO_ID);
constexpr int PIC = kId(UNIT_NAME_PICTURE_ID);
constexpr int NAME = kId(UNIT_NAME_NAME_ID);
constexpr int P0 = kId(UNIT_NAME_PORT_FIRST_ID);
constexpr int SB1 = kId(UNIT_NAME_CARD_SCROLL_ID);
constexpr int TO = kId(UNIT_NAME_TO_SAMPLE_ID);
constexpr int FROM = kId(UNIT_NAME_FROM_SAMPLE_ID);
constexpr int S0 = kId(UNIT_NAME_SHORT_FIRST_ID);
constexpr int L0 = kId(UNIT_NAME_LONG_FIRST_ID);
constexpr int SB2 = kId(UNIT_NAME_SAMPLE_SCROLL_ID);
constexpr int ENT = kId(UNIT_NAME_ENTER_ID);
constexpr int KINS = kId(NAME_KEY_INS_ID);
constexpr int KPASTE = kId(NAME_KEY_PASTE_ID);
constexpr int KCOPY = kId(NAME_KEY_COPY_ID);

struct Move {
  int plain, shifted;
};
// Rows: a range of focus ids and where Up, Down, Right and Left go from it, without and with
// Shift.
struct FocusRow {
  // Both ends are inclusive.
  int first, last;
  Move moves[4];   // Up, Down, Right, Left
};
constexpr Move Same(int target) { return {target, target}; }

// Inputs 1-6 have an output beside them, so Right from input 3 gives output 3, while inputs 7-10
// all go to output 6. With Shift, Right skips the outputs and goes to the card list. The ranges
// must not overlap, because OnKey keeps the last row that matches.
constexpr std::array<FocusRow, 23> kFocusRows = {{
    {LIB, LIB, {Same(kNone), Same(PIC), Same(kFirstSample), Same(IN1)}},
    {IN1, IN1, {Same(LIB), {kNext, AUTO}, {kPlus10, kPortRow}, Same(kNone)}},
    {IN1 + 1, IN1 + 5, {{kPrev, LIB}, {kNext, AUTO}, {kPlus10, kPortRow}, Same(kNone)}},
    {IN1 + 6, IN10 - 1, {{kPrev, LIB}, {kNext, AUTO}, {OUT6, kPortRow}, Same(kNone)}},
    {IN10, IN10, {{kPrev, LIB}, Same(AUTO), {OUT6, kPortRow}, Same(kNone)}},
    {OUT1, OUT1, {Same(LIB), {kNext, AUTO}, {NAME, kPortRow}, Same(kMinus10)}},
    {OUT1 + 1, OUT1 + 2, {{kPrev, LIB}, {kNext, AUTO}, {NAME, kPortRow}, Same(kMinus10)}},
    {OUT1 + 3, OUT6 - 1, {{kPrev, LIB}, {kNext, AUTO}, Same(kPortRow), Same(kMinus10)}},
    {OUT6, OUT6, {{kPrev, LIB}, Same(AUTO), Same(kPortRow), Same(kMinus10)}},
    {AUTO, AUTO, {Same(IN10), Same(kNone), Same(kPortRow), Same(kNone)}},
    {PIC, PIC, {Same(LIB), Same(NAME), Same(TO), Same(OUT1)}},
    {NAME, NAME, {Same(PIC), Same(kFirstPort), Same(TO), Same(OUT1)}},
    {P0, P0 + UNIT_NAME_ROWS - 1, {{kCardStep, NAME}, Same(kCardStep), Same(SB1), Same(OUT6)}},
    {SB1, SB1, {Same(NAME), Same(kNone), Same(FROM), Same(kPortRowOrOut6)}},
    {TO, TO, {Same(LIB), Same(FROM), Same(kFirstSample), Same(SB1)}},
    {FROM, FROM, {Same(TO), Same(SB2), Same(SB2), Same(SB1)}},
    {S0, L0 + UNIT_NAME_SAMPLE_ROWS - 1,
     {{kSampleStep, LIB}, {kSampleStep, SB2}, Same(kSampleStep), {kSampleStep, TO}}},
    {SB2, SB2, {Same(kGroupBottom), Same(ENT), Same(kNone), Same(FROM)}},
    {ENT, ENT, {Same(SB2), Same(KPASTE), Same(KINS), Same(SB1)}},
    {KINS, KPASTE - 1, {Same(ENT), Same(kKeyAt), Same(kKeyAt), Same(kKeyAt)}},
    {KPASTE, KPASTE, {Same(ENT), Same(kKeyAt), Same(kKeyAt), Same(SB1)}},
    {KCOPY, KCOPY, {Same(kKeyAt), Same(kKeyAt), Same(kKeyAt), Same(SB1)}},
    {KCOPY + 1, kId(NAME_KEY_MODE_ID), {Same(kKeyAt), Same(kKeyAt), Same(kKeyAt), Same(kKeyAt)}},
}};

// The bottom cells of the sample column groups.
constexpr std::array<int, 4> kGroupBottomCells = {S0 + 7, L0 + 7, S0 + 15, L0 + 15};

bool IsKeyboardKey(int id) { return id >= kId(NAME_KEYBOARD_ID) && id <= kId(NAME_KEY_MODE_ID); }
// The short and long name cells count as one unbroken run of ids, the long cell of a row 16 after
// the short one. SampleStep's sums rest on the same layout.
bool IsSampleCell(int id) { return id >= S0 && id < L0 + UNIT_NAME_SAMPLE_ROWS; }
bool IsPortCell(int id) { return id >= P0 && id < P0 + UNIT_NAME_ROWS; }

}  // namespace

void CFUnitName::FocusControl(ui::UINT id) {
  // The stored id is what OnKey and OnJog start from, so it is set first for all kinds of control.
  // The focus itself then goes by way of the keyboard, the button or the window with that id.
  GetSkinHost().SetFocusId(id);
  if (id >= NAME_KEYBOARD_ID && id <= NAME_KEY_MODE_ID) {
    m_Keyboard.FocusKey(id);
  } else if (id == UNIT_NAME_LIBRARY_ID || (id >= UNIT_NAME_UNIT_FIRST_ID && id <= UNIT_NAME_AUTO_ID) ||
             id == UNIT_NAME_TO_SAMPLE_ID || id == UNIT_NAME_FROM_SAMPLE_ID || id == UNIT_NAME_ENTER_ID) {
    const_cast<CCButton&>(Button(id)).TakeFocus();
  } else if (ui::Window* w = FindDescendant(id)) {
    w->SetFocus();
  }
}

void CFUnitName::FocusPortRow(int r) {
  // Remembering the row lets a later move back into the card list return to it through
  // PortRowOrScroll.
  UnitNameMemory().focusRow = r;
  FocusControl(UNIT_NAME_PORT_FIRST_ID + static_cast<ui::UINT>(r));
}

ui::UINT CFUnitName::PortRowOrScroll() const {
  // An empty list has no row to focus, so its scroll control stands in.
  if (m_nCount == 0) return UNIT_NAME_CARD_SCROLL_ID;
  return UNIT_NAME_PORT_FIRST_ID + static_cast<ui::UINT>(UnitNameMemory().focusRow);
}

// Card-list Up and Down from P(r): the list scrolls at its edges.
int CFUnitName::CardStep(int r, bool down) {
  UnitNameMemoryState& memory = UnitNameMemory();
  if (!down) {
    // r is a row on the screen and top the first entry shown, so their sum is the place in the
    // whole list. At entry 0, Up leaves for the name field.
    if (r + memory.top == 0) return NAME;
    if (r > 0) return P0 + r - 1;
    // On the top row with entries above, the list moves instead of the focus: with top 5 it
    // scrolls to 4 and row 0 keeps the focus.
    ScrollCardList(memory.top - 1);
    return P0;
  }
  // This also covers an empty list, where the right side is -1.
  if (r + memory.top >= m_nCount - 1) return kNone;
  if (r < UNIT_NAME_ROWS - 1) return P0 + r + 1;
  ScrollCardList(memory.top + 1);
  return P0 + UNIT_NAME_ROWS - 1;
}

// Sample-list steps from cell f; Right and Left move the list by a block at its ends.
int CFUnitName::SampleStep(ui::UINT f, int key) {
  UnitNameMemoryState& memory = UnitNameMemory();
  const int id = static_cast<int>(f);
  const bool isLong = id >= L0;
  // i is the row within its column, counted alike for short and long names.
  const int i = id - (isLong ? L0 : S0);
  switch (key) {
    // The first cell of either block leaves the list, not just the first cell of the column.
    case KEY_UP: return i % UNIT_NAME_SAMPLE_BLOCK == 0 ? LIB : id - 1;
    case KEY_DOWN: return i % UNIT_NAME_SAMPLE_BLOCK == UNIT_NAME_SAMPLE_BLOCK - 1 ? SB2 : id + 1;
    case KEY_RIGHT:
      // The groups run from left to right as short names of the upper block, their long names,
      // then short and long names of the lower block. Right from the last one scrolls the list and
      // leaves the focus on its cell, or does nothing at the end of the samples.
      if (memory.sampleGroup == 3) {
        if (memory.sampleStart < SAMPLE_NAME_COUNT - UNIT_NAME_SAMPLE_ROWS)
          ScrollSampleList(memory.samplePosition + 1, false);
        return kNone;
      }
      ++memory.sampleGroup;
      // Short cell 3 plus 16 is long cell 3; from there minus 8 is short cell 11, the same line of
      // the next block. sampleGroup steps along, so it must already agree with the focused cell.
      return isLong ? id - 8 : id + 16;
    case KEY_LEFT:
      if (memory.sampleGroup != 0) {
        --memory.sampleGroup;
        // The reverse of Right: long cell 3 minus 16 is short cell 3, and short cell 11 plus 8 is
        // long cell 3.
        return isLong ? id - 16 : id + 8;
      }
      // With the list at its start there is nothing to scroll back to, and the focus leaves for
      // the button.
      if (memory.sampleStart == 0) return TO;
      ScrollSampleList(memory.samplePosition - 1, false);
      return kNone;
    default: return kNone;
  }
}

void CFUnitName::PressEnterOn(ui::UINT f) {
  const UnitNameMemoryState& memory = UnitNameMemory();
  const int id = static_cast<int>(f);
  if (id == PIC) {
    GoToUnitPage();
  } else if (id == NAME) {
    if (!m_UnitName.IsEnabled()) return;
    // Enter on the field already being edited presses the ENTER button; otherwise it acts as a
    // click on the field's label. Card rows and sample cells follow the same pattern.
    if (m_nEditTarget == UNIT_EDIT_UNIT)
      m_EnterButton.SetState(1, true);
    else
      OnLabelClick(f);
  } else if (IsPortCell(id)) {
    const int r = id - P0;
    if (!m_aCardRows[static_cast<size_t>(r)].name.IsEnabled()) return;
    if (r == memory.row && m_nEditTarget == UNIT_EDIT_PORT)
      m_EnterButton.SetState(1, true);
    else
      OnLabelClick(f);
  } else if (IsSampleCell(id)) {
    const int column = id >= L0 ? 1 : 0;
    const int i = id - (column ? L0 : S0);
    // Row and column must both match, because a short and a long name share each row.
    if (i == memory.sampleRow && column == memory.sampleColumn && m_nEditTarget == UNIT_EDIT_SAMPLE)
      m_EnterButton.SetState(1, true);
    else
      OnLabelClick(f);
  }
}

void CFUnitName::OnKey(int key, bool shift) {
  const ui::UINT f = GetSkinHost().GetFocusId();
  const int id = static_cast<int>(f);
  const bool cursor = key >= static_cast<int>(KEY_UP) && key <= static_cast<int>(KEY_LEFT);
  // The keyboard makes its own move first. The table below still works from the old id, so it adds
  // just the moves that leave the keyboard; for the rest kKeyAt returns.
  if (IsKeyboardKey(id) && (cursor || key == static_cast<int>(KEY_ENTER))) m_Keyboard.OnCursorKey(f, key);
  if (key == static_cast<int>(KEY_ENTER)) {
    PressEnterOn(f);
    return;
  }
  if (!cursor) return;
  const FocusRow* row = nullptr;
  for (const FocusRow& r : kFocusRows)
    if (id >= r.first && id <= r.last) row = &r;
  if (!row) return;
  // The key code is the index, which relies on KEY_UP to KEY_LEFT being 0 to 3 in the order Up,
  // Down, Right, Left.
  const Move move = row->moves[key];
  const int target = shift ? move.shifted : move.plain;
  UnitNameMemoryState& memory = UnitNameMemory();
  int next = target;
  switch (target) {
    case kNone:
    case kKeyAt: return;
    case kPrev: next = id - 1; break;
    case kNext: next = id + 1; break;
    case kPlus10: next = id + 10; break;
    case kMinus10: next = id - 10; break;
    case kPortRow: next = static_cast<int>(PortRowOrScroll()); break;
    case kPortRowOrOut6: next = m_nCount == 0 ? OUT6 : static_cast<int>(PortRowOrScroll()); break;
    case kFirstPort:
      if (m_nCount == 0) {
        next = SB1;
      } else {
        memory.focusRow = 0;
        next = P0;
      }
      break;
    case kCardStep: next = CardStep(id - P0, key == static_cast<int>(KEY_DOWN)); break;
    case kSampleStep: next = SampleStep(f, key); break;
    case kFirstSample:
      // Entering at S0 must reset the group, or the next Right or Left would start from a stale
      // one.
      memory.sampleGroup = 0;
      next = S0;
      break;
    // Group 2 holds the short names of the lower block, so it gives S0 + 15. The clamp keeps the
    // remembered group inside the table.
    case kGroupBottom: next = kGroupBottomCells[static_cast<size_t>(std::clamp(memory.sampleGroup, 0, 3))]; break;
    default: break;
  }
  // CardStep and SampleStep answer kNone when the focus should stay, even if they have scrolled
  // the list.
  if (next <= 0) return;
  // Card rows take the route that also remembers the row.
  if (IsPortCell(next))
    FocusPortRow(next - P0);
  else
    FocusControl(static_cast<ui::UINT>(next));
}

void CFUnitName::OnJog(int steps, bool shift) {
  const ui::UINT f = GetSkinHost().GetFocusId();
  const int id = static_cast<int>(f);
  // With the focus elsewhere the wheel does nothing.
  if (IsPortCell(id)) JogCardList(id - P0, steps, shift);
  else if (IsSampleCell(id)) JogSampleList(f, steps, shift);
}

// The wheel walks the card list; at an edge the list scrolls and the focus stays on the edge.
void CFUnitName::JogCardList(int r, int steps, bool shift) {
  UnitNameMemoryState& memory = UnitNameMemory();
  const int step = shift ? UNIT_NAME_ROWS : 1;
  int next = r;
  // Only the sign of steps counts: a turn of 3 moves as far as a turn of 1. Positive turns go
  // toward the start of the list.
  if (steps >= 1) {
    if (r + memory.top <= 0) return;
    next = r - step;
    if (next < 0) {
      // The overshoot becomes the scroll distance: row 0 with top 5 and a step of 1 gives next -1,
      // so the list is asked for top 4 and the focus ends on row 0.
      ScrollCardList(memory.top + next);
      next = 0;
    }
  } else {
    if (r + memory.top >= m_nCount - 1) return;
    next = r + step;
    if (next > UNIT_NAME_ROWS - 1) {
      ScrollCardList(memory.top + next - (UNIT_NAME_ROWS - 1));
      next = UNIT_NAME_ROWS - 1;
    }
    // A Shift step can run past the last entry. top is read again after the scroll, so with 3
    // entries and top 0 the focus stops at row 2.
    next = std::min(next, m_nCount - 1 - memory.top);
  }
  FocusPortRow(next);
}

void CFUnitName::JogSampleList(ui::UINT f, int steps, bool shift) {
  UnitNameMemoryState& memory = UnitNameMemory();
  const int id = static_cast<int>(f);
  const int column = id >= L0 ? 1 : 0;
  const int i = id - (column ? L0 : S0);
  const int step = shift ? UNIT_NAME_SAMPLE_BLOCK : 1;
  int next = i;
  if (steps >= 1) {
    if (memory.sampleStart + i <= 0) return;
    next = i - step;
    // Scrolling by one position moves the samples a block, so next is shifted by a block to stay
    // on course: from cell 0, next is -1 and becomes 7, which then shows the sample just before.
    if (next < 0 && memory.samplePosition > 0) {
      ScrollSampleList(memory.samplePosition - 1, true);
      next += UNIT_NAME_SAMPLE_BLOCK;
    }
  } else {
    if (memory.sampleStart + i >= SAMPLE_NAME_COUNT - 1) return;
    next = i + step;
    // The mirror case: from cell 15, next is 16 and becomes 8 after the scroll.
    if (next > UNIT_NAME_SAMPLE_ROWS - 1 && memory.samplePosition < UNIT_NAME_SAMPLE_POSITIONS - 1) {
      ScrollSampleList(memory.samplePosition + 1, true);
      next -= UNIT_NAME_SAMPLE_BLOCK;
    }
  }
  // Catches a step that the list could not scroll for, such as a Shift step from cell 3 at the
  // start: -5 becomes 0.
  next = std::clamp(next, 0, UNIT_NAME_SAMPLE_ROWS - 1);
  // Keeps the group in agreement with the cell for the cursor keys: long cell 9 lies in the second
  // block, giving 1 * 2 + 1 = 3.
  memory.sampleGroup = (next / UNIT_NAME_SAMPLE_BLOCK) * 2 + column;
  FocusControl((column ? UNIT_NAME_LONG_FIRST_ID : UNIT_NAME_SHORT_FIRST_ID) + static_cast<ui::UINT>(next));
}

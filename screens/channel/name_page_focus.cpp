/*
 * Moves the focus on the NAME page by cursor keys, Enter, page keys and the wheel. The host's
 * focus id is where each move starts: OnKey reads it, FocusTarget turns it and the key into a
 * target, and the focusing methods write the new id back. Cells work out their neighbours and may
 * scroll the list instead, while buttons and scroll bars take theirs from a fixed table. Keyboard
 * keys are moved by the keyboard unless that table overrides it. Focused cells are also noted in
 * the side's memory, so a move from a button can return to the same row.
 */
#include <algorithm>
#include <array>

#include "controls/base/skin_host.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/name_page.h"
#include "screens/channel/name_page_layout.h"

using namespace namepage;

namespace {

// Targets of the fixed controls besides plain ids.
constexpr int kNone = 0;               // no move
// The special targets are negative so that they cannot be mistaken for a control id. FocusTarget
// resolves the others to ids; this one passes through, and OnKey then leaves the focus to the
// keyboard.
constexpr int kKeyboardMove = -1;      // the keyboard's own move stands
constexpr int kSideFirstKind = -2;     // INPUT CH on the input side, MIX on the output side
constexpr int kChannelRowShort = -3;   // the remembered row's short cell (long for DCA)
constexpr int kChannelRowLong = -4;    // the remembered row's long cell
constexpr int kChannelTopRow = -5;     // row 0 of the remembered channel column
constexpr int kSampleLine = -6;        // the left short sample cell on the selected sample's line
constexpr int kSampleBottom = -7;      // the bottom cell of the remembered sample column
constexpr int kDcaUp = -8;             // STEREO on the output side, INPUT CH on the input side
constexpr int kDcaDown = -9;           // UNIT NAME COPY on the input side

// The order up, down, right, left is that of the key codes, which index the four targets in
// FocusTarget.
struct FixedFocusRow {
  ui::UINT id;
  int up, down, right, left;
};
// Ids are unsigned, but the targets must share a signed type with the special values.
constexpr int kId(ui::UINT id) { return static_cast<int>(id); }
constexpr ui::UINT kKind(int k) { return NAME_KIND_FIRST_ID + static_cast<ui::UINT>(k); }

// Rows: the page's buttons, scroll bars and the keyboard keys whose moves the page decides:
// where Up, Down, Right and Left go.
constexpr std::array<FixedFocusRow, 19> kFixedFocus = {{
    {NAME_LIBRARY_ID, kNone, kChannelTopRow, kId(NAME_CHANNEL_SCROLL_ID), kSideFirstKind},
    {kKind(NAME_LIST_INPUT), kId(NAME_LIBRARY_ID), kId(kKind(NAME_LIST_DCA)), kChannelRowShort, kNone},
    {kKind(NAME_LIST_MIX), kId(NAME_LIBRARY_ID), kId(kKind(NAME_LIST_MATRIX)), kChannelRowShort, kNone},
    {kKind(NAME_LIST_MATRIX), kId(kKind(NAME_LIST_MIX)), kId(kKind(NAME_LIST_STEREO)), kChannelRowShort, kNone},
    {kKind(NAME_LIST_STEREO), kId(kKind(NAME_LIST_MATRIX)), kId(kKind(NAME_LIST_DCA)), kChannelRowShort, kNone},
    {kKind(NAME_LIST_DCA), kDcaUp, kDcaDown, kChannelRowShort, kNone},
    {NAME_UNIT_COPY_ID, kId(kKind(NAME_LIST_DCA)), kNone, kChannelRowShort, kNone},
    {NAME_CHANNEL_SCROLL_ID, kId(NAME_LIBRARY_ID), kNone, kId(NAME_TO_CHANNEL_ID), kChannelRowLong},
    {NAME_TO_SAMPLE_ID, kNone, kId(NAME_TO_CHANNEL_ID), kSampleLine, kId(NAME_CHANNEL_SCROLL_ID)},
    {NAME_TO_CHANNEL_ID, kId(NAME_TO_SAMPLE_ID), kId(NAME_SAMPLE_SCROLL_ID), kId(NAME_SAMPLE_SCROLL_ID),
     kId(NAME_CHANNEL_SCROLL_ID)},
    {NAME_SAMPLE_SCROLL_ID, kSampleBottom, kId(NAME_ENTER_ID), kNone, kId(NAME_TO_CHANNEL_ID)},
    {NAME_ENTER_ID, kId(NAME_SAMPLE_SCROLL_ID), kId(NAME_KEY_PASTE_ID), kId(NAME_KEY_INS_ID), kId(NAME_CHANNEL_SCROLL_ID)},
    {NAME_KEY_INS_ID, kId(NAME_ENTER_ID), kKeyboardMove, kKeyboardMove, kKeyboardMove},
    {NAME_KEY_DEL_ID, kId(NAME_ENTER_ID), kKeyboardMove, kKeyboardMove, kKeyboardMove},
    {NAME_KEY_CLEAR_ID, kId(NAME_ENTER_ID), kKeyboardMove, kKeyboardMove, kKeyboardMove},
    {NAME_KEY_LEFT_ID, kId(NAME_ENTER_ID), kKeyboardMove, kKeyboardMove, kKeyboardMove},
    {NAME_KEY_RIGHT_ID, kId(NAME_ENTER_ID), kKeyboardMove, kKeyboardMove, kKeyboardMove},
    {NAME_KEY_PASTE_ID, kId(NAME_ENTER_ID), kKeyboardMove, kKeyboardMove, kId(NAME_CHANNEL_SCROLL_ID)},
    {NAME_KEY_COPY_ID, kKeyboardMove, kKeyboardMove, kKeyboardMove, kId(NAME_CHANNEL_SCROLL_ID)},
}};
// The MODE key has its row outside the table, and FocusTarget picks it before searching there.
constexpr FixedFocusRow kModeKeyFocus{NAME_KEY_MODE_ID, kKeyboardMove, kKeyboardMove, kKeyboardMove,
                                      kId(NAME_CHANNEL_SCROLL_ID)};

bool InRange(ui::UINT id, ui::UINT first, int count) { return id >= first && id < first + static_cast<ui::UINT>(count); }
// Both ends belong to the range, so every keyboard key id must lie between these two.
bool IsKeyboardKey(ui::UINT id) { return id >= NAME_KEYBOARD_ID && id <= NAME_KEY_MODE_ID; }

}  // namespace

// ---- Focusing -----------------------------------------------------------------------------

void CFName::FocusControl(ui::UINT id) {
  // The host gets the id first, even if no window carries it, because the next key or wheel step
  // starts from the host's id.
  GetSkinHost().SetFocusId(id);
  if (ui::Window* w = FindDescendant(id)) w->SetFocus();
}

void CFName::FocusChannelCell(bool longName, int r) {
  // DCAs are focused in the long column only, so a request for a short cell is redirected before
  // it is remembered.
  if (m_nKind == NAME_LIST_DCA) longName = true;
  r = std::clamp(r, 0, NAME_PAGE_ROWS - 1);
  NamePageSideMemory& memory = Memory();
  memory.focusLong = longName ? 1 : 0;
  memory.focusRow = r;
  FocusControl((longName ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID) + static_cast<ui::UINT>(r));
}

// Cells 0-15 run down the left column, then the right; cells 16-31 are their long names.
void CFName::FocusSampleCell(int cell) {
  // Cell 10 is the short name in row 10, quadrant 2; cell 26 is the long name in the same row,
  // quadrant 3.
  const bool longName = cell >= NAME_PAGE_SAMPLE_ROWS;
  const int r = cell % NAME_PAGE_SAMPLE_ROWS;
  Memory().sampleQuadrant = (r / NAME_PAGE_SAMPLE_COLUMN) * 2 + (longName ? 1 : 0);
  FocusControl((longName ? NAME_SAMPLE_LONG_ID : NAME_SAMPLE_SHORT_ID) + static_cast<ui::UINT>(r));
}

ui::UINT CFName::RememberedChannelCell() const {
  const NamePageSideMemory& memory = NamePageMemory().side[m_bInputSide ? 0 : 1];
  // The DCA list forces the long column for the answer only; the remembered column is not altered.
  const bool longName = memory.focusLong != 0 || m_nKind == NAME_LIST_DCA;
  return (longName ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID) + static_cast<ui::UINT>(memory.focusRow);
}

ui::UINT CFName::RememberedSampleCell() const {
  const int quadrant = NamePageMemory().side[m_bInputSide ? 0 : 1].sampleQuadrant;
  // Only the quadrant is remembered, not the line, so the answer is the bottom cell of that
  // column: quadrant 3 gives row 15 and the id 1936 + 15 = 1951.
  const int r = (quadrant / 2) * NAME_PAGE_SAMPLE_COLUMN + NAME_PAGE_SAMPLE_COLUMN - 1;
  return ((quadrant % 2) ? NAME_SAMPLE_LONG_ID : NAME_SAMPLE_SHORT_ID) + static_cast<ui::UINT>(r);
}

// ---- Moves --------------------------------------------------------------------------------

// A channel cell's move: the new focus id, 0 for none. Scrolling keeps the focus where it is.
int CFName::ChannelCellMove(bool longName, int r, int code, bool shift) {
  const int here = static_cast<int>((longName ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID)) + r;
  switch (code) {
    case KEY_UP:
      if (shift) return kId(NAME_LIBRARY_ID);
      if (r > 0) return here - 1;
      // From the top row the list moves under the focus. Returning the same id makes OnKey leave
      // the focus alone; at the top of the list the move goes on to the library button.
      if (m_nTop > MinTop() && m_ChannelScroll.IsEnabled()) {
        ScrollChannelList(m_nTop - 1);
        return here;
      }
      return kId(NAME_LIBRARY_ID);
    case KEY_DOWN: {
      if (shift) return kNone;
      // Bounded by the filled rows, not by the 24 on screen, so the focus cannot step down onto a
      // blank row of a short list.
      if (r + 1 < FilledRows()) return here + 1;
      int min = 0, max = 0;
      m_ChannelScroll.GetRange(min, max);
      // Scrolls only from the last row on screen and only while more rows follow below.
      if (r == NAME_PAGE_ROWS - 1 && m_ChannelScroll.IsEnabled() && m_nTop < max) {
        ScrollChannelList(m_nTop + 1);
        return here;
      }
      return kNone;
    }
    case KEY_LEFT:
      // Left goes from the long cell to the short one and from there to the button of the shown
      // list. A DCA cell goes straight to the button.
      if (longName && m_nKind != NAME_LIST_DCA) return kId(NAME_SHORT_CELL_ID) + r;
      return kId(KindButtonId(m_nKind));
    // This is Right, as OnKey lets no code beyond the four directions through. Shift skips the
    // long cell and goes to the scroll bar at once.
    default:
      if (!longName && !shift) return kId(NAME_LONG_CELL_ID) + r;
      return kId(NAME_CHANNEL_SCROLL_ID);
  }
}

// A sample cell's move (cell 0-15 of the run, long or short column).
int CFName::SampleCellMove(int cell, int code, bool shift) {
  // Left and Right walk a line across both blocks, short, long, short, long. From cell 17, the
  // long name in row 1, Right leads to the short name in row 9, id 1913; Left from there leads
  // back.
  const bool longName = cell >= NAME_PAGE_SAMPLE_ROWS;
  const int r = cell % NAME_PAGE_SAMPLE_ROWS;
  const bool right = r >= NAME_PAGE_SAMPLE_COLUMN;
  const int line = r % NAME_PAGE_SAMPLE_COLUMN;
  auto id = [](bool longCell, int row) {
    return static_cast<int>((longCell ? NAME_SAMPLE_LONG_ID : NAME_SAMPLE_SHORT_ID)) + row;
  };
  switch (code) {
    case KEY_UP: return shift || line == 0 ? kNone : id(longName, r - 1);
    case KEY_DOWN:
      return shift || line == NAME_PAGE_SAMPLE_COLUMN - 1 ? kId(NAME_SAMPLE_SCROLL_ID) : id(longName, r + 1);
    case KEY_LEFT:
      if (longName) return id(false, r);
      if (right) return id(true, r - NAME_PAGE_SAMPLE_COLUMN);
      // Shift leaves the list directly; without it the samples scroll back first until the start
      // is reached.
      if (shift) return kId(NAME_TO_SAMPLE_ID);
      if (m_nSampleTop > 0) {
        // One position back moves the samples by 8, a whole block, while the focus keeps its cell.
        ScrollSampleList(m_nSampleTop / NAME_PAGE_SAMPLE_COLUMN - 1);
        return id(longName, r);
      }
      return kId(NAME_TO_SAMPLE_ID);
    default:
      if (shift) return kNone;
      if (!longName) return id(true, r);
      if (!right) return id(false, r + NAME_PAGE_SAMPLE_COLUMN);
      // The last position is 30, where sample 255 is in view, so there is nothing further to the
      // right.
      if (m_nSampleTop / NAME_PAGE_SAMPLE_COLUMN < NAME_PAGE_SAMPLE_POSITIONS - 1) {
        ScrollSampleList(m_nSampleTop / NAME_PAGE_SAMPLE_COLUMN + 1);
        return id(longName, r);
      }
      return kNone;
  }
}

int CFName::FocusTarget(ui::UINT id, int code, bool shift) {
  if (InRange(id, NAME_SHORT_CELL_ID, NAME_PAGE_ROWS)) return ChannelCellMove(false, static_cast<int>(id - NAME_SHORT_CELL_ID), code, shift);
  if (InRange(id, NAME_LONG_CELL_ID, NAME_PAGE_ROWS)) return ChannelCellMove(true, static_cast<int>(id - NAME_LONG_CELL_ID), code, shift);
  if (InRange(id, NAME_SAMPLE_SHORT_ID, NAME_PAGE_SAMPLE_ROWS))
    return SampleCellMove(static_cast<int>(id - NAME_SAMPLE_SHORT_ID), code, shift);
  // Adding 16 turns a long cell into cells 16-31, the numbering SampleCellMove expects.
  if (InRange(id, NAME_SAMPLE_LONG_ID, NAME_PAGE_SAMPLE_ROWS))
    return SampleCellMove(static_cast<int>(id - NAME_SAMPLE_LONG_ID) + NAME_PAGE_SAMPLE_ROWS, code, shift);

  const FixedFocusRow* row = id == NAME_KEY_MODE_ID ? &kModeKeyFocus : nullptr;
  for (const FixedFocusRow& r : kFixedFocus)
    if (r.id == id) row = &r;
  // Keys without a row keep the keyboard's move; any other unknown id has no move at all.
  if (!row) return IsKeyboardKey(id) ? kKeyboardMove : kNone;
  const std::array<int, 4> targets = {row->up, row->down, row->right, row->left};
  // The code is used as an index without a check, so callers must pass only the four directions.
  // OnKey filters the rest out.
  const int target = targets[static_cast<size_t>(code)];
  const NamePageSideMemory& memory = NamePageMemory().side[m_bInputSide ? 0 : 1];
  // Kept at 0 for an empty list, so the limits below cannot give a row of -1.
  const int lastRow = std::max(FilledRows() - 1, 0);
  switch (target) {
    case kSideFirstKind: return kId(KindButtonId(m_bInputSide ? NAME_LIST_INPUT : NAME_LIST_MIX));
    case kDcaUp: return kId(KindButtonId(m_bInputSide ? NAME_LIST_INPUT : NAME_LIST_STEREO));
    case kDcaDown: return m_bInputSide ? kId(NAME_UNIT_COPY_ID) : kNone;
    // Taking the row off the remembered id leaves row 0 of its column: long row 5 is 1877, and
    // 1877 - 5 = 1872.
    case kChannelTopRow: return kId(RememberedChannelCell()) - memory.focusRow;
    case kChannelRowShort:
      // The remembered row may come from a longer list. With row 20 remembered and 4 rows filled,
      // the focus goes to row 3, id 1843.
      return kId(m_nKind == NAME_LIST_DCA ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID) + std::min(memory.focusRow, lastRow);
    case kChannelRowLong: return kId(NAME_LONG_CELL_ID) + std::min(memory.focusRow, lastRow);
    case kSampleLine: return kId(NAME_SAMPLE_SHORT_ID) + m_nSampleRow % NAME_PAGE_SAMPLE_COLUMN;
    case kSampleBottom: return kId(RememberedSampleCell());
    default: return target;
  }
}

void CFName::EnterOn(ui::UINT id) {
  const int n = static_cast<int>(id);
  if (n == EditedCellId()) {
    // A sample edit ran in plain mode, so the keyboard goes back to the mode of the shown list.
    if (m_nEditTarget == NAME_EDIT_SAMPLE) SetKeyboardModeForKind();
    CommitEdit();
    return;
  }
  if (InRange(id, NAME_SHORT_CELL_ID, NAME_PAGE_ROWS) || InRange(id, NAME_LONG_CELL_ID, NAME_PAGE_ROWS)) {
    const bool longName = id >= NAME_LONG_CELL_ID;
    SetKeyboardModeForKind();
    EditChannelName(longName, static_cast<int>(id - (longName ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID)));
    return;
  }
  if (InRange(id, NAME_SAMPLE_SHORT_ID, NAME_PAGE_SAMPLE_ROWS) || InRange(id, NAME_SAMPLE_LONG_ID, NAME_PAGE_SAMPLE_ROWS)) {
    const bool longName = id >= NAME_SAMPLE_LONG_ID;
    // Same mode choice as a click on a sample cell, so both ways in edit alike.
    m_Keyboard.SetMode(NAME_MODE_PLAIN);
    EditSampleName(longName, static_cast<int>(id - (longName ? NAME_SAMPLE_LONG_ID : NAME_SAMPLE_SHORT_ID)));
    return;
  }
  if (id == NAME_LIBRARY_ID || InRange(id, NAME_KIND_FIRST_ID, NAME_LIST_KINDS) || id == NAME_ENTER_ID ||
      id == NAME_TO_SAMPLE_ID || id == NAME_TO_CHANNEL_ID || id == NAME_UNIT_COPY_ID) {
    const CCButton& button = Button(id);
    // Takes the same path as a click. The state 1 matters for the kind buttons, which ignore any
    // other, and a disabled button does not react.
    if (button.IsEnabled()) SendMessage(WMU_CONTROL_CLICKED, id, 1);
  }
}

void CFName::OnKey(int code, bool shift) {
  const ui::UINT id = GetSkinHost().GetFocusId();
  // The keyboard acts first, on the id read above. FocusTarget still works from that old id, so a
  // row in the table can override the move: Up on INS goes to ENTER.
  if (IsKeyboardKey(id) && (code <= static_cast<int>(KEY_LEFT) || code == static_cast<int>(KEY_ENTER))) m_Keyboard.OnCursorKey(id, code);
  if (code == static_cast<int>(KEY_ENTER)) {
    // On a keyboard key the press has already been handled by the keyboard above.
    if (!IsKeyboardKey(id)) EnterOn(id);
    return;
  }
  if (code == static_cast<int>(KEY_PAGE_UP) || code == static_cast<int>(KEY_PAGE_DOWN)) {
    // Page keys act only on a focused scroll bar and are dropped everywhere else.
    CCScrollBar* bar = id == NAME_CHANNEL_SCROLL_ID ? &m_ChannelScroll : id == NAME_SAMPLE_SCROLL_ID ? &m_SampleScroll : nullptr;
    if (bar) bar->ScrollBy(code == static_cast<int>(KEY_PAGE_UP) ? 1 : -1);
    return;
  }
  if (code > static_cast<int>(KEY_LEFT)) return;
  const int target = FocusTarget(id, code, shift);
  // Covers three cases: 0 for no move, a negative value when the keyboard has moved by itself, and
  // the same id when the list scrolled under the focus.
  if (target <= 0 || static_cast<ui::UINT>(target) == id) return;
  const ui::UINT next = static_cast<ui::UINT>(target);
  // Cells go through their own focusing methods so that the side's memory is updated; FocusControl
  // alone would leave the old cell remembered.
  if (InRange(next, NAME_SHORT_CELL_ID, NAME_PAGE_ROWS)) {
    FocusChannelCell(false, static_cast<int>(next - NAME_SHORT_CELL_ID));
  } else if (InRange(next, NAME_LONG_CELL_ID, NAME_PAGE_ROWS)) {
    FocusChannelCell(true, static_cast<int>(next - NAME_LONG_CELL_ID));
  } else if (InRange(next, NAME_SAMPLE_SHORT_ID, NAME_PAGE_SAMPLE_ROWS)) {
    FocusSampleCell(static_cast<int>(next - NAME_SAMPLE_SHORT_ID));
  } else if (InRange(next, NAME_SAMPLE_LONG_ID, NAME_PAGE_SAMPLE_ROWS)) {
    FocusSampleCell(static_cast<int>(next - NAME_SAMPLE_LONG_ID) + NAME_PAGE_SAMPLE_ROWS);
  } else if (IsKeyboardKey(next)) {
    // The keyboard draws focus on its keys itself, so it is told the key besides the host.
    GetSkinHost().SetFocusId(next);
    m_Keyboard.FocusKey(next);
  } else {
    FocusControl(next);
  }
}

// ---- The wheel ----------------------------------------------------------------------------

void CFName::OnJog(int steps, bool shift) {
  const ui::UINT id = GetSkinHost().GetFocusId();
  if (id == NAME_CHANNEL_SCROLL_ID || id == NAME_SAMPLE_SCROLL_ID) {
    (id == NAME_CHANNEL_SCROLL_ID ? m_ChannelScroll : m_SampleScroll).ScrollBy(-steps);
    return;
  }
  // On the cells only the direction counts: a turn of 3 steps moves as far as a turn of 1, and
  // Shift makes the move longer.
  const bool up = steps >= 0;
  if (InRange(id, NAME_SHORT_CELL_ID, NAME_PAGE_ROWS) || InRange(id, NAME_LONG_CELL_ID, NAME_PAGE_ROWS)) {
    const bool longName = id >= NAME_LONG_CELL_ID;
    const int r = static_cast<int>(id - (longName ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID));
    const int n = shift ? kJogShiftRows : 1;
    const int target = up ? r - n : r + n;
    const int last = std::max(FilledRows() - 1, 0);
    int min = 0, max = 0;
    m_ChannelScroll.GetRange(min, max);
    if (target < 0) {
      // The overshoot is scrolled and the focus waits in row 0: with top row 10 and target -3 the
      // new top is 7. It stops at 0.
      if (m_ChannelScroll.IsEnabled()) ScrollChannelList(std::max(m_nTop + target, 0));
      FocusChannelCell(longName, 0);
    } else if (target > last) {
      if (m_ChannelScroll.IsEnabled()) {
        // Only the part beyond the last row scrolls: top 10, target 24 and last row 23 give a top
        // of 11.
        const int next = m_nTop + target - last;
        // Past the end the list stops at its last full page, 112 - 24 = 88 for the input channels,
        // and a list shorter than the page stays at 0.
        ScrollChannelList(next > max ? std::max(m_nCount - NAME_PAGE_ROWS, 0) : next);
      }
      FocusChannelCell(longName, last);
    } else {
      FocusChannelCell(longName, target);
    }
    return;
  }
  const bool shortSample = InRange(id, NAME_SAMPLE_SHORT_ID, NAME_PAGE_SAMPLE_ROWS);
  if (!shortSample && !InRange(id, NAME_SAMPLE_LONG_ID, NAME_PAGE_SAMPLE_ROWS)) return;
  const bool longName = !shortSample;
  const int cell = static_cast<int>(id - (longName ? NAME_SAMPLE_LONG_ID : NAME_SAMPLE_SHORT_ID));
  // The sums below use rows 0-15 for both columns; this offset brings the long column back for
  // FocusSampleCell.
  const int longOffset = longName ? NAME_PAGE_SAMPLE_ROWS : 0;
  const int n = shift ? NAME_PAGE_SAMPLE_COLUMN : 1;
  const int target = up ? cell - n : cell + n;
  const int position = m_nSampleTop / NAME_PAGE_SAMPLE_COLUMN;
  const int maxPosition = NAME_PAGE_SAMPLE_POSITIONS - 1;
  const int lastCell = std::min(NAME_PAGE_SAMPLE_ROWS - 1, SAMPLE_NAME_COUNT - 1 - m_nSampleTop);
  if (target < 0) {
    // With top 16 and target -1 the wanted sample is 15, so the position becomes 1 and the top 8.
    // Row 7 then shows sample 15, which is why the focus goes to the bottom of the left block.
    const int next = std::max((m_nSampleTop + target) / NAME_PAGE_SAMPLE_COLUMN, 0);
    if (position == 0) return;
    ScrollSampleList(next);
    if (!shift) FocusSampleCell(NAME_PAGE_SAMPLE_COLUMN - 1 + longOffset);
  } else if (target > lastCell) {
    // The -1 puts the wanted sample in the right block: top 0 and target 16 give position 1, and
    // row 8 then shows sample 16. With Shift the cell stays and the list moves by 8 beneath it.
    const int wanted = (m_nSampleTop + target) / NAME_PAGE_SAMPLE_COLUMN - 1;
    ScrollSampleList(std::min(wanted, maxPosition));
    // At the last position the wanted one would be 31, so neither the list nor the focus moves.
    if (!shift && wanted <= maxPosition) FocusSampleCell(NAME_PAGE_SAMPLE_COLUMN + longOffset);
  } else {
    FocusSampleCell(target + longOffset);
  }
}

// Cursor keys and the wheel on the recall selection grid: the cursor walks the cells, scrolls
// a list when it reaches its edge and jumps with Shift.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/window_messages.h"
#include "screens/scene/recall_grid.h"

namespace {

constexpr int kRecallLastRow = RECALL_ROWS - 1;
constexpr int kRecallGeqLastRow = 11;
constexpr int kRecallDcaLastRow = 5;
constexpr int kRecallEffLastRow = 3;
// Effect row 0 stands beside GEQ row 8, so Left and Right add or subtract this to stay level.
constexpr int kRecallEffGeqOffset = 8;
constexpr int kRecallGeqRowsBesideDca = 6;
constexpr int kRecallUnitsRowFromR = 12;   // from here RECALL SAFE's bar goes to MUTE MASTER
constexpr int kRecallShiftJump = 16;
// At first row 80, row 15 is input 95, the last mono one. Further down row 15 is the hidden half
// of a stereo pair, so the cursor stops at row 14. For outputs, first row 56 puts output 71, the
// last before the STEREO buses, on row 15.
constexpr int kRecallInputScrollRowTop = 80;   // scrolling at row 15 up to this first row
constexpr int kRecallOutputScrollRowTop = 56;
// The last channels the wheel moves from. Input 111 and output 75 are hidden rows, so those lists
// end one earlier, while the UNIT column has a cell on 111 too.
constexpr int kRecallWheelInputLast = 110;
constexpr int kRecallWheelUnitLast = 111;
constexpr int kRecallWheelOutputLast = 74;

bool IsListKind(RecallCellKind k) {
  return k == RECALL_INPUT_CH || k == RECALL_INPUT_GROUP || k == RECALL_UNIT || k == RECALL_OUTPUT_CH ||
         k == RECALL_OUTPUT_GROUP;
}
bool IsInputList(RecallCellKind k) { return k == RECALL_INPUT_CH || k == RECALL_INPUT_GROUP || k == RECALL_UNIT; }

// The list cell kind above a SET ALL / CLEAR ALL kind.
RecallCellKind ListKindOfAll(RecallCellKind k) {
  switch (k) {
    case RECALL_INPUT_CH_ALL: return RECALL_INPUT_CH;
    case RECALL_INPUT_GROUP_ALL: return RECALL_INPUT_GROUP;
    case RECALL_OUTPUT_CH_ALL: return RECALL_OUTPUT_CH;
    case RECALL_OUTPUT_GROUP_ALL: return RECALL_OUTPUT_GROUP;
    // Callers test IsAllKind first, so only RECALL_UNIT_ALL arrives here.
    default: return RECALL_UNIT;
  }
}
RecallCellKind AllKindOfList(RecallCellKind k) {
  switch (k) {
    case RECALL_INPUT_CH: return RECALL_INPUT_CH_ALL;
    case RECALL_INPUT_GROUP: return RECALL_INPUT_GROUP_ALL;
    case RECALL_OUTPUT_CH: return RECALL_OUTPUT_CH_ALL;
    case RECALL_OUTPUT_GROUP: return RECALL_OUTPUT_GROUP_ALL;
    default: return RECALL_UNIT_ALL;
  }
}
bool IsAllKind(RecallCellKind k) {
  return k == RECALL_INPUT_CH_ALL || k == RECALL_INPUT_GROUP_ALL || k == RECALL_OUTPUT_CH_ALL ||
         k == RECALL_OUTPUT_GROUP_ALL || k == RECALL_UNIT_ALL;
}

}  // namespace

// Tells whether a cell can be used on this page at the current scroll position. The answer for
// list rows changes with the lists' first rows, so it must be asked again after a scroll.
bool CRecallGrid::Exists(RecallCellKind kind, int row, int col) const {
  if (RecallCellId(kind, row, col) == 0) return false;
  const RecallGridMemory& m = Memory();
  switch (kind) {
    // The UNIT column depends on the page alone: unlike the other input cells, it exists on the
    // second row of a stereo pair too.
    case RECALL_UNIT:
    case RECALL_UNIT_ALL:
    case RECALL_MUTE_MASTER: return m_Binding.recallSafe;
    case RECALL_INPUT_CH:
    case RECALL_INPUT_GROUP: return !IsHiddenInputRow(m.inputFirst + row);
    case RECALL_OUTPUT_CH: return !IsHiddenOutputRow(m.outputFirst + row);
    case RECALL_OUTPUT_GROUP:
      return !IsHiddenOutputRow(m.outputFirst + row) &&
             !(col == RECALL_OUTPUT_TO_MTRX_COL && IsMatrixOutput(m.outputFirst + row));
    // The ALL columns have no CLEAR ALL.
    case RECALL_INPUT_GROUP_ALL:
    case RECALL_OUTPUT_GROUP_ALL: return !(col == 0 && row == 1);
    case RECALL_OTHER: return false;
    default: return true;
  }
}

// Id 0 means the move has no target and leaves the cursor where it is. The host's focus id is set
// before the control is looked up, because OnKey and OnJog start from that id and not from the
// window focus.
void CRecallGrid::MoveFocus(ui::UINT id) {
  SkinHost& host = GetSkinHost();
  if (id == 0 || !m_pPage) return;
  if (id != host.GetFocusId()) host.SetFocusId(id);
  ui::Window* w = m_pPage->GetDlgItem(id);
  if (!w) return;
  if (auto* b = dynamic_cast<CCButton*>(w)) b->TakeFocus();
  else w->SetFocus();
}

ui::UINT CRecallGrid::Id(RecallCellKind kind, int row, int col) const {
  return Exists(kind, row, col) ? RecallCellId(kind, row, col) : 0;
}

// Row r of a list, or the row above it when r is the hidden row of a stereo pair; a MATRIX row
// has no TO MTRX cell and gives its FADER cell.
ui::UINT CRecallGrid::ListRow(RecallCellKind kind, int row, int col) const {
  if (kind == RECALL_OUTPUT_GROUP && col == RECALL_OUTPUT_TO_MTRX_COL && row >= 0 && row < RECALL_ROWS &&
      IsMatrixOutput(Memory().outputFirst + row))
    col = RECALL_OUTPUT_FADER_COL;
  if (const ui::UINT id = Id(kind, row, col)) return id;
  // From row 0 this asks for row -1, which RecallCellId answers with 0, so no range check is
  // needed here.
  return Id(kind, row - 1, col);
}

ui::UINT CRecallGrid::TopButton(const RecallCell& f) const {
  const bool inputSide = f.kind == RECALL_INPUT_CH || (f.kind == RECALL_INPUT_GROUP && f.col <= 1);
  return inputSide ? m_Binding.topButtonInput : m_Binding.topButtonOther;
}

// Sends the page the same message as a click on the bar's arrow, so keys and mouse share one
// scroll path. SendMessage returns only after the message is handled, which lets callers look up
// rows straight afterwards.
void CRecallGrid::ScrollStep(bool input, bool down) {
  if (!m_pPage) return;
  CCScrollBar& bar = input ? m_InputBar : m_OutputBar;
  m_pPage->SendMessage(ui::WM_VSCROLL, down ? ui::SB_LINEDOWN : ui::SB_LINEUP, reinterpret_cast<ui::LPARAM>(&bar));
}

// Finds the target above cell f. Inside a list it may scroll first; the target is then looked up
// against the list's new position.
ui::UINT CRecallGrid::Up(const RecallCell& f, bool shift) {
  const RecallGridMemory& m = Memory();
  if (IsListKind(f.kind)) {
    const bool input = IsInputList(f.kind);
    const int first = input ? m.inputFirst : m.outputFirst;
    // The first row is copied before any scroll. Shift leaves the list from whatever row the
    // cursor is on, without scrolling it.
    if (shift || (f.row == 0 && first == 0)) return TopButton(f);
    if (f.row == 0) {
      ScrollStep(input, false);
      // With a scroll of two rows, the channel just above the old top row now stands on row 1.
      // ListRow gives row 0 instead when row 1 is hidden.
      return ListRow(f.kind, 1, f.col);
    }
    // Skips a hidden row: with the inputs at first row 96, Up from row 2 (input 98) finds row 1
    // (input 97) hidden and lands on row 0.
    if (const ui::UINT id = ListRow(f.kind, f.row - 1, f.col)) return id;
    return Id(f.kind, f.row - 2, f.col);
  }
  switch (f.kind) {
    case RECALL_GEQ:
    case RECALL_DCA:
      if (shift) return TopButton(f);
      return f.row == 0 ? 0 : Id(f.kind, f.row - 1, f.col);
    // The effects lie under the DCA groups, so their top row leads to the last DCA row in the same
    // column.
    case RECALL_EFF: return f.row == 0 ? Id(RECALL_DCA, kRecallDcaLastRow, f.col) : Id(f.kind, f.row - 1, f.col);
    case RECALL_MUTE_MASTER: return Id(RECALL_GEQ, kRecallGeqLastRow, 1);
    default: break;
  }
  // Shift on CLEAR ALL passes over SET ALL into the list. ListRow then picks row 14 if row 15 is
  // hidden, or FADER if the last row is a MATRIX output.
  if (IsAllKind(f.kind)) {
    if (f.row == 1 && !shift) return Id(f.kind, 0, f.col);
    return ListRow(ListKindOfAll(f.kind), kRecallLastRow, f.col);
  }
  return 0;
}

// Finds the target below cell f. A list scrolls until it reaches its last position, and only then
// does the cursor go on to SET ALL.
ui::UINT CRecallGrid::Down(const RecallCell& f, bool shift) {
  const RecallGridMemory& m = Memory();
  // The common exit below the GEQ, DCA and effect cells, also taken at once with Shift.
  const ui::UINT geqElse = m_Binding.recallSafe ? Id(RECALL_MUTE_MASTER, 0, 0)
                                                : Id(RECALL_OUTPUT_GROUP_ALL, 0, RECALL_OUTPUT_TO_MTRX_COL);
  if (IsListKind(f.kind)) {
    const bool input = IsInputList(f.kind);
    const int first = input ? m.inputFirst : m.outputFirst;
    const int lastFirst = input ? RECALL_INPUT_LAST_FIRST : RECALL_OUTPUT_LAST_FIRST;
    const int scrollTop = input ? kRecallInputScrollRowTop : kRecallOutputScrollRowTop;
    // The last row the cursor reaches before the list scrolls under it.
    const int scrollRow = f.kind == RECALL_UNIT ? kRecallLastRow : first <= scrollTop ? kRecallLastRow : kRecallLastRow - 1;
    const ui::UINT setAll = Id(AllKindOfList(f.kind), 0, f.kind == RECALL_INPUT_GROUP || f.kind == RECALL_OUTPUT_GROUP ? f.col : 0);
    if (!shift && f.row == scrollRow && first < lastFirst) {
      ScrollStep(input, true);
      // With a scroll of two rows, the next visible channel stands on row 14, whether the cursor
      // came from row 15 or from row 14 with a hidden row under it.
      return ListRow(f.kind, kRecallLastRow - 1, f.col);
    }
    if (shift || f.row == kRecallLastRow) return setAll;
    int row = f.row + 1;
    // Going from output 47 to 48 enters the MATRIX outputs, which have no TO MTRX cell, so the
    // cursor moves over to FADER.
    if (f.kind == RECALL_OUTPUT_GROUP && f.col == RECALL_OUTPUT_TO_MTRX_COL && IsMatrixOutput(m.outputFirst + row))
      return Id(f.kind, row, RECALL_OUTPUT_FADER_COL);
    // One extra step is enough, since a hidden row is followed by a visible one. At first row 96,
    // row 14 steps to 15 (input 111, hidden), then to 16, which is past the end and gives SET ALL.
    if (!Exists(f.kind, row, f.col)) ++row;
    return row > kRecallLastRow ? setAll : Id(f.kind, row, f.col);
  }
  if (IsAllKind(f.kind)) {
    const bool allColumn = (f.kind == RECALL_INPUT_GROUP_ALL || f.kind == RECALL_OUTPUT_GROUP_ALL) && f.col == 0;
    return f.row == 0 && !allColumn ? Id(f.kind, 1, f.col) : 0;
  }
  switch (f.kind) {
    case RECALL_INPUT_BAR:
      return m_Binding.recallSafe ? Id(RECALL_UNIT_ALL, 0, 0) : Id(RECALL_INPUT_GROUP_ALL, 0, RECALL_INPUT_SEND_COL);
    case RECALL_OUTPUT_BAR:
    case RECALL_MUTE_MASTER: return Id(RECALL_OUTPUT_GROUP_ALL, 0, RECALL_OUTPUT_TO_MTRX_COL);
    case RECALL_GEQ: return f.row < kRecallGeqLastRow && !shift ? Id(f.kind, f.row + 1, f.col) : geqElse;
    case RECALL_DCA:
      if (shift) return geqElse;
      return f.row < kRecallDcaLastRow ? Id(f.kind, f.row + 1, f.col) : Id(RECALL_EFF, 0, f.col);
    case RECALL_EFF: return f.row < kRecallEffLastRow && !shift ? Id(f.kind, f.row + 1, f.col) : geqElse;
    default: return 0;
  }
}

// Finds the target left of cell f. Shift skips the remaining group columns and goes to the ON/OFF
// column of the same block.
ui::UINT CRecallGrid::Left(const RecallCell& f, bool shift) {
  const int R = RememberedRow();
  const bool safe = m_Binding.recallSafe;
  switch (f.kind) {
    case RECALL_INPUT_CH:
    case RECALL_INPUT_CH_ALL: return safe ? 0 : m_Binding.modeFirst;
    case RECALL_INPUT_GROUP: return f.col > 0 && !shift ? Id(f.kind, f.row, f.col - 1) : Id(RECALL_INPUT_CH, f.row, 0);
    // UNIT has a cell on hidden rows but the SEND column does not, so from input 97 ListRow goes
    // to the row of input 96.
    case RECALL_UNIT: return ListRow(RECALL_INPUT_GROUP, f.row, RECALL_INPUT_SEND_COL);
    case RECALL_INPUT_GROUP_ALL:
      // The ALL column has no CLEAR ALL, so CLEAR ALL of the next column goes to its SET ALL. This
      // is tested before Shift.
      if (f.col == 1 && f.row == 1) return Id(f.kind, 0, 0);
      return f.col > 0 && !shift ? Id(f.kind, f.row, f.col - 1) : Id(RECALL_INPUT_CH_ALL, f.row, 0);
    // A bar has no row of its own, so the cursor returns to the remembered row.
    case RECALL_INPUT_BAR: return safe ? Id(RECALL_UNIT, R, 0) : ListRow(RECALL_INPUT_GROUP, R, RECALL_INPUT_SEND_COL);
    case RECALL_OUTPUT_CH: return Id(RECALL_INPUT_BAR, 0, 0);
    case RECALL_OUTPUT_GROUP: return f.col > 0 && !shift ? Id(f.kind, f.row, f.col - 1) : Id(RECALL_OUTPUT_CH, f.row, 0);
    case RECALL_OUTPUT_CH_ALL: return safe ? Id(RECALL_UNIT_ALL, f.row, 0) : Id(RECALL_INPUT_GROUP_ALL, f.row, RECALL_INPUT_SEND_COL);
    case RECALL_OUTPUT_GROUP_ALL:
      if (f.col == 1 && f.row == 1) return Id(f.kind, 0, 0);
      return f.col > 0 && !shift ? Id(f.kind, f.row, f.col - 1) : Id(RECALL_OUTPUT_CH_ALL, f.row, 0);
    // Tries TO MTRX, then FADER for a MATRIX row. If both are missing the row is hidden, so the
    // remembered row itself moves up one. With the outputs at first row 60 and R = 13 (output 73),
    // the cursor lands on row 12.
    case RECALL_OUTPUT_BAR: {
      if (const ui::UINT id = Id(RECALL_OUTPUT_GROUP, R, RECALL_OUTPUT_TO_MTRX_COL)) return id;
      if (const ui::UINT id = Id(RECALL_OUTPUT_GROUP, R, RECALL_OUTPUT_FADER_COL)) return id;
      if (R == 0) return 0;
      Memory().row = R - 1;
      return Id(RECALL_OUTPUT_GROUP, R - 1, RECALL_OUTPUT_TO_MTRX_COL);
    }
    case RECALL_GEQ: return f.col == 1 ? Id(f.kind, f.row, 0) : Id(RECALL_OUTPUT_BAR, 0, 0);
    case RECALL_DCA: return f.col == 1 ? Id(f.kind, f.row, 0) : Id(RECALL_GEQ, f.row, 1);
    case RECALL_EFF: return f.col == 1 ? Id(f.kind, f.row, 0) : Id(RECALL_GEQ, f.row + kRecallEffGeqOffset, 1);
    case RECALL_MUTE_MASTER: return Id(RECALL_OUTPUT_BAR, 0, 0);
    case RECALL_UNIT_ALL: return shift ? Id(RECALL_INPUT_GROUP_ALL, 0, 0) : Id(RECALL_INPUT_GROUP_ALL, f.row, RECALL_INPUT_SEND_COL);
    default: return 0;
  }
}

// Looks for a TO MTRX cell at growing distance, the row above before the row below. With first row
// 42, a start on row 8 finds row 5 (output 47), since rows 6 to 15 are MATRIX outputs. Rows
// outside the list give id 0 and are passed over. If the list shows only MATRIX outputs, the bar
// is the target.
ui::UINT CRecallGrid::NearestToMtrx(int row) const {
  for (int d = 1; d <= RECALL_ROWS - 2; ++d)
    for (int r : {row - d, row + d})
      if (const ui::UINT id = Id(RECALL_OUTPUT_GROUP, r, RECALL_OUTPUT_TO_MTRX_COL)) return id;
  return Id(RECALL_OUTPUT_BAR, 0, 0);
}

ui::UINT CRecallGrid::Right(const RecallCell& f, bool shift) {
  const int R = RememberedRow();
  const bool safe = m_Binding.recallSafe;
  switch (f.kind) {
    case RECALL_INPUT_CH: return Id(RECALL_INPUT_GROUP, f.row, 0);
    case RECALL_INPUT_GROUP:
      if (f.col < RECALL_INPUT_COLS - 1 && !shift) return Id(f.kind, f.row, f.col + 1);
      return safe ? Id(RECALL_UNIT, f.row, 0) : Id(RECALL_INPUT_BAR, 0, 0);
    case RECALL_UNIT: return Id(RECALL_INPUT_BAR, 0, 0);
    // SET ALL and CLEAR ALL both lead to row 0, the only cell the ALL column has.
    case RECALL_INPUT_CH_ALL: return Id(RECALL_INPUT_GROUP_ALL, 0, 0);
    case RECALL_INPUT_GROUP_ALL:
      if (shift) return Id(RECALL_OUTPUT_CH_ALL, f.row, 0);
      if (f.col < RECALL_INPUT_COLS - 1) return Id(f.kind, f.row, f.col + 1);
      return safe ? Id(RECALL_UNIT_ALL, f.row, 0) : Id(RECALL_INPUT_BAR, 0, 0);
    // Both lists share one remembered row, so R may be hidden in the output list; ListRow then
    // takes the row above.
    case RECALL_INPUT_BAR: return ListRow(RECALL_OUTPUT_CH, R, 0);
    case RECALL_OUTPUT_CH: return Id(RECALL_OUTPUT_GROUP, f.row, 0);
    case RECALL_OUTPUT_GROUP:
      if (f.col == RECALL_OUTPUT_COLS - 1 || shift) return Id(RECALL_OUTPUT_BAR, 0, 0);
      // The one column that can be missing here is TO MTRX on a MATRIX row.
      if (const ui::UINT id = Id(f.kind, f.row, f.col + 1)) return id;
      return NearestToMtrx(f.row);
    case RECALL_OUTPUT_CH_ALL: return Id(RECALL_OUTPUT_GROUP_ALL, 0, 0);
    case RECALL_OUTPUT_GROUP_ALL:
      if (f.col < RECALL_OUTPUT_COLS - 1 && !shift) return Id(f.kind, f.row, f.col + 1);
      return safe ? Id(RECALL_MUTE_MASTER, 0, 0) : Id(RECALL_OUTPUT_BAR, 0, 0);
    case RECALL_OUTPUT_BAR:
      if (safe && R >= kRecallUnitsRowFromR) return Id(RECALL_MUTE_MASTER, 0, 0);
      // The GEQs have only 12 rows, so remembered rows 12 to 15 go to row 11. On RECALL SAFE those
      // rows have already gone to MUTE MASTER.
      return Id(RECALL_GEQ, R > kRecallGeqLastRow ? kRecallGeqLastRow : R, 0);
    case RECALL_GEQ:
      if (f.col == 0) return Id(f.kind, f.row, 1);
      // GEQ rows 0 to 5 lead to the DCA row beside them, rows 6 and 7 to effect row 0, and rows 8
      // to 11 to effect rows 0 to 3.
      if (f.row < kRecallGeqRowsBesideDca) return Id(RECALL_DCA, f.row, 0);
      return Id(RECALL_EFF, f.row < kRecallEffGeqOffset ? 0 : f.row - kRecallEffGeqOffset, 0);
    case RECALL_DCA:
    case RECALL_EFF: return f.col == 0 ? Id(f.kind, f.row, 1) : 0;
    case RECALL_UNIT_ALL: return Id(RECALL_OUTPUT_CH_ALL, f.row, 0);
    default: return 0;
  }
}

// The page's own buttons that the cursor reaches.
ui::UINT CRecallGrid::PageButtonTarget(ui::UINT from, int key) const {
  const RecallGridBinding& b = m_Binding;
  const ui::UINT rowR = ListRow(RECALL_INPUT_CH, RememberedRow(), 0);
  // Either top button leads to the first row of the input list, whichever column the cursor left
  // from.
  if (key == KEY_DOWN && (from == b.topButtonInput || from == b.topButtonOther)) return Id(RECALL_INPUT_CH, 0, 0);
  // On RECALL SAFE the mode buttons are linked by Left and Right and have no way into the grid. On
  // SELECTIVE RECALL they are linked by Up and Down, and Right enters the input list at the
  // remembered row.
  if (b.recallSafe) {
    if (from == b.modeSecond && key == KEY_LEFT) return b.modeFirst;
    if (from == b.modeFirst && key == KEY_RIGHT) return b.modeSecond;
    return 0;
  }
  if (from == b.modeFirst && key == KEY_DOWN) return b.modeSecond;
  if (from == b.modeSecond && key == KEY_UP) return b.modeFirst;
  if ((from == b.modeFirst || from == b.modeSecond) && key == KEY_RIGHT) return rowR;
  return 0;
}

void CRecallGrid::OnKey(int key, bool shift) {
  const ui::UINT from = GetSkinHost().GetFocusId();
  const RecallCell f = RecallCellOf(from);
  ui::UINT to = 0;
  // A grid cell that does not exist at present is handled like a control outside the grid, so no
  // move starts from it.
  if (f.kind == RECALL_OTHER || !Exists(f)) {
    to = PageButtonTarget(from, key);
  } else {
    switch (key) {
      case KEY_UP: to = Up(f, shift); break;
      case KEY_DOWN: to = Down(f, shift); break;
      case KEY_LEFT: to = Left(f, shift); break;
      case KEY_RIGHT: to = Right(f, shift); break;
      default: return;
    }
  }
  if (to) MoveFocus(to);
}

// Wheel moves apply to list cells only. Just the sign of steps counts: a negative value goes down,
// and each call makes one move however large the value is.
void CRecallGrid::OnJog(int steps, bool shift) {
  const RecallCell f = RecallCellOf(GetSkinHost().GetFocusId());
  if (!IsListKind(f.kind) || !Exists(f) || steps == 0) return;
  const bool input = IsInputList(f.kind);
  RecallGridMemory& m = Memory();
  const int first = input ? m.inputFirst : m.outputFirst;
  const int ch = first + f.row;
  const bool down = steps < 0;
  // Stops at the end of the list, where the Down key would go on to SET ALL.
  if (down && (input ? ch >= (f.kind == RECALL_UNIT ? kRecallWheelUnitLast : kRecallWheelInputLast) : ch >= kRecallWheelOutputLast)) return;
  if (!down && input && ch == 0) return;
  // On SELECTIVE RECALL the wheel is let through at output 0, so without Shift it goes on to the
  // top button as the Up key does.
  if (!down && !input && m_Binding.recallSafe && ch == 0) return;
  if (!shift) {
    OnKey(down ? static_cast<int>(KEY_DOWN) : static_cast<int>(KEY_UP), false);
    return;
  }
  const int lastFirst = input ? RECALL_INPUT_LAST_FIRST : RECALL_OUTPUT_LAST_FIRST;
  int next = 0, row = 0;
  if (!down) {
    // Moves 16 channels up while keeping the list's first row even, so that stereo pairs stay
    // together. From channel 37, t = 21 gives first row 20 and row 1. From channel 5, t = -11 is
    // odd but negative, so row 0 of the clamped list is taken.
    const int t = ch - kRecallShiftJump;
    const bool odd = (t % 2) != 0;
    next = odd ? ch - kRecallShiftJump - 1 : t;
    row = odd && t > 0 ? 1 : 0;
  } else {
    // Moves 16 channels down so that the target lands near the bottom. Channel 20 gives first row
    // 22 and row 14, channel 21 the same first row and row 15, which are channels 36 and 37.
    const int t = ch + kRecallShiftJump;
    next = (ch + 1) % 2 == 0 ? ch + 1 : ch + 2;
    const bool unit = f.kind == RECALL_UNIT;
    row = RECALL_ROWS - 2;
    // Once t is past the list's last first row, the input and output cells take row 14, as row 15
    // may be hidden. UNIT cells may still use row 15: from unit 100, t = 116 ends on row 15 of
    // first row 96, unit 111.
    if (t <= lastFirst || unit) row = (t % 2 != 0 || (unit && t >= kRecallWheelUnitLast)) ? kRecallLastRow : RECALL_ROWS - 2;
  }
  next = next < 0 ? 0 : next > lastFirst ? lastFirst : next;
  // The list must move before the checks below, because Exists judges a row by the list's current
  // first row.
  SetListFirst(input, next);
  int col = f.col;
  // Replaces a missing TO MTRX cell with FADER. On a hidden row the column to the left is missing
  // too, so the column stays and the next line goes to the even row, the visible half of the pair.
  if (!Exists(f.kind, row, col) && col > 0 && Exists(f.kind, row, col - 1)) --col;
  if (!Exists(f.kind, row, col)) row -= row % 2;
  MoveFocus(Id(f.kind, row, col));
}

// Stores the row that Left and Right use when the cursor leaves a scroll bar. RECALL SAFE takes
// UNIT in place of the other input cells, since UNIT is the column next to its input bar. Other
// cells leave the remembered row as it was.
void CRecallGrid::OnControlFocus() {
  const RecallCell f = RecallCellOf(GetSkinHost().GetFocusId());
  const bool remembered = m_Binding.recallSafe
                              ? (f.kind == RECALL_UNIT || f.kind == RECALL_OUTPUT_CH || f.kind == RECALL_OUTPUT_GROUP ||
                                 f.kind == RECALL_GEQ)
                              : (f.kind == RECALL_INPUT_CH || f.kind == RECALL_INPUT_GROUP || f.kind == RECALL_OUTPUT_CH ||
                                 f.kind == RECALL_OUTPUT_GROUP || f.kind == RECALL_GEQ);
  if (remembered && Exists(f)) Memory().row = f.row;
}

// The MUTE GROUP ASSIGN page's cursor keys: from every control to its neighbour and the grid
// and the MUTE SAFE row scrolling at their ends.
#include "platform/sys/program_messages.h"
#include "screens/processing/dca_mute/mute_group_assign_page.h"
#include "screens/processing/processing_page.h"

namespace {

ui::UINT Row(ui::UINT first, int r) { return first + static_cast<ui::UINT>(r); }

}  // namespace

// Cells are numbered row by row from MUTE_GRID_ID, so with 24 columns offset 50 is column 2 of row
// 2. They are reached through the grid and its cursor, other ids as controls of their own.
void CFMuteGroupAssign::MoveTo(ui::UINT id) {
  if (IsCellId(id)) {
    const int offset = static_cast<int>(id - MUTE_GRID_ID);
    FocusCell(offset % ASSIGN_COLUMNS, offset / ASSIGN_COLUMNS);
    return;
  }
  FocusControl(*this, id);
}

// Returns the id to focus, or 0 to stay put. It is more than a lookup: at the left and right ends
// of the grid and the MUTE SAFE row it also scrolls.
ui::UINT CFMuteGroupAssign::KeyTarget(ui::UINT f, int key, bool shift) {
  const int last = m_nRows - 1;
  const auto inRange = [&](ui::UINT first, int count) { return f >= first && f < first + static_cast<ui::UINT>(count); };
  const auto up = [&](ui::UINT first, int r) {
    // Shift goes straight to the mode button used last; a plain step up from the first row goes to
    // MUTE MASTER.
    if (shift) return MuteGroupMemory().lastMode;
    return r == 0 ? MUTE_MASTER_ID : Row(first, r - 1);
  };
  const bool atMax = Pos() >= ScrollMax();
  if (inRange(MUTE_ON_OFF_ID, m_nRows) || inRange(MUTE_CLEAR_ID, m_nRows)) {
    const bool onOff = inRange(MUTE_ON_OFF_ID, m_nRows);
    const ui::UINT first = onOff ? MUTE_ON_OFF_ID : MUTE_CLEAR_ID;
    const int r = static_cast<int>(f - first);
    switch (key) {
      case KEY_UP: return up(first, r);
      case KEY_DOWN:
        if (shift) return MUTE_SCROLL_ID;
        return r < last ? Row(first, r + 1) : Row(MUTE_SAFE_ID, ASSIGN_COLUMNS - 1);
      case KEY_RIGHT: return onOff ? Row(MUTE_CLEAR_ID, r) : 0;
      case KEY_LEFT:
        // From CLEAR, shift passes over the MUTE ON/OFF button and lands in the grid.
        if (onOff || shift) return CellId(ASSIGN_COLUMNS - 1, r);
        return Row(MUTE_ON_OFF_ID, r);
      default: return 0;
    }
  }
  if (IsCellId(f)) {
    const int c = static_cast<int>(f - MUTE_GRID_ID) % ASSIGN_COLUMNS;
    const int r = static_cast<int>(f - MUTE_GRID_ID) / ASSIGN_COLUMNS;
    switch (key) {
      case KEY_UP: return shift ? MuteGroupMemory().lastMode : (r == 0 ? MUTE_MASTER_ID : CellId(c, r - 1));
      case KEY_DOWN: return shift || r == last ? Row(MUTE_SAFE_ID, c) : CellId(c, r + 1);
      case KEY_RIGHT:
        if (shift) return Row(MUTE_ON_OFF_ID, r);
        if (c < ASSIGN_COLUMNS - 1) return CellId(c + 1, r);
        if (atMax) return Row(MUTE_ON_OFF_ID, r);
        // The cursor stays in the last column while the channels move under it. At position 3 it
        // is on channel index 26; after the scroll the same cell shows 27.
        ScrollTo(Pos() + 1);
        return CellId(c, r);
      case KEY_LEFT:
        if (shift) return 0;
        if (c > 0) return CellId(c - 1, r);
        if (Pos() == 0) return 0;
        ScrollTo(Pos() - 1);
        return CellId(c, r);
      default: return 0;
    }
  }
  if (inRange(MUTE_SAFE_ID, ASSIGN_COLUMNS)) {
    const int c = static_cast<int>(f - MUTE_SAFE_ID);
    switch (key) {
      case KEY_UP: return CellId(c, last);
      case KEY_DOWN: return MUTE_SCROLL_ID;
      case KEY_RIGHT:
        if (shift) return Row(MUTE_ON_OFF_ID, last);
        if (c < ASSIGN_COLUMNS - 1) return Row(MUTE_SAFE_ID, c + 1);
        if (atMax) return Row(MUTE_ON_OFF_ID, last);
        ScrollTo(Pos() + 1);
        // The same button keeps the focus and now stands for the next channel.
        return f;
      case KEY_LEFT:
        if (shift) return 0;
        if (c > 0) return Row(MUTE_SAFE_ID, c - 1);
        if (Pos() == 0) return 0;
        ScrollTo(Pos() - 1);
        return f;
      default: return 0;
    }
  }
  switch (f) {
    case MUTE_DIRECT_RECALL_ID: return key == KEY_DOWN ? MUTE_MASTER_ID : 0;
    case MUTE_MASTER_ID:
      if (key == KEY_UP) return MUTE_DIRECT_RECALL_ID;
      // Going down returns to the remembered column, not to the first.
      return key == KEY_DOWN ? CellId(m_nRememberedColumn, 0) : 0;
    case MUTE_SCROLL_ID:
      if (key == KEY_UP) return Row(MUTE_SAFE_ID, m_nRememberedColumn);
      return key == KEY_RIGHT ? Row(MUTE_ON_OFF_ID, last) : 0;
    default: return 0;
  }
}

void CFMuteGroupAssign::OnKey(ui::WPARAM key, bool shift) {
  // An open confirmation gets the key first; if it takes it, the page must not act on it as well.
  if (KeyToConfirmation(key, shift ? 1 : 0)) return;
  const ui::UINT f = FocusedControlId();
  if (key == KEY_ENTER) {
    if (IsCellId(f)) {
      const int offset = static_cast<int>(f - MUTE_GRID_ID);
      const int c = offset % ASSIGN_COLUMNS;
      const int r = offset / ASSIGN_COLUMNS;
      // Enter inverts the cell and takes the same path as a grid message, so both kinds of edit
      // behave alike.
      OnGridCell({c, r, Grid().GetCell(c, r) ? 0 : 1});
    } else if (f == MUTE_DIRECT_RECALL_ID || f == MUTE_MASTER_ID) {
      OnCtrlClick(f, 1);
    } else if (f != MUTE_SCROLL_ID) {
      Press(f);
    }
    return;
  }
  // This relies on the cursor keys having codes up to KEY_LEFT; a lower code that is not a cursor
  // key finds no target.
  if (key > KEY_LEFT) return;
  if (const ui::UINT target = KeyTarget(f, static_cast<int>(key), shift)) MoveTo(target);
}

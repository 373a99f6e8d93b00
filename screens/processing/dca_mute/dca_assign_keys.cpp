// The DCA ASSIGN page's cursor keys: from every control to its neighbour, the grid scrolling
// at its ends, and the faders the keys remember.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/dca_mute/dca_assign_page.h"
#include "screens/processing/processing_page.h"

namespace {

// Group indices count from 0, so each constant is one less than the DCA number in its name.
constexpr int kDca9 = 8, kDca10 = 9, kDca12 = 11;
constexpr int kLastNameFader = 1;     // DCA 1-2 go up to the name column
constexpr int kLastScrollFader = 7;   // DCA 3-8 to the scroll bar
constexpr int kNominalRows = 4;       // rows 0-3 go right to ALL NOMINAL

// Each column of controls has consecutive ids, one per row from the top.
ui::UINT Row(ui::UINT first, int r) { return first + static_cast<ui::UINT>(r); }

}  // namespace

// A cell id is split back into column and row, the reverse of CellId: offset 51 is column 3, row
// 2. IsCellId tests against the geometry's gridId, so that must equal DCA_GRID_ID for the split to
// hold.
void CFDcaAssign::MoveTo(ui::UINT id) {
  if (IsCellId(id)) {
    const int offset = static_cast<int>(id - DCA_GRID_ID);
    FocusCell(offset % ASSIGN_COLUMNS, offset / ASSIGN_COLUMNS);
    return;
  }
  FocusControl(*this, id);
}

// g is the full group index on both sides, and 0 means no move. Going up from some input faders
// also stores the fader, so that KEY_DOWN from the place reached comes back to it.
ui::UINT CFDcaAssign::FaderTarget(int g, int key) {
  DcaAssignMemory& memory = DcaMemory();
  const int last = m_nRows - 1;
  switch (key) {
    case KEY_RIGHT: return g < kDca12 ? FaderId(g + 1) : 0;
    case KEY_LEFT:
      // DCA 9 is the first output fader, with none to its left; on the input page the same key
      // goes on to DCA 8.
      if (!m_bInput && g == kDca9) return DCA_SCROLL_ID;
      return g > m_nFirstGroup ? FaderId(g - 1) : 0;
    case KEY_UP:
      // DCA 9 and 10 lead to CLEAR and CUE on both sides, so they are settled before the side is
      // looked at.
      if (g == kDca9) return Row(DCA_CLEAR_ID, last);
      if (g == kDca10) return Row(DCA_CUE_ID, last);
      // Only DCA 11 and 12 get here on the output page: 11 goes to MUTE, 12 to ALL MINIMUM.
      if (!m_bInput) return g == kDca12 ? DCA_ALL_MINIMUM_ID : Row(DCA_MUTE_ID, last);
      if (g <= kLastNameFader) {
        memory.nameFader = g;
        return Row(DCA_NAME_ID, last);
      }
      if (g <= kLastScrollFader) {
        memory.scrollFader = g;
        return DCA_SCROLL_ID;
      }
      memory.muteFader = g;
      return Row(DCA_MUTE_ID, last);
    default: return 0;
  }
}

// Finds the control a key leads to, or 0 to stay. It is more than a lookup: it may scroll the grid
// and store the fader or MUTE row to return to, so call it once per key press.
ui::UINT CFDcaAssign::KeyTarget(ui::UINT f, int key, bool shift) {
  DcaAssignMemory& memory = DcaMemory();
  int& muteRow = memory.muteRow[m_bInput ? 0 : 1];
  const int last = m_nRows - 1;
  const auto rows = static_cast<ui::UINT>(m_nRows);
  const auto inRow = [&](ui::UINT first) { return f >= first && f < first + rows; };
  // Stores the row left, for KEY_LEFT to return to from the panel. Rows 0-3 lead to ALL NOMINAL
  // and lower ones to ALL MINIMUM, so the four output rows all go to ALL NOMINAL.
  const auto toLevelPanel = [&](int r) {
    muteRow = r;
    return r < kNominalRows ? DCA_ALL_NOMINAL_ID : DCA_ALL_MINIMUM_ID;
  };
  if (inRow(DCA_NAME_ID)) {
    const int r = static_cast<int>(f - DCA_NAME_ID);
    switch (key) {
      case KEY_UP: return !shift && r > 0 ? Row(DCA_NAME_ID, r - 1) : 0;
      case KEY_DOWN:
        if (shift) return DCA_SCROLL_ID;
        if (r < last) return Row(DCA_NAME_ID, r + 1);
        return m_bInput ? FaderId(memory.nameFader) : DCA_SCROLL_ID;
      case KEY_RIGHT: return CellId(0, r);
      default: return 0;
    }
  }
  if (IsCellId(f)) {
    const int c = static_cast<int>(f - DCA_GRID_ID) % ASSIGN_COLUMNS;
    const int r = static_cast<int>(f - DCA_GRID_ID) / ASSIGN_COLUMNS;
    switch (key) {
      case KEY_UP: return !shift && r > 0 ? CellId(c, r - 1) : 0;
      case KEY_DOWN: return shift || r == last ? DCA_SCROLL_ID : CellId(c, r + 1);
      case KEY_RIGHT:
        if (shift) return Row(DCA_CLEAR_ID, r);
        if (c < ASSIGN_COLUMNS - 1) return CellId(c + 1, r);
        if (Pos() >= ScrollMax()) return Row(DCA_CLEAR_ID, r);
        // At the right edge the channels move and the cursor stays: from position 10 to 11, column
        // 23 goes from channel index 33 to 34. Only at the end of the range does the key leave the
        // grid for CLEAR; KEY_LEFT mirrors this down to position 0.
        ScrollTo(Pos() + 1);
        return CellId(c, r);
      case KEY_LEFT:
        if (shift) return Row(DCA_NAME_ID, r);
        if (c > 0) return CellId(c - 1, r);
        if (Pos() == 0) return Row(DCA_NAME_ID, r);
        ScrollTo(Pos() - 1);
        return CellId(c, r);
      default: return 0;
    }
  }
  if (inRow(DCA_CLEAR_ID)) {
    const int r = static_cast<int>(f - DCA_CLEAR_ID);
    switch (key) {
      case KEY_UP: return !shift && r > 0 ? Row(DCA_CLEAR_ID, r - 1) : 0;
      case KEY_DOWN:
        if (!shift && r < last) return Row(DCA_CLEAR_ID, r + 1);
        return m_bInput ? FaderId(kDca9) : DCA_SCROLL_ID;
      case KEY_RIGHT: return shift ? toLevelPanel(r) : Row(DCA_CUE_ID, r);
      case KEY_LEFT: return CellId(ASSIGN_COLUMNS - 1, r);
      default: return 0;
    }
  }
  if (inRow(DCA_CUE_ID)) {
    const int r = static_cast<int>(f - DCA_CUE_ID);
    switch (key) {
      case KEY_UP: return !shift && r > 0 ? Row(DCA_CUE_ID, r - 1) : 0;
      case KEY_DOWN: return !shift && r < last ? Row(DCA_CUE_ID, r + 1) : FaderId(kDca10);
      case KEY_RIGHT: return shift ? toLevelPanel(r) : Row(DCA_MUTE_ID, r);
      case KEY_LEFT: return shift ? CellId(ASSIGN_COLUMNS - 1, r) : Row(DCA_CLEAR_ID, r);
      default: return 0;
    }
  }
  if (inRow(DCA_MUTE_ID)) {
    const int r = static_cast<int>(f - DCA_MUTE_ID);
    switch (key) {
      case KEY_UP:
        if (shift || r == 0) return 0;
        // Each move within the MUTE column updates the stored row, so the level panel's KEY_LEFT
        // returns to the row last used.
        muteRow = r - 1;
        return Row(DCA_MUTE_ID, r - 1);
      case KEY_DOWN:
        if (shift) return FaderId(kDca10);
        if (r < last) {
          muteRow = r + 1;
          return Row(DCA_MUTE_ID, r + 1);
        }
        return FaderId(m_bInput ? memory.muteFader : kDca10);
      case KEY_RIGHT: return toLevelPanel(r);
      case KEY_LEFT:
        if (shift) return CellId(ASSIGN_COLUMNS - 1, r);
        muteRow = r;
        return Row(DCA_CUE_ID, r);
      default: return 0;
    }
  }
  // A stored row outside this side's rows falls back to 0, since the id made from it would lie
  // beyond the MUTE column.
  const int storedMute = muteRow < m_nRows ? muteRow : 0;
  switch (f) {
    case DCA_ALL_NOMINAL_ID:
      if (key == KEY_DOWN) return DCA_ALL_MINIMUM_ID;
      return key == KEY_LEFT ? Row(DCA_MUTE_ID, storedMute) : 0;
    case DCA_ALL_MINIMUM_ID:
      if (key == KEY_UP) return DCA_ALL_NOMINAL_ID;
      if (key == KEY_DOWN) return FaderId(kDca12);
      return key == KEY_LEFT ? Row(DCA_MUTE_ID, storedMute) : 0;
    case DCA_SCROLL_ID:
      switch (key) {
        // Highlight keeps this column after the cursor leaves the grid, so going down to the
        // scroll bar and up again ends in the same column.
        case KEY_UP: return CellId(m_nRememberedColumn, last);
        case KEY_DOWN: return FaderId(m_bInput ? memory.scrollFader : kDca9);
        case KEY_RIGHT: return Row(DCA_CLEAR_ID, last);
        case KEY_LEFT: return Row(DCA_NAME_ID, last);
        default: return 0;
      }
    default: break;
  }
  // Fader ids count from the side's first group: on the output page offset 0 becomes index 8, DCA
  // 9.
  if (inRow(DCA_FADER_ID)) return FaderTarget(m_nFirstGroup + static_cast<int>(f - DCA_FADER_ID), key);
  return 0;
}

// An open name editor takes the key first, then an open confirmation; the page's own controls see
// it only when neither is there.
void CFDcaAssign::OnKey(ui::WPARAM key, bool shift) {
  if (m_pNameEditor) {
    m_pNameEditor->SendMessage(WMU_KEY, key, shift ? 1 : 0);
    return;
  }
  if (KeyToConfirmation(key, shift ? 1 : 0)) return;
  const ui::UINT f = FocusedControlId();
  if (key == KEY_ENTER) {
    if (IsCellId(f)) {
      const int offset = static_cast<int>(f - DCA_GRID_ID);
      // Enter sends the opposite of the value shown through OnGridCell, so the refusal of a shared
      // group holds for keys as well.
      const GridCellRecord cell{offset % ASSIGN_COLUMNS, offset / ASSIGN_COLUMNS,
                                Grid().GetCell(offset % ASSIGN_COLUMNS, offset / ASSIGN_COLUMNS) ? 0 : 1};
      OnGridCell(cell);
    } else if (f != DCA_SCROLL_ID && (f < DCA_FADER_ID || f >= DCA_FADER_ID + static_cast<ui::UINT>(m_nRows))) {
      // Enter does nothing on the scroll bar and the faders; on other controls it toggles a
      // button.
      Press(f);
    }
    return;
  }
  // The cursor keys are the codes up to KEY_LEFT, so Enter has to be dealt with before this test.
  if (key > KEY_LEFT) return;
  if (const ui::UINT target = KeyTarget(f, static_cast<int>(key), shift)) MoveTo(target);
}

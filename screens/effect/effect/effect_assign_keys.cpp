// The EFFECT ASSIGN page's keys: the focus walks each rack's picture, BYPASS, CUE and SEL
// buttons and across to the neighbouring racks of the same row; Enter on a picture opens the
// rack's tab. The remembered column brings Down from a picture back to the side it came from.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/effect/effect/effect_assign.h"
#include "screens/processing/processing_page.h"

namespace {

// The eight racks stand in two rows of four, 0 to 3 above 4 to 7, so r % 4 is the column and r + 4
// the rack below.
constexpr int kAssignKeyColumns = 4;

ui::UINT AssignBypassId(int r) { return EFFECT_ASSIGN_BYPASS_ID + static_cast<ui::UINT>(r); }
ui::UINT AssignCueId(int r) { return EFFECT_ASSIGN_CUE_ID + static_cast<ui::UINT>(r); }
ui::UINT AssignPictureId(int r) { return EFFECT_ASSIGN_PICTURE_ID + static_cast<ui::UINT>(r); }
// io 0 input, 1 output; row 0 L, 1 R.
ui::UINT AssignSelId(int r, int io, int row) { return EFFECT_ASSIGN_SEL_ID + static_cast<ui::UINT>(4 * r + 2 * io + row); }

// Tests the half-open range from first to first + count. The offset is written to k only on a
// match, so a failed test leaves k as it was.
bool AssignIdIn(ui::UINT id, ui::UINT first, int count, int* k) {
  if (id < first || id >= first + static_cast<ui::UINT>(count)) return false;
  *k = static_cast<int>(id - first);
  return true;
}

}  // namespace

// Works out the neighbour of a control without moving the focus; 0 means that the key leads
// nowhere. The four id ranges do not overlap (1536-1543, 1552-1559, 1568-1599, 1600-1607), so at
// most one block applies.
ui::UINT CFEffectAssign::KeyTarget(ui::UINT from, int key) const {
  int k = 0;
  const auto leftmost = [](int r) { return r % kAssignKeyColumns == 0; };
  const auto rightmost = [](int r) { return r % kAssignKeyColumns == kAssignKeyColumns - 1; };
  if (AssignIdIn(from, EFFECT_ASSIGN_BYPASS_ID, EFFECT_ASSIGN_RACKS, &k)) {
    switch (key) {
      case KEY_UP: return AssignPictureId(k);
      case KEY_DOWN: return AssignSelId(k, 0, 0);
      // From rack 5 this reaches the CUE of rack 4; rack 4 opens its row, so there the answer is 0
      // and not rack 3 of the row above.
      case KEY_LEFT: return leftmost(k) ? 0 : AssignCueId(k - 1);
      case KEY_RIGHT: return AssignCueId(k);
      default: return 0;
    }
  }
  if (AssignIdIn(from, EFFECT_ASSIGN_CUE_ID, EFFECT_ASSIGN_RACKS, &k)) {
    switch (key) {
      case KEY_UP: return AssignPictureId(k);
      case KEY_DOWN: return AssignSelId(k, 1, 0);
      case KEY_LEFT: return AssignBypassId(k);
      case KEY_RIGHT: return rightmost(k) ? 0 : AssignBypassId(k + 1);
      default: return 0;
    }
  }
  if (AssignIdIn(from, EFFECT_ASSIGN_SEL_ID, 4 * EFFECT_ASSIGN_RACKS, &k)) {
    // Undoes the sum in AssignSelId: k = 22 gives rack 5, io 1 (output) and row 0 (L).
    const int r = k / 4;
    const int io = (k % 4) / 2;
    const int row = k % 2;
    switch (key) {
      case KEY_UP:
        if (row == 1) return AssignSelId(r, io, 0);
        return io == 0 ? AssignBypassId(r) : AssignCueId(r);
      case KEY_DOWN:
        if (row == 0) return AssignSelId(r, io, 1);
        // Rack 2 leads down to the picture of rack 6. For racks 4 to 7 the sum reaches 8 or more,
        // so the focus stays.
        return r + kAssignKeyColumns < EFFECT_ASSIGN_RACKS ? AssignPictureId(r + kAssignKeyColumns) : 0;
      case KEY_LEFT:
        if (io == 1) return AssignSelId(r, 0, row);
        return leftmost(r) ? 0 : AssignSelId(r - 1, 1, row);
      case KEY_RIGHT:
        if (io == 0) return AssignSelId(r, 1, row);
        return rightmost(r) ? 0 : AssignSelId(r + 1, 0, row);
      default: return 0;
    }
  }
  if (AssignIdIn(from, EFFECT_ASSIGN_PICTURE_ID, EFFECT_ASSIGN_RACKS, &k)) {
    switch (key) {
      // The remembered column doubles as the io side: from rack 6 with column 1, Up lands on the
      // output R SEL of rack 2.
      case KEY_UP: return k >= kAssignKeyColumns ? AssignSelId(k - kAssignKeyColumns, m_nColumn, 1) : 0;
      case KEY_DOWN: return m_nColumn == 1 ? AssignCueId(k) : AssignBypassId(k);
      case KEY_LEFT: return leftmost(k) ? 0 : AssignPictureId(k - 1);
      case KEY_RIGHT: return rightmost(k) ? 0 : AssignPictureId(k + 1);
      default: return 0;
    }
  }
  return 0;
}

void CFEffectAssign::OnKey(int key) {
  const ui::UINT from = GetSkinHost().GetFocusId();
  int k = 0;
  const bool onPicture = AssignIdIn(from, EFFECT_ASSIGN_PICTURE_ID, EFFECT_ASSIGN_RACKS, &k);
  if (key == static_cast<int>(KEY_ENTER)) {
    if (onPicture) OnGraphClick(from);
    return;
  }
  const ui::UINT to = KeyTarget(from, key);
  // The column below changes only after the focus has really moved.
  if (to == 0 || !FocusControl(*this, to)) return;
  // The column is taken from the control just left, not from the one reached, so a picture entered
  // from CUE leads back down to CUE.
  if (AssignIdIn(from, EFFECT_ASSIGN_BYPASS_ID, EFFECT_ASSIGN_RACKS, &k)) {
    m_nColumn = 0;
  } else if (AssignIdIn(from, EFFECT_ASSIGN_CUE_ID, EFFECT_ASSIGN_RACKS, &k)) {
    m_nColumn = 1;
  } else if (AssignIdIn(from, EFFECT_ASSIGN_SEL_ID, 4 * EFFECT_ASSIGN_RACKS, &k)) {
    m_nColumn = (k % 4) / 2;
  } else if (onPicture && (key == static_cast<int>(KEY_LEFT) || key == static_cast<int>(KEY_RIGHT))) {
    // Walking between pictures sets the column to the side that faces the rack just left: Left
    // gives CUE (1), Right gives BYPASS (0).
    m_nColumn = key == static_cast<int>(KEY_LEFT) ? 1 : 0;
  }
}

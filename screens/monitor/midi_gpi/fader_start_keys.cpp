// The FADER START page's keyboard: the ASSIGN MODE column, INITIALIZE, the row buttons with
// scrolling at the first and last, the scroll bar, the page keys, and the coupling of the
// list with its row buttons.
#include <algorithm>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/fader_start_page.h"
#include "screens/monitor/midi_gpi/focus_walk.h"

namespace {

// The scroll bar takes the id after the list's, which lets ControlOf and OnKey treat it as a focus
// stop of its own.
constexpr int kFsBarId = int(FS_LIST_ID) + 1;
constexpr int kFsFirstRowId = int(FS_ROW_FIRST_ID);
constexpr int kFsLastRowId = kFsFirstRowId + FADER_START_VISIBLE_ROWS - 1;
constexpr int kFsLastModeId = int(FS_MODE_FIRST_ID) + FADER_START_MODES - 1;

}  // namespace

// Maps a focus id to its control; an id outside the page's ranges gives null.
ui::Window* CFFaderStart::ControlOf(int id) {
  if (id == int(FS_INITIALIZE_ID)) return &m_Initialize;
  if (id >= int(FS_MODE_FIRST_ID) && id <= kFsLastModeId) return &m_Modes[size_t(id - int(FS_MODE_FIRST_ID))];
  if (id >= kFsFirstRowId && id <= kFsLastRowId) return &m_RowButtons[size_t(id - kFsFirstRowId)];
  if (id == int(FS_LIST_ID)) return &m_List;
  if (id == kFsBarId) return &m_List.OwnScrollBar();
  return nullptr;
}

void CFFaderStart::FocusSelectedRow() {
  // GetSelColumn carries the list's top visible row here. With row 12 selected and row 10 on top,
  // button 2 gets the focus; a selection scrolled out of view falls to the nearest end button.
  const int r = std::clamp(m_List.GetSelRow() - m_List.GetSelColumn(), 0, FADER_START_VISIBLE_ROWS - 1);
  GiveKeyFocus(&m_RowButtons[size_t(r)], kFsFirstRowId + r);
}

void CFFaderStart::ScrollOneRow(int delta) {
  // Selection and top row move together, so the selected row keeps its place on screen and the
  // same row button stays focused. Callers check the list's ends first.
  m_List.SetSelection(m_List.GetSelRow() + delta, m_List.GetSelColumn() + delta, true, true);
}

void CFFaderStart::OnKey(int key, bool shift) {
  const int focus = int(GetSkinHost().GetFocusId());
  const bool onMode = focus >= int(FS_MODE_FIRST_ID) && focus <= kFsLastModeId;
  const bool onRow = focus >= kFsFirstRowId && focus <= kFsLastRowId;
  const int top = m_List.GetSelColumn();
  // 0 means no focus move at the end, either because the key does nothing here or because a branch
  // has already scrolled or set the focus.
  int target = 0;
  switch (key) {
    case int(KEY_UP):
      // The order of the tests matters: on the first row button, scrolling comes before the jump
      // to INITIALIZE, which is reached only at the top of the list or with Shift.
      if (onMode && focus > int(FS_MODE_FIRST_ID)) target = focus - 1;
      else if (onRow && focus == kFsFirstRowId && !shift && top > 0) ScrollOneRow(-1);
      else if (onRow && (shift || focus == kFsFirstRowId)) target = int(FS_INITIALIZE_ID);
      else if (onRow) target = focus - 1;
      else if (focus == kFsBarId) target = int(FS_INITIALIZE_ID);
      break;
    case int(KEY_DOWN):
      // Focus walks down to the last row button; from there the list scrolls until its final row
      // is visible.
      if (onMode && focus < kFsLastModeId) target = focus + 1;
      else if (onRow && focus < kFsLastRowId) target = focus + 1;
      else if (onRow && top + FADER_START_VISIBLE_ROWS < m_List.GetRowCount()) ScrollOneRow(1);
      else if (focus == int(FS_INITIALIZE_ID)) FocusSelectedRow();
      break;
    case int(KEY_RIGHT):
      if (onRow || focus == int(FS_INITIALIZE_ID)) target = kFsBarId;
      else if (onMode) FocusSelectedRow();
      break;
    case int(KEY_LEFT):
      // Left from a row returns to the button of the mode in force, not to the first one.
      if (onRow) target = int(FS_MODE_FIRST_ID) + FaderStartPositions().mode;
      else if (focus == int(FS_INITIALIZE_ID) || focus == kFsBarId) FocusSelectedRow();
      break;
    case int(KEY_PAGE_UP):
    case int(KEY_PAGE_DOWN):
      // The selection moves and the focus follows it (OnListSelect).
      if (onRow) m_List.SendMessage(WMU_JOG, key == int(KEY_PAGE_UP) ? 1 : ui::WPARAM(-1), shift ? 1 : 0);
      break;
    default: break;
  }
  if (target != 0) GiveKeyFocus(ControlOf(target), target);
}

void CFFaderStart::OnControlFocus(ui::UINT id) {
  // The list does not keep the focus itself but hands it to the button of the selected row.
  if (id == FS_LIST_ID) {
    FocusSelectedRow();
  } else if (int(id) >= kFsFirstRowId && int(id) <= kFsLastRowId) {
    const int row = m_List.GetSelColumn() + int(id) - kFsFirstRowId;
    // Skipping the row already selected ends the round trip in which a selection moves the focus
    // and the focus selects a row. Buttons beyond the last row select nothing.
    if (row != m_List.GetSelRow() && row < m_List.GetRowCount()) m_List.SetSelection(row, m_List.GetSelColumn(), true, true);
  }
}


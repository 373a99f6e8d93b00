// The panel's part of the library windows' keyboard navigation: focus moves between the list
// and the buttons, Enter, the data wheel and the keys for the panel's open store popup.
#include <algorithm>

#include "controls/lists/list_keys.h"
#include "platform/sys/program_messages.h"
#include "screens/library/store_popup.h"
#include "sections/library/library_panel.h"

namespace {
constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4;
constexpr int kStay = -1;
constexpr int kLeave = -2;
}  // namespace

int CCLibraryPanel::NextFocus(ui::UINT id, int direction) {
  // A hidden control is skipped in the same direction; the table has no loop, so a walk ends
  // within its rows.
  for (size_t step = 0; step < LibraryPanelFocusTable.size(); ++step) {
    const auto row = std::find_if(LibraryPanelFocusTable.begin(), LibraryPanelFocusTable.end(), [&](const LibraryPanelFocusRow& r) {
      return r.id < 0 || ChildId(r.id) == id;
    });
    if (row->id < 0) return kStay;
    const int entry = row->next[static_cast<size_t>(direction - 1)];
    if (entry < 0) return entry;
    const ui::UINT candidate = ChildId(entry);
    const ui::Window* window = FindDescendant(candidate);
    if (window && (window->GetStyle() & ui::WS_VISIBLE)) return static_cast<int>(candidate);
    id = candidate;
  }
  return kStay;
}

int CCLibraryPanel::FocusUp(ui::UINT id, int shift) {
  if (id == ChildId(LIBRARY_PANEL_LIST)) {
    m_List.SelectPrev(id, shift != 0);
    return kStay;
  }
  const int next = NextFocus(id, kUp);
  return next == kLeave ? LIBRARY_LEAVE_UP : next;
}

int CCLibraryPanel::FocusDown(ui::UINT id, int shift) {
  if (id == ChildId(LIBRARY_PANEL_LIST))
    return m_List.SelectNext(id, shift != 0) == LIST_LEAVE_DOWN ? static_cast<int>(ChildId(LIBRARY_PANEL_RECALL)) : kStay;
  const int next = NextFocus(id, kDown);
  return next == kLeave ? LIBRARY_LEAVE_DOWN : next;
}

int CCLibraryPanel::FocusLeft(ui::UINT id, int) {
  const int next = NextFocus(id, kLeft);
  return next == kLeave ? LIBRARY_LEAVE_LEFT : next;
}

int CCLibraryPanel::FocusRight(ui::UINT id, int) {
  const int next = NextFocus(id, kRight);
  return next == kLeave ? LIBRARY_LEAVE_RIGHT : next;
}

void CCLibraryPanel::FocusControl(ui::UINT id) {
  if (id == ChildId(LIBRARY_PANEL_LIST)) {
    m_List.SetFocusTo(0);
    return;
  }
  if (id == ChildId(LIBRARY_PANEL_SCROLL)) {
    m_List.SetFocusTo(1);
    return;
  }
  if (ui::Window* window = FindDescendant(id)) window->SetFocus();
}

int CCLibraryPanel::PressFocusedButton(ui::UINT id, int shift) {
  if (shift != 0) return kStay;
  // CLEAR asks before it empties an entry, so Enter never presses it.
  const bool pressable = id == ChildId(LIBRARY_PANEL_EXIT) ||
                         (id >= ChildId(LIBRARY_PANEL_RECALL) && id <= ChildId(LIBRARY_PANEL_APPLY_EDIT));
  if (!pressable) return kStay;
  // The focus walk also stops on greyed buttons; Enter there acts no more than a click does.
  CCButton& button = OperationButton(static_cast<int>(id - m_nBaseId));
  if (button.IsEnabled()) button.SetState(0, true);
  return kStay;
}

void CCLibraryPanel::Jog(int steps) { m_List.Jog(steps); }

void CCLibraryPanel::ForwardCursorKey(ui::WPARAM key, ui::LPARAM shift) {
  if (m_pStorePopup) m_pStorePopup->SendMessage(WMU_KEY, key, shift);
}

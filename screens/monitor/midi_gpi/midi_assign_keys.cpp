// The assignment popup's keyboard: the category buttons, the knob, the shown list with its
// scroll bar and CANCEL / OK. PageDown on CANCEL and Esc anywhere take the choice as OK would.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/focus_walk.h"
#include "screens/monitor/midi_gpi/midi_assign_popup.h"

// Moves the key focus between the popup's controls and turns the closing keys into a click on OK.
// OnKey reads the focused id from the skin host and asks KeyTarget for the control to go to. With
// the focus in a list, KeyTarget steps the selection itself and returns null, so the focus stays
// put. The routes depend on which category buttons, knob and list are visible at that moment;
// ShownList gives null for NO ASSIGN, which has no list.
CCList* CPMidiAssign::ShownList() {
  CCList* list = ListOfKind(MidiAssignCategoryOf(m_nKind, m_nCategory).list);
  return list && list->IsWindowVisible() ? list : nullptr;
}

// Where `key` leads from the focused id; null for no move. Moves inside a list are done here.
ui::Window* CPMidiAssign::KeyTarget(int focus, int key, bool shift) {
  CCList* shown = ShownList();
  ui::Window* knob = m_Knob.IsWindowVisible() ? &m_Knob : nullptr;
  CCButton& current = m_Categories[size_t(m_nCategory)];
  // Null for an index out of range or a hidden button, so callers can pass category + 1 unchecked.
  // In the program change table categories 3 to 7 are unnamed and hidden.
  auto visibleCategory = [this](int c) -> ui::Window* {
    return c >= 0 && c < MIDI_ASSIGN_CATEGORIES && m_Categories[size_t(c)].IsWindowVisible() ? &m_Categories[size_t(c)] : nullptr;
  };
  const int category = focus - int(MIDI_ASSIGN_CATEGORY_ID);
  const bool onCategory = category >= 0 && category < MIDI_ASSIGN_CATEGORIES;
  // The scroll bar answers to the list's id plus one. Both count as in the list, so Up and Down
  // step the selection from either.
  const bool inList = shown && (focus == int(shown->GetDlgCtrlID()) || focus == int(shown->GetDlgCtrlID()) + 1);
  const bool onBar = inList && focus == int(shown->GetDlgCtrlID()) + 1;
  switch (key) {
    case int(KEY_UP):
      if (inList) {
        if (shown->GetSelRow() > 0) shown->SetSelection(shown->GetSelRow() - 1, LIST_TOP_AUTO, true, true);
        return nullptr;
      }
      if (focus == int(MIDI_ASSIGN_CANCEL_ID)) return &m_Categories[0];
      if (focus == int(MIDI_ASSIGN_OK_ID)) return shown ? static_cast<ui::Window*>(shown) : &m_Categories[0];
      if (category == 0) {
        // Up from NO ASSIGN, which sits at the bottom, wraps to the lowest visible category:
        // EFFECT (2) for program changes, GEQ (7) for control changes.
        for (int c = MIDI_ASSIGN_CATEGORIES - 1; c >= 1; --c)
          if (ui::Window* w = visibleCategory(c)) return w;
        return nullptr;
      }
      return onCategory && category >= 2 ? visibleCategory(category - 1) : nullptr;
    case int(KEY_DOWN):
      if (inList) {
        if (shown->GetSelRow() + 1 < shown->GetRowCount()) {
          shown->SetSelection(shown->GetSelRow() + 1, LIST_TOP_AUTO, true, true);
          return nullptr;
        }
        return &m_Ok;
      }
      if (category == 0 || focus == int(MIDI_ASSIGN_KNOB_ID)) return &m_Cancel;
      if (category == MIDI_ASSIGN_CATEGORIES - 1) return &m_Categories[0];
      if (onCategory) {
        if (shift) return &m_Cancel;
        // NO ASSIGN follows the last visible button: from EFFECT (2) in the program table, index 3
        // is hidden.
        ui::Window* below = visibleCategory(category + 1);
        return below ? below : &m_Categories[0];
      }
      return nullptr;
    case int(KEY_RIGHT):
      if (inList) return onBar ? nullptr : &shown->OwnScrollBar();
      // NO ASSIGN has neither knob nor list, so Right leads to CANCEL.
      if (onCategory) return knob ? knob : shown ? static_cast<ui::Window*>(shown) : &m_Cancel;
      if (focus == int(MIDI_ASSIGN_KNOB_ID)) return shown;
      if (focus == int(MIDI_ASSIGN_CANCEL_ID)) return &m_Ok;
      if (focus == int(MIDI_ASSIGN_OK_ID)) return shown ? &shown->OwnScrollBar() : nullptr;
      return nullptr;
    case int(KEY_LEFT):
      if (onBar) return shown;
      if (inList) return knob ? knob : &current;
      if (focus == int(MIDI_ASSIGN_KNOB_ID)) return &current;
      if (focus == int(MIDI_ASSIGN_CANCEL_ID)) return &m_Categories[0];
      if (focus == int(MIDI_ASSIGN_OK_ID)) return &m_Cancel;
      return nullptr;
    default: return nullptr;
  }
}

void CPMidiAssign::OnKey(int key, bool shift) {
  const int focus = int(GetSkinHost().GetFocusId());
  if (key == int(KEY_ESC) || (key == int(KEY_PAGE_DOWN) && focus == int(MIDI_ASSIGN_CANCEL_ID))) {
    SendMessage(WMU_CONTROL_CLICKED, MIDI_ASSIGN_OK_ID, 0);
    return;
  }
  if (ui::Window* target = KeyTarget(focus, key, shift)) GiveKeyFocus(target, int(target->GetDlgCtrlID()));
}

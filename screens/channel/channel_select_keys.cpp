// The channel select popup's cursor keys and data wheel: a walk over tabs, grid, stereo row,
// port list and the buttons at the right, by what the current tab shows.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/channel_select.h"

namespace {

constexpr int kNoMove = -1;
constexpr int kRow = 12;           // grid buttons a row
constexpr int kGeqRow = 6;         // GEQ buttons a row
constexpr int kLastGrid = 47;
constexpr int kLastMatrix = 23;
constexpr int kLastGeq = 23;
constexpr int kMatrixCancelLeft = 21;

int Grid(int i) { return static_cast<int>(SELECT_GRID_FIRST_ID) + i; }
int Stereo(int j) { return static_cast<int>(SELECT_STEREO_FIRST_ID) + j; }
int Tab(int t) { return static_cast<int>(SELECT_TAB_FIRST_ID) + t; }
constexpr int kOff = static_cast<int>(SELECT_OFF_ID);
constexpr int kCancel = static_cast<int>(SELECT_CANCEL_ID);
constexpr int kOk = static_cast<int>(SELECT_OK_ID);
constexpr int kList = static_cast<int>(SELECT_LIST_ID);
constexpr int kBar = static_cast<int>(SELECT_LIST_BAR_ID);

}  // namespace

// Works out where a cursor key leads from control id, without moving anything; kNoMove means the
// focus stays. Whether the target can take the focus is left to MoveFocus, so an id returned here
// may be of a hidden control.
int CPChannelSelect::NextFocus(int key, bool shift, int id) const {
  const int kind = GetTabKind();
  const int n = GetTabCount();
  const int t = GetCurrentTab();
  const bool inputs = kind == TAB_INPUTS_LOW || kind == TAB_INPUTS_HIGH;
  const bool matrix = kind == TAB_MATRIX;
  const bool geq = kind == TAB_GEQ;
  const bool list = kind == TAB_PORT_LIST || IsPortListMode(m_nMode);
  const bool onTab = n > 0 && id >= Tab(0) && id < Tab(n);
  const int i = id - Grid(0);
  const bool onGrid = i >= 0 && i < SELECT_GRID_BUTTONS;
  const int j = id - Stereo(0);
  const bool onStereo = j >= 0 && j < SELECT_STEREO_BUTTONS;
  const int tabT = n > 0 && t < n ? Tab(t) : kNoMove;
  const int offOr = m_bHasOff ? kOff : kCancel;
  const int lastGrid = inputs || !matrix ? kLastGrid : kLastMatrix;
  const int lastStereo = inputs ? SELECT_STEREO_BUTTONS - 1 : SELECT_STEREO_BUTTONS / 2 - 1;

  switch (key) {
    case KEY_UP:
      if (onTab) return kNoMove;
      // Shift with UP jumps straight to the current tab from anywhere in the grid, stereo row or
      // right-hand buttons.
      if (shift && !geq && !list && m_nMode != SELECT_MATRIX) return tabT;
      if (geq) {
        if (onGrid) return i >= kGeqRow ? Grid(i - kGeqRow) : kNoMove;
        return id == kCancel ? Grid(kLastGeq) : kNoMove;
      }
      if (list) {
        if (id == kOk) return kBar;
        if (id == kCancel) return kOk;
        return kNoMove;   // the rows move inside the list
      }
      if (onGrid) return i >= kRow ? Grid(i - kRow) : tabT;
      // Goes to the button above in the last grid row: stereo 3 leads to grid 39, or to grid 15 on
      // the matrix tab, whose last row starts at 12.
      if (onStereo) return Grid((inputs || !matrix ? 36 : 12) + j);
      if (id == kOff) return Grid(lastGrid);
      if (id == kCancel) return m_bHasOff ? kOff : Grid(lastGrid);
      return kNoMove;
    case KEY_DOWN:
      if (onTab) {
        if (list) return n > 0 ? kList : kNoMove;
        // Lands roughly below the current tab, two grid buttons for each: tab 3 leads to grid
        // button 6.
        return Grid(2 * t);
      }
      if (geq) {
        if (onGrid) return i < 18 ? Grid(i + kGeqRow) : kCancel;
        return kNoMove;
      }
      if (list) return id == kOk ? kCancel : kNoMove;
      if (onGrid) {
        if (inputs) {
          // From the last row, 36 to 43 go to stereo 0 to 7, and 44 to 47 go to OFF, or to CANCEL
          // where there is no OFF.
          if (i < 36) return Grid(i + kRow);
          return i < 44 ? Stereo(i - 36) : offOr;
        }
        if (!matrix) {
          if (i < 36) return Grid(i + kRow);
          // Output tabs have four stereo buttons: 36 to 38 lead to stereo 0 to 2, 39 to 41 all
          // lead to stereo 3, and the rest go to the right-hand buttons.
          if (i < 39) return Stereo(i - 36);
          return i < 42 ? Stereo(3) : offOr;
        }
        if (i < 12) return Grid(i + kRow);
        // Must come before the stereo cases below: this mode has no stereo row, so the whole last
        // row leads to CANCEL.
        if (m_nMode == SELECT_MATRIX) return kCancel;
        if (i < 16) return Stereo(i - 12);
        return i < 18 ? Stereo(3) : offOr;
      }
      if (id == kOff) return kCancel;
      return kNoMove;
    case KEY_RIGHT:
      if (onTab) return id + 1 < Tab(n) ? id + 1 : kNoMove;
      // The remainder gives the column, so RIGHT stops at the row's end instead of wrapping: with
      // 6 to a row, button 17 is in column 5 and stays.
      if (onGrid) return i % (geq ? kGeqRow : kRow) == (geq ? kGeqRow : kRow) - 1 ? kNoMove : id + 1;
      if (onStereo) return j < lastStereo ? id + 1 : kCancel;
      if (list) {
        if (id == kList) return kBar;
        if (id == kBar) return kCancel;
      }
      return kNoMove;
    case KEY_LEFT:
      if (onTab) return id > Tab(0) ? id - 1 : kNoMove;
      if (onGrid) return i % (geq ? kGeqRow : kRow) == 0 ? kNoMove : id - 1;
      if (onStereo) return j > 0 ? id - 1 : kNoMove;
      if (list) {
        if (id == kCancel || id == kOk) return kBar;
        if (id == kBar) return kList;
        return kNoMove;
      }
      if (id == kOff || id == kCancel) {
        if (m_nMode == SELECT_MATRIX) return id == kCancel ? Grid(kMatrixCancelLeft) : kNoMove;
        if (geq) return kNoMove;
        // The stereo row is not created in every mode, so LEFT checks for the button before
        // leading there.
        return m_aStereo[static_cast<size_t>(lastStereo)].IsCreated() ? Stereo(lastStereo) : kNoMove;
      }
      return kNoMove;
    default: return kNoMove;
  }
}

// The list's scroll bar is taken from the list directly, other controls are looked up by id. A
// missing, hidden or disabled target leaves both the focus and the skin host's focus id as they
// were.
void CPChannelSelect::MoveFocus(int id) {
  ui::Window* target = nullptr;
  if (id == kBar && m_List.IsCreated()) {
    target = &m_List.OwnScrollBar();
  } else {
    target = FindDescendant(static_cast<ui::UINT>(id));
  }
  if (!target || !target->IsWindowVisible() || !target->IsWindowEnabled()) return;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(id));
  target->SetFocus();
}

// An open confirmation gets the keys first, so the popup beneath it does not react. ESC, and
// PAGE_DOWN on CANCEL, act through the CANCEL button instead of calling End.
void CPChannelSelect::OnKey(ui::WPARAM key, ui::LPARAM shift) {
  if (m_bConfirmOpen && m_pConfirm) {
    m_pConfirm->SendMessage(WMU_KEY, key, shift);
    return;
  }
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  if (key == KEY_ESC || (key == KEY_PAGE_DOWN && id == kCancel)) {
    m_Cancel.SetState(0, true);
    return;
  }
  // Relies on the cursor keys having the lowest codes, with KEY_LEFT the highest of them.
  if (key > KEY_LEFT) return;
  if (m_List.IsCreated() && (id == kList || id == kBar) && (key == KEY_UP || key == KEY_DOWN)) {
    // The rows move; above the first the focus goes up to the current tab.
    const int moved = key == KEY_UP ? m_List.SelectPrev(SELECT_LIST_ID, false) : m_List.SelectNext(SELECT_LIST_ID, false);
    if (key == KEY_UP && moved == LIST_LEAVE_UP && GetTabCount() > 0) MoveFocus(Tab(GetCurrentTab()));
    return;
  }
  const int next = NextFocus(static_cast<int>(key), shift != 0, id);
  if (next != kNoMove) MoveFocus(next);
}

void CPChannelSelect::OnJog(ui::WPARAM steps, ui::LPARAM shift) {
  if (m_bConfirmOpen && m_pConfirm) {
    m_pConfirm->SendMessage(WMU_JOG, steps, shift);
    return;
  }
  // The wheel works only while the scroll bar has the focus. The steps arrive in an unsigned
  // parameter, so they are cast through a signed type to keep backward turns negative.
  if (m_List.IsCreated() && GetSkinHost().GetFocusId() == SELECT_LIST_BAR_ID)
    m_List.ScrollBy(static_cast<int>(static_cast<intptr_t>(steps)));
}

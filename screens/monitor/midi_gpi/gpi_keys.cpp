// The GPI page's keyboard: a grid of columns per half (GPI IN: the two polarity buttons, the
// edit button, the list's scroll bar; GPI OUT: mode, the two polarity buttons, TEST, edit, the
// scroll bar) over the eight visible ports, scrolling at the first and last rows, crossing and
// Shift-jumping between the halves, and the page keys and jog stepping the half's list.
#include <algorithm>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/focus_walk.h"
#include "screens/monitor/midi_gpi/gpi_page.h"

namespace {

constexpr int kGpiKeysIn = 0, kGpiKeysOut = 1;
constexpr int kGpiNoRow = -1;   // the scroll bar stands for no row
// The columns of each half from the left, by the id of their row-0 control; the last column
// is the list's scroll bar.
constexpr int kGpiInColumns[] = {int(GPI_IN_POLARITY_ID), int(GPI_IN_POLARITY_ID) + GPI_ROWS, int(GPI_IN_EDIT_ID),
                                 int(GPI_IN_LIST_ID) + 1};
constexpr int kGpiOutColumns[] = {int(GPI_OUT_MODE_ID), int(GPI_OUT_POLARITY_ID), int(GPI_OUT_POLARITY_ID) + GPI_ROWS,
                                  int(GPI_OUT_TEST_ID), int(GPI_OUT_EDIT_ID), int(GPI_OUT_LIST_ID) + 1};
constexpr int kGpiInEditColumn = 2, kGpiOutEditColumn = 4;
constexpr int kGpiOutModeColumn = 0, kGpiOutFirstPolarityColumn = 1, kGpiInFirstPolarityColumn = 0;

std::span<const int> GpiColumns(int half) {
  return half == kGpiKeysIn ? std::span<const int>(kGpiInColumns) : std::span<const int>(kGpiOutColumns);
}
bool IsGpiBarColumn(int half, int column) { return column == int(GpiColumns(half).size()) - 1; }
int GpiColumnId(int half, int column, int r) {
  return GpiColumns(half)[size_t(column)] + (IsGpiBarColumn(half, column) ? 0 : r);
}

// Where a focused id lies: its half, column and row (kGpiNoRow for a scroll bar); false when
// it is not one of the grid's controls.
bool LocateGpiControl(int id, int& half, int& column, int& r) {
  for (half = kGpiKeysIn; half <= kGpiKeysOut; ++half) {
    const std::span<const int> columns = GpiColumns(half);
    for (column = 0; column < int(columns.size()); ++column) {
      const bool bar = IsGpiBarColumn(half, column);
      const int first = columns[size_t(column)];
      if (bar ? id == first : id >= first && id < first + GPI_ROWS) {
        r = bar ? kGpiNoRow : id - first;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

ui::Window* CFGpi::ControlOf(int id) {
  int half = 0, column = 0, r = 0;
  if (!LocateGpiControl(id, half, column, r)) return nullptr;
  CCList& list = half == kGpiKeysIn ? m_InList : m_OutList;
  if (r == kGpiNoRow) return &list.OwnScrollBar();
  const size_t i = size_t(r);
  if (half == kGpiKeysIn) {
    switch (column) {
      case 0: return &m_InPolarity0[i];
      case 1: return &m_InPolarity1[i];
      default: return &m_InEdit[i];
    }
  }
  switch (column) {
    case 0: return &m_OutMode[i];
    case 1: return &m_OutPolarity0[i];
    case 2: return &m_OutPolarity1[i];
    case 3: return &m_OutTest[i];
    default: return &m_OutEdit[i];
  }
}

void CFGpi::ScrollHalf(int half, int delta) {
  CCList& list = half == kGpiKeysIn ? m_InList : m_OutList;
  const int top = list.GetSelColumn() + delta;
  // The newly shown port becomes the selected one.
  list.SetSelection(delta < 0 ? top : top + GPI_ROWS - 1, top, true, true);
}

void CFGpi::OnKey(int key, bool shift) {
  if (key == int(KEY_PAGE_UP) || key == int(KEY_PAGE_DOWN)) {
    OnListStep(key == int(KEY_PAGE_UP) ? 1 : -1, shift);
    return;
  }
  int half = 0, column = 0, r = 0;
  if (!LocateGpiControl(int(GetSkinHost().GetFocusId()), half, column, r)) return;
  const CCList& list = half == kGpiKeysIn ? m_InList : m_OutList;
  const int top = list.GetSelColumn();
  auto selectedRow = [this](int h) {
    const CCList& l = h == kGpiKeysIn ? m_InList : m_OutList;
    return std::clamp(l.GetSelRow() - l.GetSelColumn(), 0, GPI_ROWS - 1);
  };
  auto go = [this](int h, int c, int row) {
    const int id = GpiColumnId(h, c, row);
    GiveKeyFocus(ControlOf(id), id);
  };
  const bool bar = r == kGpiNoRow;
  switch (key) {
    case int(KEY_UP):
      if (shift && half == kGpiKeysOut) {
        go(kGpiKeysIn, column == kGpiOutModeColumn ? kGpiInFirstPolarityColumn : kGpiInEditColumn, selectedRow(kGpiKeysIn));
      } else if (bar) {
        return;   // the scroll bar has no rows to move over
      } else if (r > 0) {
        go(half, column, r - 1);
      } else if (top > 0) {
        ScrollHalf(half, -1);
      } else if (half == kGpiKeysOut) {
        go(kGpiKeysIn, column == kGpiOutModeColumn ? kGpiInFirstPolarityColumn : kGpiInEditColumn, GPI_ROWS - 1);
      }
      return;
    case int(KEY_DOWN):
      if (shift && half == kGpiKeysIn) {
        const int to = column == kGpiInEditColumn ? kGpiOutFirstPolarityColumn
                       : bar                      ? int(std::size(kGpiOutColumns)) - 1
                                                  : kGpiOutModeColumn;
        go(kGpiKeysOut, to, selectedRow(kGpiKeysOut));
      } else if (bar) {
        return;
      } else if (r < GPI_ROWS - 1) {
        go(half, column, r + 1);
      } else if (top < GPI_PORTS - GPI_ROWS) {
        ScrollHalf(half, 1);
      } else if (half == kGpiKeysIn) {
        go(kGpiKeysOut, column == kGpiInEditColumn ? kGpiOutFirstPolarityColumn : kGpiOutModeColumn, 0);
      }
      return;
    case int(KEY_RIGHT):
      if (!bar) go(half, column + 1, r);
      return;
    case int(KEY_LEFT):
      if (bar) go(half, half == kGpiKeysIn ? kGpiInEditColumn : kGpiOutEditColumn, selectedRow(half));
      else if (column > 0) go(half, column - 1, r);
      return;
    default: return;
  }
}

// PageUp / PageDown and the jog step the list of the focused control's half; the focus goes to
// the same column in the newly selected row.
void CFGpi::OnListStep(int steps, bool shift) {
  int half = 0, column = 0, r = 0;
  if (steps == 0 || !LocateGpiControl(int(GetSkinHost().GetFocusId()), half, column, r)) return;
  CCList& list = half == kGpiKeysIn ? m_InList : m_OutList;
  list.SendMessage(WMU_JOG, ui::WPARAM(intptr_t(steps)), shift ? 1 : 0);
  if (r == kGpiNoRow) return;
  const int id = GpiColumnId(half, column, std::clamp(list.GetSelRow() - list.GetSelColumn(), 0, GPI_ROWS - 1));
  GiveKeyFocus(ControlOf(id), id);
}

void CFGpi::OnControlFocus(ui::UINT id) {
  if (id == GPI_IN_LIST_ID || id == GPI_OUT_LIST_ID) {
    const int half = id == GPI_IN_LIST_ID ? kGpiKeysIn : kGpiKeysOut;
    const CCList& list = half == kGpiKeysIn ? m_InList : m_OutList;
    const int edit = GpiColumnId(half, half == kGpiKeysIn ? kGpiInEditColumn : kGpiOutEditColumn,
                                 std::clamp(list.GetSelRow() - list.GetSelColumn(), 0, GPI_ROWS - 1));
    GiveKeyFocus(ControlOf(edit), edit);
    return;
  }
  int half = 0, column = 0, r = 0;
  if (!LocateGpiControl(int(id), half, column, r) || r == kGpiNoRow) return;
  CCList& list = half == kGpiKeysIn ? m_InList : m_OutList;
  // The row's port becomes the selected one; the view stays where it is.
  const int top = list.GetSelColumn();
  if (list.GetSelRow() != top + r) list.SetSelection(top + r, top, true, true);
}

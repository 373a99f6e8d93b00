// The MIDI EVENT SETUP popup's keyboard: the editing keys that act like the buttons, PageUp /
// PageDown moving the cursor, and the arrow routes over the button row, the 4 x 10 cells, the
// selectors and OK / CANCEL, passing over disabled or hidden targets.
#include <algorithm>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/focus_walk.h"
#include "screens/monitor/midi_gpi/midi_event_popup.h"

namespace {

constexpr int kEventCellColumns = 10;
constexpr int kEventCellRows = MIDI_EVENT_WORDS / kEventCellColumns;
constexpr int kEventFirstCell = int(MIDI_EVENT_CELL_ID);
constexpr int kEventLastCell = kEventFirstCell + MIDI_EVENT_WORDS - 1;
constexpr int kEventSelector = int(MIDI_EVENT_CHANNEL_ID);   // + MidiEventSelector
// The button row over the cells' right half: INS, DEL, CLEAR, cursor left, cursor right.
constexpr int kEventButtonRowColumn = 5;

// {focused id, {up, down, right, left}} of everything but the cells (MidiEventCellMove).
constexpr FocusWalkRow kMidiEventFocusRows[] = {
    // INS, DEL, CLEAR, cursor left, cursor right over the cells 5-9 of the first row.
    {1536, {0, 1557, 1537, 0}},       {1537, {0, 1558, 1538, 1536}},    {1538, {0, 1559, 1539, 1537}},
    {1539, {0, 1560, 1540, 1538}},    {1540, {0, 1561, 0, 1539}},
    // PASTE over COPY, left of the cells.
    {1542, {0, 1541, 1552, 0}},       {1541, {1542, 0, 1572, 0}},
    // MIDI CH, TYPE, ENTER, DATA 1, DATA 2 under the last cell row.
    {1546, {1582, 1550, 1547, 0}},    {1547, {1584, 1551, 1543, 1546}}, {1543, {1586, 1544, 1548, 1547}},
    {1548, {1588, 1544, 1549, 1543}}, {1549, {1590, 1544, 0, 1548}},
    // MIDI PORT, DELAY TIME, then CANCEL and OK at the bottom.
    {1550, {1546, 1545, 1551, 0}},    {1551, {1547, 1545, 1545, 1550}}, {1545, {1551, 0, 1544, 1551}},
    {1544, {1548, 0, 0, 1545}},
};
// What lies under the last cell row, two cells each: MIDI CH, TYPE, ENTER, DATA 1, DATA 2.
constexpr int kUnderLastCells[kEventCellColumns / 2] = {1546, 1547, 1543, 1548, 1549};

int MidiEventCellMove(int id, int key) {
  if (id < kEventFirstCell || id > kEventLastCell) return 0;
  const int row = (id - kEventFirstCell) / kEventCellColumns;
  const int column = (id - kEventFirstCell) % kEventCellColumns;
  switch (key) {
    case int(KEY_UP):
      if (row > 0) return id - kEventCellColumns;
      return int(MIDI_EVENT_INS_ID) + std::max(column - kEventButtonRowColumn, 0);
    case int(KEY_DOWN): return row < kEventCellRows - 1 ? id + kEventCellColumns : kUnderLastCells[column / 2];
    case int(KEY_RIGHT): return column < kEventCellColumns - 1 ? id + 1 : 0;
    default:
      if (column > 0) return id - 1;
      return int(row < 2 ? MIDI_EVENT_PASTE_ID : MIDI_EVENT_COPY_ID);
  }
}

bool IsMidiEventCell(int id) { return id >= kEventFirstCell && id <= kEventLastCell; }

}  // namespace

ui::Window* CPMidiEventSetup::ControlOf(int id) {
  if (id >= int(MIDI_EVENT_INS_ID) && id <= int(MIDI_EVENT_CANCEL_ID)) return &Button(ui::UINT(id));
  if (id >= kEventSelector && id < kEventSelector + MIDI_EVENT_SELECTORS) return &m_Selectors[size_t(id - kEventSelector)];
  if (IsMidiEventCell(id)) return &m_Cells[size_t(id - kEventFirstCell)];
  return nullptr;
}

void CPMidiEventSetup::OnKey(int key, bool shift) {
  const int focus = int(GetSkinHost().GetFocusId());
  if (key == int(KEY_PAGE_UP) || key == int(KEY_PAGE_DOWN)) {
    m_Record.SetCursor(m_Record.cursor + (key == int(KEY_PAGE_UP) ? 1 : -1));
    Refresh();
    if (IsMidiEventCell(focus)) GiveKeyFocus(ControlOf(kEventFirstCell + m_Record.cursor), kEventFirstCell + m_Record.cursor);
    return;
  }
  if (key < int(KEY_UP) || key > int(KEY_LEFT)) return;
  int target = 0;
  if (shift && IsMidiEventCell(focus) && (key == int(KEY_RIGHT) || key == int(KEY_LEFT))) {
    // Shift jumps to the row's last or first cell.
    const int rowStart = focus - (focus - kEventFirstCell) % kEventCellColumns;
    target = key == int(KEY_RIGHT) ? rowStart + kEventCellColumns - 1 : rowStart;
  } else {
    target = WalkFocusRows(kMidiEventFocusRows, focus, key, [this](int id) { return CanTakeKeyFocus(ControlOf(id)); },
                           MidiEventCellMove);
  }
  if (target != 0 && target != focus) GiveKeyFocus(ControlOf(target), target);
}

// The editing keys act like their buttons, and only while those are enabled.
bool CPMidiEventSetup::OnKeyDown(ui::WPARAM key) {
  auto press = [this](ui::UINT id) { OnClicked(id); };
  switch (key) {
    case ui::VK_BACK:
      if (m_bCtrlDown) return false;
      if (Button(MIDI_EVENT_DEL_ID).IsEnabled()) {
        m_Record.Delete(true);
        Refresh();
      }
      return true;
    case ui::VK_HOME:
      m_Record.SetCursor(0);
      Refresh();
      return true;
    case ui::VK_END:
      m_Record.SetCursor(m_Record.EndPosition());
      Refresh();
      return true;
    case ui::VK_INSERT: press(MIDI_EVENT_INS_ID); return true;
    case ui::VK_DELETE: press(MIDI_EVENT_DEL_ID); return true;
    case 'C':
      if (!m_bCtrlDown) return false;
      press(MIDI_EVENT_COPY_ID);
      return true;
    case 'V':
      if (!m_bCtrlDown) return false;
      press(MIDI_EVENT_PASTE_ID);
      return true;
    case ui::VK_PRIOR:
    case ui::VK_NEXT:
      if (!m_bCtrlDown) return false;
      SendMessage(WMU_JOG, key == ui::VK_PRIOR ? 1 : ui::WPARAM(-1), m_bShiftDown ? 1 : 0);
      return true;
    default: return false;
  }
}

bool CPMidiEventSetup::PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM) {
  if (msg == ui::WM_KEYDOWN || msg == ui::WM_KEYUP) {
    if (wParam == ui::VK_CONTROL) m_bCtrlDown = msg == ui::WM_KEYDOWN;
    if (wParam == ui::VK_SHIFT) m_bShiftDown = msg == ui::WM_KEYDOWN;
  }
  return msg == ui::WM_KEYDOWN && OnKeyDown(wParam);
}

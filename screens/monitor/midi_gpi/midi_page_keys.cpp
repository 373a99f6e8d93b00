// The MIDI page's keyboard: arrow routes over the MIDI SETUP grid, the list and its row
// buttons, scrolling from the first and last row buttons, PageUp/PageDown through the list,
// and the coupling of the list with its row buttons.
#include <algorithm>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/focus_walk.h"
#include "screens/monitor/midi_gpi/midi_page.h"

namespace {

// Stands for "the row button of the list's selected row" in the routes.
constexpr uint16_t kMidiSelectedRowMark = 1;
constexpr int kMidiViewIdShift = int(MIDI_CTRL_LIST_ID - MIDI_PGM_LIST_ID);   // control change ids lie 20 above
constexpr int kMidiPgmBarId = int(MIDI_PGM_LIST_ID) + 1;
constexpr int kMidiPgmFirstRowId = int(MIDI_PGM_ROW_FIRST_ID);
constexpr int kMidiPgmLastRowId = kMidiPgmFirstRowId + MIDI_VISIBLE_ROWS - 1;

// {focused id, {up, down, right, left}} in the program change view's ids; the control change
// view maps its list, scroll bar and row buttons onto them. The row buttons follow
// MidiRowButtonMove.
constexpr FocusWalkRow kMidiPageFocusRows[] = {
    // Tx column: MIDI PORT choices, then the PROGRAM CHANGE, CONTROL CHANGE and NRPN switches.
    {1537, {0, 1538, 1544, 0}},       {1538, {1537, 1539, 1545, 0}},    {1539, {1538, 1540, 1546, 0}},
    {1540, {1539, 1541, 1547, 0}},    {1541, {1540, 1542, 1548, 0}},    {1542, {1541, 1543, 1549, 0}},
    {1543, {1542, 5, 1550, 0}},
    // Rx column.
    {1544, {0, 1545, 1553, 1537}},    {1545, {1544, 1546, 1553, 1538}}, {1546, {1545, 1547, 1553, 1539}},
    {1547, {1546, 1548, 1553, 1540}}, {1548, {1547, 1549, 1553, 1541}}, {1549, {1548, 1550, 1559, 1542}},
    {1550, {1549, 6, 1559, 1543}},
    // MIDI MODE column from the top: MULTI, SINGLE, OMNI, BANK, control change MULTI, SINGLE.
    {1553, {1547, 1552, 1560, 1548}}, {1552, {1553, 1554, 1560, 1548}}, {1554, {1552, 1555, 1560, 1548}},
    {1555, {1554, 1559, 1560, 1548}}, {1559, {1555, 1558, 1560, 1549}}, {1558, {1559, 1550, 1560, 1549}},
    // The SINGLE MODE MIDI CH knobs.
    {5, {1543, 0, 6, 0}},             {6, {1550, 0, 1559, 5}},
    // ECHO, INITIALIZE, the list and its scroll bar.
    {1560, {1553, 1559, 1562, 1554}}, {1561, {0, kMidiSelectedRowMark, 1563, 1560}},
    {1562, {0, 0, 1563, 1560}},       {1563, {0, 0, 0, 1562}},
};

int MidiRowButtonMove(int id, int key) {
  if (id < kMidiPgmFirstRowId || id > kMidiPgmLastRowId) return 0;
  switch (key) {
    case int(KEY_UP): return id > kMidiPgmFirstRowId ? id - 1 : 0;
    case int(KEY_DOWN): return id < kMidiPgmLastRowId ? id + 1 : 0;
    case int(KEY_RIGHT): return kMidiPgmBarId;
    default: return int(MIDI_ECHO_ID);
  }
}

bool InMidiCtrlRange(int id) {
  return id >= int(MIDI_CTRL_LIST_ID) && id < int(MIDI_CTRL_ROW_FIRST_ID) + MIDI_VISIBLE_ROWS;
}
bool InMidiPgmRange(int id) { return id >= int(MIDI_PGM_LIST_ID) && id <= kMidiPgmLastRowId; }

}  // namespace

ui::Window* CFMidi::ControlOf(int id) {
  const int port = id - int(MIDI_PORT_PANEL_ID);
  for (int d = 0; d < 2; ++d) {
    const int first = d ? MIDI_PORT_RX_FIRST : MIDI_PORT_TX_FIRST;
    if (port >= first && port < first + MIDI_PORT_CHOICES) return &m_PortSource.Port(d, port - first);
    const int switches = d ? MIDI_SWITCH_RX_FIRST : MIDI_SWITCH_TX_FIRST;
    if (port >= switches && port < switches + MIDI_SWITCHES) return &m_PortSource.Switch(d, port - switches);
  }
  if (id > int(MIDI_MODE_PANEL_ID) && id < int(MIDI_ECHO_ID)) return m_Mode.Button(id - int(MIDI_MODE_PANEL_ID));
  if (id == int(MIDI_ECHO_ID)) return &m_Echo;
  if (id == int(MIDI_INITIALIZE_ID)) return &m_Initialize;
  if (id == int(MIDI_TX_CHANNEL_ID) || id == int(MIDI_RX_CHANNEL_ID)) return &m_Channel[size_t(id - int(MIDI_TX_CHANNEL_ID))];
  for (int view = 0; view < 2; ++view) {
    const int list = int(view ? MIDI_CTRL_LIST_ID : MIDI_PGM_LIST_ID);
    const int rows = int(view ? MIDI_CTRL_ROW_FIRST_ID : MIDI_PGM_ROW_FIRST_ID);
    if (id == list) return &List(view);
    if (id == list + 1) return &List(view).OwnScrollBar();
    if (id >= rows && id < rows + MIDI_VISIBLE_ROWS) return &RowButton(view, id - rows);
  }
  return nullptr;
}

void CFMidi::FocusSelectedRow() {
  CCList& list = List(m_nView);
  const int r = std::clamp(list.GetSelRow() - list.GetSelColumn(), 0, MIDI_VISIBLE_ROWS - 1);
  const int first = int(m_nView == MIDI_VIEW_CTRL ? MIDI_CTRL_ROW_FIRST_ID : MIDI_PGM_ROW_FIRST_ID);
  GiveKeyFocus(&RowButton(m_nView, r), first + r);
}

void CFMidi::ScrollOneRow(int delta) {
  CCList& list = List(m_nView);
  list.SetSelection(list.GetSelRow() + delta, list.GetSelColumn() + delta, true, true);
  OnListMoved(m_nView);
}

void CFMidi::OnKey(int key, bool shift) {
  const bool ctrl = m_nView == MIDI_VIEW_CTRL;
  const int shown = int(GetSkinHost().GetFocusId());
  // The routes are written in the program change view's ids.
  const int focus = ctrl && InMidiCtrlRange(shown) ? shown - kMidiViewIdShift : shown;
  const bool onRow = focus >= kMidiPgmFirstRowId && focus <= kMidiPgmLastRowId;
  const int top = List(m_nView).GetSelColumn();
  if (key == int(KEY_PAGE_UP) || key == int(KEY_PAGE_DOWN)) {
    if (!onRow) return;
    List(m_nView).SendMessage(WMU_JOG, key == int(KEY_PAGE_UP) ? 1 : ui::WPARAM(-1), shift ? 1 : 0);
    FocusSelectedRow();
    return;
  }
  if (onRow && key == int(KEY_UP) && (shift || (focus == kMidiPgmFirstRowId && top == 0))) {
    GiveKeyFocus(&m_Initialize, int(MIDI_INITIALIZE_ID));
    return;
  }
  if (onRow && key == int(KEY_UP) && focus == kMidiPgmFirstRowId) {
    ScrollOneRow(-1);
    return;
  }
  if (onRow && key == int(KEY_DOWN) && focus == kMidiPgmLastRowId) {
    const int lastPageTop = List(m_nView).GetRowCount() - MIDI_VISIBLE_ROWS;
    if (top < lastPageTop) ScrollOneRow(1);
    return;
  }
  auto available = [this, ctrl](int id) {
    if (id == kMidiSelectedRowMark) return true;
    ui::Window* w = ControlOf(ctrl && InMidiPgmRange(id) ? id + kMidiViewIdShift : id);
    return w && w->IsWindowVisible();
  };
  const int target = WalkFocusRows(kMidiPageFocusRows, focus, key, available, MidiRowButtonMove);
  if (target == 0) return;
  if (target == kMidiSelectedRowMark) {
    FocusSelectedRow();
    return;
  }
  const int id = ctrl && InMidiPgmRange(target) ? target + kMidiViewIdShift : target;
  GiveKeyFocus(ControlOf(id), id);
}

void CFMidi::OnControlFocus(ui::UINT id) {
  const int view = InMidiCtrlRange(int(id)) ? MIDI_VIEW_CTRL : MIDI_VIEW_PGM;
  if (view != m_nView) return;
  CCList& list = List(view);
  const int rows = int(view == MIDI_VIEW_CTRL ? MIDI_CTRL_ROW_FIRST_ID : MIDI_PGM_ROW_FIRST_ID);
  if (id == list.GetDlgCtrlID()) {
    FocusSelectedRow();
  } else if (int(id) >= rows && int(id) < rows + MIDI_VISIBLE_ROWS) {
    const int row = list.GetSelColumn() + int(id) - rows;
    if (row != list.GetSelRow() && row < list.GetRowCount()) list.SetSelection(row, list.GetSelColumn(), true, true);
  }
}


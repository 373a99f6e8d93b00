/*
 * Shows and edits the MIDI setup: port choices, switches, mode buttons and channel knobs, plus two
 * lists of which one is visible at a time. A click or knob move is passed to a setter and redraws
 * nothing here; the area messages that arrive later read the stored values again and refresh the
 * controls belonging to the changed address. OnPageRefresh picks the view and fills the whole
 * page, so it must follow creation and precede work that depends on m_nView. Both popups belong to
 * the page and report to OnPopupResult. The selected and top rows of each view are kept outside
 * the window.
 */
#include "screens/monitor/midi_gpi/midi_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/midi_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/monitor/midi_gpi/midi_assign_popup.h"
#include "screens/monitor/midi_gpi/focus_walk.h"
#include "screens/monitor/midi_gpi/midi_tables.h"

namespace {

constexpr int kPgm = 0;    // the MIDI area's program change function
constexpr int kCtrl = 1;   // and its control change function
constexpr int kTx = 0;
constexpr int kRx = 1;
// Bit 7 of the receive source is dropped before the lookup, so 0x85 is shown like 5, as ENGINE.
constexpr int kRxSourceMask = 0x7F;
constexpr int kTopLastPage[2] = {MIDI_PGM_ROWS - MIDI_VISIBLE_ROWS, MIDI_CONTROLLERS - MIDI_VISIBLE_ROWS};
// The source byte each radio choice writes: CONSOLE 1, CONSOLE 2, ENGINE, OFF.
constexpr int kMidiPortSourceCodes[MIDI_PORT_CHOICES] = {1, 2, 5, 0};
// The switches of a column from the top: program change (byte 4), control change and NRPN (byte 10).
struct MidiSwitchBit {
  // Picks the mode byte, kPgm or kCtrl; the bit numbers below count within that byte.
  int function;
  int bit[2];   // Tx, Rx
};
// The index is the switch's position in its column, as OnClicked computes it from the id. Entry 2
// with d = 1, for example, is NRPN receive: bit 5 of the control change byte.
constexpr MidiSwitchBit kMidiSwitchBits[MIDI_SWITCHES] = {{kPgm, {4, 5}}, {kCtrl, {2, 3}}, {kCtrl, {4, 5}}};
// Bits of the program change mode byte. Bit 0 clear means single, set means multi; the control
// change byte uses its own bit 0 the same way.
constexpr int kPgmModeBit = 0, kBankBit = 1, kOmniBit = 2, kEchoBit = 3;

constexpr ui::Point kPortSourceAt{70, 61};
constexpr ui::Point kModeAt{228, 61};
constexpr ui::Rect kEchoRect{318, 179, 382, 200};
constexpr ui::Rect kInitializeRect{290, 392, 380, 412};
constexpr ui::Rect kMidiListRect{392, 16, 392 + 375 + SCROLL_BAR_THICKNESS + 2, 16 + 20 + 20 * MIDI_VISIBLE_ROWS + 2};
// Left edge of the event column: the list's x plus the widths of its first two columns, 37 and 64.
// Changing either width in OnCreate means changing this too.
constexpr int kRowButtonX = 392 + 37 + 64 + 2;
constexpr int kRowButtonTop = 16 + 20 + 2;
// The channel knobs' windows (inclusive) reach 10 rows below the 38-row face, so that the
// scale captions, which stand in a knob's bottom rows, sit under the face and not over its
// pointer and dots; the value box follows right under them.
constexpr ui::Rect kKnobRect[2] = {{88, 344, 127, 391}, {167, 344, 206, 391}};
constexpr ui::Point kKnobNameAt[2] = {{80, 392}, {159, 392}};
constexpr ui::Rect kConfirmRect{0, 0, 350, 150};
constexpr int kConfirmIdleSeconds = 30;
constexpr char kRowButtonText[] = "\x06";

// The grid's captions: {text, rectangle}.
struct MidiHeading {
  const char* text;
  ui::Rect rect;
};
// OnCreate loops over m_Headings and reads this table with the same index, so it needs at least as
// many entries as that array.
constexpr MidiHeading kMidiHeadings[] = {
    {"MIDI SETUP", {8, 12, 388, 34}},          {"Tx", {70, 40, 150, 60}},
    {"Rx", {149, 40, 229, 60}},                {"MIDI MODE", {228, 40, 312, 60}},
    {"ECHO", {312, 40, 388, 60}},              {"MIDI\nPORT", {4, 61, 68, 144}},
    {"PROGRAM\nCHANGE", {4, 143, 68, 240}},    {"CONTROL\nCHANGE", {4, 238, 68, 290}},
    {"NRPN", {4, 287, 68, 317}},               {"Tx", {70, 326, 150, 344}},
    {"Rx", {149, 326, 229, 344}},              {"SINGLE\nMODE\nMIDI CH", {4, 344, 68, 410}},
};

// Splits a flat list row into channel and program, both shown from 1. If MIDI_PROGRAMS is 128, row
// 130 gives channel 2, program 3.
void RowNumbers(int row, char (&channel)[8], char (&program)[8]) {
  std::snprintf(channel, sizeof channel, "%d", row / MIDI_PROGRAMS + 1);
  std::snprintf(program, sizeof program, "%d", row % MIDI_PROGRAMS + 1);
}

}  // namespace

// The function static outlives the page window, so a page created again finds its last view,
// selected rows and scroll positions.
MidiPageMemory& MidiPagePositions() {
  static MidiPageMemory memory;
  return memory;
}

// Turns a stored source code into a radio index. It is wider than kMidiPortSourceCodes, which goes
// the other way: 3 and 4 also light CONSOLE 1, but pressing that choice writes 1.
int MidiPortChoice(int source) {
  switch (source) {
    case 1:
    case 3:
    case 4: return 0;
    case 2: return 1;
    case 5:
    case 6: return 2;
    default: return 3;   // OFF, and any code the page does not know
  }
}

CFMidi::CFMidi() = default;

// The popups were created with this page as their parent, so they go before its window. Left to
// member destruction, they would go only after Destroy.
CFMidi::~CFMidi() {
  m_pAssign.reset();
  m_pConfirm.reset();
  Destroy();
}

int CFMidi::OnCreate() {
  for (size_t i = 0; i < m_Headings.size(); ++i)
    m_Headings[i].Create(kMidiHeadings[i].text, kMidiHeadings[i].rect, this, 0)->SetFont(PAIR_FONT1_WHITE);
  m_PortSource.Create(kPortSourceAt, this, MIDI_PORT_PANEL_ID);
  m_Mode.Create(kModeAt, this, MIDI_MODE_PANEL_ID);
  m_Echo.Create("OFF", ui::WS_VISIBLE, kEchoRect, this, MIDI_ECHO_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  m_Initialize.Create("INITIALIZE", ui::WS_VISIBLE, kInitializeRect, this, MIDI_INITIALIZE_ID, BUTTON_MOMENTARY, true,
                      ui::kWhite, ui::kBlack);
  // Index 0 is Tx and 1 is Rx, here and wherever d is used. The knob itself runs from 0, while its
  // captions and name count from 1.
  for (int d = 0; d < 2; ++d) {
    const ui::Size name = KnobTypeTable[0].nameSize;
    m_Channel[size_t(d)].Create(kKnobRect[d], ui::Rect::FromSize(kKnobNameAt[d].x, kKnobNameAt[d].y, name.cx, name.cy), this,
                                d ? MIDI_RX_CHANNEL_ID : MIDI_TX_CHANNEL_ID, MIDI_CHANNELS - 1, 0);
    m_Channel[size_t(d)].SetCaptions("1", "16");
  }
  m_PgmList.Create(kMidiListRect, MIDI_VISIBLE_ROWS, this, MIDI_PGM_LIST_ID, true, false);
  m_PgmList.AddColumn("CH", 37, 1);
  m_PgmList.AddColumn("PGM No.", 64, 1);
  m_PgmList.AddColumn("PROGRAM CHANGE EVENT", 274, 0);
  // Rows get only their fixed numbers here; OnPageRefresh fills in the event text through
  // SetPgmRow.
  for (int row = 0; row < MIDI_PGM_ROWS; ++row) {
    char channel[8], program[8];
    RowNumbers(row, channel, program);
    m_PgmList.AddRow(channel, program, "");
  }
  m_CtrlList.Create(kMidiListRect, MIDI_VISIBLE_ROWS, this, MIDI_CTRL_LIST_ID, true, false);
  m_CtrlList.AddColumn("CH", 37, 1);
  m_CtrlList.AddColumn("CTRL No.", 64, 1);
  m_CtrlList.AddColumn("CTRL CHANGE EVENT", 274, 0);
  // The row index is the controller number itself, counted from 0, unlike the program rows.
  // SetCtrlRow and EnableRowButtons rely on this.
  for (int n = 0; n < MIDI_CONTROLLERS; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%d", n);
    m_CtrlList.AddRow("-", number, "");
  }
  // The row buttons lie over the start of each visible row's event cell.
  for (int r = 0; r < MIDI_VISIBLE_ROWS; ++r) {
    // The 20-pixel step must match the list's row height. Button 3 starts at 38 + 60 = 98 and ends
    // at 114.
    const ui::Rect rect{kRowButtonX, kRowButtonTop + 20 * r, kRowButtonX + 15, kRowButtonTop + 20 * r + 16};
    // Ids run on from the first one, so OnClicked gets the visible row back by subtraction.
    m_PgmRows[size_t(r)].Create(kRowButtonText, ui::WS_VISIBLE, rect, this, MIDI_PGM_ROW_FIRST_ID + ui::UINT(r),
                                BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
    m_CtrlRows[size_t(r)].Create(kRowButtonText, ui::WS_VISIBLE, rect, this, MIDI_CTRL_ROW_FIRST_ID + ui::UINT(r),
                                 BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  }
  return 0;
}

void CFMidi::OnPaint() {
  ui::PaintDC dc(this);
  // The group frames around the MIDI SETUP grid and the knob area.
  dc.FrameRect({2, 8, 389, 320}, ui::kBlack);
  dc.FrameRect({3, 9, 388, 319}, ui::kWhite);
  dc.FrameRect({2, 322, 260, 416}, ui::kBlack);
  dc.FrameRect({3, 323, 259, 415}, ui::kWhite);
}

// Refreshes one column, Tx or Rx. The port comes from the source byte, the three switches from the
// two mode bytes, as kMidiSwitchBits directs.
void CFMidi::ShowPortColumn(int d) {
  int source = GetMidiPort(kPgm, d);
  if (d == kRx) source &= kRxSourceMask;
  const int choice = MidiPortChoice(source);
  for (int c = 0; c < MIDI_PORT_CHOICES; ++c) m_PortSource.Port(d, c).SetState(c == choice ? 1 : 0, false);
  for (int s = 0; s < MIDI_SWITCHES; ++s) {
    const int on = (GetMidiModeFlags(kMidiSwitchBits[s].function) >> kMidiSwitchBits[s].bit[d]) & 1;
    m_PortSource.Switch(d, s).SetState(on, false);
    m_PortSource.Switch(d, s).SetText(on ? "ON" : "OFF");
  }
}

// Redraws everything held in the program change mode byte. A value of 0x12 has bits 1 and 4 set:
// single mode, BANK on, OMNI and ECHO off, Tx on and Rx off.
void CFMidi::ShowPgmSwitches() {
  const int mode = GetMidiModeFlags(kPgm);
  m_Mode.Button(MIDI_MODE_PGM_SINGLE)->SetState((mode >> kPgmModeBit) & 1 ? 0 : 1, false);
  m_Mode.Button(MIDI_MODE_PGM_MULTI)->SetState((mode >> kPgmModeBit) & 1, false);
  m_Mode.SetBank((mode >> kBankBit) & 1);
  m_Mode.Button(MIDI_MODE_OMNI)->SetState((mode >> kOmniBit) & 1, false);
  const int echo = (mode >> kEchoBit) & 1;
  m_Echo.SetState(echo, false);
  m_Echo.SetText(echo ? "ON" : "OFF");
  // The top switch of both columns lives in this same byte, so a change to it has to reach the
  // port panel as well.
  for (int d = 0; d < 2; ++d) {
    const int on = (mode >> kMidiSwitchBits[0].bit[d]) & 1;
    m_PortSource.Switch(d, 0).SetState(on, false);
    m_PortSource.Switch(d, 0).SetText(on ? "ON" : "OFF");
  }
  // The heading depends on the mode and bank bits. While the other list is up it can wait, as
  // OnPageRefresh sets it when the view changes.
  if (m_nView == MIDI_VIEW_PGM) ShowPgmHeading();
}

void CFMidi::ShowCtrlSwitches() {
  const int mode = GetMidiModeFlags(kCtrl);
  m_Mode.Button(MIDI_MODE_CTRL_SINGLE)->SetState(mode & 1 ? 0 : 1, false);
  m_Mode.Button(MIDI_MODE_CTRL_MULTI)->SetState(mode & 1, false);
  // Starts at 1 because switch 0 belongs to the program change byte and is drawn by
  // ShowPgmSwitches.
  for (int d = 0; d < 2; ++d)
    for (int s = 1; s < MIDI_SWITCHES; ++s) {
      const int on = (mode >> kMidiSwitchBits[s].bit[d]) & 1;
      m_PortSource.Switch(d, s).SetState(on, false);
      m_PortSource.Switch(d, s).SetText(on ? "ON" : "OFF");
    }
  if (m_nView == MIDI_VIEW_CTRL) ShowCtrlColumns();
}

// Clamps the stored channel to the knob's range, so an out-of-range value shows the nearest end.
// The name is one higher than the value: 0 reads "1".
void CFMidi::ShowKnob(int d) {
  const int channel = std::clamp(GetMidiChannel(kPgm, d), 0, MIDI_CHANNELS - 1);
  char name[8];
  std::snprintf(name, sizeof name, "%d", channel + 1);
  m_Channel[size_t(d)].SetValue(channel)->SetName(name);
}

void CFMidi::ShowPgmHeading() {
  const int mode = GetMidiModeFlags(kPgm);
  // The first column reads BANK only with the bank bit set in single mode: a mode byte of 2 gives
  // BANK, 3 gives CH.
  const bool bank = (mode >> kBankBit) & 1 && !(mode & 1);
  m_PgmList.SetColumn(bank ? "BANK" : "CH", 37, 1, 0);
  m_PgmList.Invalidate(false);
}

// The mode applies to the whole table, so every row's channel cell gets the same text, and the
// event heading changes with it.
void CFMidi::ShowCtrlColumns() {
  const bool multi = GetMidiModeFlags(kCtrl) & 1;
  m_CtrlList.SetColumn(multi ? "CTRL CHANGE EVENT (+MIDI CH)" : "CTRL CHANGE EVENT", 274, 0, 2);
  for (int n = 0; n < MIDI_CONTROLLERS; ++n) m_CtrlList.SetRowText(n, multi ? "ALL" : "-");
  m_CtrlList.Invalidate(false);
}

void CFMidi::SetPgmRow(int row) {
  const CSystemData* sd = CSystemData::Instance();
  char text[LIST_TEXT_SIZE];
  // Each row is one 16-bit word, so row 5 is read 10 bytes into the table. Without a data store
  // the row is built from word 0.
  BuildPgmChangeEventText(uint16_t(sd ? sd->GetMidiWord(MIDI_PGM_TABLE_AT + 2 * row) : 0), text, sizeof text);
  m_PgmList.SetRowText(row, nullptr, nullptr, text);
}

void CFMidi::SetCtrlRow(int controller) {
  const CSystemData* sd = CSystemData::Instance();
  // The table is not indexed by controller number; the map gives the address, negative when the
  // controller has no word. Such a row, like one without a data store, is built as not assigned.
  const int address = MidiCtrlNumberToAddress(controller);
  const uint16_t word = sd && address >= 0 ? uint16_t(sd->GetMidiWord(address)) : MIDI_CTRL_NO_ASSIGN;
  char event[MIDI_CTRL_TEXT_SIZE + 1];
  BuildCtrlChangeEventText(controller, word, sd, event);
  char text[LIST_TEXT_SIZE];
  // The blanks move the text away from the start of the cell, where the row button lies.
  std::snprintf(text, sizeof text, "   %s", event);
  m_CtrlList.SetRowText(controller, nullptr, nullptr, text);
}

void CFMidi::EnableRowButtons() {
  // Despite its name, GetSelColumn is used as the index of the first visible row.
  const int top = m_CtrlList.GetSelColumn();
  for (int r = 0; r < MIDI_VISIBLE_ROWS; ++r) {
    m_PgmRows[size_t(r)].Show(m_nView == MIDI_VIEW_PGM);
    m_CtrlRows[size_t(r)].Show(m_nView == MIDI_VIEW_CTRL);
    m_PgmRows[size_t(r)].SetEnable(true);
    // The buttons stay in place while the rows scroll beneath them, so which ones fall on a
    // reserved controller changes with the top row. With top 30, button 2 stands for controller
    // 32.
    m_CtrlRows[size_t(r)].SetEnable(MidiReservedControllerText(top + r) == nullptr);
  }
}

void CFMidi::OnPageRefresh(int view) {
  SkinHost& host = GetSkinHost();
  if (ui::Window* main = host.MainView()) main->Invalidate(true);
  host.RegisterPageFocus(&m_PortSource.Port(kTx, 0), 0);
  // Set before the Show functions run, since two of them compare it to decide whether to redraw a
  // list heading. Any value other than MIDI_VIEW_CTRL selects the program view.
  m_nView = view == MIDI_VIEW_CTRL ? MIDI_VIEW_CTRL : MIDI_VIEW_PGM;
  MidiPageMemory& memory = MidiPagePositions();
  memory.view = m_nView;
  CCList& shown = List(m_nView);
  // Relies on the two view constants being 0 and 1.
  List(1 - m_nView).ShowWindow(ui::Show::Hide);
  shown.ShowWindow(ui::Show::Normal);
  if (m_nView == MIDI_VIEW_CTRL) {
    for (int n = 0; n < MIDI_CONTROLLERS; ++n) SetCtrlRow(n);
    ShowCtrlColumns();
  } else {
    for (int row = 0; row < MIDI_PGM_ROWS; ++row) SetPgmRow(row);
    ShowPgmHeading();
  }
  shown.SetSelection(memory.row[m_nView], memory.top[m_nView], false, true);
  // Must come after SetSelection, because the enabled state is worked out from the top row it
  // restores.
  EnableRowButtons();
  for (int d = 0; d < 2; ++d) {
    ShowPortColumn(d);
    ShowKnob(d);
  }
  ShowPgmSwitches();
  ShowCtrlSwitches();
  RestorePageKeyFocus([this](int id) { return ControlOf(id); });
}

// Opens the assign popup for visible row r. The list row is the top row plus r, so button 3 with
// top 10 edits row 13. Focus and selection move there even if a popup is already open.
void CFMidi::OpenAssignFor(int view, int r) {
  const int row = List(view).GetSelColumn() + r;
  RowButton(view, r).TakeFocus();
  List(view).SetSelection(row, LIST_TOP_AUTO, true, true);
  if (m_pAssign) return;
  // The program popup takes channel and program, both from 0; the control popup takes the
  // controller number.
  auto popup = view == MIDI_VIEW_PGM ? std::make_unique<CPMidiAssign>(this, row / MIDI_PROGRAMS, row % MIDI_PROGRAMS)
                                     : std::make_unique<CPMidiAssign>(this, row);
  // A popup whose window was not created is dropped here; keeping it would leave m_pAssign set and
  // block later openings and the page's keys.
  if (popup->IsCreated()) m_pAssign = std::move(popup);
}

void CFMidi::OnClicked(ui::UINT id, int state) {
  // Signed arithmetic, so an id below the panel's first gives a negative offset and matches no
  // range, where unsigned subtraction would wrap to a large number.
  const int offset = int(id) - int(MIDI_PORT_PANEL_ID);
  // The port choices act only as they go on.
  for (int d = 0; d < 2; ++d) {
    const int first = d ? MIDI_PORT_RX_FIRST : MIDI_PORT_TX_FIRST;
    if (offset >= first && offset < first + MIDI_PORT_CHOICES) {
      if (state) SetMidiPort(kPgm, d, kMidiPortSourceCodes[offset - first]);
      return;
    }
    const int switches = d ? MIDI_SWITCH_RX_FIRST : MIDI_SWITCH_TX_FIRST;
    if (offset >= switches && offset < switches + MIDI_SWITCHES) {
      const MidiSwitchBit& s = kMidiSwitchBits[offset - switches];
      // Unlike the radio choices, a switch writes its bit both when it goes on and when it goes
      // off.
      SetMidiModeFlag(s.function, s.bit[d], state);
      return;
    }
  }
  switch (int(id) - int(MIDI_MODE_PANEL_ID)) {
    case MIDI_MODE_PGM_SINGLE:
    case MIDI_MODE_PGM_MULTI:
      // Only the button going on writes, so the partner going off does not send a second, opposite
      // mode.
      if (state) SetMidiMode(kPgm, int(id) - int(MIDI_MODE_PANEL_ID) == MIDI_MODE_PGM_MULTI);
      return;
    case MIDI_MODE_CTRL_SINGLE:
    case MIDI_MODE_CTRL_MULTI:
      if (state) SetMidiMode(kCtrl, int(id) - int(MIDI_MODE_PANEL_ID) == MIDI_MODE_CTRL_MULTI);
      return;
    case MIDI_MODE_OMNI: SetProgramChangeFlag2(state); return;
    case MIDI_MODE_BANK: SetProgramChangeFlag1(state); return;
    default: break;
  }
  if (id == MIDI_ECHO_ID) {
    SetProgramChangeFlag3(state);
    return;
  }
  if (id >= MIDI_PGM_ROW_FIRST_ID && id < MIDI_PGM_ROW_FIRST_ID + MIDI_VISIBLE_ROWS) {
    OpenAssignFor(MIDI_VIEW_PGM, int(id - MIDI_PGM_ROW_FIRST_ID));
    return;
  }
  if (id >= MIDI_CTRL_ROW_FIRST_ID && id < MIDI_CTRL_ROW_FIRST_ID + MIDI_VISIBLE_ROWS) {
    OpenAssignFor(MIDI_VIEW_CTRL, int(id - MIDI_CTRL_ROW_FIRST_ID));
    return;
  }
  if (id == MIDI_INITIALIZE_ID && !m_pConfirm) {
    const bool ctrl = m_nView == MIDI_VIEW_CTRL;
    auto popup = std::make_unique<CPMessage>(kConfirmRect, this, ctrl ? "MIDI CTRL INITIALIZE" : "MIDI PGM INITIALIZE",
                                             MESSAGE_CANCEL_OK, kConfirmIdleSeconds);
    if (!popup->IsCreated()) return;
    popup->SetText(ctrl ? "Will initialize MIDI CTRL table." : "Will initialize MIDI PGM table.", "Are you sure ?");
    popup->Run();
    m_pConfirm = std::move(popup);
  }
}

void CFMidi::OnPopupResult(int result) {
  // Both popups report here, and only an open confirmation with a non-zero result starts the
  // initialization. This must be read before the resets below clear m_pConfirm.
  const bool confirmed = m_pConfirm && result != 0;
  m_pAssign.reset();
  m_pConfirm.reset();
  if (!confirmed) return;
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (m_nView == MIDI_VIEW_CTRL) {
    uint8_t table[MIDI_CTRL_TABLE_BYTES];
    // Fills the whole control table with 0xFF, making each word 0xFFFF, and sends it in one block.
    std::fill(std::begin(table), std::end(table), uint8_t(0xFF));
    sd->SendAreaData(AREA_MIDI, MIDI_CTRL_TABLE_AT, table, MIDI_CTRL_TABLE_BYTES);
    m_CtrlList.InvalidateRows();
  } else {
    // The console answers with the same event, and the store then writes the default table.
    sd->SendEventByte(EVT_MIDI_TABLES, 0);
  }
}

// Redraws what a changed stretch of the MIDI area affects. Addresses 0 and 1 are the Tx and Rx
// sources, 2 and 3 the two channels, which is why the address doubles as the column index. A
// length below 1 counts as one byte.
void CFMidi::OnMidiArea(int address, int length) {
  const int end = address + std::max(length, 1);
  if (address == MIDI_MODE_PGM_AT) {
    ShowPgmSwitches();
  } else if (address == 0 || address == 1) {
    ShowPortColumn(address);
  } else if (address == 2 || address == 3) {
    ShowKnob(address - 2);
  } else if (address >= MIDI_PGM_TABLE_AT && address < MIDI_PGM_TABLE_END) {
    const int first = (address - MIDI_PGM_TABLE_AT) / 2;
    // Rounds up so that a half-covered word is redrawn too. Two bytes from table offset 3 end at
    // 5, giving first 1 and last 3, so rows 1 and 2 are refreshed.
    const int last = std::min((end - MIDI_PGM_TABLE_AT + 1) / 2, MIDI_PGM_ROWS);
    for (int row = first; row < last; ++row) SetPgmRow(row);
    m_PgmList.InvalidateRows();
  } else if (address == MIDI_MODE_CTRL_AT) {
    ShowCtrlSwitches();
  } else if (address >= MIDI_CTRL_TABLE_AT && address < MIDI_CTRL_TABLE_END) {
    for (int w = address; w < end && w < MIDI_CTRL_TABLE_END; w += 2) {
      // Maps the word's position back to its controller; a negative result means the word has no
      // row and is skipped.
      const int controller = MidiCtrlWordController((w - MIDI_CTRL_TABLE_AT) / 2);
      if (controller >= 0) SetCtrlRow(controller);
    }
    m_CtrlList.InvalidateRows();
  }
}

void CFMidi::OnMidiBit(int address) {
  if (address == MIDI_MODE_PGM_AT) ShowPgmSwitches();
}

void CFMidi::OnListMoved(int view) {
  // Messages about the list that is not the current view are ignored, so they cannot overwrite its
  // remembered position.
  if (view != m_nView) return;
  MidiPageMemory& memory = MidiPagePositions();
  memory.row[view] = List(view).GetSelRow();
  memory.top[view] = List(view).GetSelColumn();
  // Scrolling puts other controllers under the fixed buttons, so their enabled state is worked out
  // again.
  EnableRowButtons();
}

ui::LRESULT CFMidi::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(int(wParam)); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(ui::UINT(wParam), int(lParam)); return 0;
    case WMU_VALUE_CHANGED:
      // The knob reports a channel counted from 0, which is stored unchanged after clamping; the
      // +1 is added only for display in ShowKnob.
      if (wParam == MIDI_TX_CHANNEL_ID || wParam == MIDI_RX_CHANNEL_ID)
        SetMidiChannel(kPgm, wParam == MIDI_RX_CHANNEL_ID ? kRx : kTx, std::clamp(int(lParam), 0, MIDI_CHANNELS - 1));
      return 0;
    case WMU_POPUP_RESULT: OnPopupResult(int(lParam)); return 0;
    case WMU_AREA_MIDI: OnMidiArea(int(wParam), int(lParam)); return 0;
    case WMU_AREA_MIDI_BIT: OnMidiBit(int(wParam)); return 0;
    case WMU_LIST_SELECT:
    case ui::WM_VSCROLL:
      // The message is not asked which list sent it; the visible one is taken as the source.
      OnListMoved(m_CtrlList.IsWindowVisible() ? MIDI_VIEW_CTRL : MIDI_VIEW_PGM);
      return 0;
    case WMU_CONTROL_FOCUS: OnControlFocus(ui::UINT(wParam)); return 0;
    case WMU_KEY:
      // An open popup takes the keys itself.
      if (!m_pAssign && !m_pConfirm) OnKey(int(wParam), lParam == 1);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

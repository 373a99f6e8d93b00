/*
 * Shows a scrolling window of GPI input and output ports and writes the operator's choices into
 * the system data. One port number covers both units: the console's ports come first, the engine's
 * follow, and small helpers pick the matching register and bit. Clicks write to the store, and the
 * rows are redrawn from it when WindowProc receives a message about a changed area. The output
 * half also depends on m_Users, the collected list of what drives each output, so that has to be
 * gathered before output rows are drawn. The scroll position lives in GpiPagePositions, outside
 * the window, and turns a visible row into a port.
 */
#include "screens/monitor/midi_gpi/gpi_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/assign/assignment_record.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/channel/send_operation_popup.h"
#include "screens/monitor/midi_gpi/assignment_hooks.h"

namespace {

constexpr int kGpiIn = 0, kGpiOut = 1;
constexpr int kGpiConsole = 0, kGpiEngine = -1;
constexpr int kGpiRecordCode = 0, kGpiRecordTally = 1, kGpiRecordUnit = 2, kGpiRecordPort = 3, kGpiRecordTransport = 4;
constexpr int kGpiBookmarkCode = 12, kGpiBookmarkPage = 4;
constexpr int kCodeGpiTransport = 3, kCodeGpiOutControl = 6;
constexpr int kFaderStartKindGpi = 1, kFaderStartUnitEngine = 2;
constexpr int kGpiInputChannels = 96;
constexpr int kGpiPortsPerUnitBank = 32;
constexpr ui::COLORREF kGpiLevelDarkBack = 0x393939;
// Each fader start line takes two bytes, a head and a parameter, so the number of lines is half
// the byte length of the area.
constexpr int kGpiFaderLines = (ES_FADER_START_END - ES_FADER_START_RECORDS) / 2;
// A COLORREF holds blue, green and red from the high byte down, so this value is yellow.
constexpr ui::COLORREF kGpiLevelLitBack = 0x00FFFF;

// Where a port's items lie: {console address, engine address} of each register.
struct GpiRegister {
  int console, engine;
};
constexpr GpiRegister kGpiInPolarity{CS_GPI_POLARITY, ES_GPI_POLARITY};
constexpr GpiRegister kGpiOutMode{CS_GPI_MODE, ES_GPI_MODE};
constexpr GpiRegister kGpiOutPolarity{CS_GPI_ACTIVE, ES_GPI_ACTIVE};
constexpr GpiRegister kGpiOutLevel{CS_GPI_STATE, ES_GPI_STATE};
constexpr GpiRegister kGpiRecords{CS_GPI_RECORDS, ES_GPI_RECORDS};

// Geometry: rows 20 pixels apart under each half's list header.
constexpr int kGpiInRowTop = 38, kGpiOutRowTop = 252, kGpiRowStep = 20;
constexpr ui::Rect kGpiInListRect{222, 18, 222 + 539 + SCROLL_BAR_THICKNESS + 2, 18 + 20 * (GPI_ROWS + 1) + 2};
constexpr ui::Rect kGpiOutListRect{316, 232, 316 + 446 + SCROLL_BAR_THICKNESS + 2, 232 + 20 * (GPI_ROWS + 1) + 2};
constexpr int kGpiSeparatorY = 208;

struct GpiHeading {
  const char* text;
  ui::Rect rect;
};
constexpr GpiHeading kGpiHeadings[] = {
    {"GPI IN", {4, 0, 120, 18}},          {"INPUT PORT", {4, 18, 146, 36}},  {"TRIGGER", {150, 18, 218, 36}},
    {"GPI OUT", {4, 214, 120, 232}},      {"OUTPUT PORT", {4, 232, 146, 250}}, {"POLARITY", {150, 232, 258, 250}},
    {"TEST", {260, 232, 310, 250}},
};

// The console owns ports 0 to GPI_ROWS - 1 and the engine the rest. With eight rows, port 10 is
// the engine's bit 2, shown as its PORT 3.
bool IsEnginePort(int port) { return port >= GPI_ROWS; }
int PortBit(int port) { return port % GPI_ROWS; }

CSystemData* GpiStore() { return CSystemData::Instance(); }

// Without a store this reads as 0, so the page still draws, with the first polarity and trigger
// mode.
int SetupBit(const GpiRegister& reg, int port) {
  const CSystemData* sd = GpiStore();
  if (!sd) return 0;
  return IsEnginePort(port) ? sd->GetEngineSetupBit(reg.engine, PortBit(port), kGpiEngine)
                            : sd->GetConsoleSetupBit(reg.console, PortBit(port), kGpiConsole);
}

void WriteSetupBit(const GpiRegister& reg, int port, int value) {
  CSystemData* sd = GpiStore();
  if (!sd) return;
  if (IsEnginePort(port)) sd->SetEngineSetupBit(reg.engine, PortBit(port), value, kGpiEngine);
  else sd->SetConsoleSetupBit(reg.console, PortBit(port), value, kGpiConsole);
}

// Input levels are status data, while output levels are read from the setup area through
// kGpiOutLevel. That is why the two halves refresh on different messages.
int InLevelBit(int port) {
  const CSystemData* sd = GpiStore();
  if (!sd) return 0;
  return IsEnginePort(port) ? sd->GetEngineStatusBit(EST_GPI_IN, PortBit(port), kGpiEngine)
                            : sd->GetConsoleStatusBit(CST_GPI_IN, PortBit(port), kGpiConsole);
}

// Byte i of a record: a user key's (page 0), a GPI input's of port 0-15.
int UserKeyByte(int key, int i) {
  const CSystemData* sd = GpiStore();
  return sd ? sd->GetConsoleSetupByte(CS_USER_RECORDS + USER_KEY_RECORD_SIZE * key + i, kGpiConsole) : 0;
}
int GpiRecordByte(int port, int i) {
  const CSystemData* sd = GpiStore();
  if (!sd) return 0;
  const int at = USER_KEY_RECORD_SIZE * PortBit(port) + i;
  return IsEnginePort(port) ? sd->GetEngineSetupByte(kGpiRecords.engine + at, kGpiEngine)
                            : sd->GetConsoleSetupByte(kGpiRecords.console + at, kGpiConsole);
}

int ConsoleNumber() {
  const CSystemData* sd = GpiStore();
  return sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, kGpiConsole) ? 1 : 0;
}

// The bracketed name of a port's own unit.
std::string UnitTarget(int port) {
  if (IsEnginePort(port)) return "[ENGINE]";
  return ConsoleNumber() ? "[CONSOLE 2]" : "[CONSOLE 1]";
}

// Pads only; a text already longer than the width is kept whole.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

const char* TransportName(int byte) {
  switch (byte) {
    case 0: return "STOP";
    case 1: return "PLAY";
    case 0x10: return "FF";
    case 0x20: return "REW";
    default: return "";
  }
}

// A user key or GPI input driving port o with code 3 or 6.
void NoteRecordUser(GpiOutUser& user, int flag, const std::string& trigger, int code, int transport) {
  // Read before the flag is added, so that it tells whether anyone drove the port earlier. The
  // latest caller's text replaces the former one, and earlier users survive only as the trailing
  // dots: with user keys 3 and 1 on one port, key 1 is noted last and the trigger reads "USER
  // DEFINE 1 ...".
  const bool used = user.flags != 0;
  user.flags |= flag;
  user.trigger = trigger;
  user.parameter = code == kCodeGpiTransport ? std::string("TRANSPORT = ") + TransportName(transport) : "DIRECT CONTROL";
  if (used) {
    user.trigger += " ...";
    if (code == kCodeGpiTransport && user.firstCode == kCodeGpiTransport && user.firstTransport != transport)
      user.parameter += " ...";
  }
  if (user.firstCode == 0) user.firstCode = code;
  if (user.firstTransport == 0) user.firstTransport = transport;
}

// The output port a record names, or -1 when its unit byte and port byte name none.
int DrivenPort(int unitByte, int portByte) {
  // Unit byte 0 is the console and 1 the engine: unit 1 with port byte 3 gives port 11. A sum
  // outside the port range gives -1, which callers must test before they index the users with it.
  const int o = portByte + GPI_ROWS * unitByte;
  return o >= 0 && o < GPI_PORTS ? o : -1;
}

// The level label: lit (black on yellow) while the level bit equals the polarity bit.
void ShowGpiLevel(CCLabel& label, const char* text, bool lit) {
  label.SetText(text)->SetFont(lit ? PAIR_FONT1_BLACK : PAIR_FONT1_GREY)->SetBackColour(lit ? kGpiLevelLitBack
                                                                                               : kGpiLevelDarkBack);
}

// A record's change: a GPI IN record on a GPI OUT port takes the port from its other users.
void EnforceForRecord(int port) {
  // Only the two codes that drive an output claim a port; for other codes the record's unit and
  // port bytes are not read as an output here.
  const int code = GpiRecordByte(port, kGpiRecordCode);
  if (code == kCodeGpiTransport || code == kCodeGpiOutControl)
    MidiGpiAssignmentSlot::Get().EnforceUniqueAssignments(code, 1, GpiRecordByte(port, kGpiRecordUnit),
                                                          GpiRecordByte(port, kGpiRecordPort), -1);
}

}  // namespace

GpiPageMemory& GpiPagePositions() {
  static GpiPageMemory memory;
  return memory;
}

// Fills one entry per output in three passes: user keys, fader start lines, then GPI inputs. A
// later pass overwrites the text of an earlier one, so an input outranks a fader line and a fader
// line outranks a user key. Each pass counts down, which leaves its lowest-numbered user in the
// text. Changing the order of passes or loops changes what the list shows.
void CFGpi::CollectGpiOutUsers(GpiOutUsers& users) {
  users = {};
  const CSystemData* sd = GpiStore();
  if (!sd) return;
  for (int k = 7; k >= 0; --k) {
    const int code = UserKeyByte(k, kGpiRecordCode);
    if (code != kCodeGpiTransport && code != kCodeGpiOutControl) continue;
    const int o = DrivenPort(UserKeyByte(k, kGpiRecordUnit), UserKeyByte(k, kGpiRecordPort));
    if (o < 0) continue;
    NoteRecordUser(users[size_t(o)], GPI_USER_KEY, "USER DEFINE " + std::to_string(k + 1), code,
                   UserKeyByte(k, kGpiRecordTransport));
  }
  const int mode = sd->GetEngineSetupByte(ES_FADER_START_UNIT, kGpiEngine);
  const int console = ConsoleNumber();
  for (int e = kGpiFaderLines - 1; e >= 0; --e) {
    const int head = sd->GetEngineSetupByte(ES_FADER_START_RECORDS + 2 * e, kGpiEngine);
    const int parameter = sd->GetEngineSetupByte(ES_FADER_START_RECORDS + 2 * e + 1, kGpiEngine);
    // The head holds the kind in bits 0-2 and the unit in bits 3-4. Units 0 and 1 are the two
    // consoles, and a line for the other console is skipped because its outputs are not on this
    // page.
    const int unit = (head >> 3) & 3;
    if ((head & 7) != kFaderStartKindGpi || (unit != kFaderStartUnitEngine && unit != console)) continue;
    const int shift = unit == kFaderStartUnitEngine ? GPI_ROWS : 0;
    // The parameter packs the start output in bits 0-2 and the end output in bits 3-5. For example
    // head 0x11 is kind 1 on unit 2, the engine, and parameter 0x1A then gives start port 2 + 8 =
    // 10 and end port 3 + 8 = 11.
    const int s = (parameter & 7) + shift;
    const int t = ((parameter >> 3) & 7) + shift;
    // Both duplicate tests look at the flags before this line adds its own; otherwise each line
    // would count itself as a second user and get the dots.
    const bool startDuplicate = users[size_t(s)].flags & GPI_USER_FADER_START;
    users[size_t(s)].flags |= GPI_USER_FADER_START;
    const bool endDuplicate = users[size_t(t)].flags & GPI_USER_FADER_END;
    users[size_t(t)].flags |= GPI_USER_FADER_END;
    char fader[32] = "";
    if (mode == 0) {
      const int c = 2 * e;
      if (c < kGpiInputChannels) sd->GetInputChannelName(c, fader, nullptr, 0);
      else std::snprintf(fader, sizeof fader, "STIN %d", (c - kGpiInputChannels) / 2 + 1);
    } else {
      int unassigned = 0;
      sd->GetInputPortName(2 * e + kGpiPortsPerUnitBank * (mode - 1), fader, &unassigned);
    }
    GpiOutUser& end = users[size_t(t)];
    // A start outranks an end on the same output. The start flag is already set at this point, so
    // a line whose start and end are the same port skips the end text and shows "[START]" with the
    // dots.
    if (!(end.flags & (GPI_USER_IN | GPI_USER_FADER_START))) {
      end.trigger = "FADER START";
      end.parameter = std::string("[END] ") + fader + (endDuplicate ? " ..." : "");
    }
    GpiOutUser& start = users[size_t(s)];
    if (!(start.flags & GPI_USER_IN)) {
      start.trigger = "FADER START";
      start.parameter = std::string("[START] ") + fader +
                        (startDuplicate || (start.flags & GPI_USER_FADER_END) ? " ..." : "");
    }
  }
  // The inputs come last, so their text replaces what is there; NoteRecordUser adds the dots to
  // the trigger when a key or a fader line had the port already.
  for (int i = GPI_PORTS - 1; i >= 0; --i) {
    const int code = GpiRecordByte(i, kGpiRecordCode);
    if (code != kCodeGpiTransport && code != kCodeGpiOutControl) continue;
    const int o = DrivenPort(GpiRecordByte(i, kGpiRecordUnit), GpiRecordByte(i, kGpiRecordPort));
    if (o < 0) continue;
    NoteRecordUser(users[size_t(o)], GPI_USER_IN, UnitTarget(i) + " GPI IN PORT " + std::to_string(PortBit(i) + 1),
                   code, GpiRecordByte(i, kGpiRecordTransport));
  }
}

CFGpi::CFGpi() = default;

CFGpi::~CFGpi() {
  // Both windows were opened with this page as their parent, so they are released while it still
  // exists. Left to the members' own destruction, they would go after Destroy.
  m_pSetup.reset();
  m_pTally.reset();
  Destroy();
}

int CFGpi::OnCreate() {
  // The count comes from m_Headings but the texts from kGpiHeadings, so the table needs at least
  // as many entries as the array.
  for (size_t i = 0; i < m_Headings.size(); ++i)
    m_Headings[i].Create(kGpiHeadings[i].text, kGpiHeadings[i].rect, this, 0)->SetFont(PAIR_FONT1_WHITE);
  // The first polarity button of a port starts its own radio pair.
  auto button = [this](CCButton& b, const char* text, int x, int y, int width, ui::UINT id, int kind, bool group = false) {
    b.Create(text, ui::WS_VISIBLE | (group ? WS_GROUP : 0u), {x, y + 1, x + width - 1, y + kGpiRowStep - 2}, this, id,
             kind, true, ui::kWhite, ui::kBlack);
  };
  auto labels = [this](RowLabels& l, int y) {
    l.unit.Create("", {4, y, 74, y + kGpiRowStep - 1}, this, 0)->SetFont(PAIR_FONT1_WHITE);
    l.port.Create("", {76, y, 126, y + kGpiRowStep - 1}, this, 0)->SetFont(PAIR_FONT1_WHITE);
    l.level.Create("", {128, y + 1, 146, y + kGpiRowStep - 2}, this, 0);
  };
  for (int r = 0; r < GPI_ROWS; ++r) {
    const ui::UINT n = ui::UINT(r);
    const int yIn = kGpiInRowTop + kGpiRowStep * r;
    labels(m_InRows[size_t(r)], yIn);
    // Control ids run in blocks of GPI_ROWS, one id per visible row, and the second polarity
    // button lies one block after the first. OnClicked relies on this to get the row and the
    // polarity back from the id.
    button(m_InPolarity0[size_t(r)], "\xA0\xA1", 150, yIn, 28, GPI_IN_POLARITY_ID + n, BUTTON_RADIO, true);
    button(m_InPolarity1[size_t(r)], "\xA2\xA3", 180, yIn, 28, GPI_IN_POLARITY_ID + GPI_ROWS + n, BUTTON_RADIO);
    button(m_InEdit[size_t(r)], "\x06", 210, yIn, 12, GPI_IN_EDIT_ID + n, BUTTON_MOMENTARY);
    const int yOut = kGpiOutRowTop + kGpiRowStep * r;
    labels(m_OutRows[size_t(r)], yOut);
    button(m_OutMode[size_t(r)], "TRIGGER", 150, yOut, 52, GPI_OUT_MODE_ID + n, BUTTON_TOGGLE);
    button(m_OutPolarity0[size_t(r)], "\xA6\xA7", 204, yOut, 26, GPI_OUT_POLARITY_ID + n, BUTTON_RADIO, true);
    button(m_OutPolarity1[size_t(r)], "\xA4\xA5", 232, yOut, 26, GPI_OUT_POLARITY_ID + GPI_ROWS + n, BUTTON_RADIO);
    button(m_OutTest[size_t(r)], "\x1C", 262, yOut, 28, GPI_OUT_TEST_ID + n, BUTTON_MOMENTARY);
    button(m_OutEdit[size_t(r)], "\x06", 296, yOut, 16, GPI_OUT_EDIT_ID + n, BUTTON_MOMENTARY);
  }
  m_InList.Create(kGpiInListRect, GPI_ROWS, this, GPI_IN_LIST_ID, true, false);
  m_InList.AddColumn("FUNCTION", 200, 0);
  m_InList.AddColumn("PARAMETER", 339, 0);
  m_OutList.Create(kGpiOutListRect, GPI_ROWS, this, GPI_OUT_LIST_ID, true, false);
  m_OutList.AddColumn("ASSIGNED TRIGGER", 237, 0);
  m_OutList.AddColumn("PARAMETER", 209, 0);
  // A list row is added for every port just once, so a row's index is the port number; later
  // updates only replace the text of that row.
  for (int p = 0; p < GPI_PORTS; ++p) {
    m_InList.AddRow(" ", " ");
    m_OutList.AddRow(" ", " ");
  }
  return 0;
}

void CFGpi::OnPaint() {
  ui::PaintDC dc(this);
  // The double line between the halves.
  dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  dc.MoveTo(0, kGpiSeparatorY);
  dc.LineTo(782, kGpiSeparatorY);
  dc.SelectPen(ui::Pen::Solid(ui::kWhite));
  dc.MoveTo(0, kGpiSeparatorY + 2);
  dc.LineTo(782, kGpiSeparatorY + 2);
}

int CFGpi::PortOfRow(int half, int r) const {
  // Clamping the remembered top keeps the result a valid port for rows 0 to GPI_ROWS - 1. One view
  // can mix both units: with top 5, row 6 is port 11, the engine's PORT 4.
  return std::clamp(GpiPagePositions().top[half], 0, GPI_PORTS - GPI_ROWS) + r;
}

void CFGpi::SetRowLabels(RowLabels& labels, int port) {
  labels.unit.SetText(IsEnginePort(port) ? "ENGINE" : ConsoleNumber() ? "CONSOLE 2" : "CONSOLE 1");
  char text[12];
  std::snprintf(text, sizeof text, "PORT %d", PortBit(port) + 1);
  labels.port.SetText(text);
}

void CFGpi::RefreshInRow(int r) {
  const int port = PortOfRow(kGpiIn, r);
  SetRowLabels(m_InRows[size_t(r)], port);
  const int polarity = SetupBit(kGpiInPolarity, port);
  const int level = InLevelBit(port);
  ShowGpiLevel(m_InRows[size_t(r)].level, level ? "H" : "L", level == polarity);
  m_InPolarity0[size_t(r)].SetState(polarity == 0, false);
  m_InPolarity1[size_t(r)].SetState(polarity == 1, false);
}

void CFGpi::RefreshOutRow(int r) {
  const int port = PortOfRow(kGpiOut, r);
  SetRowLabels(m_OutRows[size_t(r)], port);
  const int polarity = SetupBit(kGpiOutPolarity, port);
  const int level = SetupBit(kGpiOutLevel, port);
  // A set level bit reads "L" on an output but "H" on an input. The light compares the raw bits
  // and not the letters, so level 1 with polarity 1 shows a lit "L".
  ShowGpiLevel(m_OutRows[size_t(r)].level, level ? "L" : "H", level == polarity);
  m_OutPolarity0[size_t(r)].SetState(polarity == 0, false);
  m_OutPolarity1[size_t(r)].SetState(polarity == 1, false);
  const int mode = SetupBit(kGpiOutMode, port);
  const int tally = GpiRecordByte(port, kGpiRecordTally);
  // A tally counts only while nothing else drives the port. This reads m_Users, so after an
  // assignment changes, CollectGpiOutUsers has to run before the row is refreshed.
  const bool tallied = m_Users[size_t(port)].flags == 0 && tally != 0;
  CCButton& modeButton = m_OutMode[size_t(r)];
  modeButton.SetText(tallied ? "TALLY" : mode ? "TOGGLE" : "TRIGGER");
  modeButton.SetState(tallied ? 1 : mode, false);
  // A tallied port pulses: its mode goes back to trigger.
  if (tallied && mode) WriteSetupBit(kGpiOutMode, port, 0);
  // The operator can neither change the mode nor fire a test pulse while the tally holds the port.
  modeButton.SetEnable(!tallied);
  m_OutTest[size_t(r)].SetEnable(!tallied);
}

void CFGpi::FormatGpiInRow(int port) {
  std::string function, parameter;
  MidiGpiAssignmentSlot::Get().GpiInRecordTexts(port, function, parameter);
  m_InList.SetRowText(port, Padded(function, 27).c_str(), Padded(parameter, 47).c_str());
}

void CFGpi::FormatGpiOutRow(int port) {
  const GpiOutUser& user = m_Users[size_t(port)];
  const int tally = GpiRecordByte(port, kGpiRecordTally);
  // The same ranking as for the mode button: users first, then the tally. Of the tallies only
  // number 1 gets a parameter, the port itself, as in "[ENGINE] PORT 2" for port 9. A tally byte
  // beyond the name table leaves the row blank.
  if (user.flags) {
    m_OutList.SetRowText(port, Padded(user.trigger, 32).c_str(), Padded(user.parameter, 28).c_str());
  } else if (tally != 0 && tally < GPI_TALLY_COUNT) {
    char text[32] = "";
    if (tally == 1) std::snprintf(text, sizeof text, "%s PORT %d", UnitTarget(port).c_str(), PortBit(port) + 1);
    m_OutList.SetRowText(port, Padded(GpiOutTallyNames[tally], 32).c_str(), Padded(text, tally == 1 ? 28 : 0).c_str());
  } else {
    m_OutList.SetRowText(port, " ", " ");
  }
}

void CFGpi::RebuildIn() {
  for (int r = 0; r < GPI_ROWS; ++r) RefreshInRow(r);
  for (int p = 0; p < GPI_PORTS; ++p) FormatGpiInRow(p);
  m_InList.InvalidateRows();
}

void CFGpi::RebuildOut() {
  // The users come first because both the row buttons and the list texts are worked out from them.
  // The buttons exist for the visible rows only, whereas the list texts are set for all ports.
  CollectGpiOutUsers(m_Users);
  for (int r = 0; r < GPI_ROWS; ++r) RefreshOutRow(r);
  for (int p = 0; p < GPI_PORTS; ++p) FormatGpiOutRow(p);
  m_OutList.InvalidateRows();
}

void CFGpi::OnPageRefresh() {
  GetSkinHost().RegisterPageFocus(&m_InPolarity0[0], 0);
  const GpiPageMemory& memory = GpiPagePositions();
  // The lists take their position from the same memory that PortOfRow reads, so the labels and
  // buttons line up with the list rows beside them.
  m_InList.SetSelection(memory.row[kGpiIn], memory.top[kGpiIn], false, true);
  m_OutList.SetSelection(memory.row[kGpiOut], memory.top[kGpiOut], false, true);
  RebuildIn();
  RebuildOut();
}

void CFGpi::OnClicked(ui::UINT id, int state) {
  CSystemData* sd = GpiStore();
  // While a setup or tally window is open the page ignores clicks, so a second one cannot replace
  // it.
  if (!sd || m_pSetup || m_pTally) return;
  // One modulo serves all buttons, which needs each id block to start a multiple of GPI_ROWS after
  // GPI_IN_POLARITY_ID. The range tests below also need the blocks in ascending order: input
  // polarity, input edit, output polarity, mode, test, output edit, then the lists.
  const int r = int(id - GPI_IN_POLARITY_ID) % GPI_ROWS;
  if (id >= GPI_IN_POLARITY_ID && id < GPI_IN_EDIT_ID) {
    // Only the radio button that goes on writes its value; a click report with state 0 is dropped.
    if (state) WriteSetupBit(kGpiInPolarity, PortOfRow(kGpiIn, r), id >= GPI_IN_POLARITY_ID + GPI_ROWS);
  } else if (id >= GPI_IN_EDIT_ID && id < GPI_OUT_POLARITY_ID) {
    const int port = PortOfRow(kGpiIn, r);
    m_pSetup = MidiGpiAssignmentSlot::Get().OpenUserDefineKey(this, ASSIGN_FORM_GPI_IN, PortBit(port),
                                                              IsEnginePort(port) ? 1 : 0);
  } else if (id >= GPI_OUT_POLARITY_ID && id < GPI_OUT_MODE_ID) {
    const int port = PortOfRow(kGpiOut, r);
    const int wanted = id >= GPI_OUT_POLARITY_ID + GPI_ROWS ? 1 : 0;
    if (state && SetupBit(kGpiOutPolarity, port) != wanted) WriteSetupBit(kGpiOutPolarity, port, wanted);
  } else if (id >= GPI_OUT_MODE_ID && id < GPI_OUT_TEST_ID) {
    const int port = PortOfRow(kGpiOut, r);
    if (SetupBit(kGpiOutMode, port) != (state ? 1 : 0)) WriteSetupBit(kGpiOutMode, port, state ? 1 : 0);
  } else if (id >= GPI_OUT_TEST_ID && id < GPI_OUT_EDIT_ID) {
    const int port = PortOfRow(kGpiOut, r);
    MidiGpiAssignmentSlot::Get().DriveGpiOut(IsEnginePort(port) ? 4 : 3, -1, port, 1);
  } else if (id >= GPI_OUT_EDIT_ID && id < GPI_IN_LIST_ID) {
    const int port = PortOfRow(kGpiOut, r);
    // Remembered because the result arrives later in OnPopupResult, which is given no port.
    GpiPagePositions().tallyPort = port;
    const int tally = GpiRecordByte(port, kGpiRecordTally);
    auto popup = std::make_unique<CPSendOperation>(this, tally < GPI_TALLY_COUNT ? tally : 0, "GPI OUT SETUP",
                                                   "TALLY SELECT", GpiOutTallyNames);
    // Kept only when its window exists; otherwise m_pTally stays null and the page goes on taking
    // clicks and keys.
    if (popup->IsCreated()) {
      popup->Run();
      m_pTally = std::move(popup);
    }
  }
}

void CFGpi::OnPopupResult(int result) {
  // Worked out before the two resets, since afterwards nothing tells which window has answered.
  const bool tally = m_pTally != nullptr && m_pSetup == nullptr;
  m_pSetup.reset();
  m_pTally.reset();
  CSystemData* sd = GpiStore();
  // Result 0 changes nothing, and other results are the chosen tally plus one: result 3 stores
  // tally 2. A setup window's result writes nothing here and just leads to the refresh.
  if (tally && result != 0 && sd) {
    const int port = GpiPagePositions().tallyPort;
    const int q = PortBit(port);
    // The port follows its tally alone: its other users let it go first.
    MidiGpiAssignmentSlot::Get().EnforceUniqueAssignments(0, 3, IsEnginePort(port) ? 1 : 0, q, -1);
    const int at = USER_KEY_RECORD_SIZE * q + kGpiRecordTally;
    if (IsEnginePort(port)) sd->SetEngineSetupByte(kGpiRecords.engine + at, result - 1, kGpiEngine);
    else sd->SetConsoleSetupByte(kGpiRecords.console + at, result - 1, kGpiConsole);
  }
  OnPageRefresh();
}

void CFGpi::OnConsoleSetup(int address) {
  if (address == CS_REMOTE_TYPE) {
    for (int p = 0; p < GPI_PORTS; ++p) FormatGpiInRow(p);
    m_InList.InvalidateRows();
    return;
  }
  if (address == CS_GPI_STATE) {
    // This is the console's register, so rows showing engine ports are left alone.
    for (int r = 0; r < GPI_ROWS; ++r)
      if (!IsEnginePort(PortOfRow(kGpiOut, r))) RefreshOutRow(r);
    return;
  }
  for (int i = 0; i < GPI_ROWS; ++i) {
    const int record = CS_GPI_RECORDS + USER_KEY_RECORD_SIZE * i;
    // GPI_ROWS serves here as the number of user keys too, eight, the same keys 7 to 0 that
    // CollectGpiOutUsers reads.
    if (address == CS_USER_RECORDS + USER_KEY_RECORD_SIZE * i) {
      RebuildOut();
      return;
    }
    // The record's first byte, its code, stands for a new assignment. The page byte matters by
    // itself only for a bookmark, whose code stays the same when another page is picked.
    if (address == record || (address == record + kGpiBookmarkPage && GpiRecordByte(i, 0) == kGpiBookmarkCode)) {
      // Enforcement runs before the rebuild, so that the users are collected after the port's
      // other assignments have been dealt with.
      EnforceForRecord(i);
      FormatGpiInRow(i);
      m_InList.InvalidateRows();
      RebuildOut();
      return;
    }
    if (address == record + kGpiRecordTally) {
      RebuildOut();
      return;
    }
  }
}

void CFGpi::OnEngineSetup(int address) {
  if (address == ES_REMOTE_TYPE) {
    for (int p = 0; p < GPI_PORTS; ++p) FormatGpiInRow(p);
    m_InList.InvalidateRows();
    return;
  }
  if (address == ES_GPI_STATE) {
    for (int r = 0; r < GPI_ROWS; ++r)
      if (IsEnginePort(PortOfRow(kGpiOut, r))) RefreshOutRow(r);
    return;
  }
  // Any byte of a fader start line can move it to other outputs, so the whole range leads to a new
  // collection.
  if (address >= ES_FADER_START_RECORDS && address < ES_FADER_START_END) {
    RebuildOut();
    return;
  }
  for (int i = 0; i < GPI_ROWS; ++i) {
    const int record = ES_GPI_RECORDS + USER_KEY_RECORD_SIZE * i;
    // Engine records are numbered from 0 in their own area, so GPI_ROWS is added to get the page's
    // port number.
    if (address == record || (address == record + kGpiBookmarkPage && GpiRecordByte(GPI_ROWS + i, 0) == kGpiBookmarkCode)) {
      EnforceForRecord(GPI_ROWS + i);
      FormatGpiInRow(GPI_ROWS + i);
      m_InList.InvalidateRows();
      RebuildOut();
      return;
    }
    if (address == record + kGpiRecordTally) {
      RebuildOut();
      return;
    }
  }
}

void CFGpi::OnSetupBit(bool engine, int address) {
  // The message is handled by address alone, without the bit number, so all visible rows of the
  // half are redrawn.
  if (address == (engine ? kGpiInPolarity.engine : kGpiInPolarity.console))
    for (int r = 0; r < GPI_ROWS; ++r) RefreshInRow(r);
  const int outAddresses[] = {engine ? ES_GPI_MODE : CS_GPI_MODE, engine ? ES_GPI_ACTIVE : CS_GPI_ACTIVE,
                              engine ? ES_GPI_STATE : CS_GPI_STATE};
  for (int a : outAddresses)
    if (address == a)
      for (int r = 0; r < GPI_ROWS; ++r) RefreshOutRow(r);
}

void CFGpi::OnListMoved(int half) {
  GpiPageMemory& memory = GpiPagePositions();
  const CCList& list = half == kGpiIn ? m_InList : m_OutList;
  // The memory is updated before the rows, because PortOfRow takes the ports from it; the other
  // way round, the buttons would show the previous position.
  memory.top[half] = std::clamp(list.GetSelColumn(), 0, GPI_PORTS - GPI_ROWS);
  memory.row[half] = list.GetSelRow();
  for (int r = 0; r < GPI_ROWS; ++r) half == kGpiIn ? RefreshInRow(r) : RefreshOutRow(r);
}

ui::LRESULT CFGpi::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = int(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(ui::UINT(wParam), int(lParam)); return 0;
    case WMU_POPUP_RESULT:
      // Only an answer with wParam 0 closes the windows and is acted on.
      if (wParam == 0) OnPopupResult(int(lParam));
      return 0;
    case WMU_LIST_SELECT: OnListMoved(wParam == GPI_OUT_LIST_ID ? kGpiOut : kGpiIn); return 0;
    case ui::WM_VSCROLL:
      // The scroll message is not traced to one of the lists, so both halves are taken over and
      // redrawn.
      OnListMoved(kGpiIn);
      OnListMoved(kGpiOut);
      return 0;
    case WMU_CONTROL_FOCUS: OnControlFocus(ui::UINT(wParam)); return 0;
    case WMU_KEY:
    case WMU_JOG:
      if (m_pSetup || m_pTally) return 0;   // the open window takes the keys
      // Steps can be negative and travel in an unsigned wParam; the signed cast brings back -1 for
      // one step the other way.
      if (msg == WMU_JOG) OnListStep(int(static_cast<intptr_t>(wParam)), lParam == 1);
      else OnKey(a, lParam == 1);
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetup(a); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetup(a); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: OnSetupBit(false, a); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT: OnSetupBit(true, a); return 0;
    case WMU_AREA_CONSOLE_STATUS_1:
    case WMU_AREA_CONSOLE_STATUS_1_BIT:
    case WMU_AREA_ENGINE_STATUS:
    case WMU_AREA_ENGINE_STATUS_BIT:
      // Console and engine status are separate address ranges, so the address is compared with the
      // input register of the area that sent the message.
      if ((msg == WMU_AREA_CONSOLE_STATUS_1 || msg == WMU_AREA_CONSOLE_STATUS_1_BIT) ? a == CST_GPI_IN : a == EST_GPI_IN)
        for (int r = 0; r < GPI_ROWS; ++r) RefreshInRow(r);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

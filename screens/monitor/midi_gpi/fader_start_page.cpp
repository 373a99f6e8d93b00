/*
 * Shows and edits the fader start assignments of the selected engine, one list row per pair of
 * input channels or ports. ShowMode rebuilds the list from the Engine Setup and records in
 * m_anRowTarget which channel or port each row stands for; RefreshRows then fills the captions
 * beside the visible rows. OnClicked opens either a confirmation or the assignment window, and
 * OnPopupResult closes it and writes confirmed changes. Those writes are not drawn directly: the
 * page redraws when the changed area is reported to OnEngineSetup. Mode and list position live in
 * FaderStartPositions, outside the page object.
 */
#include "screens/monitor/midi_gpi/fader_start_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "data/io/port_names.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/assignment_hooks.h"
#include "screens/monitor/midi_gpi/focus_walk.h"

namespace {

constexpr int kSelectedEngine = -1;
// One 16-bit record per line.
constexpr int kFaderStartBytes = 2 * FADER_START_LINES;
constexpr int kPortsPerUnit = 32;
constexpr int kUnitAreaNameBytes = 4;
constexpr int kFaderStartKindGpi = 1, kFaderStartKindMmc = 2, kFaderStartKindRs422 = 3;
constexpr int kMmcAll = 128;
constexpr ui::COLORREF kChannelNameColour = 0xFFFF80;
// Unit area ranges whose change redraws the port rows.
constexpr int kUnitTriggerRanges[2][2] = {{4, 13}, {20, 99}};

// The index is the mode: 0 lists input channels, and mode m lists ports starting at unit m.
constexpr const char* kFaderStartModeNames[FADER_START_MODES] = {
    "INPUT CH", "UNIT 1-3", "UNIT 2-4", "UNIT 3-5", "UNIT 4-6", "UNIT 5-7", "UNIT 6-8", "UNIT 7-9", "UNIT 8-10"};
constexpr const char* kFaderStartTypes[] = {"", "GPI", "MMC", "RS422"};
// Indexed by a two-bit field, so the fourth entry is needed to keep every value inside the table.
constexpr const char* kFaderStartUnits[] = {"CONSOLE 1", "CONSOLE 2", "ENGINE", "??????"};
constexpr const char kFillerName[] = "--------";
constexpr const char kFillerPortName[] = "----";

constexpr ui::Rect kModeGroupRect{8, 10, 128, 228};
constexpr ui::Rect kFirstModeRect{10, 24, 109, 42};   // in the group; the others 20 pixels below
constexpr ui::Rect kFsInitializeRect{18, 240, 118, 262};
constexpr int kNameX = 132, kNameRight = 192, kSecondRight = 246, kRowButtonLeft = 248;
constexpr int kListTop = 16, kRowHeight = 20;
constexpr ui::Rect kFsListRect{266, kListTop, 266 + 500 + SCROLL_BAR_THICKNESS + 2,
                               kListTop + kRowHeight * (FADER_START_VISIBLE_ROWS + 1) + 2};
constexpr ui::Rect kFsConfirmRect{0, 0, 400, 150};
constexpr int kFsConfirmIdleSeconds = 30;
constexpr char kFsRowButtonText[] = "\x06";

// The row captions' heading; the list carries the OUTPUT TYPE, OUTPUT PORT and PARAMETER headings.
constexpr ui::Rect kFsHeadingRect{kNameX, kListTop, kSecondRight, kListTop + 20};

// Gates the mode buttons, INITIALIZE and the row buttons; without a store nothing can be edited.
bool Editable() {
  const CSystemData* sd = CSystemData::Instance();
  return sd && sd->IsVirtualCmuActive();
}

int EngineByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetEngineSetupByte(address, kSelectedEngine) : 0;
}

bool Overlaps(int address, int length, int first, int last) {
  // `last` is inclusive, and a length below 1 counts as one byte. A change of 6 bytes at 14 covers
  // 14-19 and so misses both 4-13 and 20-99.
  return address <= last && address + std::max(length, 1) > first;
}

}  // namespace

// A function-local static, created on first use and shared by every instance of the page, so the
// position survives closing and reopening it.
FaderStartMemory& FaderStartPositions() {
  static FaderStartMemory memory;
  return memory;
}

// The high byte holds the type in bits 0-2 and the unit in bits 3-4; the low byte is the
// parameter. 0x110A splits into 0x11, GPI on ENGINE, and 0x0A, which reads "START = GPI OUT PORT
// 3, END = GPI OUT PORT 2".
FaderStartTexts FormatFaderStartEntry(uint16_t entry) {
  const int head = entry >> 8;
  const int parameter = entry & 0xFF;
  int kind = head & 7;
  if (kind > kFaderStartKindRs422) kind = 0;   // kinds 4-7 are not in use
  FaderStartTexts texts;
  texts.type = kFaderStartTypes[kind];
  // An entry without a type leaves port and parameter empty, whatever its other bits say.
  if (kind == 0) return texts;
  texts.port = kFaderStartUnits[(head >> 3) & 3];
  char text[64];
  if (kind == kFaderStartKindGpi) {
    std::snprintf(text, sizeof text, "START = GPI OUT PORT %d, END = GPI OUT PORT %d", (parameter & 7) + 1,
                  ((parameter >> 3) & 7) + 1);
  } else if (kind == kFaderStartKindMmc) {
    // Stored from 0 but shown from 1, so a stored 127 becomes 128 and reads ALL. The MMC and RS422
    // texts are all padded to 46 characters.
    const int id = (parameter & 127) + 1;
    if (id == kMmcAll) std::snprintf(text, sizeof text, "%-46s", "MMC ID = ALL");
    else std::snprintf(text, sizeof text, "MMC ID = %3d%34s", id, "");
  } else {
    std::snprintf(text, sizeof text, "%46s", "");
  }
  texts.parameter = text;
  return texts;
}

CFFaderStart::CFFaderStart() = default;

CFFaderStart::~CFFaderStart() {
  // Both windows have this page as owner, so they go before the page's own window is destroyed.
  m_pConfirm.reset();
  m_pSetup.reset();
  Destroy();
}

int CFFaderStart::OnCreate() {
  m_ModeGroup.Create("ASSIGN MODE", kModeGroupRect, this, 0, GROUP_FILL_DEFAULT_FRAMED);
  // The mode buttons are children of the group panel, so their rectangles are relative to it.
  // WS_GROUP on the first one starts the radio group.
  for (int m = 0; m < FADER_START_MODES; ++m)
    m_Modes[size_t(m)].Create(kFaderStartModeNames[m], ui::WS_VISIBLE | (m == 0 ? WS_GROUP : 0u),
                              kFirstModeRect.Offset(0, 20 * m), &m_ModeGroup, FS_MODE_FIRST_ID + ui::UINT(m),
                              BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_Initialize.Create("INITIALIZE", ui::WS_VISIBLE, kFsInitializeRect, this, FS_INITIALIZE_ID, BUTTON_MOMENTARY, true,
                      ui::kWhite, ui::kBlack);
  m_Heading.Create("INPUT CH/UNIT", kFsHeadingRect, this, 0)->SetFont(PAIR_FONT1_WHITE);
  m_List.Create(kFsListRect, FADER_START_VISIBLE_ROWS, this, FS_LIST_ID, true, false);
  m_List.AddColumn("OUTPUT TYPE", 80, 1);
  m_List.AddColumn("OUTPUT PORT", 88, 1);
  m_List.AddColumn("PARAMETER", 332, 0);
  for (int r = 0; r < FADER_START_VISIBLE_ROWS; ++r) {
    // One row height is left for the list's heading, so each caption and button lines up with its
    // list row; row 0 starts at y 37.
    const int top = kListTop + kRowHeight * (r + 1) + 1;
    m_Names[size_t(r)].Create("", {kNameX, top, kNameRight, top + kRowHeight - 1}, this, 0);
    m_Seconds[size_t(r)].Create("", {kNameRight + 2, top, kSecondRight, top + kRowHeight - 1}, this, 0)
        ->SetFont(PAIR_FONT1_WHITE);
    m_RowButtons[size_t(r)].Create(kFsRowButtonText, ui::WS_VISIBLE, {kRowButtonLeft, top + 1, kRowButtonLeft + 15, top + 17},
                                   this, FS_ROW_FIRST_ID + ui::UINT(r), BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  }
  return 0;
}

// Rebuilds the whole list for `mode`. `lightButton` is false when the stored mode is unknown: the
// rows are then shown with no mode button lit.
void CFFaderStart::ShowMode(int mode, bool lightButton) {
  FaderStartMemory& memory = FaderStartPositions();
  const CSystemData* sd = CSystemData::Instance();
  m_List.Clear();
  m_nRows = 0;
  // A different mode has different rows, so the remembered position returns to the top; a redraw
  // of the same mode keeps it.
  if (mode != memory.mode) {
    memory.row = memory.top = 0;
    memory.mode = mode;
  }
  for (int m = 0; m < FADER_START_MODES; ++m) m_Modes[size_t(m)].SetState(lightButton && m == mode ? 1 : 0, false);
  const bool editable = Editable();
  for (CCButton& button : m_Modes) button.SetEnable(editable);
  m_Initialize.SetEnable(editable);
  // `offset` is a byte offset into the records. A target of -1 adds a filler row with empty texts,
  // which cannot be opened.
  auto addRow = [&](int target, int offset) {
    const int word = sd && target >= 0 ? sd->GetEngineSetupWord(ES_FADER_START_RECORDS + offset, kSelectedEngine) : 0;
    const FaderStartTexts texts = target >= 0 ? FormatFaderStartEntry(uint16_t(word)) : FaderStartTexts{};
    m_List.AddRow(texts.type.c_str(), texts.port.c_str(), texts.parameter.c_str());
    m_anRowTarget[size_t(m_nRows++)] = target;
  };
  if (mode == 0) {
    // Channels step by 2 and a record is two bytes, so the channel number doubles as the byte
    // offset: channel 6 has the fourth record.
    for (int channel = 0; channel < 2 * FADER_START_LINES; channel += 2) addRow(channel, channel);
  } else {
    // Offsets count from the mode's first port. In mode 3 that is port 64, so port 70 uses offset
    // 6, the same record that channel 6 uses in mode 0.
    const int first = kPortsPerUnit * (mode - 1);
    for (int port = first; port < first + FADER_START_UNITS * kPortsPerUnit; port += 2) {
      char name[32];
      int unassigned = 0;
      if (sd) sd->GetInputPortName(port, name, &unassigned);
      // Unassigned ports get no row, so list rows and records do not run in step; m_anRowTarget
      // keeps the link.
      if (sd && !unassigned) addRow(port, port - first);
    }
    while (m_nRows < FADER_START_VISIBLE_ROWS) addRow(-1, 0);
  }
  // The remembered row may lie past the end of a list that has become shorter.
  m_List.SetSelection(std::min(memory.row, m_nRows - 1), memory.top, false, true);
  RefreshRows();
}

void CFFaderStart::RefreshRows() {
  const CSystemData* sd = CSystemData::Instance();
  const int mode = FaderStartPositions().mode;
  const int top = m_List.GetSelColumn();
  const bool editable = Editable();
  for (int r = 0; r < FADER_START_VISIBLE_ROWS; ++r) {
    const int row = top + r;
    const int target = row < m_nRows ? m_anRowTarget[size_t(row)] : -1;
    CCLabel& name = m_Names[size_t(r)];
    CCLabel& second = m_Seconds[size_t(r)];
    // The caption labels are reused for channels, ports and fillers, so the source of the previous
    // row is detached before a plain text is set.
    second.SetTextSource(TEXTSRC_NONE, 0);
    char text[40] = "";
    if (target < 0 || !sd) {
      name.SetFont(PAIR_FONT1_WHITE)->SetText(kFillerName);
      second.SetText(mode == 0 ? "" : kFillerPortName);
    } else if (mode == 0) {
      sd->GetInputChannelName(target, text, nullptr, 0);
      name.SetFont(PAIR_FONT1_LIGHT_CYAN)->SetTextColour(kChannelNameColour)->SetText(text);
      second.SetText("")->SetTextSource(TEXTSRC_IN_SHORT, uint8_t(target));
    } else {
      int unassigned = 0;
      sd->GetInputPortName(target, text, &unassigned);
      name.SetFont(PAIR_FONT1_WHITE)->SetText(text);
      char port[kUnitAreaNameBytes + 1] = "----";
      // When the port has no unit address the dashes stay.
      const int address = PortToUnitAddress(target, -1);
      if (address > 0) {
        sd->GetUnitStr(address, port, kUnitAreaNameBytes);
        // The loop also turns the terminator into a space, so it has to be put back afterwards;
        // otherwise the text would have no end.
        for (char& c : port)
          if (c == '\0') c = ' ';
        port[kUnitAreaNameBytes] = '\0';
      }
      second.SetText(port);
    }
    m_RowButtons[size_t(r)].SetEnable(editable && target >= 0);
  }
}

void CFFaderStart::OnClicked(ui::UINT id, int state) {
  // One popup at a time: a second click would replace the window still waiting for its result.
  if (m_pConfirm || m_pSetup) return;
  if (id >= FS_MODE_FIRST_ID && id < FS_MODE_FIRST_ID + FADER_START_MODES) {
    // Ignores a button going off and a click on the mode already in force. Any other mode goes on
    // to the same confirmation as INITIALIZE, since both clear all records.
    if (!state || int(id - FS_MODE_FIRST_ID) == FaderStartPositions().mode) return;
  } else if (id >= FS_ROW_FIRST_ID && id < FS_ROW_FIRST_ID + FADER_START_VISIBLE_ROWS) {
    const int row = m_List.GetSelColumn() + int(id - FS_ROW_FIRST_ID);
    // Filler rows and positions past the end have nothing to assign.
    if (row >= m_nRows || m_anRowTarget[size_t(row)] < 0) return;
    m_List.SetSelection(row, LIST_TOP_AUTO, true, true);
    m_nOpenedBy = int(id);
    // The last argument tells the window whether the index is a channel (0) or a port (1).
    m_pSetup = MidiGpiAssignmentSlot::Get().OpenUserDefineKey(this, ASSIGN_FORM_FADER_START, m_anRowTarget[size_t(row)],
                                                              FaderStartPositions().mode == 0 ? 0 : 1);
    if (!m_pSetup) m_nOpenedBy = -1;
    return;
  } else if (id != FS_INITIALIZE_ID) {
    return;
  }
  auto popup = std::make_unique<CPMessage>(kFsConfirmRect, this, "FADER START INITIALIZE", MESSAGE_CANCEL_OK,
                                           kFsConfirmIdleSeconds);
  // m_pConfirm is set only for a popup that exists; a failed one would otherwise block further
  // clicks and keys.
  if (!popup->IsCreated()) return;
  popup->SetText("Will initialize fader start settings.", "Are you sure ?");
  popup->Run();
  m_pConfirm = std::move(popup);
  m_nOpenedBy = int(id);
}

void CFFaderStart::OnPopupResult(int result) {
  // Saved before the reset below, because the id decides whether a mode is written as well.
  const int openedBy = m_nOpenedBy;
  // Has to be read before m_pConfirm is released. A result from the assignment window finds no
  // confirmation here and so only redraws the list.
  const bool confirmed = m_pConfirm && result == 1;
  m_pConfirm.reset();
  m_pSetup.reset();
  m_nOpenedBy = -1;
  CSystemData* sd = CSystemData::Instance();
  if (!confirmed || !sd) {
    // A cancelled mode change shows the mode that stands.
    ShowMode(FaderStartPositions().mode, true);
    return;
  }
  const uint8_t zeros[kFaderStartBytes] = {};
  // The records are relative to the mode's first port and would point to other ports under a new
  // mode, so they are cleared before the mode byte is written.
  sd->SetEngineSetupStr(ES_FADER_START_RECORDS, zeros, kFaderStartBytes, kSelectedEngine);
  if (openedBy >= int(FS_MODE_FIRST_ID) && openedBy < int(FS_MODE_FIRST_ID) + FADER_START_MODES)
    sd->SetEngineSetupByte(ES_FADER_START_UNIT, openedBy - int(FS_MODE_FIRST_ID), kSelectedEngine);
}

void CFFaderStart::OnEngineSetup(int address, int length) {
  // A change of the mode byte redraws everything, records included, so the second test is then not
  // needed. An unknown mode falls through to it.
  if (Overlaps(address, length, ES_FADER_START_UNIT, ES_FADER_START_UNIT)) {
    const int mode = EngineByte(ES_FADER_START_UNIT);
    if (mode < FADER_START_MODES) {
      ShowMode(mode, true);
      return;
    }
  }
  if (Overlaps(address, length, ES_FADER_START_RECORDS, ES_FADER_START_END - 1))
    ShowMode(FaderStartPositions().mode, true);
}

void CFFaderStart::OnListSelect() {
  // The position is stored first because it is what the next ShowMode restores; the captions
  // follow since the top row may have moved.
  FaderStartPositions().row = m_List.GetSelRow();
  FaderStartPositions().top = m_List.GetSelColumn();
  RefreshRows();
  // A row button keeps the focus on the selected row.
  const int focus = int(GetSkinHost().GetFocusId());
  if (focus >= int(FS_ROW_FIRST_ID) && focus < int(FS_ROW_FIRST_ID) + FADER_START_VISIBLE_ROWS) FocusSelectedRow();
}

ui::LRESULT CFFaderStart::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_PAGE_REFRESH: {
      GetSkinHost().RegisterPageFocus(&m_RowButtons[0], 0);
      // A mode byte the page does not know shows the channel lines and lights no mode.
      const int mode = EngineByte(ES_FADER_START_UNIT) & 0xFF;
      ShowMode(mode < FADER_START_MODES ? mode : 0, mode < FADER_START_MODES);
      RestorePageKeyFocus([this](int id) { return ControlOf(id); });
      return 0;
    }
    case WMU_CONTROL_CLICKED: OnClicked(ui::UINT(wParam), int(lParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(int(lParam)); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetup(int(wParam), int(lParam)); return 0;
    case WMU_AREA_UNIT:
      // One rebuild is enough even when the change touches both ranges.
      for (const auto& range : kUnitTriggerRanges)
        if (Overlaps(int(wParam), int(lParam), range[0], range[1])) {
          ShowMode(FaderStartPositions().mode, true);
          break;
        }
      return 0;
    case WMU_SEL_INPUT_CHANNEL:
      // Each row covers two channels: 6 and 7 both select row 3. In the port modes the selected
      // channel has no row.
      if (FaderStartPositions().mode == 0 && int(wParam) / 2 < m_nRows) {
        m_List.SetSelection(int(wParam) / 2, LIST_TOP_AUTO, true, true);
        m_List.SetFocusTo(0);
      }
      return 0;
    case WMU_LIST_SELECT: OnListSelect(); return 0;
    case ui::WM_VSCROLL:
      // Scrolling moves the view but not the selection, so only the top row is remembered and the
      // captions redrawn.
      FaderStartPositions().top = m_List.GetSelColumn();
      RefreshRows();
      return 0;
    case WMU_CONTROL_FOCUS: OnControlFocus(ui::UINT(wParam)); return 0;
    case WMU_KEY:
      // Keys are ignored while a popup is open, so the focus behind it does not move.
      if (!m_pConfirm && !m_pSetup) OnKey(int(wParam), lParam == 1);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

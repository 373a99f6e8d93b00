/*
 * Runs a popup that edits one stored assignment through a list of functions and the parameter
 * controls that go with the chosen row. The constructor checks its arguments and works out the
 * record address, and WM_CREATE then builds the controls and loads the record. The controls are
 * views of the working fields: a click or knob turn changes a field first, and the Show methods
 * then redraw from the fields. SelectFunctionRow decides whether those fields come from the stored
 * record or from defaults. Nothing is written until OK, which stores the fields and ends the popup
 * with 1; CANCEL ends it with 0.
 */
#include "screens/setup/user_keys/user_define_key_popup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "controls/base/control_styles.h"
#include "controls/lists/list_keys.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/assign/assignment_record.h"
#include "data/io/port_names.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/setup/user_keys/assignment_texts.h"
#include "screens/setup/user_keys/user_define_key_tables.h"

namespace {

constexpr int kUdkIdleSeconds = 30;
constexpr int kUdkListRows = 15;
constexpr int kUdkRowHeight = 20;
constexpr int kUdkListColumnWidth = 210;
constexpr const char* kUdkRowLead = " ";   // keeps a row's first letter off the list's frame
constexpr int kUdkInputPorts = 320;
constexpr int kUdkPortsPerUnit = 32;
constexpr int kUdkPortRecordBytes = 4;
constexpr ui::COLORREF kUdkKnobBack = 0x393939;
constexpr int kUdkHeadingFont = PAIR_FONT1_WHITE;
constexpr int kUdkSourceRowPitch = 19;
constexpr int kUdkSourceTop = 150;

// Indexed by kind, so Validate must have accepted the kind before a title is taken.
constexpr const char* kUdkTitles[3] = {"USER DEFINE KEY SETUP", "GPI IN SETUP", "FADER START SETUP"};
// The second set replaces the first when a remote transport runs in the Denon format. Both sets
// share button indexes, so a change of caption leaves the chosen transport as it is.
constexpr const char* kUdkTransportCaptions[2][UDK_TRANSPORTS] = {{"<< REW", "FF >>", "STOP", "PLAY >"},
                                                                  {"<< PREV", "NEXT >>", "STANDBY", "PLAY >"}};
// The position here is the value kept in m_byEventFunction and written to the record. Reordering
// the captions would change what stored records mean, and kUdkEventRects has to follow the same
// order.
constexpr const char* kUdkEventCaptions[UDK_EVENT_FUNCTIONS] = {"DIRECT", "NEXT", "PREV", "ENABLE",
                                                                "ENABLE\n[ALL MANUAL]"};
constexpr ui::Rect kUdkEventRects[UDK_EVENT_FUNCTIONS] = {
    {262, 228, 324, 250}, {328, 228, 390, 250}, {394, 228, 456, 250}, {380, 168, 450, 200}, {262, 168, 372, 200}};

// Where source button `source` sits: the left column holds 2TR IN3-6, DIRECT, STEREO and
// MONITOR B; MIX 1-24, MIX 25-48 and MATRIX 1-24 are blocks of twelve rows of two.
ui::Rect SourceRect(int source) {
  // A row is 17 high on a pitch of 19, which leaves a gap of 2: row 0 spans 150 to 167 and row 1
  // starts at 169.
  auto leftColumn = [](int row) {
    return ui::Rect{262, kUdkSourceTop + kUdkSourceRowPitch * row, 322, kUdkSourceTop + kUdkSourceRowPitch * row + 17};
  };
  if (source < SELECTION_FIRST_MIX) return leftColumn(source);
  if (source == SELECTION_DIRECT_IN) return leftColumn(5);
  // STEREO and MONITOR B reuse rows 0 and 2 of the left column, where sources 0 and 2 also sit. A
  // source set that showed both of such a pair would draw one button over the other.
  if (source == SELECTION_STEREO) return leftColumn(0);
  if (source == SELECTION_MONITOR_B) return leftColumn(2);
  // For n = 25 the block is 1, the row is (25 % 24) / 2 = 0 and the column is 25 % 2 = 1, so x =
  // 330 + 78 + 36 = 444 and y = 150: the second button of the second block.
  const int n = source - SELECTION_FIRST_MIX;   // 0-71 over the three blocks
  const int block = n / 24;
  const int row = (n % 24) / 2;
  const int x = 330 + 78 * block + 36 * (n % 2);
  const int y = kUdkSourceTop + kUdkSourceRowPitch * row;
  return {x, y, x + 33, y + 17};
}

}  // namespace

// The order matters because Create leads to OnCreate, which needs the record address from Validate
// and the row count to fill the list. Refused arguments return before any window exists, with
// m_bValid still false.
CPUserDefineKey::CPUserDefineKey(ui::Window* owner, int kind, int index, int place)
    : m_nKind(kind), m_nIndex(index), m_nPlace(place) {
  if (!Validate(kind, index, place)) return;
  m_bValid = true;
  m_nRowCount = UserDefineKeyRowCount(kind);
  ResetWorkingFields();
  if (Create(kUdkTitles[kind], {0, 0, UDK_WIDTH, UDK_HEIGHT}, owner, kUdkIdleSeconds)) Run();
}

// The window goes in the destructor body, while the member controls it is the parent of still
// exist; members are destructed after the body ends.
CPUserDefineKey::~CPUserDefineKey() { Destroy(); }

// Besides checking the arguments this sets m_nRecordAddress, and does so just on the paths that
// return true. Kind and place are tested first because the later branches rely on them to tell the
// cases apart.
bool CPUserDefineKey::Validate(int kind, int index, int place) {
  if (kind < 0 || kind > USER_DEFINE_KEY_KIND_FADER || place < 0 || place > 1 || index < 0) return false;
  if (kind == USER_DEFINE_KEY_KIND_KEY) {
    if (place != 0 || index >= ASSIGN_RECORDS_PER_TABLE) return false;
    m_nRecordAddress = AssignRecordAddress(ASSIGN_TABLE_USER_KEYS, index);
    return true;
  }
  if (kind == USER_DEFINE_KEY_KIND_GPI) {
    if (index >= ASSIGN_RECORDS_PER_TABLE) return false;
    m_nRecordAddress = AssignRecordAddress(place ? ASSIGN_TABLE_ENGINE_GPI : ASSIGN_TABLE_CONSOLE_GPI, index);
    return true;
  }
  if (place == 0) {
    if (index >= INPUT_CHANNELS) return false;
    // An entry is two bytes and serves a pair of channels, so the low bit is cleared: channel
    // indexes 4 and 5 both give offset 4, which is entry 2. Editing one channel of a pair
    // therefore edits the other too.
    m_nRecordAddress = ES_FADER_START_RECORDS + (index & ~1);
    return true;
  }
  const CSystemData* sd = CSystemData::Instance();
  if (index >= kUdkInputPorts || !sd) return false;
  // A port counts from the first unit the fader start watches; a port outside the watched
  // units has no entry, and its window is not opened.
  const int offset = index - kUdkPortsPerUnit * (sd->GetEngineSetupByte(ES_FADER_START_UNIT, -1) - 1);
  // With a first unit of 3, port index 70 gives 70 - 32 * 2 = 6 and opens entry 3, shared with
  // port index 71. Port index 60 gives -4 and is refused.
  if (offset < 0 || offset >= FADER_START_ENTRIES * FADER_START_ENTRY_SIZE) return false;
  m_nRecordAddress = ES_FADER_START_RECORDS + (offset & ~1);
  return true;
}

// Sources and transport are cleared to UDK_NONE because 0 is a real choice for both.
// m_nMoniAsgnCount has to match the number of filled slots, so the two are reset together.
void CPUserDefineKey::ResetWorkingFields() {
  m_byGroup = 0;
  m_byTransport = UDK_NONE;
  m_abySource.fill(UDK_NONE);
  m_nMoniAsgnCount = 0;
  m_abyTime.fill(0);
  m_byEventFunction = 0;
  m_wValue0 = 0;
  m_wValue1 = 0;
}

// Controls come before loading because the Show methods write straight into them. The first load
// serves to find the row of the stored function; SelectFunctionRow then loads the record again and
// shows it.
int CPUserDefineKey::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  CreateControls();
  ShowHeader();
  if (m_nKind == USER_DEFINE_KEY_KIND_FADER) {
    LoadFaderStart();
  } else {
    LoadAssignment();
  }
  // This must be set before SelectFunctionRow. That method compares its row with m_nLoadedRow and,
  // on a mismatch, would replace the loaded values with defaults.
  m_nLoadedRow = m_nRow;
  m_List.SetSelection(m_nRow, LIST_TOP_AUTO, false, true);
  SelectFunctionRow(m_nRow);
  // Focus starts on the button that leaves the record untouched.
  Focus(UDK_CANCEL_ID);
  return 0;
}

// Every control starts shown: the rows hide what they do not use, and a control never hidden
// would appear with the window.
void CPUserDefineKey::CreateControls() {
  // Source, transport, time code and event controls are created for keys and GPI ports alone. Code
  // that touches them must make the same test, as ShowParameters does.
  const bool keyOrGpi = m_nKind != USER_DEFINE_KEY_KIND_FADER;
  for (int n = 0; n < 3; ++n)
    m_aHeader[static_cast<size_t>(n)]
        .Create("", {16 + 110 * n, 36, 124 + 110 * n, 54}, this, 0)
        ->SetFont(kUdkHeadingFont)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  // The height is sixteen row heights, 60 to 380, one more than the fifteen rows the list is told
  // to show.
  m_List.Create({16, 60, 16 + kUdkListColumnWidth + 16, 60 + kUdkRowHeight * (kUdkListRows + 1)}, kUdkListRows, this,
                UDK_LIST_ID, true, false);
  m_List.AddColumn("FUNCTION", kUdkListColumnWidth, 0);
  for (int row = 0; row < m_nRowCount; ++row) {
    const int item = UserDefineKeyRowItem(m_nKind, row);
    // Key and GPI names are looked up by item, because their two lists place different items on
    // the same row. Fader-start names are looked up by row.
    m_List.AddRow((kUdkRowLead + std::string(keyOrGpi ? UserDefineFunctionNames[static_cast<size_t>(item)] : FaderStartRowNames[row])).c_str());
  }
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, {16, 388, 110, 410}, this, UDK_CANCEL_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                  ui::kBlack);
  m_Ok.Create("OK", ui::WS_VISIBLE, {130, 388, 224, 410}, this, UDK_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite,
              ui::kBlack);
  m_ParameterHeading.Create("PARAMETER", {255, 36, 575, 54}, this, 0)->SetFont(kUdkHeadingFont);
  m_RadioHeading.Create("", {262, 60, 382, 76}, this, 0)->SetFont(kUdkHeadingFont);
  // WS_GROUP on the first radio starts a new group, which keeps these radios apart from the event
  // radios that open a group of their own further down.
  for (int i = 0; i < UDK_RADIOS; ++i)
    m_aRadio[static_cast<size_t>(i)].Create("", ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u),
                                            {262, 78 + 24 * i, 382, 98 + 24 * i}, this,
                                            UDK_RADIO_FIRST_ID + static_cast<ui::UINT>(i), BUTTON_RADIO, true,
                                            ui::kWhite, ui::kBlack);
  for (int n = 0; n < 2; ++n) {
    const int x = 392 + 80 * n;
    m_aKnobCaption[static_cast<size_t>(n)].Create("", {x, 58, x + 60, 78}, this, 0)->SetFont(kUdkHeadingFont);
    // The knobs are created without their final range; ShowValueKnobs sets maximum, value and
    // caption once the row is known.
    Knob(n).Create({x + 10, 80, x + 49, 117}, {x + 1, 118, x + 58, 138}, this, n ? UDK_VALUE1_ID : UDK_VALUE0_ID, 0, 0,
                   KNOB_BACK_COLOUR, kUdkKnobBack);
  }
  if (keyOrGpi) {
    m_MixHeading.Create("MIX", {330, 132, 456, 148}, this, 0)->SetFont(kUdkHeadingFont);
    m_MatrixHeading.Create("MATRIX", {486, 132, 560, 148}, this, 0)->SetFont(kUdkHeadingFont);
    for (int s = 0; s < UDK_SOURCES; ++s) {
      // The longest caption, MONITOR B, takes ten bytes with its terminator. Mix and matrix
      // numbers each start again at 1, so the headings above the blocks tell them apart.
      char caption[12];
      if (s < SELECTION_FIRST_MIX) {
        std::snprintf(caption, sizeof caption, "2TR IN%d", s + 3);
      } else if (s < SELECTION_FIRST_MATRIX) {
        std::snprintf(caption, sizeof caption, "%2d", s - SELECTION_FIRST_MIX + 1);
      } else if (s < SELECTION_DIRECT_IN) {
        std::snprintf(caption, sizeof caption, "%2d", s - SELECTION_FIRST_MATRIX + 1);
      } else {
        std::snprintf(caption, sizeof caption, "%s",
                      s == SELECTION_DIRECT_IN ? "DIRECT" : s == SELECTION_STEREO ? "STEREO" : "MONITOR B");
      }
      m_aSource[static_cast<size_t>(s)].Create(caption, ui::WS_VISIBLE, SourceRect(s), this,
                                               UDK_SOURCE_FIRST_ID + static_cast<ui::UINT>(s), BUTTON_TOGGLE, true,
                                               ui::kWhite, ui::kBlack);
    }
    m_TransportHeading.Create("TRANSPORT", {262, 245, 382, 261}, this, 0)->SetFont(kUdkHeadingFont);
    for (int i = 0; i < UDK_TRANSPORTS; ++i)
      m_aTransport[static_cast<size_t>(i)].Create(kUdkTransportCaptions[0][i], ui::WS_VISIBLE, {262 + 74 * i, 263, 332 + 74 * i, 285},
                                                  this, UDK_TRANSPORT_FIRST_ID + static_cast<ui::UINT>(i),
                                                  BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
    m_TimeCode.Create({262, 150}, this, UDK_TIME_CODE_ID, TIME_CODE_TIME, kUdkKnobBack);
    m_EventRecallingHeading.Create("EVENT RECALLING", {262, 150, 450, 166}, this, 0)->SetFont(kUdkHeadingFont);
    m_EventRecallHeading.Create("EVENT RECALL", {262, 210, 450, 226}, this, 0)->SetFont(kUdkHeadingFont);
    for (int i = 0; i < UDK_EVENT_FUNCTIONS; ++i)
      m_aEvent[static_cast<size_t>(i)].Create(kUdkEventCaptions[i], ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u), kUdkEventRects[i], this,
                                              UDK_EVENT_FIRST_ID + static_cast<ui::UINT>(i), BUTTON_RADIO, true,
                                              ui::kWhite, ui::kBlack);
  }
}

// Fills the three header labels with what is being edited, its number or name, and where it
// belongs. Without system data the labels stay blank.
void CPUserDefineKey::ShowHeader() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  char number[DISPLAY_NAME_SIZE + 8] = "";
  const char* kind = "";
  const char* unit = "";
  char unitText[DISPLAY_NAME_SIZE + 8] = "";
  switch (m_nKind) {
    case USER_DEFINE_KEY_KIND_KEY:
      kind = "USER DEFINE KEY";
      std::snprintf(number, sizeof number, "No.%d", m_nIndex + 1);
      break;
    case USER_DEFINE_KEY_KIND_GPI:
      kind = "INPUT PORT";
      std::snprintf(number, sizeof number, "GPI%d", m_nIndex + 1);
      unit = m_nPlace ? "ENGINE" : ConsoleNumber(*sd) ? "CONSOLE 2" : "CONSOLE 1";
      break;
    default:
      if (m_nPlace == 0) {
        kind = "INPUT CH";
        sd->GetInputChannelName(m_nIndex, number, nullptr, 0);
        sd->GetInputChannelName(m_nIndex, unitText, nullptr, 1);
      } else {
        kind = "UNIT PORT";
        int unassigned = 0;
        sd->GetInputPortName(m_nIndex, number, &unassigned);
        const int address = PortToUnitAddress(m_nIndex, -1);
        // A port with no unit address leaves unitText empty, so the third label is blank.
        if (address > 0) {
          sd->GetUnitStr(address, unitText, kUdkPortRecordBytes);
          // The unit text is requested as exactly four bytes, so the terminator is placed behind
          // them here.
          unitText[kUdkPortRecordBytes] = '\0';
        }
      }
      unit = unitText;
      break;
  }
  m_aHeader[0].SetText(kind);
  m_aHeader[1].SetText(number);
  m_aHeader[2].SetText(unit);
}

// ---- Rows and what they show ------------------------------------------------------------

void CPUserDefineKey::SelectFunctionRow(int row) {
  // Called both on opening and on a list selection. A row out of range is ignored and the current
  // one stays.
  if (row < 0 || row >= m_nRowCount) return;
  m_nRow = row;
  m_nItem = UserDefineKeyRowItem(m_nKind, row);
  const bool keyOrGpi = m_nKind != USER_DEFINE_KEY_KIND_FADER;
  // Another row than the stored one starts from defaults, so values of one function never leak
  // into a different one. Going back to the stored row reads the record again, which drops edits
  // made there before.
  if (row != m_nLoadedRow) {
    ResetWorkingFields();
    if (keyOrGpi && m_nItem == ITEM_MMC_LOCATE) m_wValue1 = MMC_LOCATE_DEFAULT_FRAME;
    // For these rows value 0 is the RS422 format, which lives in the unit's setup and not in the
    // record. The group was just reset to 0, the first radio, so the console's format is the one
    // to show.
    if ((keyOrGpi && (m_nItem == ITEM_REMOTE_TRANSPORT || m_nItem == ITEM_REMOTE_LOCATE)) ||
        (!keyOrGpi && m_nItem == FADER_START_RS422))
      m_wValue0 = static_cast<uint16_t>(ConsoleFormat());
  } else if (keyOrGpi) {
    LoadAssignment();
  } else {
    LoadFaderStart();
  }
  ShowParameters();
  Invalidate(true);
}

// The knobs are refreshed before transport and time code because ShowValueKnobs may lower
// m_wValue0, and the transport captions and the frame limit are chosen from that value.
void CPUserDefineKey::ShowParameters() {
  ShowRadioGroup();
  ShowValueKnobs();
  if (m_nKind != USER_DEFINE_KEY_KIND_FADER) {
    ShowSources();
    ShowTransport();
    ShowTimeCode();
    ShowEvents();
  }
  RefreshOk();
}

// Keeps OK disabled while a row that needs a source or a transport has none. Fader-start rows, and
// rows that need neither, can be stored at once.
void CPUserDefineKey::RefreshOk() {
  bool enabled = true;
  if (m_nKind != USER_DEFINE_KEY_KIND_FADER) {
    const ItemParameters& p = ItemParametersOf(m_nItem);
    if (p.sources != SOURCES_NONE) enabled = m_nMoniAsgnCount > 0;
    if (p.transport) enabled = m_byTransport != UDK_NONE;
  }
  m_Ok.SetEnable(enabled);
}

int CPUserDefineKey::ConsoleFormat() const { return UnitFormat(ASSIGN_UNIT_CONSOLE); }

// The unit's RS422 format for the knob: a port in use for another purpose reads as P2.
int CPUserDefineKey::UnitFormat(int unit) const {
  const CSystemData* sd = CSystemData::Instance();
  const int format = sd ? Rs422Format(*sd, unit) : RS422_FORMAT_P2;
  return format == RS422_FORMAT_DENON ? RS422_FORMAT_DENON : RS422_FORMAT_P2;
}

// The radios are shared by the rows, so captions come from the row's table entry and a radio
// without a caption is hidden. The lit radio is the one whose index equals m_byGroup.
void CPUserDefineKey::ShowRadioGroup() {
  const RadioGroup& g = m_nKind == USER_DEFINE_KEY_KIND_FADER ? FaderStartRadioGroup(m_nItem)
                                                              : ItemParametersOf(m_nItem).radios;
  const CSystemData* sd = CSystemData::Instance();
  const bool consoleTwo = sd && ConsoleNumber(*sd) == 1;
  m_RadioHeading.SetText(g.heading ? g.heading : "")->Show(g.heading != nullptr);
  for (int i = 0; i < UDK_RADIOS; ++i) {
    CCButton& b = m_aRadio[static_cast<size_t>(i)];
    const char* caption = g.captions[i];
    // The console's own port names the console this is.
    if (caption && i == 0 && consoleTwo && g.consolePort) caption = "CONSOLE 2";
    b.Show(caption != nullptr);
    if (!caption) continue;
    b.SetText(caption);
    b.SetState(i == m_byGroup ? 1 : 0, false);
  }
}

void CPUserDefineKey::ShowValueKnobs() {
  for (int n = 0; n < 2; ++n) {
    // The kind is worked out afresh for each knob because the second may depend on m_wValue0,
    // which the first pass can have lowered.
    const ValueKind kind = ValueKindOf(m_nKind, m_nItem, n, m_byGroup, m_wValue0, m_byEventFunction);
    const KnobValue& v = KnobValueOf(kind);
    CCKnob& knob = Knob(n);
    const bool shown = kind != VALUE_NONE;
    knob.Show(shown);
    m_aKnobCaption[static_cast<size_t>(n)].Show(shown);
    if (!shown) continue;
    m_aKnobCaption[static_cast<size_t>(n)].SetText(v.caption);
    knob.SetMax(v.max, true);
    uint16_t& value = n ? m_wValue1 : m_wValue0;
    // The limit is written back to the field, not just shown, so OK stores what the knob displays:
    // a value of 9 under a maximum of 7 becomes 7.
    value = static_cast<uint16_t>(std::min<int>(value, v.max));
    knob.SetValue(value);
    ShowValueText(n);
  }
}

// Only the text on the knob is changed here. OnValueChanged uses it so that an ordinary turn does
// not redraw both knobs.
void CPUserDefineKey::ShowValueText(int n) {
  const ValueKind kind = ValueKindOf(m_nKind, m_nItem, n, m_byGroup, m_wValue0, m_byEventFunction);
  const CSystemData* sd = CSystemData::Instance();
  if (kind == VALUE_NONE || !sd) return;
  Knob(n).SetName(KnobValueText(*sd, kind, n ? m_wValue1 : m_wValue0).c_str());
}

void CPUserDefineKey::ShowSources() {
  const SourceSet set = ItemParametersOf(m_nItem).sources;
  m_MixHeading.Show(set != SOURCES_NONE);
  m_MatrixHeading.Show(set != SOURCES_NONE);
  for (int s = 0; s < UDK_SOURCES; ++s) {
    CCButton& b = m_aSource[static_cast<size_t>(s)];
    const bool shown = SourceInSet(set, s);
    b.Show(shown);
    if (!shown) continue;
    // Empty slots hold 255, outside the source ids 0-78, so they never match a button.
    const bool chosen = std::find(m_abySource.begin(), m_abySource.end(), s) != m_abySource.end();
    b.SetState(chosen ? 1 : 0, false);
    // With four sources chosen the remaining buttons are disabled, while the chosen ones stay
    // enabled so that one can be released.
    b.SetEnable(chosen || m_nMoniAsgnCount < MONI_ASGN_MAX);
  }
}

void CPUserDefineKey::ShowTransport() {
  const bool shown = ItemParametersOf(m_nItem).transport;
  m_TransportHeading.Show(shown);
  // The item is tested along with the value because on other rows m_wValue0 means something else,
  // such as a GPI port, and could equal the Denon constant by chance.
  const int captions = m_nItem == ITEM_REMOTE_TRANSPORT && m_wValue0 == RS422_FORMAT_DENON ? 1 : 0;
  for (int i = 0; i < UDK_TRANSPORTS; ++i) {
    CCButton& b = m_aTransport[static_cast<size_t>(i)];
    b.Show(shown);
    b.SetText(kUdkTransportCaptions[captions][i]);
    // With no transport chosen m_byTransport is 255, which matches no index, so the four buttons
    // are shown off.
    b.SetState(i == m_byTransport ? 1 : 0, false);
  }
}

// Returns a count of frames, so the highest frame number is one less. On the MMC locate row the
// rate comes from the second knob, and on the remote locate row the format in the first knob
// decides.
int CPUserDefineKey::FrameLimit() const {
  if (m_nItem == ITEM_MMC_LOCATE) return MmcFramesPerSecond(m_wValue1);
  if (m_nItem == ITEM_REMOTE_LOCATE && m_wValue0 == RS422_FORMAT_DENON) return RS422_DENON_FRAMES;
  return DEFAULT_FRAMES_PER_SECOND;
}

// Has to run after any change to the frame rate or format. With a limit of 25 a stored frame of 29
// becomes 24, in m_abyTime as well as on screen, so OK cannot store a frame the chosen rate lacks.
void CPUserDefineKey::ApplyFrameLimit() {
  const int limit = FrameLimit();
  m_TimeCode.SetFieldMax(TIME_CODE_FRAMES, limit);
  uint8_t& frames = m_abyTime[TIME_CODE_FRAMES];
  if (frames >= limit) frames = static_cast<uint8_t>(limit - 1);
  for (int f = 0; f < TIME_CODE_FIELDS; ++f) m_TimeCode.SetField(f, m_abyTime[static_cast<size_t>(f)], false);
}

void CPUserDefineKey::ShowTimeCode() {
  const bool shown = ItemParametersOf(m_nItem).timeCode;
  m_TimeCode.Show(shown);
  if (shown) ApplyFrameLimit();
}

void CPUserDefineKey::ShowEvents() {
  const bool shown = ItemParametersOf(m_nItem).events;
  m_EventRecallHeading.Show(shown);
  m_EventRecallingHeading.Show(shown);
  for (int i = 0; i < UDK_EVENT_FUNCTIONS; ++i) {
    CCButton& b = m_aEvent[static_cast<size_t>(i)];
    b.Show(shown);
    if (shown) b.SetState(i == m_byEventFunction ? 1 : 0, false);
  }
}

// ---- Clicks and knobs -------------------------------------------------------------------

void CPUserDefineKey::ToggleSource(int source) {
  // A released source leaves a gap and the others keep their slots; the next source takes the
  // first gap. Slots 4, 9, 255, 255 become 255, 9, 255, 255 when 4 is released, and 12, 9, 255,
  // 255 when 12 is then chosen.
  auto slot = std::find(m_abySource.begin(), m_abySource.end(), source);
  if (slot != m_abySource.end()) {
    *slot = UDK_NONE;
    m_nMoniAsgnCount = std::max(m_nMoniAsgnCount - 1, 0);
  } else {
    slot = std::find(m_abySource.begin(), m_abySource.end(), UDK_NONE);
    if (slot == m_abySource.end()) return;
    *slot = static_cast<uint8_t>(source);
    m_nMoniAsgnCount = std::min(m_nMoniAsgnCount + 1, MONI_ASGN_MAX);
  }
  // The whole set is redrawn, not just the clicked button, because reaching or leaving four
  // sources changes which other buttons are enabled.
  ShowSources();
  RefreshOk();
}

// Finds the control group by id range, changes the working field and redraws what depends on it.
// The id ranges must not overlap, since the first match returns.
void CPUserDefineKey::OnClicked(ui::UINT id, int state) {
  RestartIdle();
  if (id >= UDK_RADIO_FIRST_ID && id < UDK_RADIO_FIRST_ID + UDK_RADIOS) {
    m_byGroup = static_cast<uint8_t>(id - UDK_RADIO_FIRST_ID);
    m_aRadio[m_byGroup].SetState(1, false);
    if (m_nKind == USER_DEFINE_KEY_KIND_FADER) {
      // Fader-start groups number the consoles separately from the engine, so the group is
      // translated to an assignment unit before its format is read. On the remote rows below the
      // group is the unit itself.
      if (m_nItem == FADER_START_RS422)
        m_wValue0 = static_cast<uint16_t>(UnitFormat(m_byGroup == FADER_UNIT_ENGINE ? ASSIGN_UNIT_ENGINE : ASSIGN_UNIT_CONSOLE));
    } else if (m_nItem == ITEM_INPUT_DCA_ON) {
      // The knob switches between input channels and DCAs with this radio, so a number picked for
      // one has no meaning for the other.
      m_wValue0 = 0;
    } else if (m_nItem == ITEM_REMOTE_LOCATE || m_nItem == ITEM_REMOTE_TRANSPORT) {
      m_wValue0 = static_cast<uint16_t>(UnitFormat(m_byGroup));
    }
    // The group can change which values the knobs stand for, so everything is redrawn.
    ShowParameters();
    return;
  }
  if (id >= UDK_SOURCE_FIRST_ID && id <= UDK_SOURCE_LAST_ID) {
    ToggleSource(static_cast<int>(id - UDK_SOURCE_FIRST_ID));
    return;
  }
  if (id >= UDK_TRANSPORT_FIRST_ID && id < UDK_TRANSPORT_FIRST_ID + UDK_TRANSPORTS) {
    const uint8_t index = static_cast<uint8_t>(id - UDK_TRANSPORT_FIRST_ID);
    // Clicking the lit transport clears it, and RefreshOk then disables OK.
    m_byTransport = m_byTransport == index ? UDK_NONE : index;
    ShowTransport();
    RefreshOk();
    return;
  }
  if (id >= UDK_EVENT_FIRST_ID && id < UDK_EVENT_FIRST_ID + UDK_EVENT_FUNCTIONS) {
    m_byEventFunction = static_cast<uint8_t>(id - UDK_EVENT_FIRST_ID);
    ShowEvents();
    // The event function takes part in choosing the knob's kind, so the knobs follow the radio.
    ShowValueKnobs();
    return;
  }
  // The enabled state is checked again so that a click message alone cannot store a row that still
  // lacks its source or transport.
  if (id == UDK_OK_ID && m_Ok.IsEnabled()) {
    if (m_nKind == USER_DEFINE_KEY_KIND_FADER) {
      StoreFaderStart();
    } else {
      StoreAssignment();
    }
    EndPopup(1);
    return;
  }
  if (id == UDK_CANCEL_ID) EndPopup(0);
  (void)state;
}

void CPUserDefineKey::OnValueChanged(ui::UINT id, int value) {
  RestartIdle();
  if (id == UDK_VALUE0_ID || id == UDK_VALUE1_ID) {
    const int n = id == UDK_VALUE1_ID ? 1 : 0;
    const ValueKind kind = ValueKindOf(m_nKind, m_nItem, n, m_byGroup, m_wValue0, m_byEventFunction);
    uint16_t& field = n ? m_wValue1 : m_wValue0;
    // The value is limited before it is kept, so a turn past either end stays at 0 or at the
    // maximum. The limited value is then sent back to the knob.
    field = static_cast<uint16_t>(std::clamp(value, 0, KnobValueOf(kind).max));
    Knob(n).SetValue(field);
    ShowValueText(n);
    // The steps below touch transport and time code controls, which do not exist for a fader
    // start.
    if (m_nKind == USER_DEFINE_KEY_KIND_FADER) return;
    // On this row the first knob is the format, on which both the second knob and the frame limit
    // can depend.
    if (n == 0 && m_nItem == ITEM_REMOTE_LOCATE) {
      ShowValueKnobs();
      ApplyFrameLimit();
    }
    if (n == 0 && m_nItem == ITEM_REMOTE_TRANSPORT) ShowTransport();
    if (n == 1 && m_nItem == ITEM_MMC_LOCATE) ApplyFrameLimit();
    return;
  }
  // The base id belongs to the time code itself and its fields follow it: id 1631 gives field 1631
  // - 1628 - 1 = 2.
  if (id > UDK_TIME_CODE_ID && id <= UDK_TIME_CODE_ID + TIME_CODE_FIELDS) {
    std::array<int, TIME_CODE_FIELDS> times{};
    // Any of the four fields may differ after a step, so all of them are compared and copied
    // rather than just the one that was turned.
    m_TimeCode.StepField(static_cast<int>(id - UDK_TIME_CODE_ID - 1), value, times);
    bool changed = false;
    for (int f = 0; f < TIME_CODE_FIELDS; ++f) {
      const uint8_t v = static_cast<uint8_t>(times[static_cast<size_t>(f)]);
      changed |= v != m_abyTime[static_cast<size_t>(f)];
      m_abyTime[static_cast<size_t>(f)] = v;
    }
    if (changed)
      for (int f = 0; f < TIME_CODE_FIELDS; ++f) m_TimeCode.SetField(f, m_abyTime[static_cast<size_t>(f)], false);
  }
}

// Control messages carry the control id in wParam and the new state, value or row in lParam.
// Messages not handled here go on to CPBase.
ui::LRESULT CPUserDefineKey::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_VSCROLL: return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_VALUE_CHANGED: OnValueChanged(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_LIST_SELECT:
      RestartIdle();
      if (wParam == UDK_LIST_ID) SelectFunctionRow(static_cast<int>(lParam));
      return 0;
    case WMU_KEY: OnKey(static_cast<int>(wParam), lParam == 1); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}

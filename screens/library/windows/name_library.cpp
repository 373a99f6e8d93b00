/*
 * Shows a stored set of channel names as a scrolling table, lets the user edit single names with
 * an on-screen keyboard, and recalls the whole set. The names live as raw bytes in m_Record: the
 * table is copied out of it, a finished edit is written back into it, and a recall sends it to the
 * system data. The chosen list, the top entry and the row being edited together decide which bytes
 * an edit touches, so an open edit is ended before the list or the top entry changes. Keys and the
 * data wheel are turned into a control id to focus, a scroll step or the start or end of an edit.
 */
#include "screens/library/windows/name_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/checks/record_checks.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/program_messages.h"
#include "sections/name/name_list_labels.h"

namespace {

CSystemData* Data() { return CSystemData::Instance(); }

constexpr RecordLibraryRule kNameRule{MEMORY_NAME, AREA_NAME, SC_NAME_LINK, TrailerKind::NameRecord, &CheckNameData,
                                      0, NAME_RECORD_SIZE - kTrailerSize, 0, false, true};
constexpr LibraryWindowLayout kNameLayout{"NAME LIBRARY", "NAME LIBRARY", NAME_LIBRARY_BASE_ID, LIBRARY_KIND_NAME,
                                          {627, 440}, {376, 25}};

// One row per list kind: entries, where the short and long names start (-1 none), the
// keyboard's mode while one of its names is edited.
struct NameListRow {
  const char* caption;
  int count;
  int shortFirst;
  int longFirst;
  int keyboardMode;
};
// The index is the list number that m_nList holds, and list button k selects row k, so the order
// here is also the button order. The plain numbers are byte offsets: from MATRIX to STEREO there
// are 948 - 852 = 96 bytes for 24 short names and 2496 - 2304 = 192 for 24 long ones, so 4 and 8
// bytes each.
constexpr std::array<NameListRow, NAME_LIBRARY_LISTS> kLists = {{
    {"INPUT CH", 112, NAME_INPUT_SHORT_FIRST, NAME_INPUT_LONG_FIRST, NAME_MODE_INPUT_CHANNEL},
    {"MIX", 48, NAME_OUTPUT_SHORT_FIRST, NAME_OUTPUT_LONG_FIRST, NAME_MODE_PLAIN},
    {"MATRIX", 24, 852, 2304, NAME_MODE_PLAIN},
    {"STEREO", 4, 948, 2496, NAME_MODE_PLAIN},
    {"DCA", 12, -1, NAME_DCA_FIRST, NAME_MODE_DCA},
}};

constexpr ui::Rect kListPanelRect{17, 39, 114, 164};
constexpr ui::Point kListButtonOrigin{3, 18};
constexpr ui::Point kListButtonSize{91, 20};
constexpr int kListButtonPitch = 21;
constexpr int kHeadingTop = 39, kHeadingBottom = 55;
constexpr int kRowTop = 54, kRowPitch = 15, kRowHeight = 16;   // each row shares its top line with the row above
// The short and long name columns share a frame line.
constexpr int kChannelLeft = 127, kShortLeft = 187, kShortRight = 237, kLongLeft = 236, kLongRight = 336;
constexpr ui::Point kScrollOrigin{336, 54};
constexpr int kScrollLength = 121;
constexpr ui::Point kFieldOrigin{98, 186};
constexpr ui::Point kKeyboardOrigin{17, 227};
constexpr ui::Rect kEnterRect{268, 188, 348, 207};
constexpr ui::COLORREF kChannelBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kNameBack = ui::RGB(231, 255, 255);
constexpr ui::COLORREF kEditingBack = ui::RGB(128, 255, 255);
constexpr int kPageRows = 8;

}  // namespace

// Run is called only when Open succeeded; after a failure the object still exists, and the opener
// finds out through IsCreated.
CPNameLibrary::CPNameLibrary(ui::Window* owner) : CPRecordLibrary(kNameLayout, kNameRule) {
  if (Open(owner)) Run();
}

// Destroy is called here because the controls and this class's overrides still exist at this
// point; in a base destructor they would be gone.
CPNameLibrary::~CPNameLibrary() { Destroy(); }

// The row is clamped, so a number outside the table gives the first or last row instead of reading
// past m_aRows.
const CCLabel& CPNameLibrary::NameLabel(bool longName, int r) const {
  const Row& row = m_aRows[static_cast<size_t>(std::clamp(r, 0, NAME_LIBRARY_ROWS - 1))];
  return longName ? row.longName : row.shortName;
}

// The const_cast is sound because this method is not const, so the object it runs on is not
// reached through a const path.
CCLabel& CPNameLibrary::Label(bool longName, int r) { return const_cast<CCLabel&>(NameLabel(longName, r)); }

// The name labels get consecutive ids by row, and the click, key and wheel code gets the row back
// by subtracting the column's first id. A new control must therefore not take an id between
// NAME_LIBRARY_SHORT_ID and NAME_LIBRARY_SCROLL_ID.
void CPNameLibrary::CreatePreview() {
  m_ListPanel.Create("LIST SELECT", kListPanelRect, this, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED);
  for (int k = 0; k < NAME_LIBRARY_LISTS; ++k) {
    const int y = kListButtonOrigin.y + kListButtonPitch * k;
    m_aListButtons[static_cast<size_t>(k)].Create(
        kLists[static_cast<size_t>(k)].caption, ui::WS_VISIBLE,
        {kListButtonOrigin.x, y, kListButtonOrigin.x + kListButtonSize.x - 1, y + kListButtonSize.y - 1}, &m_ListPanel,
        NAME_LIBRARY_LIST_FIRST_ID + static_cast<ui::UINT>(k), BUTTON_RADIO, true, ui::kWhite, ui::kWhite);
  }
  // These three arrays are indexed by heading number, so each needs an entry for every element of
  // m_aHeadings.
  const int lefts[] = {kChannelLeft, kShortLeft, kLongLeft};
  const int rights[] = {kShortLeft, kShortRight, kLongRight};
  const char* headings[] = {"", "SHORT", "LONG"};
  for (size_t h = 0; h < m_aHeadings.size(); ++h)
    m_aHeadings[h].Create(headings[h], {lefts[h], kHeadingTop, rights[h], kHeadingBottom}, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetFrame(true);
  for (int r = 0; r < NAME_LIBRARY_ROWS; ++r) {
    Row& row = m_aRows[static_cast<size_t>(r)];
    // Row 0 runs from 54 to 70 and row 1 starts at 69, which is how neighbouring frames come to
    // overlap.
    const int y = kRowTop + kRowPitch * r;
    row.channel.Create("", {kChannelLeft, y, kShortLeft, y + kRowHeight}, this, CONTROL_ID_NONE)
        ->SetBackColour(kChannelBack)
        ->SetFrame(true);
    row.shortName.Create("", {kShortLeft, y, kShortRight, y + kRowHeight}, this, NAME_LIBRARY_SHORT_ID + static_cast<ui::UINT>(r));
    row.longName.Create("", {kLongLeft, y, kLongRight, y + kRowHeight}, this, NAME_LIBRARY_LONG_ID + static_cast<ui::UINT>(r));
    for (CCLabel* label : {&row.shortName, &row.longName})
      label->SetFont(PAIR_FONT1_BLACK)->SetBackColour(kNameBack)->SetFrame(true)->SetFocusable(true, true)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  }
  m_Scroll.Create(kScrollOrigin, this, kScrollLength, true, false, NAME_LIBRARY_SCROLL_ID);
  m_Field.Create(kFieldOrigin, this, 1, NAME_LONG_SIZE, CONTROL_ID_NONE);
  // The keyboard is given a pointer to the field, so the field is created first.
  m_Keyboard.Create(kKeyboardOrigin, this, &m_Field);
  m_Keyboard.SetMode(NAME_MODE_INPUT_CHANNEL);
  m_Enter.Create("ENTER", ui::WS_VISIBLE, kEnterRect, this, NAME_LIBRARY_ENTER_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kWhite);
  // The keyboard and ENTER start switched off and stay so until BeginEdit.
  SetEditing(false);
}

// A pair mode that numbers the inputs vertically keeps its own name records.
const uint8_t* CPNameLibrary::EntryRecord(int n) const {
  // Null means no data files or a number out of range. The range is checked on the full number,
  // before the mask reduces it to the link's number bits.
  CDataFiles* files = CurrentDataFiles();
  return files && n >= 0 && static_cast<size_t>(n) < kIndexedLibraryEntries ? files->GetNameLibraryRecord(n & kLibraryLinkNumberMask)
                                                                            : nullptr;
}

// Selecting the current list again drops an open edit, returns to the first entry and redraws the
// rows from m_Record.
void CPNameLibrary::ShowPreview() { SelectList(m_nList); }

int CPNameLibrary::Count() const { return kLists[static_cast<size_t>(m_nList)].count; }
// A list shorter than the table fills only its own rows: STEREO shows at most 4.
int CPNameLibrary::RowsShown() const { return std::min(NAME_LIBRARY_ROWS, Count() - m_nTop); }

// Gives the byte offset of a name in m_Record, or -1 when the list has no such column or entry.
// MATRIX entry 3, for example, has its short name at 852 + 3 * NAME_SHORT_SIZE. BeginEdit and
// CommitEdit use the result unchecked, so they must work with a row that is shown and a column
// that the list has.
int CPNameLibrary::NameOffset(int entry, bool longName) const {
  const NameListRow& list = kLists[static_cast<size_t>(m_nList)];
  const int first = longName ? list.longFirst : list.shortFirst;
  if (first < 0 || entry < 0 || entry >= list.count) return -1;
  return first + entry * (longName ? NAME_LONG_SIZE : NAME_SHORT_SIZE);
}

void CPNameLibrary::SelectList(int kind) {
  if (kind < 0 || kind >= NAME_LIBRARY_LISTS) return;
  EndEdit();
  m_aListButtons[static_cast<size_t>(m_nList)].SetState(0, false);
  m_nList = kind;
  m_aListButtons[static_cast<size_t>(m_nList)].SetState(1, false);
  // The highest top entry is the one that puts the last entry on the last row; a list that fits
  // the table gets 0.
  const int positions = std::max(0, Count() - NAME_LIBRARY_ROWS);
  m_Scroll.SetRange(0, positions, false);
  m_Scroll.SetEnable(Count() >= NAME_LIBRARY_ROWS);
  m_nTop = 0;
  m_Scroll.SetPos(0, true);
  for (int r = 0; r < NAME_LIBRARY_ROWS; ++r) {
    // DCA has no short names, so its short labels take no focus. Rows past the end of a list take
    // none in either column, such as row 4 onwards for STEREO.
    Label(false, r).SetTakesFocus(kind != NAME_LIBRARY_DCA && r < Count());
    Label(true, r).SetTakesFocus(r < Count());
  }
  m_nFocusRow = 0;
  ShowRows();
}

// Fills the table from m_Record for the current list and top entry. Rows beyond the end of the
// list are blanked, so nothing stays behind from a longer list.
void CPNameLibrary::ShowRows() {
  for (int r = 0; r < NAME_LIBRARY_ROWS; ++r) {
    Row& row = m_aRows[static_cast<size_t>(r)];
    const int entry = m_nTop + r;
    char channel[DISPLAY_NAME_SIZE] = "";
    // The names in the record have a fixed size and may fill it without a terminator. The extra
    // zeroed byte ends the text in that case.
    char shortName[NAME_SHORT_SIZE + 1] = "";
    char longName[NAME_LONG_SIZE + 1] = "";
    if (entry < Count()) {
      NameListChannelText(m_nList, entry, channel);
      const int s = NameOffset(entry, false);
      if (s >= 0) std::memcpy(shortName, m_Record.data() + s, NAME_SHORT_SIZE);
      // Every list has long names, so only the short offset needs the test for -1.
      std::memcpy(longName, m_Record.data() + NameOffset(entry, true), NAME_LONG_SIZE);
    }
    row.channel.SetText(channel)->SetFont(NameListChannelFont(m_nList));
    row.shortName.SetText(shortName);
    row.longName.SetText(longName);
  }
}

// Recolours the label named by m_nEditRow and m_bEditLong. BeginEdit must set these two before
// calling it, and EndEdit may clear the row only afterwards.
void CPNameLibrary::SetEditing(bool on) {
  m_Keyboard.SetActive(on);
  m_Enter.SetEnable(on);
  if (m_nEditRow >= 0) Label(m_bEditLong, m_nEditRow).SetBackColour(on ? kEditingBack : kNameBack);
}

// Starts an edit on a shown row, loading the name from m_Record into the field. The row is clamped
// to the rows shown, and DCA always means the long name because it has no other.
void CPNameLibrary::BeginEdit(bool longName, int row) {
  if (RowsShown() <= 0) return;
  row = std::clamp(row, 0, RowsShown() - 1);
  if (m_nList == NAME_LIBRARY_DCA) longName = true;
  // The earlier edit is dropped, not written. This has to happen before m_nEditRow changes, or the
  // old label would keep its editing colour.
  EndEdit();
  m_Keyboard.SetMode(kLists[static_cast<size_t>(m_nList)].keyboardMode);
  const int size = longName ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
  // The size goes with the pointer because the name in the record need not be terminated.
  m_Field.SetText(reinterpret_cast<const char*>(m_Record.data() + NameOffset(m_nTop + row, longName)), size);
  m_nEditRow = row;
  m_bEditLong = longName;
  m_nFocusRow = row;
  SetEditing(true);
  const ui::UINT id = (longName ? NAME_LIBRARY_LONG_ID : NAME_LIBRARY_SHORT_ID) + static_cast<ui::UINT>(row);
  FocusTo(id);
}

// Writes the field back to m_Record and ends the edit; without an open edit it does nothing, so
// callers need not check.
void CPNameLibrary::CommitEdit() {
  if (m_nEditRow < 0) return;
  const int size = m_bEditLong ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
  char text[NAME_LONG_SIZE + 1] = {};
  m_Field.GetText(text, size);
  // The full size of the name is copied, so no bytes of a longer old name are left behind.
  std::memcpy(m_Record.data() + NameOffset(m_nTop + m_nEditRow, m_bEditLong), text, static_cast<size_t>(size));
  Label(m_bEditLong, m_nEditRow).SetText(text);
  // Recall reads this flag to decide whether the current data counts as modified.
  Panel().SetEdited(true);
  Panel().EnableApplyEdit(true);
  // This comes last because the offset and the label above still depend on m_nEditRow.
  EndEdit();
}

// Editing ends without writing the field back.
void CPNameLibrary::EndEdit() {
  if (m_nEditRow < 0) return;
  SetEditing(false);
  m_nEditRow = -1;
}

// Callers may pass a top entry before the start or past the end, since it is clamped here. An open
// edit is dropped even if the top stays the same, because its row number would otherwise point at
// another entry after a scroll.
void CPNameLibrary::ScrollTo(int top) {
  top = std::clamp(top, 0, std::max(0, Count() - NAME_LIBRARY_ROWS));
  EndEdit();
  m_nTop = top;
  m_Scroll.SetPos(top, true);
  ShowRows();
}

void CPNameLibrary::OnVScroll(int code, int position) {
  int min = 0, max = 0;
  m_Scroll.GetRange(min, max);
  switch (static_cast<ui::WPARAM>(code)) {
    case ui::SB_LINEUP: ScrollTo(m_nTop - 1); return;
    case ui::SB_LINEDOWN: ScrollTo(m_nTop + 1); return;
    case ui::SB_PAGEUP: ScrollTo(m_nTop - kPageRows); return;
    case ui::SB_PAGEDOWN: ScrollTo(m_nTop + kPageRows); return;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: ScrollTo(position); return;
    case ui::SB_TOP: ScrollTo(min); return;
    case ui::SB_BOTTOM: ScrollTo(max); return;
    default: return;
  }
}

// Relies on the short ids coming before the long ids, and those before the scroll bar's id. A
// click on the label being edited ends the edit without writing it; a click on another name moves
// the edit there.
void CPNameLibrary::OnLabelClicked(ui::UINT id) {
  if (id < NAME_LIBRARY_SHORT_ID || id >= NAME_LIBRARY_SCROLL_ID) return;
  const bool longName = id >= NAME_LIBRARY_LONG_ID;
  const int row = static_cast<int>(id - (longName ? NAME_LIBRARY_LONG_ID : NAME_LIBRARY_SHORT_ID));
  // On DCA a click on the short label counts as the same name, because BeginEdit always edits the
  // long one there.
  const bool sameLabel = m_nEditRow == row && (m_bEditLong == longName || m_nList == NAME_LIBRARY_DCA);
  if (sameLabel) {
    EndEdit();
    return;
  }
  BeginEdit(longName, row);
}

// Sends m_Record as it stands, so text still in the field and not yet committed is not part of the
// recall.
void CPNameLibrary::Recall() {
  CSystemData* sd = Data();
  if (!sd) return;
  sd->m_nSyncState = SYNC_NAME_ECHO;
  // The two EVT_CONSOLE_LOADING events enclose the transfer of the names, 2 before it and 0 after,
  // so SetNameStr has to stay between them.
  sd->SendEventByte(EVT_CONSOLE_LOADING, 2);
  sd->SetNameStr(0, m_Record.data(), static_cast<int>(m_Record.size()));
  sd->SendEventByte(EVT_CONSOLE_LOADING, 0);
  LinkRecalledEntry(Panel().GetCurrentNumber());
  SetCurrentDataModified(MEMORY_NAME, Panel().IsEdited() ? 1 : 0);
  // This stays the last statement, because the opener deletes the window when its result arrives.
  EndPopup(1);
}

// ---- Keys and the data wheel -------------------------------------------------------------------

namespace {

constexpr ui::UINT kLastListId = NAME_LIBRARY_LIST_FIRST_ID + NAME_LIBRARY_LISTS - 1;   // DCA
constexpr ui::UINT kKeyboardLastId = NAME_KEY_MODE_ID + 1;

// The keyboard's ids form one unbroken range, so two comparisons are enough.
bool IsNameKeyboardKey(ui::UINT id) { return id >= NAME_KEYBOARD_ID && id <= kKeyboardLastId; }

// Where Up and Right leave the keyboard from its edge keys: one row per key.
enum NameKeyboardExit : int { KEYBOARD_EXIT_NONE, KEYBOARD_EXIT_DCA_LIST, KEYBOARD_EXIT_ENTER, KEYBOARD_EXIT_PANEL_LIST, KEYBOARD_EXIT_STORE };
struct NameKeyboardExitRow {
  ui::UINT key;
  NameKeyboardExit up;
  NameKeyboardExit right;
};
// A key missing from this table does not leave the keyboard, and neither do Down and Left from any
// key.
constexpr NameKeyboardExitRow kKeyboardExits[] = {
    {NAME_KEY_INS_ID, KEYBOARD_EXIT_DCA_LIST, KEYBOARD_EXIT_NONE},
    {NAME_KEY_DEL_ID, KEYBOARD_EXIT_DCA_LIST, KEYBOARD_EXIT_NONE},
    {NAME_KEY_CLEAR_ID, KEYBOARD_EXIT_ENTER, KEYBOARD_EXIT_NONE},
    {NAME_KEY_LEFT_ID, KEYBOARD_EXIT_ENTER, KEYBOARD_EXIT_NONE},
    {NAME_KEY_RIGHT_ID, KEYBOARD_EXIT_ENTER, KEYBOARD_EXIT_PANEL_LIST},
    {NAME_KEY_PASTE_ID, KEYBOARD_EXIT_DCA_LIST, KEYBOARD_EXIT_NONE},
    // The last keys of the four character rows and of the space row.
    {NAME_KEY_CHAR_FIRST_ID + 13, KEYBOARD_EXIT_NONE, KEYBOARD_EXIT_PANEL_LIST},
    {NAME_KEY_CHAR_FIRST_ID + 27, KEYBOARD_EXIT_NONE, KEYBOARD_EXIT_PANEL_LIST},
    {NAME_KEY_CHAR_FIRST_ID + 41, KEYBOARD_EXIT_NONE, KEYBOARD_EXIT_PANEL_LIST},
    {NAME_KEY_CHAR_FIRST_ID + 54, KEYBOARD_EXIT_NONE, KEYBOARD_EXIT_STORE},
    {NAME_KEY_CHAR_FIRST_ID + 67, KEYBOARD_EXIT_NONE, KEYBOARD_EXIT_STORE},
    {NAME_KEY_SPACE_ID, KEYBOARD_EXIT_NONE, KEYBOARD_EXIT_STORE},
};

}  // namespace

// Only Left leads from the panel into the preview. The targets mirror the way out: Right on the
// scroll bar goes to the panel's list, and Right on the last character key goes to STORE or
// RECALL.
int CPNameLibrary::FocusFromPanel(int leaveCode) {
  if (leaveCode != LIBRARY_LEAVE_LEFT) return -1;
  return GetSkinHost().GetFocusId() == Panel().ChildId(LIBRARY_PANEL_LIST) ? static_cast<int>(NAME_LIBRARY_SCROLL_ID)
                                                                           : static_cast<int>(NAME_KEY_CHAR_FIRST_ID + 67);
}

// For a keyboard key both the skin host and the keyboard are told, so that their idea of the
// focused key stays the same.
void CPNameLibrary::FocusTo(ui::UINT id) {
  if (!IsNameKeyboardKey(id)) {
    CPRecordLibrary::FocusTo(id);
    return;
  }
  GetSkinHost().SetFocusId(id);
  m_Keyboard.FocusKey(id);
}

int CPNameLibrary::RememberedRowLabel(bool longName) const {
  // The remembered row can lie past the rows now shown. The inner max keeps the upper bound from
  // going below 0, which std::clamp does not allow.
  const int row = std::clamp(m_nFocusRow, 0, std::max(0, RowsShown() - 1));
  return static_cast<int>((longName ? NAME_LIBRARY_LONG_ID : NAME_LIBRARY_SHORT_ID) + static_cast<ui::UINT>(row));
}

// Looks up where an edge key leads for Up or Right, or gives -1 to stay. Right on
// NAME_KEY_RIGHT_ID, for example, gives the panel's list, while Up on it gives ENTER.
int CPNameLibrary::KeyboardExit(ui::UINT key, int code) {
  const auto* row = std::find_if(std::begin(kKeyboardExits), std::end(kKeyboardExits),
                                 [key](const NameKeyboardExitRow& r) { return r.key == key; });
  if (row == std::end(kKeyboardExits)) return -1;
  const NameKeyboardExit exit = code == static_cast<int>(KEY_UP) ? row->up : code == static_cast<int>(KEY_RIGHT) ? row->right
                                                                                                           : KEYBOARD_EXIT_NONE;
  switch (exit) {
    case KEYBOARD_EXIT_DCA_LIST: return static_cast<int>(kLastListId);
    case KEYBOARD_EXIT_ENTER: return static_cast<int>(NAME_LIBRARY_ENTER_ID);
    case KEYBOARD_EXIT_PANEL_LIST: return static_cast<int>(Panel().ChildId(LIBRARY_PANEL_LIST));
    case KEYBOARD_EXIT_STORE: {
      // When STORE is disabled the focus goes to RECALL instead.
      const bool store = Panel().OperationButton(LIBRARY_PANEL_STORE).IsEnabled();
      return static_cast<int>(Panel().ChildId(store ? LIBRARY_PANEL_STORE : LIBRARY_PANEL_RECALL));
    }
    default: return -1;
  }
}

// Handles the cursor keys for the list buttons, the scroll bar and ENTER. The result is the id to
// focus, or -1 to leave the focus where it is.
int CPNameLibrary::ControlMove(ui::UINT focus, int key) {
  const int panelList = static_cast<int>(Panel().ChildId(LIBRARY_PANEL_LIST));
  if (focus >= NAME_LIBRARY_LIST_FIRST_ID && focus <= kLastListId) {
    switch (key) {
      case static_cast<int>(KEY_UP): return focus > NAME_LIBRARY_LIST_FIRST_ID ? static_cast<int>(focus) - 1 : -1;
      // Down from DCA, the last button, enters the keyboard at PASTE, and Up from PASTE comes back
      // to DCA.
      case static_cast<int>(KEY_DOWN): return focus < kLastListId ? static_cast<int>(focus) + 1 : static_cast<int>(NAME_KEY_PASTE_ID);
      // The argument is true for DCA, which sends the focus to the long column, as the short
      // labels take none there.
      case static_cast<int>(KEY_RIGHT): return RowsShown() > 0 ? RememberedRowLabel(m_nList == NAME_LIBRARY_DCA) : -1;
      default: return -1;
    }
  }
  if (focus == NAME_LIBRARY_SCROLL_ID) {
    switch (key) {
      case static_cast<int>(KEY_DOWN): return static_cast<int>(NAME_LIBRARY_ENTER_ID);
      case static_cast<int>(KEY_LEFT): return RowsShown() > 0 ? RememberedRowLabel(true) : -1;
      case static_cast<int>(KEY_RIGHT): return panelList;
      default: return -1;
    }
  }
  if (focus == NAME_LIBRARY_ENTER_ID) {
    switch (key) {
      case static_cast<int>(KEY_UP):
        return RowsShown() > 0 ? static_cast<int>(NAME_LIBRARY_LONG_ID) + RowsShown() - 1 : -1;
      case static_cast<int>(KEY_DOWN): return static_cast<int>(NAME_KEY_RIGHT_ID);
      case static_cast<int>(KEY_LEFT): return static_cast<int>(kLastListId);
      default: return panelList;
    }
  }
  return -1;
}

// Moves within the table, scrolling at its edges, and remembers the row so that a later return
// from a button or the scroll bar lands on it.
int CPNameLibrary::NameRowMove(ui::UINT focus, int key, bool shift) {
  const bool longName = focus >= NAME_LIBRARY_LONG_ID;
  const ui::UINT column = longName ? NAME_LIBRARY_LONG_ID : NAME_LIBRARY_SHORT_ID;
  const int row = static_cast<int>(focus - column);
  m_nFocusRow = row;
  switch (key) {
    case static_cast<int>(KEY_UP):
      // Shift changes the vertical keys: Shift with Up does nothing, and Shift with Down leaves
      // for ENTER at once.
      if (shift) return -1;
      if (row > 0) return static_cast<int>(column) + row - 1;
      if (m_nTop > 0) ScrollTo(m_nTop - 1);   // the focus stays on the top row
      return -1;
    case static_cast<int>(KEY_DOWN):
      if (shift) return static_cast<int>(NAME_LIBRARY_ENTER_ID);
      if (row + 1 < RowsShown()) return static_cast<int>(column) + row + 1;
      // On the last row the list scrolls by one and the focus stays, so the next entry moves under
      // it. Only when no entry is left below, as at entry 111 of INPUT CH, does Down go on to
      // ENTER.
      if (m_nTop + NAME_LIBRARY_ROWS < Count()) {
        ScrollTo(m_nTop + 1);
        return -1;
      }
      return static_cast<int>(NAME_LIBRARY_ENTER_ID);
    case static_cast<int>(KEY_LEFT):
      // Left goes from long to short, and from the leftmost column in use to the button of the
      // current list.
      return longName && m_nList != NAME_LIBRARY_DCA ? static_cast<int>(NAME_LIBRARY_SHORT_ID) + row
                                                     : static_cast<int>(NAME_LIBRARY_LIST_FIRST_ID) + m_nList;
    default: return longName ? static_cast<int>(NAME_LIBRARY_SCROLL_ID) : static_cast<int>(NAME_LIBRARY_LONG_ID) + row;
  }
}

void CPNameLibrary::OnEnterKey(ui::UINT focus) {
  const bool isName = focus >= NAME_LIBRARY_SHORT_ID && focus < NAME_LIBRARY_SCROLL_ID;
  if (isName) {
    const bool longName = focus >= NAME_LIBRARY_LONG_ID;
    const int row = static_cast<int>(focus - (longName ? NAME_LIBRARY_LONG_ID : NAME_LIBRARY_SHORT_ID));
    // Either name of the row being edited presses ENTER: what was typed is never dropped by it.
    if (m_nEditRow == row) CommitEdit();
    else BeginEdit(longName, row);
  } else if (focus == NAME_LIBRARY_SCROLL_ID || focus == NAME_LIBRARY_ENTER_ID) {
    CommitEdit();
  } else if (focus >= NAME_LIBRARY_LIST_FIRST_ID && focus <= kLastListId) {
    // The click message takes the same path as pressing the button, so WindowProc also sets the
    // keyboard's mode for the new list.
    SendMessage(WMU_CONTROL_CLICKED, focus, 1);
  } else if (IsNameKeyboardKey(focus)) {
    m_Keyboard.OnCursorKey(focus, static_cast<int>(KEY_ENTER));
  }
}

// Sends the key to the handler for the focused control and then focuses the id it returns. A
// result of -1 means there is nothing more to focus.
void CPNameLibrary::OnPreviewKey(ui::UINT focus, int key, bool shift) {
  if (key == static_cast<int>(KEY_ENTER)) {
    OnEnterKey(focus);
    return;
  }
  int next = -1;
  if (IsNameKeyboardKey(focus)) {
    // The keyboard moves among its keys first; its edge keys then leave by the table.
    m_Keyboard.OnCursorKey(focus, key);
    // The exit is looked up with the key that had the focus before OnCursorKey ran, so it depends
    // on where the move began.
    next = KeyboardExit(focus, key);
  } else if (focus >= NAME_LIBRARY_SHORT_ID && focus < NAME_LIBRARY_SCROLL_ID) {
    next = NameRowMove(focus, key, shift);
  } else {
    next = ControlMove(focus, key);
  }
  if (next >= 0) FocusTo(static_cast<ui::UINT>(next));
}

// The page keys step only the list and the scroll bars, by one entry or row, Shift or not.
int CPNameLibrary::PageKeySteps(ui::UINT focus, int direction, bool) const {
  return IsPanelListOrScroll(focus) || focus == NAME_LIBRARY_SCROLL_ID ? direction : 0;
}

void CPNameLibrary::OnPreviewJog(ui::UINT focus, int steps, bool shift) {
  if (focus == NAME_LIBRARY_SCROLL_ID) {
    m_Scroll.ScrollBy(steps);
    return;
  }
  if (focus < NAME_LIBRARY_SHORT_ID || focus >= NAME_LIBRARY_SCROLL_ID || RowsShown() <= 0) return;
  const bool longName = focus >= NAME_LIBRARY_LONG_ID;
  const ui::UINT column = longName ? NAME_LIBRARY_LONG_ID : NAME_LIBRARY_SHORT_ID;
  // A positive count moves up the list.
  int row = static_cast<int>(focus - column) - steps * (shift ? kPageRows : 1);
  // With top entry 10, row 2 and 5 steps the row becomes -3, so the top moves to 7 and the focus
  // to row 0, which is entry 10 + 2 - 5 = 7. With Shift a single step gives 2 - 8 = -6 and a top
  // of 4.
  if (row < 0) {
    ScrollTo(m_nTop + row);
    row = 0;
  } else if (row >= RowsShown()) {
    // Scrolls just far enough to put the target entry on the last row; a target one past that row
    // scrolls by 1.
    ScrollTo(m_nTop + row - RowsShown() + 1);
    row = RowsShown() - 1;
  }
  m_nFocusRow = row;
  FocusTo(column + static_cast<ui::UINT>(row));
}

// Typed keys go to the keyboard while a name is edited.
bool CPNameLibrary::PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM) {
  // Taken before the message is handled, so it tells whether Ctrl was already down.
  const ui::LPARAM ctrl = m_bCtrlDown ? NAME_KEY_CTRL_HELD : 0;
  if (msg == ui::WM_CHAR) {
    if (m_nEditRow < 0) return false;
    m_Keyboard.SendMessage(WMU_NAME_KEY, wParam, ctrl);
    // Returning true keeps the character from going further; the key messages below return false
    // and go on as usual.
    return true;
  }
  if (msg == ui::WM_KEYDOWN) {
    // Ctrl is tracked even without an open edit, so that an edit begun while it is held knows
    // about it.
    if (wParam == ui::VK_CONTROL) m_bCtrlDown = true;
    if (m_nEditRow < 0) return false;
    if (wParam == ui::VK_INSERT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_INSERT, ctrl);
    if (wParam == ui::VK_DELETE) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_DELETE, ctrl);
    if (m_bCtrlDown && wParam == 'C') m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_COPY, ctrl);
    // Paste is sent to this window rather than the keyboard, because the handler in WindowProc
    // limits it to the size of the name being edited.
    if (m_bCtrlDown && wParam == 'V' && m_Keyboard.KeyEnabled(NAME_KEY_PASTE_ID)) SendMessage(WMU_CONTROL_CLICKED, NAME_KEY_PASTE_ID, 0);
  } else if (msg == ui::WM_KEYUP && wParam == ui::VK_CONTROL) {
    m_bCtrlDown = false;
  }
  return false;
}

ui::LRESULT CPNameLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case WMU_CONTROL_CLICKED: {
      const auto id = static_cast<ui::UINT>(wParam);
      if (id >= NAME_LIBRARY_LIST_FIRST_ID && id < NAME_LIBRARY_LIST_FIRST_ID + NAME_LIBRARY_LISTS) {
        SelectList(static_cast<int>(id - NAME_LIBRARY_LIST_FIRST_ID));
        // The mode is set after SelectList, since it is read from the row of the new list.
        m_Keyboard.SetMode(kLists[static_cast<size_t>(m_nList)].keyboardMode);
        return 0;
      }
      if (id == NAME_LIBRARY_ENTER_ID) {
        CommitEdit();
        return 0;
      }
      if (id == NAME_KEY_PASTE_ID) {
        if (m_nEditRow < 0) return 0;
        // Sized for the long name and a terminator, which also covers the short one.
        char scratch[NAME_LONG_SIZE + 1];
        m_Field.Paste(scratch, m_bEditLong ? NAME_LONG_SIZE : NAME_SHORT_SIZE);
        m_Keyboard.UpdateKeys();
        return 0;
      }
      break;
    }
    case WMU_LABEL_CLICKED: OnLabelClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_NAMEKEY_CHANGED: RestartIdle(); return 0;
    // The cast restores the sign of the upper word: 0xFFFF becomes -1, which ScrollTo clamps to 0,
    // instead of 65535, which would jump to the end.
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    // Answered here so that CPRecordLibrary does not receive it.
    case WMU_AREA_ENGINE_STATUS: return 0;
    default: break;
  }
  return CPRecordLibrary::WindowProc(msg, wParam, lParam);
}

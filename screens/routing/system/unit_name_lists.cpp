// The UNIT NAME page's lists and name edits: the shown unit, its card list, the sample list,
// the cell looks, ENTER, the copy buttons and AUTO NUMBERING.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/io/card_models.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/store/system_data.h"
#include "screens/routing/system/system_connection_page.h"
#include "screens/routing/system/unit_name_layout.h"
#include "screens/routing/system/unit_name_page.h"

using namespace unitname;

namespace {

// A port name whose first byte has bit 7 set shows as this mark and three spaces.
constexpr uint8_t kMarkedPortName = 0xAA;
// ENTER saves a marked port name as this byte followed by three dashes, not as the mark shown on
// screen. Its bit 7 is set as well (0xAD & 0x80 is 0x80), so the stored name is recognised as
// marked when it is read back.
constexpr uint8_t kMarkedPortStored = 0xAD;

// The card slots a unit type uses: a half unit only its own four.
void CardSlotRange(int type, int& first, int& end) {
  // IsUnitType guards both table lookups, so a value such as UNIT_TYPE_NONE must not reach the
  // tables unless it passes that test. Any other value gets the full range from 0 to
  // CARD_SLOTS_PER_UNIT. The end is exclusive.
  first = IsUnitType(type) ? UnitFirstCardSlotTable[type] : 0;
  end = first + (IsUnitType(type) ? UnitCardSlotCountTable[type] : CARD_SLOTS_PER_UNIT);
}

// The detected card of a card slot, or the configured one when none is detected.
int SlotCardId(int slot, int c, int engine) {
  // The slot here counts inputs and outputs together, unlike IsCardSlotUsable, which takes the
  // unit's number within its side.
  const int detected = GetUnitSlotInfo(slot, c, engine);
  return detected != CARD_NONE ? detected : GetSlotCardType(slot, c);
}

// A unit follows the same precedence as its cards: the slot state wins, and the configured type
// counts when the state is UNIT_TYPE_NONE.
int SlotTypeOrState(int slot, int engine) {
  const int state = GetUnitSlotState(slot, engine);
  return state != UNIT_TYPE_NONE ? state : GetSlotUnitType(slot);
}

// The row is an index into CardModelTable. CARD_FLAG_TWO_CHANNELS plays no part in the count; it
// affects how DrawCardList labels the channels and how AutoNumber counts them.
int CardChannels(int row) {
  return (CardModelTable[row].flags & CARD_FLAG_FOUR_CHANNELS) ? 4 : 8;
}

// Exactly n bytes are read and a terminator does not stop the copy, so the text must be at least n
// bytes long. With n = 4, the bytes 'A', 'B', 0, 0 become "AB" and two spaces. This lets name
// buffers without a terminator be shown directly.
std::string Fixed(const char* text, int n) {
  std::string s(text, static_cast<size_t>(n));
  for (char& c : s)
    if (c == '\0') c = ' ';
  return s;
}

// Without system data the callers work with engine 0.
int Engine() {
  CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetSelectedEngine() : 0;
}

}  // namespace

// Slots are numbered with the inputs first and the outputs after them, the same order as
// kUnitCaptions.
int CFUnitName::ShownSlot() const { return UnitNameMemory().slot; }

// The offset has a meaning only for an entry whose slot is not negative. DrawCardList, EnterName
// and CopyName test that before they ask for it.
int CFUnitName::EntryNameOffset(int e) const {
  const UnitCardEntry& entry = Entry(e);
  return CardPortNameOffset(ShownSlot(), entry.slot, entry.channel);
}

// The result counts from 0 while the list shows numbers from 1: a start of 8 with row 3 selected
// is sample 11, shown as 12.
int CFUnitName::SelectedSample() const {
  const UnitNameMemoryState& memory = UnitNameMemory();
  return memory.sampleStart + memory.sampleRow;
}

// Normal and Editing differ in the background alone, but Selected also changes the font. Setting
// both in each case lets a cell go from one look to another without knowing the look it had.
void CFUnitName::ApplyLook(CCLabel& cell, Look look) {
  switch (look) {
    case Look::Normal: cell.SetFont(PAIR_FONT1_BLACK)->SetBackColour(kCellBack); break;
    case Look::Selected: cell.SetFont(PAIR_FONT1_WHITE)->SetBackColour(kSelectedBack); break;
    case Look::Editing: cell.SetFont(PAIR_FONT1_BLACK)->SetBackColour(kEditingBack); break;
  }
}

// The answer follows upperArea and row as they stand at the call. Code that changes either must
// clear the old cell's look beforehand or name that cell itself, because this method no longer
// finds it afterwards.
CCLabel& CFUnitName::UpperCell() {
  const UnitNameMemoryState& memory = UnitNameMemory();
  if (memory.upperArea == UNIT_AREA_PORTS) return m_aCardRows[static_cast<size_t>(std::clamp(memory.row, 0, UNIT_NAME_ROWS - 1))].name;
  return m_UnitName;
}

// Rows outside the visible list are ignored. SHORT and LONG get the same look here;
// SelectSampleCell sets them apart while one of them is edited.
void CFUnitName::SetSampleRowLook(int row, Look look) {
  if (row < 0 || row >= UNIT_NAME_SAMPLE_ROWS) return;
  ApplyLook(m_aSampleRows[static_cast<size_t>(row)].shortCell, look);
  ApplyLook(m_aSampleRows[static_cast<size_t>(row)].longCell, look);
}

// The arrow is switched off for a port with a marked name, so that the mark is not copied into the
// sample list.
void CFUnitName::SetCopyToSampleEnabled(bool on) {
  if (m_ToSample.IsEnabled() != on) m_ToSample.SetEnable(on);
}

// ---- The shown unit -----------------------------------------------------------------------

void CFUnitName::ShowUnit() {
  SkinHost& host = GetSkinHost();
  // DrawCardList makes the rows without a card unfocusable, so the focus is taken off the port
  // cells before the list is rebuilt for another unit.
  const ui::UINT focus = host.GetFocusId();
  if (focus >= UNIT_NAME_PORT_FIRST_ID && focus < UNIT_NAME_PORT_FIRST_ID + UNIT_NAME_ROWS)
    FocusControl(UNIT_NAME_CARD_SCROLL_ID);
  UnitNameMemoryState& memory = UnitNameMemory();
  // The unit buttons are toggles without a group of their own; this loop keeps exactly the shown
  // unit's button down.
  for (int s = 0; s < UNIT_SLOTS; ++s) m_aUnitButtons[static_cast<size_t>(s)].SetState(s == memory.slot ? 1 : 0, false);
  m_AutoButton.SetEnable(HasUsableCard());

  const int engine = Engine();
  // The combined slot is split into side and unit number before anything below uses them. With ten
  // input slots, slot 12 becomes output unit 2, captioned OUT 3. BuildCardList reads both members,
  // so they must be set first.
  m_bOutput = memory.slot >= INPUT_UNIT_SLOTS;
  m_nUnit = m_bOutput ? memory.slot - INPUT_UNIT_SLOTS : memory.slot;
  const int side = m_bOutput ? SIDE_OUTPUT : SIDE_INPUT;
  const int state = GetUnitSlotState(memory.slot, engine);
  const int type = m_bOutput ? GetOutputUnitType(m_nUnit) : GetInputUnitType(m_nUnit);
  m_Picture.SetBitmap(UnitPictureOf(GetUnitSlotPresence(m_nUnit, engine, side), state, type));
  ShowUnitName();

  // A slot without a unit has no name to edit or copy. This also undoes a copy arrow that a marked
  // port name switched off earlier.
  const bool occupied = IsUnitSlotOccupied(m_nUnit, side) != 0;
  m_UnitName.SetEnable(occupied);
  m_ToSample.SetEnable(occupied);
  m_FromSample.SetEnable(occupied);

  // This has to happen while memory.row still holds the old selection. BuildCardList sets the row
  // back to 0, after which the old row could no longer be found and would stay highlighted.
  ApplyLook(m_aCardRows[static_cast<size_t>(std::clamp(memory.row, 0, UNIT_NAME_ROWS - 1))].name, Look::Normal);
  ApplyLook(m_UnitName, Look::Selected);
  BuildCardList(state != UNIT_TYPE_NONE ? state : type);
}

// Without system data the buffer stays zeroed and Fixed turns it into a blank name.
void CFUnitName::ShowUnitName() {
  CSystemData* sd = CSystemData::Instance();
  char name[UNIT_NAME_SIZE] = {};
  if (sd) sd->GetUnitStr(UnitNameOffset(ShownSlot()), name, UNIT_NAME_SIZE);
  m_UnitName.SetText(Fixed(name, UNIT_NAME_SIZE).c_str());
}

// Flattens the unit's cards into one entry per channel, so two eight-channel cards give 16
// consecutive entries. The scroll position, the row and the upper selection are reset first,
// because they referred to the previous list. It ends with the unit name selected and no edit
// running.
void CFUnitName::BuildCardList(int type) {
  UnitNameMemoryState& memory = UnitNameMemory();
  memory.top = 0;
  memory.row = 0;
  memory.upperArea = UNIT_AREA_NAME;
  const int engine = Engine();
  const int side = m_bOutput ? SIDE_OUTPUT : SIDE_INPUT;
  m_nCount = 0;
  int first = 0;
  int end = 0;
  CardSlotRange(type, first, end);
  for (int c = first; c < end; ++c) {
    if (!IsCardSlotUsable(m_nUnit, c, side)) continue;
    const int row = FindCardModel(SlotCardId(memory.slot, c, engine));
    const CardModel& model = CardModelTable[row];
    for (int k = 0; k < CardChannels(row) && m_nCount < UNIT_NAME_ENTRIES; ++k) {
      UnitCardEntry& entry = m_aEntries[static_cast<size_t>(m_nCount++)];
      entry.slot = c;
      // The precision limits the copy to nameLength characters, so the name in the table need not
      // be terminated, and snprintf cuts it to the size of entry.model.
      std::snprintf(entry.model, sizeof entry.model, "%.*s", static_cast<int>(model.nameLength), model.name);
      entry.channel = k;
      entry.row = row;
    }
  }
  // Entries left over from a longer list are cleared, otherwise DrawCardList would show the
  // previous unit's cards below the new ones.
  for (int e = m_nCount; e < UNIT_NAME_ENTRIES; ++e) m_aEntries[static_cast<size_t>(e)] = UnitCardEntry{};
  // The bar's position is the index of the top entry. A list five entries longer than the visible
  // rows gets the range 0 to 5, so the last position still fills the rows. A list that fits leaves
  // the bar disabled, and OnScroll then ignores it.
  if (m_nCount > UNIT_NAME_ROWS) {
    m_CardScroll.SetRange(0, m_nCount - UNIT_NAME_ROWS, false);
    m_CardScroll.SetPos(0, false);
    m_CardScroll.SetEnable(true);
  } else {
    m_CardScroll.SetRange(0, 0, false);
    m_CardScroll.SetPos(0, false);
    m_CardScroll.SetEnable(false);
  }
  DrawCardList();
  SelectNameCell(0, false);
}

// Refreshes texts and focusability from the entries and the store, starting at memory.top. The
// looks are left alone, so a redraw does not disturb the selection or a running edit.
void CFUnitName::DrawCardList() {
  CSystemData* sd = CSystemData::Instance();
  const int top = UnitNameMemory().top;
  for (int r = 0; r < UNIT_NAME_ROWS; ++r) {
    UnitCardRow& row = m_aCardRows[static_cast<size_t>(r)];
    const UnitCardEntry& entry = Entry(top + r);
    if (entry.slot < 0) {
      row.slot.SetText(" ");
      row.model.SetText("        ");
      row.channel.SetText(" ");
      row.name.SetText("    ")->SetFocusable(false, false);
      continue;
    }
    row.slot.SetText(std::to_string(entry.slot + 1).c_str());
    row.model.SetText(entry.model);
    char ch[16];
    // Channel 5 shows as "3B" on a card flagged for two channels (5 / 2 + 1 = 3, odd means B) and
    // as "6" on others.
    if (CardModelTable[entry.row].flags & CARD_FLAG_TWO_CHANNELS)
      std::snprintf(ch, sizeof ch, "%d%c", entry.channel / 2 + 1, entry.channel % 2 ? 'B' : 'A');
    else
      std::snprintf(ch, sizeof ch, "%d", entry.channel + 1);
    row.channel.SetText(ch);
    char name[PORT_NAME_SIZE] = {};
    if (sd) sd->GetUnitStr(EntryNameOffset(top + r), name, PORT_NAME_SIZE);
    // The cast matters because char may be signed. The remaining bytes are overwritten with
    // spaces, so the dashes stored behind a mark are not shown.
    if (static_cast<uint8_t>(name[0]) & 0x80) {
      name[0] = static_cast<char>(kMarkedPortName);
      std::memset(name + 1, ' ', PORT_NAME_SIZE - 1);
    }
    row.name.SetText(Fixed(name, PORT_NAME_SIZE).c_str())->SetFocusable(true, true);
  }
}

void CFUnitName::DrawSampleList() {
  CSystemData* sd = CSystemData::Instance();
  const int start = UnitNameMemory().sampleStart;
  for (int i = 0; i < UNIT_NAME_SAMPLE_ROWS; ++i) {
    UnitSampleRow& row = m_aSampleRows[static_cast<size_t>(i)];
    const int m = start + i;
    row.number.SetText(std::to_string(m + 1).c_str());
    char shortName[SAMPLE_SHORT_NAME_SIZE + 1] = {};
    char longName[SAMPLE_LONG_NAME_SIZE + 1] = {};
    if (sd) {
      // The last argument picks the name: 1 for SHORT, 0 for LONG. The buffers are one byte longer
      // than the names and zeroed, and they stay blank without system data.
      sd->GetSampleName(m, shortName, 1);
      sd->GetSampleName(m, longName, 0);
    }
    row.shortCell.SetText(Fixed(shortName, SAMPLE_SHORT_NAME_SIZE).c_str());
    row.longCell.SetText(Fixed(longName, SAMPLE_LONG_NAME_SIZE).c_str());
  }
}

// ---- Selection ----------------------------------------------------------------------------

void CFUnitName::SelectNameCell(int row, bool editing, bool byUser) {
  // Moves the upper selection to a row and starts or ends an edit there. Callers set
  // memory.upperArea beforehand, since it decides whether the unit name or the port cell is meant.
  // The old cell's look is cleared before memory.row changes.
  UnitNameMemoryState& memory = UnitNameMemory();
  ApplyLook(UpperCell(), Look::Normal);
  memory.row = std::clamp(row, 0, UNIT_NAME_ROWS - 1);
  const bool ports = memory.upperArea == UNIT_AREA_PORTS;
  if (editing) {
    m_nEditTarget = ports ? UNIT_EDIT_PORT : UNIT_EDIT_UNIT;
    // The click may just have switched the area, in which case UpperCell no longer returned the
    // cell that was highlighted. Clearing the cell of the other area covers that.
    ApplyLook(ports ? m_UnitName : m_aCardRows[static_cast<size_t>(memory.row)].name, Look::Normal);
    ApplyLook(UpperCell(), Look::Editing);
    // There is one editor, so a sample cell that was being edited falls back to the selected look.
    SetSampleRowLook(memory.sampleRow, Look::Selected);
    char name[UNIT_NAME_SIZE] = {};
    CSystemData* sd = CSystemData::Instance();
    const int length = ports ? PORT_NAME_SIZE : UNIT_NAME_SIZE;
    if (sd) sd->GetUnitStr(ports ? EntryNameOffset(memory.top + memory.row) : UnitNameOffset(memory.slot), name, length);
    // The editor receives the mark and spaces in place of the stored bytes. EnterName recognises
    // an untouched marked name by this first byte. The copy arrow follows the name only when the
    // user chose the cell.
    if (ports && (static_cast<uint8_t>(name[0]) & 0x80)) {
      name[0] = static_cast<char>(kMarkedPortName);
      std::memset(name + 1, ' ', PORT_NAME_SIZE - 1);
      if (byUser) SetCopyToSampleEnabled(false);
    } else if (ports && byUser) {
      SetCopyToSampleEnabled(true);
    }
    m_Editor.SetText(name, length);
  } else {
    m_nEditTarget = UNIT_EDIT_NONE;
    ApplyLook(UpperCell(), Look::Selected);
  }
  FinishSelection(editing);
}

// ENTER follows the editing; the keyboard offers COPY only for a name that is not blank.
void CFUnitName::FinishSelection(bool editing) {
  // The comparison avoids redrawing the button when its state does not change.
  if (m_EnterButton.IsEnabled() != editing) {
    m_EnterButton.SetEnable(editing);
    InvalidateControlArea(&m_EnterButton);
  }
  // The editor must already hold the name at this point, since the COPY key depends on it.
  // SelectNameCell and LoadSampleCell both fill it first.
  if (editing) m_Keyboard.UpdateCopyKey();
  m_Keyboard.SetActive(editing);
}

void CFUnitName::SelectSampleCell(int row, int column, bool editing) {
  UnitNameMemoryState& memory = UnitNameMemory();
  row = std::clamp(row, 0, UNIT_NAME_SAMPLE_ROWS - 1);
  // The old row needs clearing only when the selection moves; for the same row both branches below
  // set the two cells anew.
  if (row != memory.sampleRow) SetSampleRowLook(memory.sampleRow, Look::Normal);
  memory.sampleRow = row;
  memory.sampleColumn = column;
  UnitSampleRow& cells = m_aSampleRows[static_cast<size_t>(row)];
  if (editing) {
    // The edited cell stands out while its neighbour keeps the selected look. The upper cell drops
    // back to selected, since its edit, if there was one, ends here.
    m_nEditTarget = UNIT_EDIT_SAMPLE;
    ApplyLook(column ? cells.longCell : cells.shortCell, Look::Editing);
    ApplyLook(column ? cells.shortCell : cells.longCell, Look::Selected);
    ApplyLook(UpperCell(), Look::Selected);
  } else {
    m_nEditTarget = UNIT_EDIT_NONE;
    SetSampleRowLook(row, Look::Selected);
  }
  FinishSelection(editing);
}

// Fills the editor with the name and then starts the edit. The row is a visible one, and column 0
// is SHORT. Padding to full width gives the editor a name of fixed length, with no terminator
// inside it.
void CFUnitName::LoadSampleCell(int column, int row) {
  CSystemData* sd = CSystemData::Instance();
  char name[SAMPLE_LONG_NAME_SIZE + 1] = {};
  const int m = UnitNameMemory().sampleStart + row;
  if (sd) sd->GetSampleName(m, name, column == 0 ? 1 : 0);
  m_Editor.SetText(Fixed(name, column ? SAMPLE_LONG_NAME_SIZE : SAMPLE_SHORT_NAME_SIZE).c_str(),
                   column ? SAMPLE_LONG_NAME_SIZE : SAMPLE_SHORT_NAME_SIZE);
  SelectSampleCell(row, column, true);
}

// ---- Writes -------------------------------------------------------------------------------

void CFUnitName::EnterName() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  UnitNameMemoryState& memory = UnitNameMemory();
  char text[UNIT_NAME_SIZE + 1] = {};
  m_Editor.GetText(text, UNIT_NAME_SIZE);
  // After a write the cell is selected again with editing off, which also clears m_nEditTarget and
  // disables ENTER. The unit and port cases write only the store; their cell texts are set by
  // ShowUnitName and DrawCardList, while the sample case updates its own cells.
  switch (m_nEditTarget) {
    case UNIT_EDIT_UNIT:
      sd->SetUnitStr(UnitNameOffset(memory.slot), text, UNIT_NAME_SIZE);
      SelectNameCell(memory.row, false);
      return;
    case UNIT_EDIT_PORT: {
      const int e = memory.top + memory.row;
      if (Entry(e).slot >= 0) {
        if (static_cast<uint8_t>(text[0]) == kMarkedPortName) {
          // The array holds four characters and no terminator, and SetUnitStr is given its length.
          // A mark left unchanged in the editor is thus stored as 0xAD and three dashes.
          const char marked[PORT_NAME_SIZE] = {static_cast<char>(kMarkedPortStored), '-', '-', '-'};
          sd->SetUnitStr(EntryNameOffset(e), marked, PORT_NAME_SIZE);
          SetCopyToSampleEnabled(false);
        } else {
          sd->SetUnitStr(EntryNameOffset(e), text, PORT_NAME_SIZE);
          SetCopyToSampleEnabled(true);
        }
      }
      SelectNameCell(memory.row, false);
      return;
    }
    case UNIT_EDIT_SAMPLE: {
      const int m = SelectedSample();
      UnitSampleRow& cells = m_aSampleRows[static_cast<size_t>(memory.sampleRow)];
      // The zeroed extra byte terminates the text. It serves as the entered SHORT name or, for a
      // LONG entry, as the possible replacement for a missing one.
      char shortText[SAMPLE_SHORT_NAME_SIZE + 1] = {};
      std::memcpy(shortText, text, SAMPLE_SHORT_NAME_SIZE);
      if (memory.sampleColumn == 0) {
        sd->SetSampleName(m, shortText, 1);
        cells.shortCell.SetText(shortText);
      } else {
        sd->SetSampleName(m, text, 0);
        cells.longCell.SetText(text);
        // Fixed makes zeros and spaces compare alike, so a name that was never set counts as blank
        // too. A new LONG name "KICK DRUM" then gives SHORT "KICK", while an existing SHORT name
        // is kept.
        char current[SAMPLE_SHORT_NAME_SIZE + 1] = {};
        sd->GetSampleName(m, current, 1);
        // A sample with no SHORT name takes the start of its new LONG name.
        if (Fixed(current, SAMPLE_SHORT_NAME_SIZE) == "    ") {
          sd->SetSampleName(m, shortText, 1);
          cells.shortCell.SetText(shortText);
        }
      }
      SelectSampleCell(memory.sampleRow, memory.sampleColumn, false);
      return;
    }
    default: return;
  }
}

// The button's id gives the direction and the upper selection gives the kind of name: a port goes
// with the sample's SHORT name, the unit with its LONG name.
void CFUnitName::CopyName(ui::UINT id) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  UnitNameMemoryState& memory = UnitNameMemory();
  const int e = memory.top + memory.row;
  const int m = SelectedSample();
  const bool ports = memory.upperArea == UNIT_AREA_PORTS;
  // An empty card-list entry has no name to copy from or to.
  if (!ports || Entry(e).slot >= 0) {
    const int address = ports ? EntryNameOffset(e) : UnitNameOffset(memory.slot);
    const int length = ports ? PORT_NAME_SIZE : UNIT_NAME_SIZE;
    char name[UNIT_NAME_SIZE + 1] = {};
    UnitSampleRow& cells = m_aSampleRows[static_cast<size_t>(memory.sampleRow)];
    if (id == UNIT_NAME_TO_SAMPLE_ID) {
      sd->GetUnitStr(address, name, length);
      sd->SetSampleName(m, name, ports ? 1 : 0);
      (ports ? cells.shortCell : cells.longCell).SetText(Fixed(name, length).c_str());
    } else {
      sd->GetSampleName(m, name, ports ? 1 : 0);
      const std::string fixed = Fixed(name, length);
      // The padded string is written at full length, so no zeros reach the store and no remains of
      // a longer old name stay behind it.
      sd->SetUnitStr(address, fixed.data(), length);
    }
  }
  // Both selections are made again with editing off, so a copy ends a running edit without writing
  // the editor's text.
  DrawCardList();
  SelectNameCell(memory.row, false);
  SelectSampleCell(memory.sampleRow, memory.sampleColumn, false);
}

// Every port is named by its number; inputs and outputs count from 1 each, and the A and B
// inputs of a two-channel card share one number.
void CFUnitName::AutoNumber() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int engine = Engine();
  int number = 1;
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    // The first output slot starts again from 1, whatever number the inputs reached.
    if (s == INPUT_UNIT_SLOTS) number = 1;
    const int base = CardPortNameOffset(s, 0, 0);
    char names[PORT_NAME_BLOCK_SIZE] = {};
    // The whole block is read before it is changed, because it is written back in one piece. Names
    // belonging to unused card slots survive that way.
    sd->GetUnitStr(base, names, PORT_NAME_BLOCK_SIZE);
    const int type = SlotTypeOrState(s, engine);
    // An empty slot uses up no numbers, so the next unit carries on where the last one stopped.
    if (type == UNIT_TYPE_NONE) continue;
    const bool output = s >= INPUT_UNIT_SLOTS;
    const int n = output ? s - INPUT_UNIT_SLOTS : s;
    bool numbered = false;
    int first = 0;
    int end = 0;
    CardSlotRange(type, first, end);
    for (int c = first; c < end; ++c) {
      if (!IsCardSlotUsable(n, c, output ? SIDE_OUTPUT : SIDE_INPUT)) continue;
      const int row = FindCardModel(SlotCardId(s, c, engine));
      const bool pairs = (CardModelTable[row].flags & CARD_FLAG_TWO_CHANNELS) != 0;
      for (int k = 0; k < CardChannels(row); ++k) {
        char record[PORT_NAME_SIZE + 1];
        // The format gives exactly four characters: 7 becomes three spaces and "7", and 123
        // becomes a space and "123". The remainder keeps it to three digits, so 1000 is written as
        // 0. The terminator in record is not copied.
        std::snprintf(record, sizeof record, " %3d", number % 1000);
        std::memcpy(names + (CardPortNameOffset(s, c, k) - base), record, PORT_NAME_SIZE);
        // On a paired card channels 0 and 1 both get the current number and channel 1 moves it on,
        // so eight channels use four numbers.
        if (!pairs || k % 2 == 1) ++number;
      }
      numbered = true;
    }
    // Units without a usable card are not written at all.
    if (numbered) sd->SetUnitStr(base, names, PORT_NAME_BLOCK_SIZE);
  }
}

// Walks the units and card slots with the same tests as AutoNumber, so the button is enabled when
// numbering would find something to name. It looks at all units, not just the shown one. A change
// to the tests in one method belongs in the other too.
bool CFUnitName::HasUsableCard() const {
  const int engine = Engine();
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    const int type = SlotTypeOrState(s, engine);
    if (type == UNIT_TYPE_NONE) continue;
    const bool output = s >= INPUT_UNIT_SLOTS;
    int first = 0;
    int end = 0;
    CardSlotRange(type, first, end);
    for (int c = first; c < end; ++c)
      if (IsCardSlotUsable(output ? s - INPUT_UNIT_SLOTS : s, c, output ? SIDE_OUTPUT : SIDE_INPUT)) return true;
  }
  return false;
}

// ---- Scrolling ----------------------------------------------------------------------------

void CFUnitName::ScrollCardList(int top) {
  UnitNameMemoryState& memory = UnitNameMemory();
  // The inner max keeps the upper limit at 0 for a list shorter than the visible rows.
  top = std::clamp(top, 0, std::max(0, m_nCount - UNIT_NAME_ROWS));
  const int delta = top - memory.top;
  if (delta == 0) return;
  memory.top = top;
  DrawCardList();
  // The selection stays on its name while that name is visible: row 5 becomes row 2 when the top
  // moves from 0 to 3. At the edge the clamp puts it on the first or last row. Any edit ends, and
  // a selected unit name is left alone.
  if (memory.upperArea == UNIT_AREA_PORTS) SelectNameCell(std::clamp(memory.row - delta, 0, UNIT_NAME_ROWS - 1), false);
  m_CardScroll.SetPos(top, true);
}

// A position is a block of eight samples, so position 3 starts at index 24 and the first row shows
// 25. The two visible blocks therefore overlap by one from position to position. The names are
// redrawn before the selection moves.
void CFUnitName::ScrollSampleList(int position, bool flip) {
  UnitNameMemoryState& memory = UnitNameMemory();
  position = std::clamp(position, 0, UNIT_NAME_SAMPLE_POSITIONS - 1);
  if (position == memory.samplePosition) return;
  const int delta = position > memory.samplePosition ? 1 : -1;
  memory.samplePosition = position;
  memory.sampleStart = UNIT_NAME_SAMPLE_BLOCK * position;
  DrawSampleList();
  MoveSampleList(delta, flip);
  m_SampleScroll.SetPos(position, true);
}

// The selected sample row follows its name as the list moves by a block (+1 on, -1 back). A
// name that leaves the list leaves the row where it was, or, with `flip`, moves it to the other
// block.
void CFUnitName::MoveSampleList(int delta, bool flip) {
  UnitNameMemoryState& memory = UnitNameMemory();
  const int step = UNIT_NAME_SAMPLE_BLOCK * delta;
  // Going on one block moves row 10 to row 2, with the same sample still under it. Row 3 would
  // become -5, so it stays at 3 or, with flip, becomes 11.
  int row = memory.sampleRow - step;
  if (row < 0 || row >= UNIT_NAME_SAMPLE_ROWS) row = flip ? memory.sampleRow + step : memory.sampleRow;
  // The old row is cleared here because memory.sampleRow is changed before SelectSampleCell, which
  // then sees no change of row and clears nothing.
  SetSampleRowLook(memory.sampleRow, Look::Normal);
  memory.sampleRow = row;
  SelectSampleCell(row, memory.sampleColumn, false);
}

/*
 * Fills the NAME page's channel list and sample list and moves names between them and the store. A
 * list's top plus a row gives a channel or sample number; ChannelNameOffset finds a channel's name
 * in the Name area. An edit runs from EditChannelName or EditSampleName, which load the field,
 * through the select methods, which mark the row and switch the keyboard on, to CommitEdit, which
 * writes the field to the marked row. Channel cells are redrawn by OnNameChange, while sample
 * cells are set on the spot. A plain selection or a scroll drops an open edit unsaved.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/io/port_lists.h"
#include "data/io/port_names.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/store/system_data.h"
#include "screens/channel/name_page.h"
#include "screens/channel/name_page_layout.h"
#include "sections/name/name_list_labels.h"

using namespace namepage;

namespace {

CSystemData* Store() { return CSystemData::Instance(); }

// A name of the Name area; blank for an offset of 0, which names no channel.
void ReadName(int offset, int length, char* destination) {
  // The destination needs room for length characters and a terminator. It is cleared again when
  // the read fails, so half-read text is never shown.
  destination[0] = '\0';
  if (offset == 0 || !Store() || !Store()->GetNameStr(offset, destination, length)) destination[0] = '\0';
}

bool IsBlankName(const char* name, int length) {
  for (int i = 0; i < length; ++i)
    if (name[i] != ' ' && name[i] != '\0') return false;
  return true;
}

}  // namespace

int CFName::MinTop() const { return m_nKind == NAME_LIST_DCA && !m_bInputSide ? kOutputDcaTop : 0; }

// Rows from this number on stay empty: 12 entries from a top of 8 fill 4 rows, provided the page
// has that many.
int CFName::FilledRows() const { return std::clamp(m_nCount - m_nTop, 0, NAME_PAGE_ROWS); }

int CFName::ChannelNameOffset(int index, bool longName) const {
  // MIX, MATRIX and STEREO share one run of output numbers, so the last two add the number of
  // their first output. An index past an output list gives 0, which ReadName turns into a blank
  // and the writers skip. longName makes no difference for a DCA, so callers wanting its short
  // name pass 0 themselves.
  const int l = longName ? 1 : 0;
  switch (m_nKind) {
    case NAME_LIST_INPUT: return InputNameOffset(index, l);
    case NAME_LIST_MIX: return index < OUTPUT_MATRIX_FIRST ? OutputNameOffset(index, l) : 0;
    case NAME_LIST_MATRIX:
      return index < OUTPUT_STEREO_FIRST - OUTPUT_MATRIX_FIRST ? OutputNameOffset(index + OUTPUT_MATRIX_FIRST, l) : 0;
    case NAME_LIST_STEREO:
      return index < OUTPUT_CHANNELS - OUTPUT_STEREO_FIRST ? OutputNameOffset(index + OUTPUT_STEREO_FIRST, l) : 0;
    default: return DcaNameOffset(index);
  }
}

// ---- Looks --------------------------------------------------------------------------------

void CFName::ApplyLook(CCLabel& cell, CellLook look) {
  switch (look) {
    case CellLook::Normal: cell.SetFont(PAIR_FONT1_BLACK)->SetBackColour(kCellBack); break;
    case CellLook::Selected: cell.SetFont(PAIR_FONT1_WHITE)->SetBackColour(kSelectedBack); break;
    case CellLook::Editing: cell.SetFont(PAIR_FONT1_BLACK)->SetBackColour(kEditingBack); break;
  }
}

void CFName::ChannelCellLook(int r, bool longName, CellLook look) {
  if (r < 0 || r >= NAME_PAGE_ROWS) return;
  NameChannelRow& row = m_aChannelRows[static_cast<size_t>(r)];
  ApplyLook(longName ? row.longCell : row.shortCell, look);
}

void CFName::SampleCellLook(int r, bool longName, CellLook look) {
  if (r < 0 || r >= NAME_PAGE_SAMPLE_ROWS) return;
  NameSampleRow& row = m_aSampleRows[static_cast<size_t>(r)];
  ApplyLook(longName ? row.longCell : row.shortCell, look);
}

void CFName::PaintChannelRow(int r, CellLook look) {
  ChannelCellLook(r, false, look);
  ChannelCellLook(r, true, look);
}

void CFName::PaintSampleRow(int r, CellLook look) {
  SampleCellLook(r, false, look);
  SampleCellLook(r, true, look);
}

// ---- The channel list ---------------------------------------------------------------------

void CFName::SetKind(bool byUser) {
  NamePageSideMemory& memory = Memory();
  m_nCount = kKindCounts[static_cast<size_t>(m_nKind)];
  m_nTop = MinTop();
  // Only the cells that hold a name take the focus when clicked; the others still report.
  for (int r = 0; r < NAME_PAGE_ROWS; ++r) {
    NameChannelRow& row = m_aChannelRows[static_cast<size_t>(r)];
    const bool filled = r < FilledRows();
    row.shortCell.SetTakesFocus(filled && m_nKind != NAME_LIST_DCA);
    row.longCell.SetTakesFocus(filled);
  }
  const int scrollMax = std::max(m_nCount - NAME_PAGE_ROWS, 0);
  m_ChannelScroll.SetRange(0, scrollMax, false);
  m_ChannelScroll.SetEnable(m_nCount > NAME_PAGE_ROWS);
  memory.kind = static_cast<uint8_t>(m_nKind);
  int row = 0;
  // A kind picked by the user starts at its first entry with row 0 selected. Otherwise the
  // remembered row comes back, and for a list longer than the page also the remembered top,
  // clamped so that the last page stays full.
  if (byUser) {
    memory.top = m_nTop;
  } else if (m_nCount > NAME_PAGE_ROWS) {
    m_nTop = std::clamp(memory.top, 0, scrollMax);
    row = memory.row;
  } else {
    row = memory.row;
  }
  row = std::clamp(row, 0, NAME_PAGE_ROWS - 1);
  m_ChannelScroll.SetPos(m_nTop, true);
  RefreshChannelList();
  // Comes last because it judges the to-sample button by the name at m_nTop plus the row.
  SelectChannelRow(row, false, false);
}

void CFName::RefreshChannelRow(int r) {
  NameChannelRow& row = m_aChannelRows[static_cast<size_t>(r)];
  const int i = m_nTop + r;
  char label[DISPLAY_NAME_SIZE] = "";
  char shortName[NAME_SHORT_SIZE + 1] = "";
  char longName[NAME_LONG_SIZE + 1] = "";
  CSystemData* sd = Store();
  if (sd && i < m_nCount) {
    NameListChannelText(m_nKind, i, label);
    if (m_nKind != NAME_LIST_DCA) ReadName(ChannelNameOffset(i, false), NAME_SHORT_SIZE, shortName);
    ReadName(ChannelNameOffset(i, true), NAME_LONG_SIZE, longName);
  }
  row.label.SetText(label)->SetFont(NameListChannelFont(m_nKind));
  row.shortCell.SetText(shortName);
  row.longCell.SetText(longName);
}

void CFName::RefreshChannelList() {
  for (int r = 0; r < NAME_PAGE_ROWS; ++r) RefreshChannelRow(r);
}

// Turns the button off for a DCA whose name starts with the auto mark and for an input where
// either name starts with the unit name mark. The casts matter: where char is signed, a byte of
// 171 reads as -85 and would not equal the mark.
void CFName::UpdateToSampleButton(const char* shortName, const char* longName) {
  bool on = true;
  if (m_nKind == NAME_LIST_DCA) on = static_cast<uint8_t>(longName[0]) != NAME_MARK_DCA_AUTO;
  if (m_nKind == NAME_LIST_INPUT)
    on = static_cast<uint8_t>(shortName[0]) != NAME_MARK_UNIT_NAME && static_cast<uint8_t>(longName[0]) != NAME_MARK_UNIT_NAME;
  m_ToSampleButton.SetEnable(on);
}

void CFName::EvaluateToSampleButton() {
  char shortName[NAME_SHORT_SIZE + 1];
  char longName[NAME_LONG_SIZE + 1];
  const int i = m_nTop + m_nRow;
  ReadName(m_nKind == NAME_LIST_DCA ? 0 : ChannelNameOffset(i, false), NAME_SHORT_SIZE, shortName);
  ReadName(ChannelNameOffset(i, true), NAME_LONG_SIZE, longName);
  UpdateToSampleButton(shortName, longName);
}

// Moves the selection and starts or ends an edit. The old row loses its look before m_nRow
// changes, since afterwards its number is gone. Only one list is edited at a time, so the sample
// row returns to the plain selected look and an edit there ends unwritten.
void CFName::SelectChannelRow(int row, bool longName, bool edit) {
  row = std::clamp(row, 0, NAME_PAGE_ROWS - 1);
  if (row != m_nRow) PaintChannelRow(m_nRow, CellLook::Normal);
  m_nRow = row;
  m_bChannelLong = longName;
  PaintSampleRow(m_nSampleRow, CellLook::Selected);
  if (edit) {
    m_nEditTarget = NAME_EDIT_CHANNEL;
    ChannelCellLook(row, longName, CellLook::Editing);
    ChannelCellLook(row, !longName, CellLook::Selected);
  } else {
    m_nEditTarget = NAME_EDIT_NONE;
    PaintChannelRow(row, CellLook::Selected);
  }
  // ENTER and the keyboard work only during an edit, unit name copying only outside one and only
  // for the INPUT list.
  m_EnterButton.SetEnable(edit);
  m_Keyboard.SetActive(edit);
  if (m_bInputSide) m_UnitCopyButton.SetEnable(m_nKind == NAME_LIST_INPUT && !edit);
  EvaluateToSampleButton();
  Memory().row = m_nRow;
}

// ---- The sample list ----------------------------------------------------------------------

void CFName::RefreshSampleList() {
  CSystemData* sd = Store();
  for (int r = 0; r < NAME_PAGE_SAMPLE_ROWS; ++r) {
    NameSampleRow& row = m_aSampleRows[static_cast<size_t>(r)];
    const int n = m_nSampleTop + r;
    char number[12];
    std::snprintf(number, sizeof number, "%d", n + 1);
    char shortName[NAME_SHORT_SIZE + 1] = "";
    char longName[NAME_LONG_SIZE + 1] = "";
    if (sd) {
      sd->GetSampleName(n, shortName, 1);
      sd->GetSampleName(n, longName, 0);
    }
    row.number.SetText(number);
    row.shortCell.SetText(shortName);
    row.longCell.SetText(longName);
  }
}

// The mirror of SelectChannelRow: the channel row drops back to the plain selected look and a
// channel edit ends unwritten. The to-sample button is left alone, as it depends on the channel
// names only.
void CFName::SelectSampleRow(int row, bool longName, bool edit) {
  row = std::clamp(row, 0, NAME_PAGE_SAMPLE_ROWS - 1);
  if (row != m_nSampleRow) PaintSampleRow(m_nSampleRow, CellLook::Normal);
  m_nSampleRow = row;
  m_bSampleLong = longName;
  PaintChannelRow(m_nRow, CellLook::Selected);
  if (edit) {
    m_nEditTarget = NAME_EDIT_SAMPLE;
    SampleCellLook(row, longName, CellLook::Editing);
    SampleCellLook(row, !longName, CellLook::Selected);
  } else {
    m_nEditTarget = NAME_EDIT_NONE;
    PaintSampleRow(row, CellLook::Selected);
  }
  m_EnterButton.SetEnable(edit);
  m_Keyboard.SetActive(edit);
  if (m_bInputSide) m_UnitCopyButton.SetEnable(m_nKind == NAME_LIST_INPUT && !edit);
  Memory().sampleRow = m_nSampleRow;
}

// ---- Editing ------------------------------------------------------------------------------

void CFName::EditChannelName(bool longName, int r) {
  // A click below the end of the list edits its last row; a DCA has only its long name.
  r = std::clamp(r, 0, std::max(FilledRows() - 1, 0));
  if (m_nKind == NAME_LIST_DCA) longName = true;
  const int length = longName ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
  char name[NAME_LONG_SIZE + 1];
  ReadName(ChannelNameOffset(m_nTop + r, longName), length, name);
  m_NameField.SetText(name, length);
  SelectChannelRow(r, longName, true);
  FocusChannelCell(longName, r);
}

void CFName::EditSampleName(bool longName, int r) {
  r = std::clamp(r, 0, NAME_PAGE_SAMPLE_ROWS - 1);
  const int length = longName ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
  char name[NAME_LONG_SIZE + 1] = "";
  if (CSystemData* sd = Store()) sd->GetSampleName(m_nSampleTop + r, name, longName ? 0 : 1);
  m_NameField.SetText(name, length);
  SelectSampleRow(r, longName, true);
  // The sample cells are numbered with all short cells first, so a long cell lies
  // NAME_PAGE_SAMPLE_ROWS further on.
  FocusSampleCell(r + (longName ? NAME_PAGE_SAMPLE_ROWS : 0));
}

// The list shows what the console sends back; only the sample names, the PC's own, change here.
void CFName::CommitEdit() {
  CSystemData* sd = Store();
  if (!sd) return;
  if (m_nEditTarget == NAME_EDIT_CHANNEL) {
    const int length = m_bChannelLong ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
    const int i = m_nTop + m_nRow;
    const int offset = ChannelNameOffset(i, m_bChannelLong);
    char text[NAME_LONG_SIZE + 1];
    m_NameField.GetText(text, length);
    // An offset of 0 names no channel: its bytes are the area's own fields.
    if (offset != 0) sd->SetNameStr(offset, text, length);
    // Ends the edit. It also judges the to-sample button, but by the stored names; the lines below
    // judge it again with the text just typed in place of the stored one.
    SelectChannelRow(m_nRow, m_bChannelLong, false);
    char other[NAME_LONG_SIZE + 1];
    ReadName(m_nKind == NAME_LIST_DCA ? 0 : ChannelNameOffset(i, !m_bChannelLong), m_bChannelLong ? NAME_SHORT_SIZE : NAME_LONG_SIZE,
             other);
    if (m_bChannelLong) {
      UpdateToSampleButton(other, text);
    } else {
      UpdateToSampleButton(text, other);
    }
  } else if (m_nEditTarget == NAME_EDIT_SAMPLE) {
    const int n = m_nSampleTop + m_nSampleRow;
    const int length = m_bSampleLong ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
    char text[NAME_LONG_SIZE + 1];
    m_NameField.GetText(text, length);
    sd->SetSampleName(n, text, m_bSampleLong ? 0 : 1);
    NameSampleRow& row = m_aSampleRows[static_cast<size_t>(m_nSampleRow)];
    (m_bSampleLong ? row.longCell : row.shortCell).SetText(text);
    char shortName[NAME_SHORT_SIZE + 1];
    sd->GetSampleName(n, shortName, 1);
    // A long name given to a sample without a short name also supplies the short one, from its
    // first NAME_SHORT_SIZE characters. A short name that is already there is kept.
    if (m_bSampleLong && IsBlankName(shortName, NAME_SHORT_SIZE)) {
      std::memcpy(shortName, text, NAME_SHORT_SIZE);
      shortName[NAME_SHORT_SIZE] = '\0';
      sd->SetSampleName(n, shortName, 1);
      row.shortCell.SetText(shortName);
    }
    SetKeyboardModeForKind();
    SelectSampleRow(m_nSampleRow, m_bSampleLong, false);
  }
}

void CFName::TransferName(int direction) {
  CSystemData* sd = Store();
  if (!sd) return;
  const int i = m_nTop + m_nRow;
  const int s = m_nSampleTop + m_nSampleRow;
  const int shortOffset = m_nKind == NAME_LIST_DCA ? 0 : ChannelNameOffset(i, false);
  const int longOffset = ChannelNameOffset(i, true);
  char shortName[NAME_SHORT_SIZE + 1];
  char longName[NAME_LONG_SIZE + 1];
  if (direction == 1) {
    sd->GetSampleName(s, shortName, 1);
    sd->GetSampleName(s, longName, 0);
    // The channel cells are not touched here; OnNameChange redraws them. For a DCA the short name
    // is dropped, as its offset is 0.
    if (shortOffset != 0) sd->SetNameStr(shortOffset, shortName, NAME_SHORT_SIZE);
    if (longOffset != 0) sd->SetNameStr(longOffset, longName, NAME_LONG_SIZE);
  } else {
    if (m_nKind == NAME_LIST_DCA) {
      // A DCA has no short name, so the sample gets one of NAME_SHORT_SIZE spaces, padded out by
      // the width argument.
      std::snprintf(shortName, sizeof shortName, "%*s", NAME_SHORT_SIZE, "");
    } else {
      ReadName(shortOffset, NAME_SHORT_SIZE, shortName);
    }
    ReadName(longOffset, NAME_LONG_SIZE, longName);
    sd->SetSampleName(s, shortName, 1);
    sd->SetSampleName(s, longName, 0);
    NameSampleRow& row = m_aSampleRows[static_cast<size_t>(m_nSampleRow)];
    row.shortCell.SetText(shortName);
    row.longCell.SetText(longName);
  }
  // Both calls end an open edit without writing the field; the first also judges the to-sample
  // button again.
  SelectChannelRow(m_nRow, m_bChannelLong, false);
  SelectSampleRow(m_nSampleRow, m_bSampleLong, false);
}

// Every input channel patched to a port of an I/O unit takes the port's name as its short
// name, unless the name already follows the unit name (171); one write for all 112.
void CFName::CopyUnitNames() {
  CSystemData* sd = Store();
  if (!sd) return;
  // The short names lie one after another, so channel c's name starts at NAME_SHORT_SIZE * c, and
  // the whole block is read, changed in place and written back.
  constexpr int kAllShort = INPUT_CHANNELS * NAME_SHORT_SIZE;
  char names[kAllShort + 1] = "";
  if (!sd->GetNameStr(NAME_INPUT_SHORT_FIRST, names, kAllShort)) return;
  bool patched = false;
  for (int c = 0; c < INPUT_CHANNELS; ++c) {
    const int port = sd->GetPatchWord(PATCH_INPUT_SOURCES + 2 * c);
    if (port < 0 || port >= INPUT_UNIT_PORTS) continue;
    patched = true;
    char* name = names + NAME_SHORT_SIZE * c;
    if (static_cast<uint8_t>(name[0]) == NAME_MARK_UNIT_NAME) continue;
    // A port whose slot holds no card has no name record: the channel keeps its name.
    const int address = PortToUnitAddress(port, -1);
    if (address == 0 || !sd->GetUnitStr(address, name, NAME_SHORT_SIZE)) continue;
    // Clears the top bit so that a copied name can't be mistaken for a marked one: a first byte of
    // 171 becomes 43.
    name[0] = static_cast<char>(static_cast<uint8_t>(name[0]) & 0x7F);
  }
  if (patched) sd->SetNameStr(NAME_INPUT_SHORT_FIRST, names, kAllShort);
}

// ---- Echoes and scrolling -----------------------------------------------------------------

// The cells follow the Name area. DCA rows follow the first bank, the one the page reads and
// writes, whatever the console number; the field is never reloaded, so an echo does not
// disturb an edit in progress.
void CFName::OnNameChange(int address, int length) {
  const int end = std::min(address + std::max(length, 0), NAME_RECORD_SIZE);
  int position = std::max(address, 0);
  while (position < end) {
    int index = -1;
    int size = 0;
    const int base = NameOffsetToIndex(position, &index, &size);
    if (base < 0) {
      ++position;
      continue;
    }
    int listIndex = -1;
    switch (base) {
      case NAME_INPUT_SHORT_FIRST:
      case NAME_INPUT_LONG_FIRST:
        if (m_nKind == NAME_LIST_INPUT) listIndex = index;
        break;
      case NAME_OUTPUT_SHORT_FIRST:
      case NAME_OUTPUT_LONG_FIRST:
        // The index runs over all outputs. An output of another kind gives a negative list index
        // or a row past FilledRows, and the test below drops it.
        if (m_nKind == NAME_LIST_MIX) listIndex = index;
        if (m_nKind == NAME_LIST_MATRIX) listIndex = index - OUTPUT_MATRIX_FIRST;
        if (m_nKind == NAME_LIST_STEREO) listIndex = index - OUTPUT_STEREO_FIRST;
        break;
      case NAME_DCA_FIRST:
        if (m_nKind == NAME_LIST_DCA) listIndex = index;
        break;
      default: break;
    }
    const int r = listIndex - m_nTop;
    if (listIndex >= 0 && r >= 0 && r < FilledRows()) RefreshChannelRow(r);
    // Goes on at the next name, even when the change began inside this one. If names of 4 bytes
    // started at 100, position 106 would be index 1 and the next position 108.
    position = base + (index + 1) * size;
  }
}

void CFName::ScrollChannelList(int newTop) {
  // Going from top 0 to 3 moves a selection on row 5 to row 2; one on row 1 stops at row 0, on
  // another channel. Selecting also ends an open edit, which CommitEdit would otherwise write to
  // the channel now in that row.
  const int delta = newTop - m_nTop;
  m_nTop = newTop;
  // The same channel stays selected while it is shown.
  SelectChannelRow(std::clamp(m_nRow - delta, 0, NAME_PAGE_ROWS - 1), m_bChannelLong, false);
  Memory().top = m_nTop;
  m_ChannelScroll.SetPos(m_nTop, true);
  RefreshChannelList();
}

void CFName::ScrollSampleList(int position) {
  // position counts sample columns, not names. If a column held 20 names, going from position 0 to
  // 1 would move row 25 to row 5, while row 5 would leave the page and keep its number, selecting
  // another sample.
  const int delta = NAME_PAGE_SAMPLE_COLUMN * position - m_nSampleTop;
  m_nSampleTop = NAME_PAGE_SAMPLE_COLUMN * position;
  const int moved = m_nSampleRow - delta;
  SelectSampleRow(moved >= 0 && moved < NAME_PAGE_SAMPLE_ROWS ? moved : m_nSampleRow, m_bSampleLong, false);
  Memory().samplePosition = position;
  m_SampleScroll.SetPos(position, true);
  RefreshSampleList();
}

// Scrolls no further than needed: a channel above the page comes to the first row, one below to
// the last. With 10 rows, index 15 would give a top of 6 and row 9. If the channel is already
// selected, an open edit goes on.
void CFName::ShowListChannel(int n) {
  int row = m_nRow;
  if (n < m_nTop) {
    m_nTop = n;
    row = 0;
  } else if (n < m_nTop + NAME_PAGE_ROWS) {
    if (n - m_nTop == m_nRow) return;
    row = n - m_nTop;
  } else {
    m_nTop = n - (NAME_PAGE_ROWS - 1);
    row = NAME_PAGE_ROWS - 1;
  }
  SelectChannelRow(row, m_bChannelLong, false);
  m_ChannelScroll.SetPos(m_nTop, true);
  RefreshChannelList();
}

/*
 * Draws and runs a scrolling grid of toggle cells for input and output channels, with their
 * parameter groups and, beside them, GEQ, DCA and effect cells. Its state lives in two byte blocks
 * addressed through the binding, one for channels and one for groups; the cells only mirror them.
 * Clicks are turned into writes or binding callbacks, and ApplyBytes and ApplyBit turn changed
 * addresses back into lit cells. Scrolling changes only the first channel held in the grid memory,
 * from which rows are translated to channel numbers. Create has to run before a method that shows
 * or lights cells.
 */
#include "screens/scene/recall_grid.h"

#include <cstdio>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/label.h"
#include "data/accessors/param_access.h"
#include "data/store/system_data.h"

namespace {

// A column of the grid: left edge and width.
struct RecallColumn {
  int left;
  int width;
};

// The input side differs between the pages: channel cells and the seven group columns.
struct RecallInputLayout {
  RecallColumn channel;
  RecallColumn groups[RECALL_INPUT_COLS];
};
constexpr RecallInputLayout kSelectiveInputLayout{{85, 51}, {{145, 32}, {182, 28}, {211, 28}, {240, 32}, {273, 32}, {306, 40}, {347, 32}}};
// The same columns as the selective layout, moved 78 pixels to the left with equal widths. The
// last group then ends at pixel 300, which leaves room for the unit column from 309 to 385, before
// the input bar at 387.
constexpr RecallInputLayout kSafeInputLayout{{7, 51}, {{67, 32}, {104, 28}, {133, 28}, {162, 32}, {195, 32}, {228, 40}, {269, 32}}};
constexpr RecallColumn kRecallOutputChannel{406, 51};
constexpr RecallColumn kRecallOutputGroups[RECALL_OUTPUT_COLS] = {{467, 32}, {504, 28}, {533, 32}, {566, 40}, {607, 53}};
constexpr RecallColumn kRecallUnitColumn{309, 77};

constexpr int kRecallChannelTop = 101;
constexpr int kRecallGroupTop = 102;
constexpr int kRecallUnitTop = 102;
constexpr int kRecallRowPitch = 18;
constexpr int kRecallChannelHeight = 18;
constexpr int kRecallGroupHeight = 16;
constexpr int kRecallUnitHeight = 15;
constexpr int kRecallSetAllTop = 402;
constexpr int kRecallClearAllTop = 418;
constexpr int kRecallOutputClearAllTop = 420;
constexpr int kRecallAllHeight = 13;
constexpr int kRecallUnitAllHeight = 14;   // the UNIT pair is a pixel taller than the grid's
constexpr ui::Point kRecallInputBarAt{387, 101};
constexpr ui::Point kRecallOutputBarAt{667, 101};
// 288 pixels are sixteen row pitches of 18, so the bar runs beside the rows from the same top,
// 101.
constexpr int kRecallBarLength = 288;
constexpr int kRecallOtherSize = 20;
constexpr int kRecallOtherHeight = 19;
constexpr int kRecallOtherPitchX = 21;
constexpr int kRecallOtherPitchY = 20;
constexpr int kRecallGeqLeft = 688;
constexpr int kRecallGeqTop = 91;
constexpr int kRecallGeqLowerTop = 97;   // rows 6-11 sit a little lower
constexpr int kRecallGeqUpperRows = 6;
constexpr int kRecallDcaLeft = 736;
constexpr int kRecallDcaTop = 91;
constexpr int kRecallEffTop = 257;
constexpr ui::Rect kRecallMuteMasterRect{688, 367, 777, 386};
constexpr int kRecallPageStep = 8;
constexpr ui::COLORREF kRecallHeadRecallBack = 0x000000;
constexpr ui::COLORREF kRecallHeadSafeBack = 0xFFFFFF;
// Both stereo flags sit in the byte that also holds the upper four DCA flags, so a write to them
// must go through this mask.
constexpr uint8_t kRecallStereoBits = (1u << RB_STEREO_A_BIT) | (1u << RB_STEREO_B_BIT);

// Right and bottom are inclusive, hence the minus one: a column at 85 of width 51 ends at pixel
// 135.
ui::Rect CellRect(RecallColumn c, int top, int height) { return {c.left, top, c.left + c.width - 1, top + height - 1}; }

void CreateCell(CCButton& b, const char* text, const ui::Rect& r, ui::Window* page, ui::UINT id) {
  b.Create(text, ui::WS_VISIBLE, r, page, id, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
}

void SetLit(CCButton& b, bool on) { b.SetState(on ? 1 : 0, false); }

// Shows a cell that may be hidden, and gives it a new height when it differs, hidden while it
// is resized.
void ShowCellAt(CCButton& b, RecallColumn c, int top, int height) {
  // A given button keeps its column and top for life; only its height varies, between a single row
  // and a stereo pair. Comparing the height alone is therefore enough to decide whether the cell
  // must be resized, and scrolling within cells of one height causes no hiding.
  const ui::Rect want = CellRect(c, top, height);
  if (b.GetClientRect().bottom != height) {
    b.Show(false);
    b.SetRect(want, false);
  }
  if (!b.IsWindowVisible()) b.Show(true);
}

const RecallInputLayout& InputLayout(bool recallSafe) { return recallSafe ? kSafeInputLayout : kSelectiveInputLayout; }

}  // namespace

// The two kinds of page keep separate positions. They are function statics, so they outlive the
// grid object, and the reference lets callers write the new position straight into them.
RecallGridMemory& RecallGridPositions(bool recallSafe) {
  static RecallGridMemory kinds[2];
  return kinds[recallSafe ? 1 : 0];
}

// Resets only the stored positions; a grid already on screen keeps its rows until it is refreshed.
void ResetRecallGridPositions() {
  RecallGridPositions(false) = {};
  RecallGridPositions(true) = {};
}

CRecallGrid::CRecallGrid(const RecallGridBinding& binding) : m_Binding(binding) {}

int CRecallGrid::ReadByte(int address) const { return param::ComposedByte(m_Binding.area, address); }
// Goes through ReadByte for every address, so a block read sees the same composed values as the
// single-byte reads used for the rows.
void CRecallGrid::ReadStr(int address, uint8_t* out, int length) const {
  for (int i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(ReadByte(address + i));
}
void CRecallGrid::WriteStr(int address, const uint8_t* data, int length) const {
  param::SendBytes(m_Binding.area, address, data, length);
}
void CRecallGrid::WriteByte(int address, int value) const { param::SendByte(m_Binding.area, address, value); }
void CRecallGrid::WriteBit(int address, int bit, int value) const { param::SendBit(m_Binding.area, address, bit, value); }

// Builds the cells once and leaves channel names and lamps to Refresh. The unit column, its SET
// and CLEAR pair and the mute master are created only for recall safe, and Cell answers null for
// them on the other page. The id given to a button encodes its kind, row and column, which
// OnClicked and Cell decode again.
void CRecallGrid::Create(ui::Window* page) {
  m_pPage = page;
  const RecallInputLayout& in = InputLayout(m_Binding.recallSafe);
  for (int r = 0; r < RECALL_ROWS; ++r) {
    const int chTop = kRecallChannelTop + kRecallRowPitch * r;
    const int groupTop = kRecallGroupTop + kRecallRowPitch * r;
    CreateCell(m_InputCh[r], "", CellRect(in.channel, chTop, kRecallChannelHeight), page, RecallCellId(RECALL_INPUT_CH, r, 0));
    for (int c = 0; c < RECALL_INPUT_COLS; ++c)
      CreateCell(m_InputGroup[r][c], "", CellRect(in.groups[c], groupTop, kRecallGroupHeight), page,
                 RecallCellId(RECALL_INPUT_GROUP, r, c));
    if (m_Binding.recallSafe)
      CreateCell(m_Unit[r], "----", CellRect(kRecallUnitColumn, kRecallUnitTop + kRecallRowPitch * r, kRecallUnitHeight),
                 page, RecallCellId(RECALL_UNIT, r, 0));
  }
  for (int row = 0; row < 2; ++row) {
    const int top = row == 0 ? kRecallSetAllTop : kRecallClearAllTop;
    CreateCell(m_InputChAll[row], "", CellRect(in.channel, top, kRecallAllHeight), page, RecallCellId(RECALL_INPUT_CH_ALL, row, 0));
    for (int c = 0; c < RECALL_INPUT_COLS; ++c)
      CreateCell(m_InputGroupAll[c][row], "", CellRect(in.groups[c], top, kRecallAllHeight), page,
                 RecallCellId(RECALL_INPUT_GROUP_ALL, row, c));
    if (m_Binding.recallSafe)
      CreateCell(m_UnitAll[row], "", CellRect(kRecallUnitColumn, top, kRecallUnitAllHeight), page, RecallCellId(RECALL_UNIT_ALL, row, 0));
  }
  // ALL can only be set: its CLEAR ALL stays hidden.
  m_InputGroupAll[0][1].Show(false);
  m_InputBar.Create(kRecallInputBarAt, page, kRecallBarLength, true, true, RecallCellId(RECALL_INPUT_BAR, 0, 0));
  // The bar counts channel pairs, not channels, so the list can never be scrolled to start on the
  // second half of a pair.
  m_InputBar.SetRange(0, RECALL_INPUT_LAST_FIRST / 2, false);

  for (int r = 0; r < RECALL_ROWS; ++r) {
    CreateCell(m_OutputCh[r], "", CellRect(kRecallOutputChannel, kRecallChannelTop + kRecallRowPitch * r, kRecallChannelHeight),
               page, RecallCellId(RECALL_OUTPUT_CH, r, 0));
    for (int c = 0; c < RECALL_OUTPUT_COLS; ++c)
      CreateCell(m_OutputGroup[r][c], "", CellRect(kRecallOutputGroups[c], kRecallGroupTop + kRecallRowPitch * r, kRecallGroupHeight),
                 page, RecallCellId(RECALL_OUTPUT_GROUP, r, c));
  }
  for (int row = 0; row < 2; ++row) {
    // The channel CLEAR ALL is two pixels lower than those of the output groups, 420 against 418,
    // so the two tops are chosen separately.
    const int top = row == 0 ? kRecallSetAllTop : kRecallOutputClearAllTop;
    CreateCell(m_OutputChAll[row], "", CellRect(kRecallOutputChannel, top, kRecallAllHeight), page,
               RecallCellId(RECALL_OUTPUT_CH_ALL, row, 0));
    for (int c = 0; c < RECALL_OUTPUT_COLS; ++c)
      CreateCell(m_OutputGroupAll[c][row], "", CellRect(kRecallOutputGroups[c], row == 0 ? kRecallSetAllTop : kRecallClearAllTop, kRecallAllHeight),
                 page, RecallCellId(RECALL_OUTPUT_GROUP_ALL, row, c));
  }
  m_OutputGroupAll[0][1].Show(false);
  m_OutputBar.Create(kRecallOutputBarAt, page, kRecallBarLength, true, true, RecallCellId(RECALL_OUTPUT_BAR, 0, 0));
  m_OutputBar.SetRange(0, RECALL_OUTPUT_LAST_FIRST / 2, false);

  char number[4];
  for (int n = 0; n < RECALL_GEQS; ++n) {
    const int row = n / 2, col = n % 2;
    // Numbers run left to right, two to a row. GEQ 13 has n = 12, so row 6, column 0, and its top
    // is 97 + 20 * 6 = 217; row 5 in the upper part lies at 91 + 100 = 191.
    const int top = (row < kRecallGeqUpperRows ? kRecallGeqTop : kRecallGeqLowerTop) + kRecallOtherPitchY * row;
    std::snprintf(number, sizeof number, "%2d", n + 1);
    CreateCell(m_Geq[n], number, {kRecallGeqLeft + kRecallOtherPitchX * col, top, kRecallGeqLeft + kRecallOtherPitchX * col + kRecallOtherSize - 1, top + kRecallOtherHeight - 1},
               page, RecallCellId(RECALL_GEQ, row, col));
  }
  for (int n = 0; n < RECALL_DCAS + RECALL_EFFECTS; ++n) {
    const bool dca = n < RECALL_DCAS;
    // The effects follow the DCAs in the loop but count from zero again, for their array, their
    // label and their place.
    const int i = dca ? n : n - RECALL_DCAS;
    const int row = i / 2, col = i % 2;
    const int left = kRecallDcaLeft + kRecallOtherPitchX * col;
    const int top = (dca ? kRecallDcaTop : kRecallEffTop) + kRecallOtherPitchY * row;
    std::snprintf(number, sizeof number, "%2d", i + 1);
    CreateCell(dca ? m_Dca[i] : m_Eff[i], number, {left, top, left + kRecallOtherSize - 1, top + kRecallOtherHeight - 1}, page,
               RecallCellId(dca ? RECALL_DCA : RECALL_EFF, row, col));
  }
  if (m_Binding.recallSafe)
    CreateCell(m_MuteMaster, "", kRecallMuteMasterRect, page, RecallCellId(RECALL_MUTE_MASTER, 0, 0));
}

// Inverse of the ids given out in Create. The ALL arrays are indexed column first and the row
// arrays row first, so the order of the two indices must be swapped between them. Callers have to
// expect null, both for a foreign id and for cells that exist only on the recall safe page.
CCButton* CRecallGrid::Cell(ui::UINT id) {
  const RecallCell c = RecallCellOf(id);
  switch (c.kind) {
    case RECALL_INPUT_CH: return &m_InputCh[c.row];
    case RECALL_INPUT_GROUP: return &m_InputGroup[c.row][c.col];
    case RECALL_UNIT: return m_Binding.recallSafe ? &m_Unit[c.row] : nullptr;
    case RECALL_INPUT_CH_ALL: return &m_InputChAll[c.row];
    case RECALL_INPUT_GROUP_ALL: return &m_InputGroupAll[c.col][c.row];
    case RECALL_OUTPUT_CH: return &m_OutputCh[c.row];
    case RECALL_OUTPUT_GROUP: return &m_OutputGroup[c.row][c.col];
    case RECALL_OUTPUT_CH_ALL: return &m_OutputChAll[c.row];
    case RECALL_OUTPUT_GROUP_ALL: return &m_OutputGroupAll[c.col][c.row];
    case RECALL_GEQ: return &m_Geq[2 * c.row + c.col];
    case RECALL_DCA: return &m_Dca[2 * c.row + c.col];
    case RECALL_EFF: return &m_Eff[2 * c.row + c.col];
    case RECALL_MUTE_MASTER: return m_Binding.recallSafe ? &m_MuteMaster : nullptr;
    case RECALL_UNIT_ALL: return m_Binding.recallSafe ? &m_UnitAll[c.row] : nullptr;
    default: return nullptr;
  }
}

// ---- Showing ---------------------------------------------------------------------------------

bool CRecallGrid::InputBit(int ch) const { return (ChannelByte(RB_INPUTS + ch / 8) >> (ch % 8) & 1) != 0; }

bool CRecallGrid::OutputBit(int ch) const {
  int offset = 0, bit = 0;
  // The stereo outputs are not stored in the output bytes but in the upper DCA byte, so the place
  // of the flag has to be looked up instead of computed as for the inputs.
  RecallOutputBit(ch, &offset, &bit);
  return (ChannelByte(offset) >> bit & 1) != 0;
}

// Column 0 is ALL and has no flag of its own: it is lit when the whole byte is zero. Setting a
// single group thus puts ALL out, and clearing the last one lights it again.
void CRecallGrid::ShowInputGroupRow(int r) {
  const int ch = Memory().inputFirst + r;
  const int byte = GroupByte(RecallInputGroupOffset(ch));
  for (int c = 0; c < RECALL_INPUT_COLS; ++c)
    SetLit(m_InputGroup[r][c], c == 0 ? byte == 0 : (byte >> kRecallInputGroupBits[c] & 1) != 0);
}

// Relabels and relights one row for the channel now scrolled into it. A stereo input takes two
// channel numbers but one double-height cell on the first of them; the row below is hidden so that
// its cells do not cover the tall ones. Text and lamps are set before the cell is shown, so a
// reappearing cell does not flash its former channel.
void CRecallGrid::ShowInputRow(int r) {
  const int ch = Memory().inputFirst + r;
  if (IsHiddenInputRow(ch)) {
    m_InputCh[r].Show(false);
    for (CCButton& b : m_InputGroup[r]) b.Show(false);
    return;
  }
  char name[DISPLAY_NAME_SIZE] = "";
  if (ch >= RECALL_MONO_INPUTS) {
    // Channel numbers advance by two per stereo input: the channel two past the first stereo one
    // gives 2 / 2 + 1, STIN 2.
    std::snprintf(name, sizeof name, "STIN %d", (ch - RECALL_MONO_INPUTS) / 2 + 1);
  } else if (const CSystemData* sd = CSystemData::Instance()) {
    sd->GetInputChannelName(ch, name, nullptr, 1);
  }
  m_InputCh[r].SetText(name);
  SetLit(m_InputCh[r], InputBit(ch));
  ShowInputGroupRow(r);
  const bool stereo = ch >= RECALL_MONO_INPUTS;
  const RecallInputLayout& in = InputLayout(m_Binding.recallSafe);
  // A stereo channel cell is 36 pixels high, twice the pitch. The group cells are 16 + 18 = 34,
  // which keeps the gap of two pixels to the next row.
  ShowCellAt(m_InputCh[r], in.channel, kRecallChannelTop + kRecallRowPitch * r, stereo ? 2 * kRecallChannelHeight : kRecallChannelHeight);
  for (int c = 0; c < RECALL_INPUT_COLS; ++c)
    ShowCellAt(m_InputGroup[r][c], in.groups[c], kRecallGroupTop + kRecallRowPitch * r,
               stereo ? kRecallGroupHeight + kRecallRowPitch : kRecallGroupHeight);
}

// The position is stored first because each row reads it to find its channel. The bar gets half of
// it, so first must be even: 10 puts the bar at 5. The value is not checked against the range
// here. The unit column scrolls with the inputs and is redrawn with them.
void CRecallGrid::ShowInputList(int first) {
  Memory().inputFirst = first;
  m_InputBar.SetPos(first / 2, true);
  for (int r = 0; r < RECALL_ROWS; ++r) ShowInputRow(r);
  if (m_Binding.recallSafe) ShowUnitColumn();
}

void CRecallGrid::ShowOutputGroupRow(int r) {
  const int ch = Memory().outputFirst + r;
  const int byte = GroupByte(RecallOutputGroupOffset(ch));
  // One byte holds the groups of two outputs, a nibble each. With 0x20 the high output has nibble
  // 2 and shows the group of bit 1, while the low output has nibble 0 and shows ALL.
  const int nibble = RecallOutputHighNibble(ch) ? byte >> 4 & 0x0F : byte & 0x0F;
  for (int c = 0; c < RECALL_OUTPUT_COLS; ++c)
    SetLit(m_OutputGroup[r][c], c == 0 ? nibble == 0 : (nibble >> kRecallOutputGroupBits[c] & 1) != 0);
}

// Works as ShowInputRow does, with the two stereo buses as the double-height rows and a column
// that matrix outputs lack.
void CRecallGrid::ShowOutputRow(int r) {
  const int ch = Memory().outputFirst + r;
  if (IsHiddenOutputRow(ch)) {
    m_OutputCh[r].Show(false);
    for (CCButton& b : m_OutputGroup[r]) b.Show(false);
    return;
  }
  char name[DISPLAY_NAME_SIZE] = "";
  if (ch >= RECALL_STEREO_FIRST) {
    std::snprintf(name, sizeof name, "%s", ch >= RECALL_STEREO_B ? "ST B" : "ST A");
  } else if (const CSystemData* sd = CSystemData::Instance()) {
    sd->GetOutputChannelName(ch, name, 1);
  }
  m_OutputCh[r].SetText(name);
  SetLit(m_OutputCh[r], OutputBit(ch));
  ShowOutputGroupRow(r);
  const bool stereo = ch >= RECALL_STEREO_FIRST;
  ShowCellAt(m_OutputCh[r], kRecallOutputChannel, kRecallChannelTop + kRecallRowPitch * r,
             stereo ? 2 * kRecallChannelHeight : kRecallChannelHeight);
  for (int c = 0; c < RECALL_OUTPUT_COLS; ++c) {
    if (c == RECALL_OUTPUT_TO_MTRX_COL && IsMatrixOutput(ch)) {
      // A matrix output has no TO MTRX flag. The cell is hidden, not just dark, and must be shown
      // again once the row scrolls to another output, which ShowCellAt does.
      m_OutputGroup[r][c].Show(false);
      continue;
    }
    ShowCellAt(m_OutputGroup[r][c], kRecallOutputGroups[c], kRecallGroupTop + kRecallRowPitch * r,
               stereo ? kRecallGroupHeight + kRecallRowPitch : kRecallGroupHeight);
  }
}

void CRecallGrid::ShowOutputList(int first) {
  Memory().outputFirst = first;
  m_OutputBar.SetPos(first / 2, true);
  for (int r = 0; r < RECALL_ROWS; ++r) ShowOutputRow(r);
}

void CRecallGrid::ShowOthers() {
  // Flags are packed eight to a byte from the lowest bit up: GEQ 10 is n = 9, so bit 1 of the
  // second byte.
  for (int n = 0; n < RECALL_GEQS; ++n) SetLit(m_Geq[n], (ChannelByte(RB_GEQS + n / 8) >> (n % 8) & 1) != 0);
  for (int n = 0; n < RECALL_DCAS; ++n) SetLit(m_Dca[n], (ChannelByte(RB_DCA_LOW + n / 8) >> (n % 8) & 1) != 0);
  for (int n = 0; n < RECALL_EFFECTS; ++n) SetLit(m_Eff[n], (ChannelByte(RB_EFFECTS) >> n & 1) != 0);
}

// The pairs are recomputed from the whole block each time: they are cheap to scan and a cached
// state would go stale with the first echo it missed.
void CRecallGrid::ShowInputPairs() {
  uint8_t bits[RB_INPUT_BYTES];
  uint8_t groups[RG_INPUT_BYTES];
  ReadStr(m_Binding.channelBlock + RB_INPUTS, bits, RB_INPUT_BYTES);
  ReadStr(m_Binding.groupBlock, groups, RG_INPUT_BYTES);
  // Both start true and are put out by the first byte that disagrees, so a mixed block lights
  // neither SET ALL nor CLEAR ALL. Channels scrolled out of sight count as well.
  bool all = true, none = true;
  for (uint8_t b : bits) {
    all = all && b == 0xFF;
    none = none && b == 0;
  }
  SetLit(m_InputChAll[0], all);
  SetLit(m_InputChAll[1], none);
  for (int c = 0; c < RECALL_INPUT_COLS; ++c) {
    bool set = true, clear = true;
    for (uint8_t g : groups) {
      if (c == 0) {
        // ALL counts as set for the whole column when no input has a single group flag left.
        set = set && g == 0;
      } else {
        const bool on = (g >> kRecallInputGroupBits[c] & 1) != 0;
        set = set && on;
        clear = clear && !on;
      }
    }
    SetLit(m_InputGroupAll[c][0], set);
    // The CLEAR ALL of the ALL column is hidden, so it is kept dark whatever the data says.
    SetLit(m_InputGroupAll[c][1], c != 0 && clear);
  }
}

void CRecallGrid::ShowOutputPairs() {
  uint8_t bits[RB_OUTPUT_BYTES];
  uint8_t groups[RG_OUTPUT_BYTES];
  ReadStr(m_Binding.channelBlock + RB_OUTPUTS, bits, RB_OUTPUT_BYTES);
  ReadStr(m_Binding.groupBlock + RG_MIX, groups, RG_OUTPUT_BYTES);
  // The stereo buses belong to the output column though their flags lie elsewhere; they must agree
  // with the output bytes before either lamp lights.
  const int stereo = ChannelByte(RB_DCA_HIGH_STEREO) & kRecallStereoBits;
  bool all = stereo == kRecallStereoBits, none = stereo == 0;
  for (uint8_t b : bits) {
    all = all && b == 0xFF;
    none = none && b == 0;
  }
  SetLit(m_OutputChAll[0], all);
  SetLit(m_OutputChAll[1], none);
  for (int c = 0; c < RECALL_OUTPUT_COLS; ++c) {
    const int bit = kRecallOutputGroupBits[c];
    // The mask takes the group's flag in both nibbles, one for each output of the byte. For bit 1
    // it is 0x22: a byte of 0x02 has the flag in one output only, so it puts out both SET ALL and
    // CLEAR ALL.
    const int mask = c == 0 ? 0xFF : (1 << bit) | (1 << (bit + 4));
    bool set = true, clear = true;
    for (int i = 0; i < RG_OUTPUT_BYTES; ++i) {
      const int offset = RG_MIX + i;
      // This byte belongs to no output, and whatever it holds must not influence the lamps.
      if (offset == RG_UNUSED) continue;
      if (offset >= RG_MATRIX && bit == 3) continue;   // MATRIX has no TO MTRX flag
      const int g = groups[i] & mask;
      if (c == 0) {
        set = set && g == 0;
      } else {
        set = set && g == mask;
        clear = clear && g == 0;
      }
    }
    SetLit(m_OutputGroupAll[c][0], set);
    SetLit(m_OutputGroupAll[c][1], c != 0 && clear);
  }
}

void CRecallGrid::ShowAllPairs() {
  ShowInputPairs();
  ShowOutputPairs();
  if (m_Binding.recallSafe) ShowUnitPair();
}

// Redraws the grid from the data at the remembered scroll positions. The rows are lit from single
// bytes and the pairs from the whole blocks, so neither depends on the other.
void CRecallGrid::Refresh() {
  ShowInputList(Memory().inputFirst);
  ShowOutputList(Memory().outputFirst);
  ShowOthers();
  ShowAllPairs();
}

// ---- Clicks ----------------------------------------------------------------------------------

void CRecallGrid::SetAll(RecallCellKind kind, int col, bool set) {
  // Changes data only and touches no lamp; the cells are relit through ApplyBytes. Each block is
  // written in one piece instead of one message per channel.
  const RecallGridBinding& b = m_Binding;
  const uint8_t fill = set ? 0xFF : 0x00;
  switch (kind) {
    case RECALL_INPUT_CH_ALL: {
      uint8_t bytes[RB_INPUT_BYTES];
      ReadStr(b.channelBlock + RB_INPUTS, bytes, RB_INPUT_BYTES);
      for (uint8_t& v : bytes) v = fill;
      WriteStr(b.channelBlock + RB_INPUTS, bytes, RB_INPUT_BYTES);
      return;
    }
    case RECALL_INPUT_GROUP_ALL: {
      // ALL has no cleared state of its own, since it means that no group is chosen. A clear
      // request for it is dropped before anything is read or written.
      if (col == 0 && !set) return;
      uint8_t bytes[RG_INPUT_BYTES];
      ReadStr(b.groupBlock, bytes, RG_INPUT_BYTES);
      const uint8_t mask = col == 0 ? 0 : static_cast<uint8_t>(1u << kRecallInputGroupBits[col]);
      // Setting ALL empties the byte, which removes every single group choice. For another column
      // only its own bit changes, so the remaining groups of each input survive.
      for (uint8_t& v : bytes) v = col == 0 ? 0 : set ? v | mask : v & ~mask;
      WriteStr(b.groupBlock, bytes, RG_INPUT_BYTES);
      return;
    }
    case RECALL_OUTPUT_CH_ALL: {
      uint8_t bytes[RB_OUTPUT_BYTES];
      ReadStr(b.channelBlock + RB_OUTPUTS, bytes, RB_OUTPUT_BYTES);
      for (uint8_t& v : bytes) v = fill;
      WriteStr(b.channelBlock + RB_OUTPUTS, bytes, RB_OUTPUT_BYTES);
      const int stereo = ReadByte(b.channelBlock + RB_DCA_HIGH_STEREO);
      // The byte is read and merged because it also carries DCA flags, which SET ALL and CLEAR ALL
      // of the outputs must leave alone.
      WriteByte(b.channelBlock + RB_DCA_HIGH_STEREO, set ? stereo | kRecallStereoBits : stereo & ~kRecallStereoBits);
      return;
    }
    case RECALL_OUTPUT_GROUP_ALL: {
      if (col == 0 && !set) return;
      uint8_t bytes[RG_OUTPUT_BYTES];
      ReadStr(b.groupBlock + RG_MIX, bytes, RG_OUTPUT_BYTES);
      const int bit = kRecallOutputGroupBits[col];
      // Walking over the outputs instead of the bytes leaves the unused byte as it was read and
      // lets matrix outputs be passed over for bit 3. Two outputs share a byte, so it is changed
      // twice, which is harmless because the second pass gives the same result.
      for (int ch = 0; ch < RECALL_OUTPUTS; ++ch) {
        uint8_t& v = bytes[RecallOutputGroupOffset(ch) - RG_MIX];
        if (col == 0) {
          v = 0;
        } else if (!(bit == 3 && IsMatrixOutput(ch))) {
          const uint8_t mask = static_cast<uint8_t>((1u << bit) | (1u << (bit + 4)));
          v = set ? v | mask : v & ~mask;
        }
      }
      WriteStr(b.groupBlock + RG_MIX, bytes, RG_OUTPUT_BYTES);
      return;
    }
    default: return;
  }
}

// Channel and group cells go through the binding's callbacks, with the row turned into a channel
// by the current scroll position; GEQ, DCA and effect cells write their bit directly. Kinds not
// handled here are passed to OnUnitClicked, whose answer tells whether the click was taken.
bool CRecallGrid::OnClicked(ui::UINT id, int state) {
  const RecallCell c = RecallCellOf(id);
  const RecallGridMemory& m = Memory();
  const bool on = state != 0;
  const RecallGridBinding& b = m_Binding;
  switch (c.kind) {
    case RECALL_INPUT_CH: b.inputFlag(m.inputFirst + c.row, on); return true;
    case RECALL_INPUT_GROUP: b.inputGroup(m.inputFirst + c.row, kRecallInputGroupBits[c.col], on); return true;
    case RECALL_OUTPUT_CH: b.outputFlag(m.outputFirst + c.row, on); return true;
    case RECALL_OUTPUT_GROUP: b.outputGroup(m.outputFirst + c.row, kRecallOutputGroupBits[c.col], on); return true;
    case RECALL_INPUT_CH_ALL:
    case RECALL_INPUT_GROUP_ALL:
    case RECALL_OUTPUT_CH_ALL:
    // The row alone decides, 0 for SET ALL and 1 for CLEAR ALL. The toggled state of the button is
    // ignored, so pressing a lit SET ALL sets again and does not clear.
    case RECALL_OUTPUT_GROUP_ALL: SetAll(c.kind, c.col, c.row == 0); return true;
    case RECALL_GEQ: {
      const int n = 2 * c.row + c.col;
      WriteBit(b.channelBlock + RB_GEQS + n / 8, n % 8, state);
      return true;
    }
    case RECALL_DCA: {
      const int n = 2 * c.row + c.col;
      WriteBit(b.channelBlock + RB_DCA_LOW + n / 8, n % 8, state);
      return true;
    }
    case RECALL_EFF: WriteBit(b.channelBlock + RB_EFFECTS, 2 * c.row + c.col, state); return true;
    default: return OnUnitClicked(c, state);
  }
}

// ---- Data changes ----------------------------------------------------------------------------

void CRecallGrid::RefreshInputChannel(int ch) {
  const int r = ch - Memory().inputFirst;
  // Channels outside the window need no work, as their lamps are read afresh when they scroll in.
  // The hidden half of a stereo pair is skipped too.
  if (r < 0 || r >= RECALL_ROWS || IsHiddenInputRow(ch)) return;
  SetLit(m_InputCh[r], InputBit(ch));
}

void CRecallGrid::RefreshOutputChannel(int ch) {
  const int r = ch - Memory().outputFirst;
  if (r < 0 || r >= RECALL_ROWS || IsHiddenOutputRow(ch)) return;
  SetLit(m_OutputCh[r], OutputBit(ch));
}

// Relights the cells fed by one byte of the channel block. A negative bit means that the whole
// byte may have changed; otherwise only the cell of that bit is touched. The SET and CLEAR pairs
// are left to the caller, so that a long run of bytes recomputes them once.
void CRecallGrid::ApplyChannelOffset(int offset, int bit) {
  const bool whole = bit < 0;
  if (offset == RB_DCA_LOW) {
    for (int n = 0; n < 8; ++n)
      if (whole || n == bit) SetLit(m_Dca[n], (ChannelByte(offset) >> n & 1) != 0);
  } else if (offset == RB_DCA_HIGH_STEREO) {
    for (int n = 0; n < 4; ++n)
      if (whole || n == bit) SetLit(m_Dca[8 + n], (ChannelByte(offset) >> n & 1) != 0);
    if (whole) {
      const int first = Memory().outputFirst;
      // The stereo buses are at the end of the output list, so the list is redrawn only when the
      // window reaches them.
      if (first + RECALL_ROWS > RECALL_STEREO_FIRST) ShowOutputList(first);
    } else if (bit == RB_STEREO_A_BIT || bit == RB_STEREO_B_BIT) {
      RefreshOutputChannel(bit == RB_STEREO_A_BIT ? RECALL_STEREO_FIRST : RECALL_STEREO_B);
    }
  } else if (offset >= RB_INPUTS && offset < RB_INPUTS + RB_INPUT_BYTES) {
    // Byte and bit give the channel: the third input byte with bit 3 is 8 * 2 + 3 = channel 19.
    for (int n = 0; n < 8; ++n)
      if (whole || n == bit) RefreshInputChannel(8 * (offset - RB_INPUTS) + n);
  } else if (offset >= RB_OUTPUTS && offset < RB_OUTPUTS + RB_OUTPUT_BYTES) {
    for (int n = 0; n < 8; ++n)
      if (whole || n == bit) RefreshOutputChannel(8 * (offset - RB_OUTPUTS) + n);
  } else if (offset == RB_EFFECTS) {
    for (int n = 0; n < RECALL_EFFECTS; ++n)
      if (whole || n == bit) SetLit(m_Eff[n], (ChannelByte(offset) >> n & 1) != 0);
  } else if (offset >= RB_GEQS && offset < RB_CHANNEL_BLOCK_SIZE) {
    for (int n = 0; n < 8; ++n)
      if (whole || n == bit) SetLit(m_Geq[8 * (offset - RB_GEQS) + n], (ChannelByte(offset) >> n & 1) != 0);
  }
}

// Relights the group rows fed by one byte of the group block. The whole row is redone even for a
// single bit, because ALL depends on the other flags of the channel as well.
void CRecallGrid::ApplyGroupOffset(int offset, int bit) {
  const RecallGridMemory& m = Memory();
  if (offset < RG_INPUT_BYTES) {
    // A stereo byte belongs to both channels of its pair; the even row shows it.
    const int ch = offset < RG_STEREO_INPUTS ? offset : RECALL_MONO_INPUTS + 2 * (offset - RG_STEREO_INPUTS);
    const int r = ch - m.inputFirst;
    if (r >= 0 && r < RECALL_ROWS) ShowInputGroupRow(r);
    return;
  }
  // The unused byte lies between the output ranges and would otherwise be taken for a pair of
  // outputs below.
  if (offset == RG_UNUSED || offset >= RG_GROUP_BLOCK_SIZE) return;
  int outputs[2];
  if (offset < RG_STEREO) {
    // Two outputs per byte: the fourth mix byte, 3 past RG_MIX, serves outputs 6 and 7, the lower
    // number in the low nibble.
    outputs[0] = 2 * (offset - RG_MIX);
  } else if (offset == RG_STEREO) {
    outputs[0] = RECALL_STEREO_FIRST;
  } else {
    outputs[0] = RECALL_MATRIX_FIRST + 2 * (offset - RG_MATRIX);
  }
  outputs[1] = offset == RG_STEREO ? RECALL_STEREO_B : outputs[0] + 1;
  for (int k = 0; k < 2; ++k) {
    if (bit >= 0 && (bit > 3) != (k == 1)) continue;   // a bit message names one nibble
    const int r = outputs[k] - m.outputFirst;
    if (r >= 0 && r < RECALL_ROWS && !IsHiddenOutputRow(outputs[k])) ShowOutputGroupRow(r);
  }
}

// Accepts a span that covers either block partly, wholly or not at all, and steps over foreign
// addresses. The result is false when no byte belonged to the grid, as with a length of zero. The
// pairs are recomputed once after the loop, since each needs a scan of its whole block.
bool CRecallGrid::ApplyBytes(int address, int length) {
  bool any = false;
  for (int a = address; a < address + length; ++a) {
    const int channel = a - m_Binding.channelBlock;
    const int group = a - m_Binding.groupBlock;
    if (channel >= 0 && channel < RB_CHANNEL_BLOCK_SIZE) {
      ApplyChannelOffset(channel, -1);
      any = true;
    } else if (group >= 0 && group < RG_GROUP_BLOCK_SIZE) {
      ApplyGroupOffset(group, -1);
      any = true;
    }
  }
  if (any) {
    ShowInputPairs();
    ShowOutputPairs();
  }
  return any;
}

bool CRecallGrid::ApplyBit(int address, int bit) {
  // A negative bit would be read as a whole byte by the two Apply helpers, so it has to be stopped
  // here.
  if (bit < 0 || bit > 7) return false;
  const int channel = address - m_Binding.channelBlock;
  const int group = address - m_Binding.groupBlock;
  if (channel >= 0 && channel < RB_CHANNEL_BLOCK_SIZE) {
    ApplyChannelOffset(channel, bit);
    // Only a bit that takes part in a SET and CLEAR pair triggers the scan; a GEQ or effect bit
    // skips it. The shared upper DCA byte counts as an output byte because of its stereo flags.
    if (channel == RB_DCA_HIGH_STEREO || (channel >= RB_OUTPUTS && channel < RB_OUTPUTS + RB_OUTPUT_BYTES)) ShowOutputPairs();
    if (channel >= RB_INPUTS && channel < RB_INPUTS + RB_INPUT_BYTES) ShowInputPairs();
    return true;
  }
  if (group >= 0 && group < RG_GROUP_BLOCK_SIZE) {
    ApplyGroupOffset(group, bit);
    if (group < RG_INPUT_BYTES) ShowInputPairs();
    else ShowOutputPairs();
    return true;
  }
  return false;
}

// ---- Scrolling and the selected channel ------------------------------------------------------

void CRecallGrid::SetListFirst(bool input, int first) {
  if (input) ShowInputList(first);
  else ShowOutputList(first);
}

void CRecallGrid::OnVScroll(ui::WPARAM code, int position, ui::Window* bar) {
  const bool input = bar == &m_InputBar;
  // A message from a bar that is not the grid's own is ignored.
  if (!input && bar != &m_OutputBar) return;
  CCScrollBar& b = input ? m_InputBar : m_OutputBar;
  int min = 0, max = 0;
  b.GetRange(min, max);
  // The request is worked out in bar units, pairs of channels, and doubled again at the end: bar
  // position 5 makes channel 10 the first row.
  const int current = (input ? Memory().inputFirst : Memory().outputFirst) / 2;
  const std::optional<int> next = ScrollRequestPosition(code, position, current, kRecallPageStep, min, max);
  if (next && *next != current) SetListFirst(input, 2 * *next);
}

// Brings a newly selected channel into view and puts the focus on it. The focus stays in the
// column it was in, also when it stood on that column's SET ALL or CLEAR ALL; from elsewhere it
// goes to the channel cell. A channel out of range changes nothing.
void CRecallGrid::Follow(bool input, int ch) {
  if (ch < 0 || ch >= (input ? RECALL_INPUTS : RECALL_OUTPUTS)) return;
  const RecallCell focus = RecallCellOf(GetSkinHost().GetFocusId());
  RecallCellKind kind = input ? RECALL_INPUT_CH : RECALL_OUTPUT_CH;
  int col = 0;
  if (input && (focus.kind == RECALL_INPUT_GROUP || focus.kind == RECALL_INPUT_GROUP_ALL)) {
    kind = RECALL_INPUT_GROUP;
    col = focus.col;
  } else if (input && focus.kind == RECALL_UNIT && m_Binding.recallSafe) {
    kind = RECALL_UNIT;
  } else if (!input && (focus.kind == RECALL_OUTPUT_GROUP || focus.kind == RECALL_OUTPUT_GROUP_ALL)) {
    kind = RECALL_OUTPUT_GROUP;
    col = focus.col;
  }
  int first = input ? Memory().inputFirst : Memory().outputFirst;
  const int even = ch - ch % 2;
  if (ch < first) first = even;
  else if (ch >= first + RECALL_ROWS) first = even - (RECALL_ROWS - 2);
  // The list moves before the focus does, so that the row tested and focused below already stands
  // for the new channel.
  SetListFirst(input, first);
  int row = ch - first;
  if (!Exists(kind, row, col)) {
    // Two cells can be missing. A matrix output has no TO MTRX cell, so the focus goes to the
    // fader column of the same row; the second half of a stereo pair has no row, so row 5 falls
    // back to row 4.
    if (kind == RECALL_OUTPUT_GROUP && col == RECALL_OUTPUT_TO_MTRX_COL && IsMatrixOutput(ch)) col = RECALL_OUTPUT_FADER_COL;
    else row -= row % 2;
  }
  if (Exists(kind, row, col)) MoveFocus(RecallCellId(kind, row, col));
}

void CRecallGrid::FollowInput(int ch) { Follow(true, ch); }
void CRecallGrid::FollowOutput(int ch) { Follow(false, ch); }

void CreateRecallHead(CCLabel& head, const ui::Rect& rect, ui::Window* page) {
  head.Create("", rect, page, 0)->SetFont(PAIR_FONT1_WHITE)->SetFrame(true)->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
}

void ShowRecallHead(CCLabel& head, const char* text, bool recallWording) {
  // Font and background must change together: white text on black for the recall wording, black on
  // white for the safe one. Either alone would leave the text unreadable.
  head.SetFont(recallWording ? PAIR_FONT1_WHITE : PAIR_FONT1_BLACK)
      ->SetBackColour(recallWording ? kRecallHeadRecallBack : kRecallHeadSafeBack)
      ->SetBevel(true)
      ->SetText(text);
}

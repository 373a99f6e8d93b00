/*
 * Turns a grid cell into its control id and back, and a channel into the byte and bit that hold
 * its flags. Both id directions read the one table kRecallCellIds, so a new kind or a moved id
 * needs a change there alone. The channel functions are pure arithmetic on the limits in the
 * header: mono, stereo, matrix and STEREO bus channels each follow their own rule. Nothing here
 * reads the blocks or keeps state.
 */
#include "screens/scene/recall_grid_cells.h"

// Rows: kind, first id, rows, columns, id step per row, id step per column.
const RecallCellIdRow kRecallCellIds[RECALL_KIND_COUNT] = {
    {RECALL_INPUT_CH, 1538, RECALL_ROWS, 1, 1, 1},
    {RECALL_INPUT_GROUP, 1554, RECALL_ROWS, RECALL_INPUT_COLS, RECALL_INPUT_COLS, 1},
    {RECALL_UNIT, 1666, RECALL_ROWS, 1, 1, 1},
    {RECALL_INPUT_CH_ALL, 1682, 2, 1, 1, 1},
    {RECALL_INPUT_GROUP_ALL, 1684, 2, RECALL_INPUT_COLS, 1, 2},
    {RECALL_INPUT_BAR, 1537, 1, 1, 1, 1},
    {RECALL_OUTPUT_CH, 1699, RECALL_ROWS, 1, 1, 1},
    {RECALL_OUTPUT_GROUP, 1715, RECALL_ROWS, RECALL_OUTPUT_COLS, RECALL_OUTPUT_COLS, 1},
    {RECALL_OUTPUT_CH_ALL, 1795, 2, 1, 1, 1},
    {RECALL_OUTPUT_GROUP_ALL, 1797, 2, RECALL_OUTPUT_COLS, 1, 2},
    {RECALL_OUTPUT_BAR, 1698, 1, 1, 1, 1},
    {RECALL_GEQ, 1807, 12, 2, 2, 1},
    {RECALL_DCA, 1831, 6, 2, 2, 1},
    {RECALL_EFF, 1843, 4, 2, 2, 1},
    {RECALL_MUTE_MASTER, 1851, 1, 1, 1, 1},
    {RECALL_OTHER, 0, 0, 0, 0, 0},
    {RECALL_UNIT_ALL, 1852, 2, 1, 1, 1},
};

// Columns: ALL, ATT, EQ, GATE, COMP, FADER, SEND.
const int kRecallInputGroupBits[RECALL_INPUT_COLS] = {-1, 0, 1, 4, 5, 2, 3};
// Columns: ALL, EQ, COMP, FADER, TO MTRX (nibble bits).
const int kRecallOutputGroupBits[RECALL_OUTPUT_COLS] = {-1, 1, 0, 2, 3};

// The kind is used directly as the table index, so the rows must stay in enum order. Input group
// row 2, column 3 gives 1554 + 7 * 2 + 3 = 1571.
ui::UINT RecallCellId(RecallCellKind kind, int row, int col) {
  if (kind < 0 || kind >= RECALL_KIND_COUNT) return 0;
  const RecallCellIdRow& t = kRecallCellIds[kind];
  if (row < 0 || row >= t.rows || col < 0 || col >= t.cols) return 0;
  return t.first + static_cast<ui::UINT>(t.rowStride * row + t.colStride * col);
}

// Tries each cell of the table in turn. The RECALL_OTHER row has no rows or columns, so id 0
// matches nothing and falls through to the default cell.
RecallCell RecallCellOf(ui::UINT id) {
  for (const RecallCellIdRow& t : kRecallCellIds)
    for (int row = 0; row < t.rows; ++row)
      for (int col = 0; col < t.cols; ++col)
        if (RecallCellId(t.kind, row, col) == id) return {t.kind, row, col};
  return {};
}

bool IsHiddenInputRow(int ch) { return ch >= RECALL_MONO_INPUTS && ch % 2 == 1; }
bool IsHiddenOutputRow(int ch) { return ch >= RECALL_STEREO_FIRST && ch % 2 == 1; }
bool IsMatrixOutput(int ch) { return ch >= RECALL_MATRIX_FIRST && ch < RECALL_STEREO_FIRST; }

// A stereo pair shares one byte: channels 96 and 97 both give offset 96, 98 and 99 give 97.
int RecallInputGroupOffset(int ch) {
  return ch < RECALL_MONO_INPUTS ? ch : RG_STEREO_INPUTS + (ch - RECALL_MONO_INPUTS) / 2;
}

// Two neighbouring outputs share a byte, one nibble each: 48 and 49 both give 130. All four STEREO
// bus channels share byte 128.
int RecallOutputGroupOffset(int ch) {
  if (ch < RECALL_MATRIX_FIRST) return RG_MIX + ch / 2;
  if (ch < RECALL_STEREO_FIRST) return RG_MATRIX + (ch - RECALL_MATRIX_FIRST) / 2;
  return RG_STEREO;
}

bool RecallOutputHighNibble(int ch) { return ch >= RECALL_STEREO_FIRST ? ch >= RECALL_STEREO_B : ch % 2 == 1; }

// Both channels of a STEREO bus give the same bit, in the byte shared with the high DCA flags.
// Output 71 gives offset 24, bit 7.
void RecallOutputBit(int ch, int* offset, int* bit) {
  if (ch >= RECALL_STEREO_FIRST) {
    *offset = RB_DCA_HIGH_STEREO;
    *bit = ch >= RECALL_STEREO_B ? RB_STEREO_B_BIT : RB_STEREO_A_BIT;
  } else {
    *offset = RB_OUTPUTS + ch / 8;
    *bit = ch % 8;
  }
}

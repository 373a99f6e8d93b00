#pragma once
// The cells of the recall selection grid that SELECTIVE RECALL and RECALL SAFE share: their
// kinds, control ids, rows and columns, and where the grid's two byte blocks keep each flag.
#include <cstdint>

#include "platform/ui/window.h"

enum RecallCellKind : int {
  RECALL_INPUT_CH = 0,
  RECALL_INPUT_GROUP = 1,
  RECALL_UNIT = 2,
  RECALL_INPUT_CH_ALL = 3,
  RECALL_INPUT_GROUP_ALL = 4,
  RECALL_INPUT_BAR = 5,
  RECALL_OUTPUT_CH = 6,
  RECALL_OUTPUT_GROUP = 7,
  RECALL_OUTPUT_CH_ALL = 8,
  RECALL_OUTPUT_GROUP_ALL = 9,
  RECALL_OUTPUT_BAR = 10,
  RECALL_GEQ = 11,
  RECALL_DCA = 12,
  RECALL_EFF = 13,
  RECALL_MUTE_MASTER = 14,
  RECALL_OTHER = 15,
  RECALL_UNIT_ALL = 16,
  RECALL_KIND_COUNT = 17,
};

// A control of the grid by kind, row and column (row 0 SET ALL, 1 CLEAR ALL for the SET ALL /
// CLEAR ALL kinds).
struct RecallCell {
  RecallCellKind kind = RECALL_OTHER;
  int row = 0;
  int col = 0;
};

// Rows: a kind's first id, its rows and columns and how the id steps along them.
struct RecallCellIdRow {
  RecallCellKind kind;
  ui::UINT first;
  int rows;
  int cols;
  int rowStride;
  int colStride;
};
extern const RecallCellIdRow kRecallCellIds[RECALL_KIND_COUNT];

// The id of (kind, row, col), or 0 outside the kind's rows and columns.
ui::UINT RecallCellId(RecallCellKind kind, int row, int col);
// The cell a grid id stands for; kind RECALL_OTHER for any other id.
RecallCell RecallCellOf(ui::UINT id);

constexpr int RECALL_ROWS = 16;
constexpr int RECALL_INPUT_COLS = 7;
constexpr int RECALL_OUTPUT_COLS = 5;
constexpr int RECALL_GEQS = 24;
constexpr int RECALL_DCAS = 12;
constexpr int RECALL_EFFECTS = 8;
constexpr int RECALL_INPUTS = 112;
constexpr int RECALL_MONO_INPUTS = 96;
constexpr int RECALL_OUTPUTS = 76;
constexpr int RECALL_MATRIX_FIRST = 48;
constexpr int RECALL_STEREO_FIRST = 72;
constexpr int RECALL_STEREO_B = 74;
constexpr int RECALL_INPUT_LAST_FIRST = 96;
constexpr int RECALL_OUTPUT_LAST_FIRST = 60;
constexpr int RECALL_INPUT_TO_MTRX_COL = 4;
constexpr int RECALL_OUTPUT_TO_MTRX_COL = 4;
constexpr int RECALL_OUTPUT_FADER_COL = 3;
constexpr int RECALL_INPUT_SEND_COL = 6;

// Offsets in the channel selection block (29 bytes).
constexpr int RB_DCA_LOW = 0;
constexpr int RB_DCA_HIGH_STEREO = 1;
constexpr int RB_STEREO_A_BIT = 4;
constexpr int RB_STEREO_B_BIT = 5;
constexpr int RB_INPUTS = 2;
constexpr int RB_INPUT_BYTES = 14;
constexpr int RB_OUTPUTS = 16;
constexpr int RB_OUTPUT_BYTES = 9;
constexpr int RB_EFFECTS = 25;
constexpr int RB_GEQS = 26;
constexpr int RB_CHANNEL_BLOCK_SIZE = 29;
// Offsets in the group selection block (142 bytes).
constexpr int RG_STEREO_INPUTS = 96;
constexpr int RG_INPUT_BYTES = 104;
constexpr int RG_MIX = 104;
constexpr int RG_STEREO = 128;
constexpr int RG_UNUSED = 129;
constexpr int RG_MATRIX = 130;
constexpr int RG_OUTPUT_BYTES = 38;
constexpr int RG_GROUP_BLOCK_SIZE = 142;

// The flag bit each group column shows (-1: ALL, lit when the byte or nibble is 0).
extern const int kRecallInputGroupBits[RECALL_INPUT_COLS];
extern const int kRecallOutputGroupBits[RECALL_OUTPUT_COLS];

bool IsHiddenInputRow(int ch);    // the right channel of a stereo input
bool IsHiddenOutputRow(int ch);   // the second channel of a STEREO bus
bool IsMatrixOutput(int ch);
// Group block offset of an input's byte and of an output's byte, and whether the output's
// flags are in the high nibble.
int RecallInputGroupOffset(int ch);
int RecallOutputGroupOffset(int ch);
bool RecallOutputHighNibble(int ch);
// Channel block offset and bit of an output's ON/OFF flag.
void RecallOutputBit(int ch, int* offset, int* bit);

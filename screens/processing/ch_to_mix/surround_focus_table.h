#pragma once
// The SURR PRM page's cursor table. Rows: a control id and the control each cursor key moves
// to from it (up, down, left, right), -1 for no move.
#include <array>

struct FocusRow {
  int id;
  int up;
  int down;
  int left;
  int right;
};

constexpr int SURROUND_FOCUS_ROWS = 47;
extern const std::array<FocusRow, SURROUND_FOCUS_ROWS> SurroundFocusTable;

// The row of an id, null when it has none.
const FocusRow* FindFocusRow(const FocusRow* rows, int count, int id);
// A row's entry for a key (0 up, 1 down, 2 right, 3 left); -1 for any other key.
int FocusRowTarget(const FocusRow& row, int key);

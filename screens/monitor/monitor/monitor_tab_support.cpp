/*
 * Gives the monitor tabs their common access to the setup data and the arithmetic of the
 * assignment grids. Each read or write asks for the store again; without one, reads give 0 and
 * writes do nothing. GridOf takes a control id apart into block, column and row, GridStep moves
 * that place by one key, and GridId turns it back into an id. GridRect places the same column and
 * row on screen, so the arrow keys follow the layout that is drawn.
 */
#include "screens/monitor/monitor/monitor_tab_support.h"

#include <cstdio>

#include "controls/base/button.h"
#include "data/maps/patch_layout.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace montab {

namespace {
// Stands for a missing store as well as a source without a port, so both end in "NO ASSIGN".
constexpr int kNoOutputPort = 65535;
constexpr int kGridColumnPitch = 32;
constexpr int kGridRowPitch = 18;
constexpr int kGridGroupGap = 8;
constexpr int kGridGroupRows = 6;
constexpr int kGridButtonWidth = 31;
constexpr int kGridButtonHeight = 17;
}  // namespace

CSystemData* Store() { return CSystemData::Instance(); }

int Cs(int address) {
  const CSystemData* sd = Store();
  return sd ? sd->GetConsoleSetupByte(address, 0) : 0;
}

int CsBit(int address, int bit) { return (Cs(address) >> bit) & 1; }

int Cm(int address) {
  const CSystemData* sd = Store();
  return sd ? sd->GetCommonSetupByte(address) : 0;
}

void WriteCsBit(int address, int bit, int value) {
  if (CSystemData* sd = Store()) sd->SetConsoleSetupBit(address, bit, value ? 1 : 0, 0);
}

// The mask turns a negative value into its byte form: -96 is stored as 160, and the reader has to
// sign-extend it again.
void WriteCsByte(int address, int value) {
  if (CSystemData* sd = Store()) sd->SetConsoleSetupByte(address, value & 0xFF, 0);
}

void ShowOnOff(CCButton& button, int on) {
  button.SetState(on ? 1 : 0, false);
  button.SetText(on ? "ON" : "OFF");
}

void OutputPortOf(int source, char* text, int size) {
  const CSystemData* sd = Store();
  const int index = sd ? sd->FindOutputPatchIndex(source) : kNoOutputPort;
  // This return also covers a null store, so sd can be used without a check below.
  if (index == kNoOutputPort) {
    std::snprintf(text, static_cast<size_t>(size), "NO ASSIGN");
    return;
  }
  char name[DISPLAY_NAME_SIZE] = "";
  int unassigned = 0;
  sd->GetOutputPortName(index, name, &unassigned);
  std::snprintf(text, static_cast<size_t>(size), "%s", name);
}

bool TouchesOutputPorts(int first, int length) {
  // One step per two-byte word; a length of 0 or less finds nothing.
  for (int a = first; a < first + length; a += 2) {
    if (a >= PATCH_OUTPUT_PORTS && a < PATCH_EFFECT_INPUTS) return true;
  }
  return false;
}

GridPlace GridOf(ui::UINT id, ui::UINT mixFirst, ui::UINT matrixFirst) {
  GridPlace g;
  int k = -1;
  if (id >= mixFirst && id < mixFirst + GRID_MIXES) {
    k = static_cast<int>(id - mixFirst);
    g.block = k / GRID_BLOCK_SIZE;
  } else if (id >= matrixFirst && id < matrixFirst + GRID_MATRICES) {
    k = static_cast<int>(id - matrixFirst);
    g.block = GRID_MATRIX_BLOCK;
  }
  if (k >= 0) {
    // With MIX 30, k is 29: block 1, column 1, row (29 % 24) / 2 = 2. A foreign id leaves block at
    // -1.
    g.column = k % 2;
    g.row = (k % GRID_BLOCK_SIZE) / 2;
  }
  return g;
}

// The inverse of GridOf; the block must be 0 to 2, since -1 would give an id outside the grid.
ui::UINT GridId(const GridPlace& g, ui::UINT mixFirst, ui::UINT matrixFirst) {
  const ui::UINT k = static_cast<ui::UINT>(2 * g.row + g.column);
  return g.block == GRID_MATRIX_BLOCK ? matrixFirst + k : mixFirst + GRID_BLOCK_SIZE * static_cast<ui::UINT>(g.block) + k;
}

ui::UINT GridStep(const GridPlace& g, ui::WPARAM key, ui::UINT mixFirst, ui::UINT matrixFirst) {
  GridPlace to = g;
  switch (key) {
    case KEY_UP:
      if (g.row == 0) return 0;
      --to.row;
      break;
    case KEY_DOWN:
      if (g.row == GRID_ROWS - 1) return 0;
      ++to.row;
      break;
    case KEY_RIGHT:
      if (g.column == 1 && g.block == GRID_MATRIX_BLOCK) return 0;
      // Crossing a block edge keeps the row: Right from MIX 2 lands on MIX 25.
      if (g.column == 1) ++to.block;
      to.column = 1 - g.column;
      break;
    case KEY_LEFT:
      if (g.column == 0 && g.block == 0) return 0;
      if (g.column == 0) --to.block;
      to.column = 1 - g.column;
      break;
    default: return 0;
  }
  return GridId(to, mixFirst, matrixFirst);
}

ui::Rect GridRect(int blockX, int top, int column, int row) {
  const int left = blockX + kGridColumnPitch * column;
  // Row 5 starts 90 below the top, row 6 at 108 + 8 = 116.
  const int y = top + kGridRowPitch * row + (row >= kGridGroupRows ? kGridGroupGap : 0);
  // Button rectangles are inclusive.
  return {left, y, left + kGridButtonWidth - 1, y + kGridButtonHeight - 1};
}

}  // namespace montab

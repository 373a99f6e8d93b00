#pragma once
// What the TALKBACK, OSCILLATOR, 2TR IN and ST OUT DIGITAL tabs share: reads and writes of the
// Console Setup A and Common Setup images, the ON / OFF switch face, the output port a source
// is patched to, and the MIX / MATRIX assignment grids of TALKBACK and OSCILLATOR (the same
// shape on both: two MIX blocks and one MATRIX block of 2 columns x 12 rows).
#include <cstdint>

#include "platform/ui/window.h"

class CCButton;
class CSystemData;

namespace montab {

CSystemData* Store();
// Console Setup A and Common Setup bytes; 0 without a store.
int Cs(int address);
int CsBit(int address, int bit);
int Cm(int address);
void WriteCsBit(int address, int bit, int value);
void WriteCsByte(int address, int value);

// A switch shown on with "ON" or off with "OFF", without notification.
void ShowOnOff(CCButton& button, int on);

// The display name of the first output port patched from `source`, "NO ASSIGN" for none.
void OutputPortOf(int source, char* text, int size);
// True when a Patch data change [first, first + length) touches an output port word that
// decides where TB OUT and OSC OUT go.
bool TouchesOutputPorts(int first, int length);

// ---- The assignment grids ---------------------------------------------------------------
constexpr int GRID_MIXES = 48;
constexpr int GRID_MATRICES = 24;
constexpr int GRID_ROWS = 12;
constexpr int GRID_BLOCK_SIZE = 24;
constexpr int GRID_MATRIX_BLOCK = 2;

struct GridPlace {
  int block = -1;   // 0 MIX 1-24, 1 MIX 25-48, 2 MATRIX; -1 not a grid button
  int column = 0;   // 0 left (odd numbers), 1 right
  int row = 0;
};
// Where a button of the grid whose MIX 1 is `mixFirst` and MATRIX 1 `matrixFirst` sits.
GridPlace GridOf(ui::UINT id, ui::UINT mixFirst, ui::UINT matrixFirst);
ui::UINT GridId(const GridPlace& place, ui::UINT mixFirst, ui::UINT matrixFirst);
// The move of an arrow key inside the grid; 0 when the key leaves it (Up from row 0, Down
// from row 11, Left from MIX block 0 column 0, Right from MATRIX column 1).
ui::UINT GridStep(const GridPlace& place, ui::WPARAM key, ui::UINT mixFirst, ui::UINT matrixFirst);
// A button's rectangle: block origin x, first row top, 31 x 17, 32 px columns, 18 px rows and
// 8 more after the sixth.
ui::Rect GridRect(int blockX, int top, int column, int row);

}  // namespace montab

#pragma once
// The unit pictures of the conflict and select popups. A picture index is row * 8 + column;
// the column is the unit kind, the row the look: 0 plain, 1 on yellow, 2 on red.
#include <array>

// Columns: the unit kinds of a slot.
constexpr int UNIT_PICTURE_ANALOG_IN = 0;     // types 0-2
constexpr int UNIT_PICTURE_DIGITAL_IN_LOW = 1;  // type 7
constexpr int UNIT_PICTURE_DIGITAL_IN_HIGH = 2; // type 8
constexpr int UNIT_PICTURE_NO_INPUT = 3;
constexpr int UNIT_PICTURE_ANALOG_OUT = 4;    // types 3-4
constexpr int UNIT_PICTURE_DIGITAL_OUT_LOW = 5; // type 5
constexpr int UNIT_PICTURE_DIGITAL_OUT_HIGH = 6;// type 6
constexpr int UNIT_PICTURE_NO_OUTPUT = 7;
constexpr int UNIT_PICTURE_KINDS = 8;

// Rows.
constexpr int UNIT_PICTURE_PLAIN = 0;
constexpr int UNIT_PICTURE_YELLOW = 8;
constexpr int UNIT_PICTURE_RED = 16;

constexpr int UNIT_PICTURE_BLANK = 540;   // no unit, and any index outside the table

// Bitmap ids by picture index: rows plain, yellow, red; columns as above.
constexpr std::array<int, 24> UnitPictureTable = {
    544, 541, 543, 540, 539, 542, 538, 540,
    572, 574, 576, 540, 573, 575, 577, 540,
    570, 567, 571, 540, 566, 568, 565, 540,
};

inline int UnitPictureBitmap(int index) {
  return index >= 0 && index < static_cast<int>(UnitPictureTable.size()) ? UnitPictureTable[index] : UNIT_PICTURE_BLANK;
}

// The column of a configured or detected unit type: its own unit kind, also on the other
// side (the caller marks that red); none and unknown are the side's (0 input, 1 output) no unit.
int UnitPictureKind(int type, int isOutput);

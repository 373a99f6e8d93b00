#pragma once
// Offsets of the user's names in the Name area (and in a name memory of the same layout).
#include <cstdint>

constexpr int NAME_RECORD_SIZE = 2560;
constexpr int NAME_SHORT_SIZE = 4;
constexpr int NAME_LONG_SIZE = 8;
// Where each run of names starts.
constexpr int NAME_DCA_FIRST = 20;
constexpr int NAME_INPUT_SHORT_FIRST = 212;
constexpr int NAME_OUTPUT_SHORT_FIRST = 660;
constexpr int NAME_INPUT_LONG_FIRST = 1024;
constexpr int NAME_OUTPUT_LONG_FIRST = 1920;

// 0 for a channel, output or group outside its range.
int InputNameOffset(int channel, int longName);
int OutputNameOffset(int output, int longName);
int DcaNameOffset(int group);
// The start of the field run that holds `offset`, with the index inside the run and the
// field size; -1 in all three outside the runs.
int NameOffsetToIndex(int offset, int* index, int* fieldSize);
// Whether a write of `length` bytes from `address` reaches the `size` bytes at `offset`; offset 0
// (what the offset functions give outside their ranges) is reached by nothing.
bool NameWriteReaches(int address, int length, int offset, int size);
// A copy of `source` with the input names of CH 1-96 in vertical pair order and a new trailer.
void BuildReorderedNameRecord(uint8_t* destination, const uint8_t* source);

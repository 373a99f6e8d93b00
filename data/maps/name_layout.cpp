/*
 * Converts between name numbers and byte offsets in the Name record, and builds a reordered copy
 * of a record. The forward functions add field size times number to a run's start, and kRuns
 * serves the way back. The reordering uses the forward functions for both its source and its
 * destination.
 */
#include "data/maps/name_layout.h"

#include <cstring>

#include "data/accessors/param_access.h"
#include "data/records/block_trailer.h"

namespace {

// The end is exclusive. The two single fields match only at their first byte, so offsets 1-3 and
// 5-19 belong to no run.
struct NameRun {
  int first, end, fieldSize;
  bool indexed;   // the two single fields at 0 and 4 have no index
};
constexpr NameRun kRuns[] = {
    {0, 1, 4, false},       {4, 5, 16, false},      {20, 116, 8, true},    {116, 212, 8, true},
    {212, 660, 4, true},    {660, 1024, 4, true},   {1024, 1920, 8, true}, {1920, 2556, 8, true},
};

constexpr int kTrailer = 2556;
constexpr char kTag[] = "NM";

}  // namespace

int InputNameOffset(int ch, int longName) {
  if (!param::IsInputChannel(ch)) return 0;
  return longName ? NAME_INPUT_LONG_FIRST + NAME_LONG_SIZE * ch : NAME_INPUT_SHORT_FIRST + NAME_SHORT_SIZE * ch;
}

int OutputNameOffset(int ch, int longName) {
  if (!param::IsOutputChannel(ch)) return 0;
  return longName ? NAME_OUTPUT_LONG_FIRST + NAME_LONG_SIZE * ch : NAME_OUTPUT_SHORT_FIRST + NAME_SHORT_SIZE * ch;
}

int DcaNameOffset(int n) { return n >= 0 && n < DCA_GROUPS ? NAME_DCA_FIRST + NAME_LONG_SIZE * n : 0; }

// An offset inside a field rounds down to that field: 1045 gives run 1024, index 21 / 8 = 2.
int NameOffsetToIndex(int offset, int* index, int* fieldSize) {
  for (const NameRun& run : kRuns) {
    if (offset < run.first || offset >= run.end) continue;
    *index = run.indexed ? (offset - run.first) / run.fieldSize : -1;
    *fieldSize = run.fieldSize;
    return run.first;
  }
  *index = -1;
  *fieldSize = -1;
  return -1;
}

bool NameWriteReaches(int address, int length, int offset, int size) {
  // Both ranges are half open: 4 bytes from 210 reach a name at 212, but 2 bytes do not.
  return offset > 0 && address < offset + size && offset < address + length;
}

// The buffers must not overlap: slot 1 is overwritten with name 48 before slot 2 reads name 1.
void BuildReorderedNameRecord(uint8_t* destination, const uint8_t* source) {
  std::memcpy(destination, source, NAME_RECORD_SIZE);
  for (int i = 0; i < INPUT_MONO_CHANNELS; ++i) {
    // Pairing order 0, 48, 1, 49, ... 47, 95.
    int c = (i % 2 == 0) ? i / 2 : INPUT_MONO_CHANNELS / 2 + i / 2;
    std::memcpy(destination + InputNameOffset(i, 0), source + InputNameOffset(c, 0), NAME_SHORT_SIZE);
    std::memcpy(destination + InputNameOffset(i, 1), source + InputNameOffset(c, 1), NAME_LONG_SIZE);
  }
  // Summed after the reordering, so that the trailer matches the moved names; it is stored high
  // byte first.
  uint16_t sum = BlockChecksum(destination, kTrailer);
  destination[kTrailer] = static_cast<uint8_t>(kTag[0]);
  destination[kTrailer + 1] = static_cast<uint8_t>(kTag[1]);
  destination[kTrailer + 2] = static_cast<uint8_t>(sum >> 8);
  destination[kTrailer + 3] = static_cast<uint8_t>(sum);
}

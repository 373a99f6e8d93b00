#pragma once
// The Unit address ranges the patch pages' data-change refreshes look at.
#include "data/io/port_names.h"

// A Patch write of this many bytes or more refreshes a page completely.
constexpr int PATCH_BLOCK_WRITE = 3;

namespace patchrefresh {
constexpr int kCardTypesFirst = 20;    // the card types of the units, 8 per unit slot
constexpr int kCardTypesEnd = 148;
constexpr int kInputUnits = 10;
constexpr int kOutputUnits = 6;
constexpr int kOutputUnitNamesFirst = UNIT_NAME_FIRST + kInputUnits * UNIT_NAME_SIZE;
constexpr int kInputPortRecordsFirst = 148;   // one 38-byte record per input port pair
constexpr int kInputPortRecordsEnd = 528;
constexpr int kInputPortRecordSize = 38;
}  // namespace patchrefresh

inline bool IsUnitCardTypeAddress(int address) {
  return address >= patchrefresh::kCardTypesFirst && address < patchrefresh::kCardTypesEnd;
}
// The input unit names and the input port name records.
inline bool IsInputUnitNameAddress(int address) {
  using namespace patchrefresh;
  return (address >= UNIT_NAME_FIRST && address < kOutputUnitNamesFirst) ||
         (address >= INPUT_PORT_NAMES_FIRST && address < OUTPUT_PORT_NAMES_FIRST);
}
// The output unit names and the output port name records.
inline bool IsOutputUnitNameAddress(int address) {
  using namespace patchrefresh;
  return (address >= kOutputUnitNamesFirst && address < kOutputUnitNamesFirst + kOutputUnits * UNIT_NAME_SIZE) ||
         (address >= OUTPUT_PORT_NAMES_FIRST && address < OUTPUT_PORT_NAMES_FIRST + kOutputUnits * PORT_NAME_BLOCK_SIZE);
}
// The first two bytes of an input port record: the bits the input grid's headers show.
inline bool IsInputPortHeaderBitAddress(int address) {
  using namespace patchrefresh;
  return address >= kInputPortRecordsFirst && address < kInputPortRecordsEnd &&
         (address - kInputPortRecordsFirst) % kInputPortRecordSize <= 1;
}

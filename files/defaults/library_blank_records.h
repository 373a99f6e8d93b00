#pragma once
// The blank record of each library with records of its own: what an empty entry holds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/defaults/library_init.h"

// Bytes of a blank record that are not zero, from `at` on.
struct BlankRun {
  size_t at;
  std::span<const uint8_t> bytes;
};

struct BlankRecordLayout {
  BuiltInLibrary library;
  size_t recordSize;
  std::span<const BlankRun> runs;
};

const BlankRecordLayout& BlankRecordOf(BuiltInLibrary library);

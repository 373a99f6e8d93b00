/*
 * Fixes the shape of the 256-row sample name table: an eight-character and a four-character name
 * per row, plus terminators.
 */
#pragma once
#include <array>
#include <cstddef>

constexpr size_t kSampleNameRows = 256;
constexpr size_t kSampleLongNameSize = 8;
constexpr size_t kSampleShortNameSize = 4;

struct SampleName {
  char longName[kSampleLongNameSize + 1];
  char shortName[kSampleShortNameSize + 1];
};

extern const std::array<SampleName, kSampleNameRows> kDefaultSampleNames;

// The sample name tables that name channels when the console offers its list of names.
#include <cstring>

#include "files/defaults/default_contents.h"
#include "files/defaults/sample_name_table.h"

void BuildDefaultSampleLongNames(uint8_t* table) {
  for (size_t row = 0; row < kSampleNameRows; ++row) {
    std::memcpy(table + kSampleLongNameSize * row, kDefaultSampleNames[row].longName, kSampleLongNameSize);
  }
}

void BuildDefaultSampleShortNames(uint8_t* table) {
  for (size_t row = 0; row < kSampleNameRows; ++row) {
    std::memcpy(table + kSampleShortNameSize * row, kDefaultSampleNames[row].shortName, kSampleShortNameSize);
  }
}

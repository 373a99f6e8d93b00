#pragma once
// The fixed meter blocks some pages show: by display function and page, the request
// address of the block (4096 + 256 × row, the low byte may carry a channel or page).
#include <span>

enum class MeterBlockRule {
  Fixed,            // base
  PlusPage,         // base + page
  PlusInput,        // base + selected input channel
  PlusOutputRow,    // base + output on the MIX row, +256 MATRIX row, +512 STEREO row
  AlternativeWhenE, // alternative when Console Setup A byte 90 is nonzero, else base
  PagesOfRows,      // base + 256 × page
  MeterScreen,      // the METER function's pages 0 and 1: by page and Engine Setup byte 158
  BusSelect,        // base + 512 × bit 63.0 + 256 × bit 63.1 of Console Setup A
  WhenSurround,     // base only when bit 63.2 of Console Setup A is set
  ListedByPage,     // the entry of `list` for the page
};

struct PageMeterBlock {
  int function;
  int firstPage;
  int lastPage;   // PAGE_ANY_ABOVE: this page and every later one
  MeterBlockRule rule;
  int base;
  int alternative;   // AlternativeWhenE, the second value of MeterScreen
};

constexpr int PAGE_ANY_ABOVE = 255;

extern const std::span<const PageMeterBlock> PageMeterBlockTable;
// Function 19's pages 2-11, in page order.
extern const std::span<const int> DynamicsPageMeterBlocks;

#pragma once
// The ternary raster operation: bit i of the code's third byte is the result for the
// combination i = P*4 + S*2 + D of pattern, source and destination bits.
#include <cstdint>

namespace ui {

constexpr uint32_t ApplyRasterOp(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  const uint32_t table = (rop >> 16) & 0xFF;
  uint32_t result = 0;
  for (uint32_t i = 0; i < 8; ++i) {
    if ((table >> i) & 1) result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result;
}

// Whether the operation reads the source at all (PatBlt takes only those that do not).
constexpr bool RasterOpUsesSource(uint32_t rop) {
  const uint32_t table = (rop >> 16) & 0xFF;
  return ((table >> 2) & 0x33) != (table & 0x33);
}

}  // namespace ui

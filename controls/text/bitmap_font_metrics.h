#pragma once
// Per-glyph sizes of the two proportional bitmap fonts, codes 0x00-0xAF.
#include <array>
#include <cstdint>

namespace fontmetrics {

constexpr int kGlyphCount = 0xB0;

// Font 4: the height and the advance of every glyph 0x00-0xAF, sixteen codes a row.
inline constexpr uint8_t kHugeHeights[kGlyphCount] = {
    2,  16, 16, 8,  8,  9,  9,  2,  2,  2,  2,  2,  2,  2,  2,  2,    // 0x00
    9,  9,  10, 10, 9,  9,  9,  9,  2,  2,  2,  2,  18, 18, 17, 17,   // 0x10
    25, 21, 8,  21, 23, 21, 21, 7,  21, 21, 19, 19, 24, 14, 21, 21,   // 0x20
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 20, 23, 20, 20, 20, 21,   // 0x30
    22, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,   // 0x40
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,   // 0x50
    8,  21, 21, 21, 21, 21, 21, 27, 21, 21, 27, 21, 21, 21, 21, 21,   // 0x60
    27, 27, 21, 21, 21, 21, 21, 21, 21, 27, 21, 21, 21, 21, 9,  2,    // 0x70
    7,  7,  17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17,   // 0x80
    17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 8,  8,  8,  8,  2,  2,    // 0x90
    15, 15, 15, 15, 15, 15, 15, 15, 2,  2,  2,  2,  2,  2,  2,  2,    // 0xA0
};
inline constexpr uint8_t kHugeWidths[kGlyphCount] = {
    2,  10, 10, 18, 18, 8,  8,  2,  2,  2,  2,  2,  2,  2,  2,  2,    // 0x00
    5,  8,  7,  6,  8,  8,  8,  8,  2,  2,  2,  2,  17, 17, 18, 18,   // 0x10
    13, 8,  12, 18, 16, 21, 20, 8,  11, 11, 15, 15, 8,  15, 8,  11,   // 0x20
    16, 13, 16, 16, 16, 16, 16, 16, 16, 16, 8,  8,  18, 17, 18, 19,   // 0x30
    21, 21, 19, 20, 19, 17, 16, 21, 18, 8,  15, 19, 16, 21, 18, 22,   // 0x40
    17, 22, 19, 19, 18, 18, 19, 23, 21, 18, 18, 10, 11, 10, 14, 17,   // 0x50
    8,  15, 17, 16, 17, 17, 11, 17, 16, 8,  9,  16, 8,  20, 16, 17,   // 0x60
    17, 17, 14, 16, 11, 16, 17, 23, 18, 17, 15, 12, 7,  12, 18, 2,    // 0x70
    15, 14, 14, 13, 14, 13, 8,  8,  14, 13, 6,  11, 6,  9,  14, 13,   // 0x80
    6,  12, 6,  4,  6,  11, 6,  4,  6,  11, 5,  6,  7,  7,  2,  2,    // 0x90
    10, 13, 10, 12, 9,  11, 10, 11, 2,  2,  2,  2,  2,  2,  2,  2,    // 0xA0
};

// Font 5 holds digits and signs: every glyph 8 high, most of them 2 wide.
constexpr uint8_t kDigitGlyphHeight = 8;
constexpr uint8_t kDigitNarrowWidth = 2;

constexpr std::array<uint8_t, kGlyphCount> MakeDigitHeights() {
  std::array<uint8_t, kGlyphCount> h{};
  for (auto& v : h) v = kDigitGlyphHeight;
  return h;
}

constexpr std::array<uint8_t, kGlyphCount> MakeDigitWidths() {
  std::array<uint8_t, kGlyphCount> w{};
  for (auto& v : w) v = kDigitNarrowWidth;
  w[0x08] = 4;                  // plus-minus
  w[0x10] = 5;                  // the two halves of infinity
  w[0x11] = 5;
  w['+'] = 4;
  w['-'] = 4;
  w['0'] = 5;
  w['1'] = 4;
  for (int c = '2'; c <= '9'; ++c) w[c] = 5;
  return w;
}

inline constexpr auto kDigitHeights = MakeDigitHeights();
inline constexpr auto kDigitWidths = MakeDigitWidths();

}  // namespace fontmetrics

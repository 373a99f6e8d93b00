/*
 * Builds the table of pairs during compilation, crossing four fonts with nine colours and
 * appending the two single pairs.
 */
#include "controls/text/font_colour_pair_table.h"

#include "controls/text/bitmap_font_table.h"

namespace {

constexpr int kColoursPerFont = 9;
// Red is in the low byte, so 0xFFFF80 has red 0x80.
constexpr std::array<ui::COLORREF, kColoursPerFont> kColours = {
    0xFFFFFF,   // white
    0x808080,   // grey
    0xFFFF80,   // light cyan
    0x42FF52,   // green
    0x0080FF,   // orange
    0x00FFFF,   // yellow
    0x000000,   // black
    0x0000FF,   // red
    0x800080,   // purple
};
constexpr std::array<int, 4> kGroupFonts = {FONT_SMALL, FONT_NORMAL, FONT_LARGE, FONT_HUGE};

constexpr std::array<FontColourPair, FONT_COLOUR_PAIR_COUNT> MakePairs() {
  std::array<FontColourPair, FONT_COLOUR_PAIR_COUNT> pairs{};
  for (size_t g = 0; g < kGroupFonts.size(); ++g) {
    // Pair 24 is g = 2, k = 6: the large font in black.
    for (int k = 0; k < kColoursPerFont; ++k) pairs[g * kColoursPerFont + k] = {kGroupFonts[g], kColours[k]};
  }
  pairs[36] = {FONT_DIGITS, 0xFFFFFF};
  pairs[37] = {FONT_VERTICAL, 0x000000};
  return pairs;
}

}  // namespace

const std::array<FontColourPair, FONT_COLOUR_PAIR_COUNT> FontColourPairTable = MakePairs();

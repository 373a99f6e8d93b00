#pragma once
// The looks of text: a bitmap font and a colour, chosen by pair index. Pairs 9g + k combine
// font 0, 1, 2 or 4 (g = 0-3) with colour k; pair 36 is the digits font in white, pair 37 the
// vertical font in black.
#include <array>
#include <cstdint>

#include "platform/ui/geometry.h"

struct FontColourPair {
  int32_t font;
  ui::COLORREF colour;
};

constexpr int FONT_COLOUR_PAIR_COUNT = 38;
// Pairs from here on lay the text out vertically.
constexpr int FIRST_VERTICAL_PAIR = 37;

extern const std::array<FontColourPair, FONT_COLOUR_PAIR_COUNT> FontColourPairTable;

// The pairs the controls use by name.
constexpr int PAIR_FONT1_WHITE = 9;
constexpr int PAIR_FONT1_GREY = 10;
constexpr int PAIR_FONT1_LIGHT_CYAN = 11;
constexpr int PAIR_FONT1_ORANGE = 13;
constexpr int PAIR_FONT1_YELLOW = 14;
constexpr int PAIR_FONT1_BLACK = 15;
constexpr int PAIR_FONT1_RED = 16;
constexpr int PAIR_FONT2_WHITE = 18;
constexpr int PAIR_FONT2_BLACK = 24;

#pragma once
// The display functions and the captions of their pages. Function f (0-23) is the low 7 bits
// of Console Setup byte 92; 24 is the function menu. Two caption tables: the first for pair
// mode 0 (Common Setup byte 45), the second names the channel pairs of the other pair mode.
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/maps/setup_addresses.h"

constexpr int FUNCTION_PAGE_MAX = 12;
// Display functions 8-15 edit outputs, 16-23 inputs; 15 and 23 are the CH VIEW screens.
constexpr int FUNCTION_OUTPUT_FIRST = 8;
constexpr int FUNCTION_OUTPUT_LAST = 15;
constexpr int FUNCTION_INPUT_FIRST = 16;
constexpr int FUNCTION_INPUT_LAST = 23;
constexpr int FUNCTION_OUTPUT_CH_VIEW = 15;
constexpr int FUNCTION_INPUT_CH_VIEW = 23;

// The names of the display functions 0-23 and of the function menu (24).
constexpr int FUNCTION_NAME_COUNT = 25;
extern const char* const FunctionNameTable[FUNCTION_NAME_COUNT];

// Pages of each function 0-23.
extern const std::array<uint8_t, FUNCTION_COUNT> FunctionPageCount;

using FunctionCaptions = std::array<std::array<const char*, FUNCTION_PAGE_MAX>, FUNCTION_COUNT>;
extern const std::array<FunctionCaptions, 2> FunctionCaptionTable;

// The caption of page `page` of function `function` in the table of `pairMode` (0: the first),
// or null where the function has no such page.
const char* FunctionCaption(int pairMode, int function, int page);
// The page count of a function, 0 for the function menu and for numbers past it.
int PageCountOf(int function);

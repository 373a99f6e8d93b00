#pragma once
// The display functions and the captions of their pages. Function f (0-23) is the low 7 bits
// of Console Setup byte 92; 24 is the function menu. Two caption tables: the first for pair
// mode 0 (Common Setup byte 45), the second names the channel pairs of the other pair mode.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int FUNCTION_COUNT = 24;
constexpr int FUNCTION_MENU = 24;
constexpr int FUNCTION_PAGE_MAX = 12;

// Console Setup A bytes of the function and pages.
constexpr int CS_FUNCTION = 92;          // bit 7: a repeated request steps back
constexpr int CS_FUNCTION_PAGE = 64;     // + f: the page of function f
constexpr int CS_LAST_FUNCTION = 406;    // the function last left
constexpr int CS_LAST_PAGE = 407;        // and its page
constexpr int FUNCTION_NUMBER_MASK = 0x7F;
constexpr int FUNCTION_STEP_BACK = 0x80;

// Pages of each function 0-23.
extern const std::array<uint8_t, FUNCTION_COUNT> FunctionPageCount;

using FunctionCaptions = std::array<std::array<const char*, FUNCTION_PAGE_MAX>, FUNCTION_COUNT>;
extern const std::array<FunctionCaptions, 2> FunctionCaptionTable;

// The caption of page `page` of function `function` in the table of `pairMode` (0: the first),
// or null where the function has no such page.
const char* FunctionCaption(int pairMode, int function, int page);
// The page count of a function, 0 for the function menu and for numbers past it.
int PageCountOf(int function);

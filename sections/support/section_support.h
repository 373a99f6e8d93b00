#pragma once
// What the dynamics, delay and GEQ sections add to the screen side: the display functions
// they tell apart, the selected channel of a side, and the live Scene bytes the graphs read.
#include <cstdint>

#include "sections/support/screen_side.h"

constexpr int FUNCTION_OUTPUT_DELAY = 12;
constexpr int FUNCTION_INPUT_DYNAMICS = 16;
constexpr int FUNCTION_INPUT_DELAY = 20;

// The selected channel of a side (0 input, 1 output).
inline int SelectedChannelOfSide(int output) { return output ? SelectedOutputChannel() : SelectedInputChannel(); }
// The live Scene image from `address` on (null without a store or past its end).
const uint8_t* SceneBytes(int address);

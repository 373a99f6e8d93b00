#pragma once
// What the parameter sections share about the console around them: the current display
// function and the selected channels, read from Console Setup A.
#include "app/function_captions.h"

// Display functions the sections tell apart.
constexpr int FUNCTION_OUTPUT_DELAY = 12;
constexpr int FUNCTION_INPUT_FIRST = 16;   // 16-23 are the input side's functions
constexpr int FUNCTION_INPUT_LAST = 23;
constexpr int FUNCTION_INPUT_DYNAMICS_FIRST = 16;
constexpr int FUNCTION_INPUT_DELAY = 20;
constexpr int FUNCTION_INPUT_CH_VIEW = 23;

// Console Setup A bytes of the selected channel of each side.
constexpr int CS_SELECTED_INPUT = 132;
constexpr int CS_SELECTED_OUTPUT = 137;

int CurrentFunction();
inline bool IsInputFunction(int function) { return function >= FUNCTION_INPUT_FIRST && function <= FUNCTION_INPUT_LAST; }
// The selected channel of a side (0 input, 1 output).
int SelectedChannel(int output);

#pragma once
// What the parameter sections share about the console around them: the current display
// function, the selected channel of a side, and the live Scene bytes the graphs read.
#include <cstdint>

// Display functions the sections tell apart (the low 7 bits of Console Setup A byte 92).
constexpr int FUNCTION_OUTPUT_DELAY = 12;
constexpr int FUNCTION_INPUT_DYNAMICS = 16;
constexpr int FUNCTION_INPUT_DELAY = 20;

int DisplayFunction();
// 16-23 are the input side's functions.
bool IsInputSideFunction(int function);
// The selected channel of a side (0 input, 1 output).
int SelectedChannelOfSide(int output);
// The live Scene image from `address` on (null without a store or past its end).
const uint8_t* SceneBytes(int address);

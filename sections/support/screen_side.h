#pragma once
// Which side of the console the current screen edits, and the channels selected on each side,
// as the sections read them from the console's Console Setup.
constexpr int CS_FUNCTION_BYTE = 92;
constexpr int CS_FUNCTION_MASK = 0x7F;
constexpr int CS_SELECTED_INPUT = 132;
constexpr int CS_SELECTED_OUTPUT = 137;
// Display functions 8-15 edit outputs, 16-23 inputs; 15 and 23 are the CH VIEW screens.
constexpr int FUNCTION_OUTPUT_FIRST = 8;
constexpr int FUNCTION_OUTPUT_LAST = 15;
constexpr int FUNCTION_INPUT_FIRST = 16;
constexpr int FUNCTION_INPUT_LAST = 23;
constexpr int FUNCTION_OUTPUT_CH_VIEW = 15;
constexpr int FUNCTION_INPUT_CH_VIEW = 23;

int CurrentFunction();
bool OnInputScreen();
bool OnOutputScreen();
int SelectedInputChannel();
int SelectedOutputChannel();

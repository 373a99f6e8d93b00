#pragma once
// The value texts of the oscillator's knobs: the 121 frequency codes (1/12 octave from 20 Hz
// to 20 kHz) and the LEVEL, WIDTH and INTERVAL values. A byte outside a knob's range shows
// the nearest end; a frequency code outside 4-124 shows "-----".
#include <array>

constexpr int OSC_FREQ_CODE_FIRST = 4;
constexpr int OSC_FREQ_CODE_LAST = 124;
constexpr int OSC_FREQ_CODES = OSC_FREQ_CODE_LAST - OSC_FREQ_CODE_FIRST + 1;
constexpr int OSC_VALUE_TEXT_SIZE = 16;   // five characters and a NUL, with room
constexpr int OSC_LEVEL_FLOOR = -96;
constexpr int OSC_WIDTH_MAX = 99;
constexpr int OSC_INTERVAL_MAX = 29;

// Codes 4-124 in order.
extern const std::array<const char*, OSC_FREQ_CODES> OscFrequencyTexts;

const char* OscFrequencyText(int code);
// The stored byte clamped into the knob's range.
int OscLevelOf(int stored);     // signed -96..0
int OscWidthOf(int stored);     // 0-99
int OscIntervalOf(int stored);  // 0-29
// "-96" ... "  0"; "0.1" ... "9.9", "10"; " 1" ... "30". `text` holds OSC_VALUE_TEXT_SIZE.
void OscLevelText(int stored, char* text);
void OscWidthText(int stored, char* text);
void OscIntervalText(int stored, char* text);

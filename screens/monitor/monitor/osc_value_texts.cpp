/*
 * Turns stored oscillator bytes into the values and short texts shown at the knobs. The level,
 * width and interval texts first pass the byte through its clamp function, so text and knob
 * position agree even for a byte out of range. Frequencies are looked up in a table whose first
 * entry belongs to code 4, not 0.
 */
#include "screens/monitor/monitor/osc_value_texts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

// Right-aligned in five characters: whole values below 1 kHz in four and a blank.
const std::array<const char*, OSC_FREQ_CODES> OscFrequencyTexts = {
    "  20 ", " 21.2", " 22.4", " 23.6", "  25 ", " 26.5", "  28 ", "  30 ",
    " 31.5", " 33.5", " 35.5", " 37.5", "  40 ", " 42.5", "  45 ", " 47.5",
    "  50 ", "  53 ", "  56 ", "  60 ", "  63 ", "  67 ", "  71 ", "  75 ",
    "  80 ", "  85 ", "  90 ", "  95 ", " 100 ", " 106 ", " 112 ", " 118 ",
    " 125 ", " 132 ", " 140 ", " 150 ", " 160 ", " 170 ", " 180 ", " 190 ",
    " 200 ", " 212 ", " 224 ", " 236 ", " 250 ", " 265 ", " 280 ", " 300 ",
    " 315 ", " 335 ", " 355 ", " 375 ", " 400 ", " 425 ", " 450 ", " 475 ",
    " 500 ", " 530 ", " 560 ", " 600 ", " 630 ", " 670 ", " 710 ", " 750 ",
    " 800 ", " 850 ", " 900 ", " 950 ", " 1.0k", "1.06k", "1.12k", "1.18k",
    "1.25k", "1.32k", " 1.4k", " 1.5k", " 1.6k", " 1.7k", " 1.8k", " 1.9k",
    " 2.0k", "2.12k", "2.24k", "2.36k", " 2.5k", "2.65k", " 2.8k", " 3.0k",
    "3.15k", "3.35k", "3.55k", "3.75k", " 4.0k", "4.25k", " 4.5k", "4.75k",
    " 5.0k", " 5.3k", " 5.6k", " 6.0k", " 6.3k", " 6.7k", " 7.1k", " 7.5k",
    " 8.0k", " 8.5k", " 9.0k", " 9.5k", "10.0k", "10.6k", "11.2k", "11.8k",
    "12.5k", "13.2k", "14.0k", "15.0k", "16.0k", "17.0k", "18.0k", "19.0k",
    "20.0k",
};

namespace {
constexpr const char* kOscNoFrequency = "-----";
// The stored width that is written without a decimal.
constexpr int kOscWidthTenSeconds = 99;
}  // namespace

const char* OscFrequencyText(int code) {
  if (code < OSC_FREQ_CODE_FIRST || code > OSC_FREQ_CODE_LAST) return kOscNoFrequency;
  // Code 72 reads entry 68, " 1.0k". The check above keeps the index inside the table.
  return OscFrequencyTexts[static_cast<size_t>(code - OSC_FREQ_CODE_FIRST)];
}

// The cast restores the sign: 160 becomes -96 and 184 becomes -72. Bytes 128 to 159 are below the
// floor and give -96; 1 to 127 give 0.
int OscLevelOf(int stored) { return std::clamp(static_cast<int>(static_cast<int8_t>(stored)), OSC_LEVEL_FLOOR, 0); }
// Only the low byte counts, so 200 gives 99.
int OscWidthOf(int stored) { return std::clamp(stored & 0xFF, 0, OSC_WIDTH_MAX); }
int OscIntervalOf(int stored) { return std::clamp(stored & 0xFF, 0, OSC_INTERVAL_MAX); }

void OscLevelText(int stored, char* text) { std::snprintf(text, OSC_VALUE_TEXT_SIZE, "%3d", OscLevelOf(stored)); }

void OscWidthText(int stored, char* text) {
  // The stored value is one less than the tenths shown: 0 gives "0.1", 9 gives "1.0" and 98 gives
  // "9.9". Without the branch 99 would read "10.0".
  const int v = OscWidthOf(stored);
  // Tenths of a second from 0.1; the last step is ten seconds.
  if (v == kOscWidthTenSeconds) std::snprintf(text, OSC_VALUE_TEXT_SIZE, "10");
  else std::snprintf(text, OSC_VALUE_TEXT_SIZE, "%d.%d", (v + 1) / 10, (v + 1) % 10);
}

// Stored 0 means one second, hence the added 1; 29 gives "30".
void OscIntervalText(int stored, char* text) { std::snprintf(text, OSC_VALUE_TEXT_SIZE, "%2d", OscIntervalOf(stored) + 1); }

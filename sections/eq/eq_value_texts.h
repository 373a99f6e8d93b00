#pragma once
// The value texts of the parametric EQ and the input attenuator: fixed five-character (ATT
// three-character) texts, read-only tables indexed by the console's bytes. Every getter
// clamps its index first, so a bad byte shows the nearest text.
constexpr int EQ_FREQ_TEXTS = 125;     // indexes 0-3 "-----", 4 20 Hz .. 124 20 kHz
constexpr int EQ_Q_TEXTS = 41;
constexpr int EQ_GAIN_TEXT_MIN = -36;  // half-decibels
constexpr int EQ_GAIN_TEXT_MAX = 36;
constexpr int EQ_SLOPE_TEXTS = 3;
constexpr int ATT_TEXT_MIN = -96;
constexpr int ATT_TEXT_MAX = 24;

const char* EqFreqText(int f);
const char* EqQText(int q);
const char* EqGainText(int gain);
const char* EqSlopeText(int slope);   // "6", "12", "18" (dB per octave)
const char* AttText(int att);

#pragma once
// The GEQ panel's texts: the notch filters' frequencies (20 Hz to 20 kHz in 24 steps per
// octave) and Q values, and the names of the 24 GEQs. Indexes are clamped.
#include "data/maps/scene_map.h"

constexpr int GEQ_NOTCH_FREQ_TEXTS = 241;
constexpr int GEQ_NOTCH_Q_TEXTS = 43;

const char* GeqNotchFreqText(int index);
const char* GeqNotchQText(int index);
// "GEQ 1" .. "GEQ 9", "GEQ10" .. "GEQ24" for g 0-23.
const char* GeqName(int g);

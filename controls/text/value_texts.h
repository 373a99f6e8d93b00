#pragma once
// The fixed texts of the pan and head-amp gain values on every page. Levels 0-127 use the
// faders' decibel texts (FaderDbText), which are the same 128 texts.
#include <array>

#include "controls/text/fader_db_text.h"
#include "data/maps/scene_map.h"

constexpr int PAN_MAX = 126;
constexpr int GAIN_STEP_MAX = 80;   // the last step with a text; the knob itself ends at 78

// "L63" ... " L1", " C ", " R1" ... "R63": three characters for pans 0-126.
extern const std::array<const char*, PAN_MAX + 1> PanTextTable;
// The gain 10 - step in dB, three characters: "+10" for step 0, " \x08" "0" (plus-minus) for
// step 10, "-70" for step 80.
extern const std::array<const char*, GAIN_STEP_MAX + 1> GainTextTable;

inline const std::array<const char*, FADER_LEVEL_MAX + 1>& LevelTextTable = FaderDbText;

// A value from an image or the line clamped into each table before it indexes it.
const char* PanText(int pan);
const char* LevelText(int step);
const char* GainText(int step);

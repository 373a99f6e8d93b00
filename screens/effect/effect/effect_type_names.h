#pragma once
// The names of the 40 effect types, as the rack page shows them.
#include <array>
#include <cstddef>

constexpr int EFFECT_TYPE_NAME_SIZE = 20;
// Types from here on are the branded models, which only racks below the DSP allocation run.
constexpr int EFFECT_FIRST_HMX_TYPE = 31;
extern const std::array<char[EFFECT_TYPE_NAME_SIZE], 40> EffectTypeTable;
// The name of a type (its low 7 bits); a number past the table shows the first type's name.
const char* EffectTypeName(int type);

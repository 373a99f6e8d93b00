#pragma once
// Sizes of the areas as the simulated console knows them, indexed by area code (bits 0-5 of
// the type byte); 0 for an area the simulation keeps nothing of.
#include <cstdint>

#include "data/link/link_message.h"

extern const uint16_t VirtualCmuSimAreaSizeTable[AREA_CODE_COUNT];

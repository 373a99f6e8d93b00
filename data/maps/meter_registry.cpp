/*
 * Defines both meter registries; their slots start not live, with address 65535.
 */
#include "data/maps/meter_registry.h"

std::array<LevelMeterSlot, LEVEL_METER_SLOTS> gLevelMeterRegistry{};
std::array<GeqMeterSlot, GEQ_METER_SLOTS> gGeqMeterRegistry{};

#pragma once
// Surround panning: the buses of each surround mode, and a channel's eight sends to
// MIX 17-24 computed from its position and divergences.
#include <cstdint>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"

constexpr int SURROUND_SLOTS = 9;
constexpr int SURROUND_MODES = 5;
constexpr int SURROUND_LFE_SLOT = 8;
// The MIX number (17-24) of each slot per mode, 0 where the mode has no such bus.
extern const uint8_t SurroundBusTable[SURROUND_MODES][SURROUND_SLOTS];

// Fills sends[0..7] (MIX 17-24) for position (x, y) -63..63, divergences 0-100 and the mode;
// the LFE bus of the mode keeps what sends[] held.
void VirtualCmuSurroundSendLevels(int x, int y, int frontDivergence, int rearDivergence, int mode,
                                  uint8_t* sends);
// The send level 0-127 whose gain is nearest below the given one.
int VirtualCmuGainToLevel(int64_t gain);
// The gains behind the levels and pans (full scale 38968 for the pan laws).
int64_t SurroundLevelGain(int level);
int SurroundPanGain(int divergence, int position);
int SurroundCentreGain(int divergence, int position);

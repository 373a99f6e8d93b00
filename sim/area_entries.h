#pragma once
// The simulation's entry per data area: the link senders hand it each finished message
// instead of sending it to the interface library. Each reads count + 1 bytes of the
// message and leaves the caller's buffer as it was.
//
// Result: 0 = dealt with (applied and answered, or dropped); 1 = not handled, the sender
// passes the message on to the real console (setup writes while preview is on online).
#include <cstdint>

#include "sim/virtual_cmu.h"

constexpr int CMU_HANDLED = 0;
constexpr int CMU_NOT_HANDLED = 1;

int VirtualCmuReceiveScene(VirtualCmu& cmu, const uint8_t* message);
int VirtualCmuReceivePatch(VirtualCmu& cmu, const uint8_t* message);
int VirtualCmuReceiveUnit(VirtualCmu& cmu, const uint8_t* message);
int VirtualCmuReceiveName(VirtualCmu& cmu, const uint8_t* message);
int VirtualCmuReceiveEngineSetup(VirtualCmu& cmu, const uint8_t* message);
int VirtualCmuReceiveConsoleSetup(VirtualCmu& cmu, const uint8_t* message);
int VirtualCmuReceiveCommonSetup(VirtualCmu& cmu, const uint8_t* message);

// Bit 15 of a scene write's address marks a write made during a channel-block rebuild.
constexpr uint16_t SCENE_ADDRESS_MARK = 0x8000;

#pragma once
// The handlers the event table runs, each taking the simulation's own copy of the event.
#include <cstdint>

#include "sim/virtual_cmu.h"

// Pair, LR-MONO, GEQ link, bulk send and channel operations: the console rebuilds and answers.
bool VirtualCmuOnPairEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnLrMonoEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnGeqLinkEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnBulkSendEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnChannelCopyEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnChannelMoveEvent(VirtualCmu& cmu, uint8_t* message);
// A library record recalled onto a channel (events 1024-3582).
bool VirtualCmuOnChannelBlockEvent(VirtualCmu& cmu, uint8_t* message);

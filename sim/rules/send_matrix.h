#pragma once
// Changes of the mixing structure that rewrite a whole row or column of the send matrix:
// a MIX pair's bus mode (FIX or VARI), the SURR conversion of a MIX pair, and the PC's bulk
// send operations (PRE/POST, send levels, send switches). Each works on the engine's image
// and answers the PC with the whole send blocks.
#include <cstdint>

#include "sim/virtual_cmu.h"

// After a MIX pair's bus mode changed: every input's sends to the pair (`mix` either member)
// re-made for FIX (levels 99) or VARI (send pans), switches off and post, in the image; then
// every send block is answered.
void VirtualCmuResetSendsForFixedMix(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int mix);
void VirtualCmuResetSendsForVariMix(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int mix);

// Event 424: data byte 0 the channel (0-111), byte 1 the MIX (0-47).
void VirtualCmuMakeMixPairSurr(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int channel, int mix);
// Events 428-438: target t (0 one channel, 1 one MIX, 2 all), index i and value v.
void VirtualCmuSetPrePostBulk(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int target, int index,
                              int value);
void VirtualCmuSetSendLevelBulk(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int target, int index,
                                int value);
void VirtualCmuSetSendOnBulk(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int target, int index,
                             int value);

// Answers every input block's send-on, PRE/POST and send-level rows as chosen.
void VirtualCmuAnswerSendBlocks(VirtualCmu& cmu, const uint8_t* message, SimImage scene, bool sendOn,
                                bool prePost, bool levels);

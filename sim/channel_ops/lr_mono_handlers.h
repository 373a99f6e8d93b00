#pragma once
// Handlers of the LR-MONO type changes and of the channel-pair parameters that need more than a
// plain copy. While an input pair is mono its pans, pan mode and send pans are parked in scene
// bytes the console keeps for it (56 + code, and 168 + code / 8) and centred; they come back
// when the pair returns to stereo.
#include "sim/channel_ops/channel_op_support.h"

// LR-MONO set-up, pair form with the row offsets of the pair's kind.
void VirtualCmuLrMonoSavePan(VirtualCmu& cmu, int evenCode, uint16_t panRow, SimImage image);
void VirtualCmuLrMonoCentreSendPans(VirtualCmu& cmu, int evenCode, uint16_t sendLevelRow, SimImage image);
void VirtualCmuLrMonoSavePanMode(VirtualCmu& cmu, int evenCode, uint16_t panModeRow, SimImage image);
// The return to stereo, copy form: restored from the parked values of the destination's pair.
void VirtualCmuLrMonoRestorePan(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuLrMonoRestoreSendPans(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuLrMonoRestorePanMode(VirtualCmu& cmu, const CopyArgs& a, int);
// Byte 2 and the LCR bit of the surround record.
void VirtualCmuCopySurroundRecord(VirtualCmu& cmu, const CopyArgs& a, int);
// A gate or compressor record; a LEFT CH key-in ends as no key-in on both channels.
void VirtualCmuCopyDynamicsRecord(VirtualCmu& cmu, const CopyArgs& a, int);
// GATE LINK and COMP LINK: pairing sets them; a release keeps them (no release handler).
void VirtualCmuPairCopyLink(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuSetPairLink(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);

#pragma once
// The Tracking entries of channels follow the channel operations: a pairing copy, RESET BOTH,
// CH COPY, the LR-MONO return to stereo and CH MOVE. Each works on the PC's Tracking image and
// sends its writes at once, while the operation holds its scene writes back; nothing happens
// while the engine being simulated previews.
#include "sim/channel_ops/channel_op_support.h"

// Tracking groups: 0 input channels, 1 stereo-input sides, 2 MIX, 3 MATRIX, 4 STEREO.
int TrackingGroupOfChannel(int code);
// `full`: one entry per stereo-input side (the tracking bytes) rather than per stereo input.
int TrackingIndexOfChannel(int code, bool full);

void VirtualCmuTrackingPairCopy(VirtualCmu& cmu, int dst, int src);
void VirtualCmuTrackingPairReset(VirtualCmu& cmu, int evenCode);
void VirtualCmuTrackingCopy(VirtualCmu& cmu, int dst, int src);
void VirtualCmuTrackingSideCopy(VirtualCmu& cmu, int dst, int src);
void VirtualCmuTrackingMove(VirtualCmu& cmu, int dst, int src, int step);

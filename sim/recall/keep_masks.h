#pragma once
// What survives a scene recall. RECALL SAFE (per engine, in the Engine Setup) and SELECTIVE
// RECALL (in each scene) share one layout: a block of keep bits (DCA and STEREO, inputs,
// stereo input sides, MIX, MATRIX, effects, GEQ, mute masters) and a block of group
// selections (a byte per input and stereo input, a nibble per output; 0 means every group).
// A keep pass copies the kept channels' groups from the pre-recall scene back into the
// recalled one and settles what pairing, send forms and assignments the two disagree on.
#include <cstdint>

#include "sim/recall/recall_state.h"
#include "sim/virtual_cmu.h"

constexpr uint16_t ES_KEEP_BITS = 80;
constexpr uint16_t ES_KEEP_GROUPS = 484;
constexpr uint16_t SCENE_KEEP_BITS = 188;
constexpr uint16_t SCENE_KEEP_GROUPS = 218;
constexpr uint16_t SCENE_SELECTIVE_FLAGS = 186;   // bit 0 on, bit 1 recall-only mode
constexpr uint8_t SELECTIVE_ON = 0x01;
constexpr uint8_t SELECTIVE_RECALL_ONLY = 0x02;

// Input groups (bits of a selection byte) and output groups (bits of a nibble).
constexpr int GROUP_ATT = 0, GROUP_EQ = 1, GROUP_FADER = 2, GROUP_SENDS = 3, GROUP_GATE = 4, GROUP_COMP = 5;
constexpr int OUT_GROUP_COMP = 0, OUT_GROUP_EQ = 1, OUT_GROUP_FADER = 2, OUT_GROUP_MATRIX = 3;

// The console messages of a pass.
constexpr int MESSAGE_PAIRING_RELEASED = 11;
constexpr int MESSAGE_PAIR_CONFLICT_SAFE = 40;
constexpr int MESSAGE_RELEASED_SAFE = 41;
constexpr int MESSAGE_SURROUND_IGNORED = 64;
constexpr int MESSAGE_PAIR_CONFLICT_RECALL = 65;
constexpr int MESSAGE_RELEASED_RECALL = 66;

// The scene's selective-recall masks become the loaded ones; every fader tracks.
void VirtualCmuLoadSceneKeepMasks(VirtualCmu& cmu, SimImage scene);
// The selective pass over the masks just loaded from the recalled scene; true when any keep
// bit is set after it.
bool VirtualCmuApplySelectiveRecall(VirtualCmu& cmu, SimImage result, SimImage engineSetup, SimImage other);
// The recall-safe pass: the masks come from the Engine Setup image; true when any of its keep
// bits is set.
bool VirtualCmuApplyRecallSafe(VirtualCmu& cmu, SimImage result, SimImage engineSetup, SimImage other);
// Cue, solo, mute-safe, recall-safe bits and fader tracking follow the scene's pairs.
void VirtualCmuPropagatePairMasks(VirtualCmu& cmu, SimImage scene, SimImage other, SimImage engineSetup, int what);

#pragma once
// The state of the simulated console's scene memory controller, kept in the simulation object
// under its lock: the keep masks of the running recall and the scene operation.
#include <cstdint>

class VirtualCmuSet;

constexpr int KEEP_BITS_SIZE = 30;     // Engine Setup 80-109, scene 188-217
constexpr int KEEP_GROUPS_SIZE = 142;  // Engine Setup 484-625, scene 218-359

// Fader tracking flags, by tracking channel: CH 0-95, stereo input sides 96-111, MIX
// 112-159, STEREO 160-161, MATRIX 162-185, DCA 186-197.
constexpr int KEEP_FADERS = 198;

// What `what` of VirtualCmuPropagatePairMasks covers.
constexpr int PROPAGATE_RECALL_SAFE = 1;
constexpr int PROPAGATE_MUTE_SAFE = 2;
constexpr int PROPAGATE_SOLO = 4;
constexpr int PROPAGATE_CUE = 8;
constexpr int PROPAGATE_TRACKING = 16;
constexpr int PROPAGATE_ALL = 31;

struct VirtualCmuKeepMasks {
  uint8_t bits[KEEP_BITS_SIZE] = {};
  uint8_t groups[KEEP_GROUPS_SIZE] = {};
  bool recallOnly = false;
  bool selectivePass = false;
  uint8_t faderTracking[KEEP_FADERS] = {};
  // Results of the running pass.
  bool pairConflict = false;
  bool pairingReleased = false;
  bool surroundIgnored = false;
  // The recalled scene's MIX pairs and MIX BUS MODE bytes as the pass found them.
  uint8_t mixPairs[3] = {};
  uint8_t busModes[3] = {};
};

// A running scene operation (the operation word itself is VirtualCmu::gwRecallPhase, the
// memory recall awaiting the PC's confirmation VirtualCmu::gwRecallBusy).
constexpr uint16_t LINK_KEEP_MASKS = 0x8000;   // apply the keep masks (else propagate pairs)
constexpr uint16_t LINK_UNIT = 0x01, LINK_PATCH = 0x02, LINK_NAME = 0x04, LINK_ALL = 0x07;
struct VirtualCmuSceneOpState {
  bool cascadeMasks = false;   // a cascade recall: the Common Setup DCA and mute-master masks apply
  bool noUndo = false;
  uint16_t scene = 0;
  uint16_t linkFlags = 0;
  VirtualCmuSet* source = nullptr;
  VirtualCmuSet* undoDestination = nullptr;
  uint16_t currentUndo = 0;
  uint16_t lastUndo = 0;
  uint16_t undoScene[2] = {};
  bool undoChecksumsStale = false;
  uint16_t directRecallKey = 0;
  uint8_t undoRequester = 0;   // link id of the undo's sender
};

// The header the view fills behind the recall source: the scene word (number in bits 0-9,
// bits 10-12 set where the unit, patch or name link is not applied) and the flags word (bits
// 5-7 the same for DIRECT RECALL).
struct VirtualCmuRecallSourceHeader {
  uint16_t sceneWord = 0;
  uint16_t flags = 0;
};

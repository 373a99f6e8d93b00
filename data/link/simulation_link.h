#pragma once
// How the link senders hand a message to the offline simulation. The simulation registers
// its entries at start-up; with nothing registered every entry is empty, so nothing is taken
// and the senders pass the message on to the line as they do for areas without an entry.
#include <cstdint>

// One simulation entry: gets a whole link message (count byte first, at most 256 bytes; the
// entry may change it in place). What the result means depends on the area (see the senders).
using SimulationEntry = int (*)(uint8_t* message);

struct SimulationEntries {
  SimulationEntry receiveScene = nullptr;          // areas 0, 16; taken whatever it returns
  SimulationEntry receivePatch = nullptr;          // 1, 17; taken whatever it returns
  SimulationEntry receiveUnit = nullptr;           // 2, 18; taken whatever it returns
  SimulationEntry receiveName = nullptr;           // 3, 19; taken whatever it returns
  SimulationEntry receiveEngineSetup = nullptr;    // 10, 26; taken when it returns 0
  SimulationEntry receiveConsoleSetup = nullptr;   // 11, 27; taken when it returns 0
  SimulationEntry receiveTracking = nullptr;       // 15, 31; taken when it returns 0
  SimulationEntry receiveCommonSetup = nullptr;    // 41; taken when it returns 0
  SimulationEntry receiveEvent = nullptr;          // 48; taken when it returns nonzero

  // What the view hands the simulation for a scene it recalls: the recall source of a direct
  // recall (scene, patch, unit and name records, the request word and its flags), and for a
  // recall with AUTO GAIN ADJUSTMENT the patch-keep mask and unit layout taken before the
  // merge and the patches and ports that the merge drops.
  void (*prepareRecallSource)(const uint8_t* scene, const uint8_t* patch, const uint8_t* unit, const uint8_t* name,
                              uint16_t request, uint16_t flags) = nullptr;
  void (*prepareAutoGainRecall)(const uint8_t* recalledScene, uint8_t* unit, uint8_t* scene) = nullptr;
  void (*dropChangedPatches)(uint8_t* patch, const uint8_t* recalledPatch, bool simulated) = nullptr;
  void (*dropChangedPorts)(uint8_t* unit, const uint8_t* recalledUnit, const uint8_t* recalledPatch) = nullptr;
  // The attenuators' answer to the merged unit setup's gain changes; the attenuator groups
  // changed (bits 0-3 inputs 24g.., 4 and 5 the stereo inputs 96-103, 104-111).
  uint8_t (*compensateRecallGains)(const uint8_t* unit, const uint8_t* patch, uint8_t* scene) = nullptr;

  // The remote-origin byte of the change being applied for the remote link (0 none) and the
  // wrapper that sends a message as a remote-origin event instead of itself.
  uint8_t (*getRemoteOrigin)() = nullptr;
  void (*sendRemoteOriginEvent)(const uint8_t* message) = nullptr;
};

// Replaces the registered entries (an empty SimulationEntries unregisters). Called once at
// start-up before any sender runs, and by tests.
void SetSimulationEntries(const SimulationEntries& entries);
const SimulationEntries& GetSimulationEntries();

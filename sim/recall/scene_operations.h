#pragma once
// The simulated console's scene memory controller: memory recall, DIRECT RECALL, recall undo,
// PREVIEW and its restore, MIDI, scene-step and cascade recalls. It keeps the pre-recall state
// in two alternating undo slots, merges the recalled data into the live set under the keep
// masks, hands the result to the PC and talks to it with the console's begin/end dialogue
// (event 399 answered by event 19).
#include <cstdint>

#include "sim/virtual_cmu.h"

// Operation codes (VirtualCmu::gwRecallPhase).
constexpr uint16_t SCENE_OP_MEMORY_RECALL = 1;
constexpr uint16_t SCENE_OP_DIRECT_RECALL = 3;
constexpr uint16_t SCENE_OP_UNDO = 4;
constexpr uint16_t SCENE_OP_PREVIEW_RESTORE = 5;
constexpr uint16_t SCENE_OP_MIDI_RECALL = 7;
constexpr uint16_t SCENE_OP_STEP = 8;
// Bits of the operation word given to the start.
constexpr uint16_t SCENE_OP_CASCADE_MASKS = 0x8000;
constexpr uint16_t SCENE_OP_NO_UNDO = 0x4000;
constexpr uint16_t SCENE_OP_CODE_MASK = 0x3FFF;

// The event handlers (event table rows): scene keys (0), the PC's answer (6), scene update
// requests (338-339), program and cascade recalls (288-291), a checksum error (2).
bool VirtualCmuOnSceneEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnSceneAnswerEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnSceneUpdateEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnProgramRecallEvent(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuOnChecksumErrorEvent(VirtualCmu& cmu, uint8_t* message);

// The Console Setup handlers' entries; each returns whether the write is to be echoed (the
// direct recall and the undo echo it themselves when they start).
bool VirtualCmuDirectRecall(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuRecallUndo(VirtualCmu& cmu, uint8_t* message);
bool VirtualCmuSetPreview(VirtualCmu& cmu, uint8_t* message);
// The value to echo for a write of the scene number being recalled.
uint16_t VirtualCmuCurrentSceneWord(VirtualCmu& cmu, uint16_t value);

// mode 0 scene step, 1 MIDI recall, 2 and 3 cascade recalls (3 keeps no undo).
void VirtualCmuExternalRecall(VirtualCmu& cmu, int mode);

// What the view prepares before a DIRECT RECALL, a scene step, a MIDI or a cascade recall:
// the scene with its patch, unit and name records, and the header words. Takes the lock.
void VirtualCmuPrepareRecallSource(VirtualCmu& cmu, const uint8_t* scene, const uint8_t* patch, const uint8_t* unit,
                                   const uint8_t* name, uint16_t sceneWord, uint16_t flags);

#pragma once
// What the console does when the PC writes its recall masks, safes, cue, scene keys and panel
// patterns: a setting of one pair member is written to the partner too, scene operations
// start, the two panel sides stay consistent, and the write is echoed. The Engine Setup and
// Console Setup writes are looked up in one table; the scene's selective-recall rows are
// handlers of the scene range table.
#include <cstdint>

#include "sim/virtual_cmu.h"

// (message, image, row start): the handler echoes the write itself.
using VirtualCmuChangeHandler = void (*)(VirtualCmu& cmu, uint8_t* message, SimImage image, uint16_t rowStart);
struct VirtualCmuChangeRow {
  uint16_t address;
  uint16_t count;
  VirtualCmuChangeHandler handler;
};
constexpr int CMU_CHANGE_ROWS = 47;
constexpr int CMU_CHANGE_ENGINE_ROWS = 31;   // rows 0-30; the Console Setup rows follow
extern const VirtualCmuChangeRow VirtualCmuChangeHandlerTable[CMU_CHANGE_ROWS];

// The Engine Setup of the engine the area code names (10 A, 26 B).
void VirtualCmuOnEngineSetupWrite(VirtualCmu& cmu, uint8_t* message);
// Console Setup A or B by the area code; console B only at the panel patterns (246-261).
void VirtualCmuOnConsoleSetupWrite(VirtualCmu& cmu, uint8_t* message);

// The scene's selective-recall rows: keep bits (188-216), input group bytes (218-313), MIX
// and MATRIX group nibbles (322-359).
void VirtualCmuOnSelectiveRecallBits(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart);
void VirtualCmuOnSelectiveRecallGroups(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart);
void VirtualCmuOnSelectiveRecallNibbles(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart);

// Panel patterns of a Console Setup image: the next enabled pattern after a side's current
// one (0 left, 1 right), wrapping to the lowest; the current one when none is enabled.
int NextEnabledPanelPattern(SimImage consoleSetup, int side);
void VirtualCmuOnPatternContents(VirtualCmu& cmu, uint8_t* message, SimImage consoleSetup, uint16_t rowStart);
void VirtualCmuOnPatternFlags(VirtualCmu& cmu, uint8_t* message, SimImage consoleSetup, uint16_t rowStart);
void VirtualCmuOnSidePattern(VirtualCmu& cmu, uint8_t* message, SimImage consoleSetup, uint16_t rowStart);

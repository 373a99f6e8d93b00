#pragma once
// Cue in the simulated console: the two cue blocks of the modelled engine's Engine Setup
// (one per console), the PC's two cue records, the pairing of cue sources, the rule that
// settles which cue categories stay when a new source is cued, and the cue-mode, cue-link
// and cue-enable rules of the setups.
#include <cstdint>

#include "data/maps/setup_addresses.h"
#include "sim/virtual_cmu.h"

constexpr int CUE_BLOCK_BYTES = 28;
constexpr int CUE_BLOCK_ANSWER = 29;
// The Engine Setup rows of the cue handler: 202-228 for block 0, 266-292 for block 1.
constexpr uint16_t CUE_ROW_LAST = 228;
bool IsCueRowAddress(uint16_t address);

// Change handler of the cue rows (run by the Engine Setup change dispatch).
void VirtualCmuOnCueWrite(VirtualCmu& cmu, uint8_t* message, SimImage engineSetup, uint16_t rowStart);
// After a DCA 9-12 change of the MIXes (gbOutputDcaUse held the use before it).
void VirtualCmuFixCuesForMixChange(VirtualCmu& cmu, SimImage scene);
// The DCA 9-12 cues of the MIXes whose DCA use `changed` leave both blocks and records; a
// block left without DCA cue gets back what the DCA cue had suspended. True when a block or
// record held such cues (the blocks are not sent).
bool VirtualCmuDropMixDcaCues(VirtualCmu& cmu, SimImage engineSetup, uint8_t changed);
void VirtualCmuClearAllCues(VirtualCmu& cmu);
// Console Setup 178 (cue mode bits 1 and 0), Common Setup 101 (cue link), 100 (cue enable).
void VirtualCmuOnCueModeBit1(VirtualCmu& cmu, uint8_t* message);
void VirtualCmuOnCueModeBit0(VirtualCmu& cmu, uint8_t* message);
void VirtualCmuOnCueLinkSet(VirtualCmu& cmu, uint8_t* message, SimImage commonSetup);
void VirtualCmuOnCueEnable(VirtualCmu& cmu, uint8_t* message, SimImage commonSetup);
void VirtualCmuCopyCueSettings(VirtualCmu& cmu);

void VirtualCmuSendCueBlock(VirtualCmu& cmu, SimImage engineSetup, int block);
void VirtualCmuSendCueBlocks(VirtualCmu& cmu, SimImage engineSetup);
void VirtualCmuSendCueRecords(VirtualCmu& cmu);

// Cue sources: 0-111 inputs, 112-183 and 185-186 outputs, 184 and 187-199 further sources,
// 200-211 DCA. Changes the block and the record only.
void VirtualCmuResolveCueConflict(VirtualCmu& cmu, SimImage engineSetup, int source, int block);

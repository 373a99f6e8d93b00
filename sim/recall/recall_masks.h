#pragma once
// A cascade recall widens the recall-safe DCA mask and the recalled scene's selective DCA
// mask by the DCAs the cascade link leaves to each console, recalls, and puts both back; the
// mute masters the link names keep their pre-recall state.
#include <cstdint>

#include "sim/virtual_cmu.h"

// The twelve DCA bits of the Common Setup DCA mask (word 106), in the layout of the keep
// words: DCA 1-8 in the high byte, DCA 9-12 in the low nibble of the low byte; the STEREO
// bits above them are not the link's.
constexpr uint16_t CASCADE_DCA_BITS = 0xFF0F;

uint16_t VirtualCmuWidenEngineMask(SimImage engineSetup, SimImage commonSetup);
void VirtualCmuRestoreEngineMask(SimImage engineSetup, uint16_t saved);
// In recall-only mode (scene byte 186 bit 1) the DCAs leave the mask instead.
uint16_t VirtualCmuWidenSceneMask(SimImage scene, SimImage commonSetup);
void VirtualCmuRestoreSceneMask(SimImage scene, uint16_t saved);
// Scene word 10006 takes the pre-recall scene's bits where Common Setup word 108 is set.
void VirtualCmuMergeGroupMasters(SimImage scene, SimImage commonSetup, SimImage preRecall);

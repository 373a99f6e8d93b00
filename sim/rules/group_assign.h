#pragma once
// DCA and mute group assignment in the simulated console: groups 9-12 serve either the
// inputs or the outputs, never both; a linked pair is assigned as one; each DCA keeps a list
// of its members, newest first.
#include <cstdint>

#include "sim/virtual_cmu.h"

constexpr int DCA_LIST_COUNT = 12;
constexpr int DCA_LIST_LENGTH = 12;
constexpr int DCA_ALL_LISTS = 12;
constexpr uint16_t DCA_LISTS_ADDRESS = 2500;

// Bit n: DCA 9 + n is assigned to some MIX (the nibbles at 14832-14855).
uint8_t VirtualCmuOutputDcaUse(SimImage scene);
uint8_t VirtualCmuInputDcaUse(SimImage scene);

// Channel c: inputs 0-111, MIX 112-159.
void VirtualCmuPutDcaMember(SimImage scene, int channel, int dca, bool pair);
// One list (0-11) or all twelve (12); other values do nothing.
void VirtualCmuRebuildDcaMembers(SimImage scene, int dca);
// Answers one list, or all of them for 12 and above.
void VirtualCmuSendDcaMembers(VirtualCmu& cmu, SimImage scene, int dca);

#pragma once
// What CH MOVE moves outside the channel's own rows: the MIX and MATRIX columns of the send
// records, the assignment words, the patch words and the channel sources they name, and the
// cascade bus flags. `step` is the move's step (doubled in a pair move).
#include "sim/virtual_cmu.h"

// CH COPY of a MIX with its sends: every input's send to the destination MIX takes the
// source MIX's; written into the scene directly, the block refresh after the copy sends them.
void VirtualCmuCopyMixPrePostColumn(VirtualCmu& cmu, int dst, int src, SimImage scene);
void VirtualCmuCopyMixSendOnColumn(VirtualCmu& cmu, int dst, int src, SimImage scene);
void VirtualCmuCopyMixSendLevelColumn(VirtualCmu& cmu, int dst, int src, SimImage scene);
void VirtualCmuMoveMixSendLevelColumn(VirtualCmu& cmu, int dst, int src, int step);
void VirtualCmuMoveMixSendBitColumns(VirtualCmu& cmu, int dst, int src, int step);
void VirtualCmuMoveMatrixSendColumn(VirtualCmu& cmu, int dst, int src, int step);
void VirtualCmuMoveAssignWords(VirtualCmu& cmu, int dst, int src, int step);
// The patch words of each channel code from `base`, rotated and sent whole.
void VirtualCmuMovePatchWords(VirtualCmu& cmu, int dst, int src, int step, uint16_t base, SimImage patch);
// Channel sources named in the output-port words follow the moved channels.
void VirtualCmuMovePatchSources(VirtualCmu& cmu, int dst, int src, SimImage patch);
void VirtualCmuRenumberPatchSources(VirtualCmu& cmu, int d, int s, int base, SimImage patch);
void VirtualCmuMoveCascadeBusFlags(VirtualCmu& cmu, int dst, int src, int step, SimImage commonSetup);

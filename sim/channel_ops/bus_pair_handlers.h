#pragma once
// Pairing changes what send and level bytes mean: towards a VARI MIX pair (paired, not FIX)
// or a paired MATRIX the odd bus's byte holds the send level and the even bus's byte a send
// pan; a paired MIX or MATRIX output keeps its level in the odd member and its balance in the
// even one. These handlers rewrite those bytes when a pair forms (copy form), is reset or is
// released (pair form). Where many sources change they edit the image and send whole blocks.
#include "sim/channel_ops/channel_op_support.h"

void VirtualCmuPairCopyMixSendBits(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuResetMixSendBits(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuPairCopySendLevels(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuResetSendLevels(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuReleaseSendLevels(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuPairCopyMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuResetMatrixSends(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuReleaseMatrixSends(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
// The same for a MATRIX pair's STEREO (17750) and SUB IN (17964) sources, always in pairs.
void VirtualCmuPairCopyBusMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuResetBusMatrixSends(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuReleaseBusMatrixSends(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuPairCopyOutputLevel(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuResetOutputLevel(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuReleaseOutputLevel(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);

// Whole MATRIX send blocks (MIX 14880, STEREO 17750, SUB IN 17964) from the image, not applied
// again; any other address sends nothing.
void VirtualCmuSendMatrixSendBlock(VirtualCmu& cmu, SimImage image, uint16_t block);

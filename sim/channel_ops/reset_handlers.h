#pragma once
// RESET BOTH of a pair: every parameter of both channels back to its start value, in the pair
// form (the pair's even code, the row's offset, the image). The generic handler knows each
// parameter's layout by its address and writes zeros; the others write start values of their
// own. Each acts only for the offsets it serves and sends nothing for any other.
#include "sim/channel_ops/channel_op_support.h"

void VirtualCmuResetPairParameter(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetPairBitsOn(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetPairPan(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetPairEq(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetPairGate(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetPairComp(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetPairSurround(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
// Any offset: the 6-byte surround records of both channels, divergences first.
void VirtualCmuResetPairDivergence(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
// A linked GEQ pair's parameter records; `evenCode` is the GEQ number here.
void VirtualCmuResetGeqPair(VirtualCmu& cmu, int evenGeq, uint16_t offset, SimImage image);

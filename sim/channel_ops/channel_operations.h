#pragma once
// The console's whole-channel operations in the simulation: pairing, LR-MONO, CH COPY and
// CH MOVE. Each walks its table family row by row; the event handlers set the pair bit or
// LR-MONO field first and send the changed blocks after.
#include <array>
#include <cstdint>

#include "sim/virtual_cmu.h"

// Pairing: copy every pair-copy row from src to dst (event 14 modes 1, 2), RESET BOTH (mode 3)
// and release (mode 0) with the pair's even code.
void VirtualCmuPairCopy(VirtualCmu& cmu, int dst, int src);
void VirtualCmuPairReset(VirtualCmu& cmu, int evenCode);
void VirtualCmuPairRelease(VirtualCmu& cmu, int evenCode);
// LR-MONO type changes of an input pair (even code): from 0, to 0, and between mono types.
void VirtualCmuLrMonoSet(VirtualCmu& cmu, int evenCode, int oldType, int newType);
void VirtualCmuLrMonoClear(VirtualCmu& cmu, int evenCode, int oldType, int newType);
void VirtualCmuLrMonoChange(VirtualCmu& cmu, int evenCode, int oldType, int newType);
// CH COPY: the whole event message (its length already checked by the event handler).
void VirtualCmuChannelCopy(VirtualCmu& cmu, const uint8_t* event);
// CH MOVE of one channel or a pair; names move in `name`, patch words in `patch`.
void VirtualCmuChannelMove(VirtualCmu& cmu, int dst, int src, int pairFlag, SimImage patch, SimImage name);
// The data CH COPY needs from an event with this source code (22 input, 16 output); 0 when the
// code names no channel that can be copied.
int ChannelCopyEventBytes(int sourceCode);
// Whether CH MOVE can move between the two codes: both channels of one class.
bool IsChannelMovePossible(int dst, int src);
// The rotation passes of CH MOVE: the rows of one family, the setup rows, the names.
struct CopyRow;
void VirtualCmuMoveRows(VirtualCmu& cmu, int dst, int src, const std::array<const CopyRow*, 9>& table, int step);
void VirtualCmuMoveSetupRows(VirtualCmu& cmu, int dst, int src, int step);
void VirtualCmuRotateNames(VirtualCmu& cmu, int dst, int src, int step, SimImage name);

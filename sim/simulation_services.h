#pragma once
// Services of the simulated console that the write path and the scene handlers call into:
// channel codes, pair state, preview images and the whole-row answers.
#include <cstdint>

#include "sim/answers.h"
#include "sim/scene_range_table.h"

// ---- Channel codes (inputs 0-111, outputs 0x80 + output index) -------------------------
int ChannelIndexInKind(int channel);
int ChannelKindOfIndex(int channel);
// The LR-MONO type 0-3 of an input channel's pair; 0 for channels of no input kind.
int VirtualCmuGetPairLrMonoType(int channel, SimImage scene);

// ---- Pair state ------------------------------------------------------------------------
// The pair flag of a channel's pair (1 for stereo inputs, which have no flag byte).
int VirtualCmuPairCheck(int channel, SimImage scene);
// ---- Channel operations and preview ----------------------------------------------------
// Pairing, LR-MONO, CH COPY and CH MOVE are in sim/channel_ops/channel_operations.h under the
// console's names: event 14 modes 1-2 VirtualCmuPairCopy, mode 3 VirtualCmuPairReset, mode 0
// VirtualCmuPairRelease (of the even code); event 416 VirtualCmuLrMonoSet/Clear/Change; event
// 440 (CH COPY, VirtualCmuOnChannelCopyEvent) VirtualCmuChannelCopy; event 442 (CH MOVE,
// VirtualCmuOnChannelMoveEvent) VirtualCmuChannelMove. A linked GEQ pair's block updates are
// VirtualCmuResetPairParameter(g, 18864) and VirtualCmuResetGeqPair(g, 19632) of
// sim/channel_ops/reset_handlers.h.
// Takes and clears gpBlockContinuation, and runs it when it was set.
void VirtualCmuRunBlockContinuation(VirtualCmu& cmu);
// Preview starts from the PC's images (unless the simulation stands in for the console, when
// set A is already the live state): set A is copied onto set B.
void VirtualCmuTakePcImages(VirtualCmu& cmu);

// ---- Whole rows answered from the image, without applying ------------------------------
// The six input send-level rows: 192-byte writes, six for a CH block, two for an ST IN block.
void VirtualCmuAnswerSendLevelBlock(VirtualCmu& cmu, const uint8_t* message, SimImage scene, uint16_t row);
// The PRE/POST rows: one write of 144 (CH) or 48 (ST IN) bytes.
void VirtualCmuAnswerPrePostBlock(VirtualCmu& cmu, const uint8_t* message, SimImage scene, uint16_t row);
// The send-on rows: one write of 144 (CH) or 48 (ST IN) bytes.
void VirtualCmuAnswerSendOnBlock(VirtualCmu& cmu, const uint8_t* message, SimImage scene, uint16_t row);

#pragma once
// Small pieces the scene range handlers share: where each input block's per-channel rows
// start, the channel a write addresses, and answers built from the image.
#include <cstdint>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sim/pair_state.h"

constexpr int INPUT_BLOCK_KINDS = 6;

// Per input block kind (0-5): its first input channel (0-111), its send-level row (48 bytes
// per channel), its channel pan row and its ATT row (one byte per channel).
extern const int kInputBlockFirstChannel[INPUT_BLOCK_KINDS];
extern const uint16_t kInputSendLevelRow[INPUT_BLOCK_KINDS];
extern const uint16_t kInputPanRow[INPUT_BLOCK_KINDS];
extern const uint16_t kInputAttRow[INPUT_BLOCK_KINDS];
// Its send-on and PRE/POST rows: 6 bytes per channel, one bit per MIX.
extern const uint16_t kInputSendOnRow[INPUT_BLOCK_KINDS];
extern const uint16_t kInputPrePostRow[INPUT_BLOCK_KINDS];
constexpr int SEND_BITS_PER_CHANNEL = 6;
constexpr int SEND_LEVELS_PER_CHANNEL = 48;
constexpr int CH_PER_BLOCK = 24;
constexpr int ST_IN_PER_BLOCK = 8;
constexpr int InputBlockChannels(int kind) { return IsChKind(kind) ? CH_PER_BLOCK : ST_IN_PER_BLOCK; }

// Calls f(kind, index) for every input channel, block by block.
template <class F>
void ForEachInputChannel(F f) {
  for (int kind = 0; kind < INPUT_BLOCK_KINDS; ++kind) {
    for (int index = 0; index < InputBlockChannels(kind); ++index) f(kind, index);
  }
}

// Channel of a one-code bit write in a row of one bit per channel.
int BitWriteChannel(const uint8_t* message, uint16_t rowStart);
// The input channel (0-111) of an index within an input block kind.
int GlobalInputChannel(int kind, int index);

// Builds a data write of the image's bytes in the send buffer and answers it, applying it
// again first when `apply` (the bytes do not change).
void AnswerImageBytes(VirtualCmu& cmu, SimImage scene, uint16_t address, size_t length, bool apply);
// Handlers that reshape only one-byte writes answer every other length unchanged; true when
// it did so.
bool AnswerIfNotOneByte(VirtualCmu& cmu, uint8_t* message, SimImage scene);
// A write of two bytes (or two codes) already covers both members and is answered
// unchanged; other lengths but one are dropped. True for a one-byte write.
bool IsOneByteElseAnswerPair(VirtualCmu& cmu, uint8_t* message, SimImage scene);
// Answers a copy of the message moved by `delta` bytes, applied to the image.
void AnswerShiftedCopy(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int delta);

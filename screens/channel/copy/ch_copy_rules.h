#pragma once
// What the channel copy and move pages decide from the scene alone: whether a move has to go
// by pairs, whether an output move would mix surround and normal buses, and the payloads of
// the two events.
#include <array>
#include <cstdint>

// The payload of a channel copy: the input page's 22 bytes or the output page's 16.
struct ChCopyEventData {
  std::array<uint8_t, 22> bytes{};
  int length = 0;
};
constexpr int CH_COPY_INPUT_BYTES = 22;
constexpr int CH_COPY_OUTPUT_BYTES = 16;
constexpr uint8_t CH_COPY_OUTPUT_FLAG = 0x80;   // marks an output channel in both events

// The payload of a channel move.
struct ChMoveEventData {
  uint8_t source = 0;
  uint8_t destination = 0;
  uint8_t pairFlag = 0;   // 1: the channels move by pairs
};
constexpr int CH_MOVE_BYTES = 3;

// True when any pair from lo to hi (both in the same channel space) is paired or linked in a
// way that only a move by pairs keeps together.
bool RangeHasLinkedPair(bool output, int lo, int hi);
// True when an output move between two MIXes would cross the surround buses.
bool MoveCrossesSurroundBuses(int lo, int hi);

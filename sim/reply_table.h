#pragma once
// The replies the simulated console sends as events: per reply kind the event number, the
// data length and the operation bits.
#include <cstdint>

struct VirtualCmuReplyRow {
  uint16_t event;
  uint8_t length;
  uint8_t operation;
};

constexpr int CMU_REPLY_KINDS = 48;
// Kinds whose message the caller builds whole; their table length is not used.
constexpr uint16_t CMU_REPLY_WHOLE_MESSAGE_A = 32;
constexpr uint16_t CMU_REPLY_WHOLE_MESSAGE_B = 46;
// Kind 20 with this flag carries the address 0x0F00 (the recall-undo report).
constexpr uint16_t CMU_REPLY_UNDO_FLAG = 0x8000;
constexpr uint16_t CMU_REPLY_UNDO_ADDRESS = 0x0F00;

extern const VirtualCmuReplyRow VirtualCmuReplyTable[CMU_REPLY_KINDS];

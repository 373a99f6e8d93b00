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

// Reply kinds the event handlers send.
constexpr uint16_t CMU_REPLY_SCENE_KEY = 0;           // event 0, one bit command
constexpr uint16_t CMU_REPLY_UNDO_CHECKSUMS = 20;     // event 46, the six checksums of an undo slot
constexpr uint16_t CMU_REPLY_SCENE_NUMBER = 27;       // event 296
constexpr uint16_t CMU_REPLY_BLOCK_DONE = 28;         // event 19
constexpr uint16_t CMU_REPLY_SCENE_MIDI = 46;         // event 300, built whole
constexpr uint16_t CMU_REPLY_PAIR_QUERY_ANSWER = 2;   // event 4, two zero bytes
constexpr uint16_t CMU_REPLY_INIT_REQ = 16;           // event 7
constexpr uint16_t CMU_REPLY_CONSOLE_MESSAGE = 25;    // event 382
constexpr uint16_t CMU_REPLY_PAIR_CHANGED = 26;       // event 330
constexpr uint16_t CMU_REPLY_CUE_RECORDS = 31;        // event 512
constexpr uint16_t CMU_REPLY_MIDI_TABLES = 33;        // event 390
constexpr uint16_t CMU_REPLY_BLOCK_KIND = 35;         // event 399
constexpr uint16_t CMU_REPLY_LR_MONO = 39;            // event 416
constexpr uint16_t CMU_REPLY_CHANNEL_BLOCK = 41;      // event 413
constexpr uint16_t CMU_REPLY_CHANNEL_CHANGE = 42;     // event 292
constexpr uint16_t CMU_REPLY_PATCH_CHANGED = 47;      // event 443

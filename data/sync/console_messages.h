#pragma once
// The console message list: codes 0-68; a code of 69 or more is illegal.
#include <cstdint>

constexpr int CONSOLE_MESSAGE_COUNT = 69;
// The codes that more than one part shows.
constexpr int MESSAGE_CANNOT_RECALL = 33;
constexpr int MESSAGE_DATA_TYPE_CONFLICT = 37;

struct ConsoleMessage {
  uint32_t priority;
  uint32_t seconds;   // display time
  const char* text;
};

extern const ConsoleMessage ConsoleMessageTable[CONSOLE_MESSAGE_COUNT];

// The table text of `code`, or nullptr for an illegal code.
const char* ConsoleMessageText(int code);

#pragma once
// The ring of console events that wait for a data exchange of their own. Only the oldest
// slot is ever started; it is freed when its exchange ends, which starts the next one.
#include <cstdint>

constexpr int PENDING_EVENT_SLOTS = 5;

enum PendingStatus : int32_t { PENDING_FREE = 0, PENDING_WAITING = 1, PENDING_STARTED = 2 };

struct PendingEvent {
  int32_t event = 0;
  int32_t state = 41;   // SYNC_IDLE
  uint8_t data[2] = {};
  int32_t status = PENDING_FREE;
};

struct PendingEventRing {
  PendingEvent slots[PENDING_EVENT_SLOTS];
  int32_t count = 0;
  int32_t read = 0;
  int32_t write = 0;

  void Clear() { *this = PendingEventRing{}; }
};

#pragma once
// The re-synchronise sequence the transmit thread sends to a freshly identified console: one
// table per model, rows of a kind and a 14-byte template; ranged rows repeat once per remote
// channel, matrix, mix or stereo bus with the running index in byte 8.
#include <cstdint>

struct RemoteResyncRow {
  int kind;
  uint8_t bytes[14];
};

struct RemoteResyncCursor {
  int row = 0;
  int index = 0;
  int last = 0;
};

constexpr int REMOTE_RESYNC_ROWS = 85;
// The table of `model` (1-3); nullptr for model 0.
const RemoteResyncRow* RemoteResyncTable(int model);

// The next message into `buffer` (14 bytes cleared first): 14 or 12, or 0 when the table is
// done. A ranged row of a kind the REMOTE MACHINE `machine` has none of gives 14 with the
// buffer left zero (nothing to send).
int ResyncRemoteStep(RemoteResyncCursor& cursor, int model, int machine, uint8_t* buffer);

#pragma once
// What the reconciliation remembers per engine and unit slot: the detected state and
// configured type last seen, the slot header last seen, and the code pending for the user.
// The data-receive thread and the view both write it: every access takes its lock.
#include <array>
#include <cstdint>

#include "data/io/unit_types.h"

// Pending codes.
constexpr int PENDING_NONE = 0;
constexpr int PENDING_UNIT_APPEARED = 1;
constexpr int PENDING_CONFLICT = 2;
constexpr int PENDING_DISCONNECTED = 3;
constexpr int PENDING_ILLEGAL = 4;
constexpr int PENDING_CHANGED = 5;
constexpr int PENDING_SHOWN = 255;   // the view shows a popup for the slot

using SlotHeader = std::array<uint8_t, 8>;
constexpr SlotHeader EMPTY_SLOT_HEADER = {255, 255, 255, 255, 255, 255, 255, 255};

struct UnitSlotMemory {
  int lastState = UNIT_TYPE_NONE;
  int lastType = UNIT_TYPE_NONE;
  SlotHeader lastHeader = EMPTY_SLOT_HEADER;
  int pending = PENDING_NONE;
};

// Everything back to "nothing seen".
void ResetUnitDetectTables();
UnitSlotMemory GetUnitSlotMemory(int engine, int slot);
// Stores state, type and header; the pending code stays.
void RememberUnitSlot(int engine, int slot, int state, int type, const SlotHeader& header);
void RememberUnitSlotHeader(int engine, int slot, const SlotHeader& header);
int GetUnitSlotPending(int engine, int slot);
// A code 5 never replaces 255.
void SetUnitSlotPending(int engine, int slot, int code);

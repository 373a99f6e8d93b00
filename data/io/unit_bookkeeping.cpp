/*
 * Holds one entry per engine and unit slot in a static table behind a single mutex, which is held
 * for the length of each call. Reads return copies, so a read followed by a write is two separate
 * locked steps. A pair out of range reads as defaults, and writes to it are dropped.
 */
#include "data/io/unit_bookkeeping.h"

#include <mutex>

namespace {

std::mutex gLock;
UnitSlotMemory gMemory[IO_ENGINES][UNIT_SLOTS];

bool InRange(int engine, int slot) { return IsIoEngine(engine) && IsUnitSlot(slot); }

}  // namespace

void ResetUnitDetectTables() {
  std::lock_guard lock(gLock);
  for (auto& engine : gMemory) {
    for (UnitSlotMemory& m : engine) m = UnitSlotMemory{};
  }
}

UnitSlotMemory GetUnitSlotMemory(int engine, int slot) {
  std::lock_guard lock(gLock);
  return InRange(engine, slot) ? gMemory[engine][slot] : UnitSlotMemory{};
}

void RememberUnitSlot(int engine, int slot, int state, int type, const SlotHeader& header) {
  std::lock_guard lock(gLock);
  if (!InRange(engine, slot)) return;
  UnitSlotMemory& m = gMemory[engine][slot];
  m.lastState = state;
  m.lastType = type;
  m.lastHeader = header;
}

void RememberUnitSlotHeader(int engine, int slot, const SlotHeader& header) {
  std::lock_guard lock(gLock);
  if (InRange(engine, slot)) gMemory[engine][slot].lastHeader = header;
}

int GetUnitSlotPending(int engine, int slot) {
  std::lock_guard lock(gLock);
  return InRange(engine, slot) ? gMemory[engine][slot].pending : PENDING_NONE;
}

void SetUnitSlotPending(int engine, int slot, int code) {
  std::lock_guard lock(gLock);
  if (!InRange(engine, slot)) return;
  int& pending = gMemory[engine][slot].pending;
  // Only code 5 is held back by 255; another code, 0 included, replaces it and so ends the popup
  // mark.
  if (code == PENDING_CHANGED && pending == PENDING_SHOWN) return;
  pending = code;
}

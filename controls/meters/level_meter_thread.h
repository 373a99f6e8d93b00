#pragma once
// The level-meter registry and its drawing thread. The registry holds, per slot, what the
// thread needs of a meter: its sources, its shown values and the window to present to. The
// UI thread fills and empties slots under the registry lock; the thread works on the slots
// under the same lock, so it never reaches a meter that is being destroyed.
#include <cstdint>

#include "platform/ui/window.h"

constexpr int LEVEL_METER_REGISTRY_SLOTS = 280;

struct LevelMeterThreadSlot {
  ui::Window* window = nullptr;   // null: free; the thread skips it while it is not on screen
  int kind = 0;
  int scale = 0;
  uint32_t index = 65535;
  uint32_t hold = 65535;
  const uint8_t* indicator = nullptr;
  uint8_t indicatorMask = 0;
  uint8_t level = 255;            // shown last (255: not yet)
  uint8_t holdShown = 255;
  uint8_t indicatorState = 255;
  int presented = 0;
};

// Starts the thread once (the first meter does); later calls do nothing.
void EnsureLevelMeterThread();
// For the main view's shut-down: signals the thread to end and waits up to `waitMs`. True
// when it has ended (or never ran).
bool StopLevelMeterThread(uint32_t waitMs);

// UI thread: slot bookkeeping. Take answers -1 when all slots are taken.
int TakeLevelMeterSlot(ui::Window* window);
void FreeLevelMeterSlot(int slot);
// Runs `update` on the slot under the registry lock.
template <typename F>
void UpdateLevelMeterSlot(int slot, F update);
LevelMeterThreadSlot ReadLevelMeterSlot(int slot);

// Completed drawing passes (tests wait on it).
uint32_t LevelMeterPasses();

// ---- implementation of the template ----
void LockLevelMeterRegistry();
void UnlockLevelMeterRegistry();
LevelMeterThreadSlot& LevelMeterSlotAt(int slot);

template <typename F>
void UpdateLevelMeterSlot(int slot, F update) {
  if (slot < 0 || slot >= LEVEL_METER_REGISTRY_SLOTS) return;
  LockLevelMeterRegistry();
  update(LevelMeterSlotAt(slot));
  UnlockLevelMeterRegistry();
}

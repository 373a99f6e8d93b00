#include "controls/meters/level_meter_thread.h"

#include <array>
#include <atomic>
#include <mutex>

#include "controls/base/skin_host.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_draw_thread.h"
#include "platform/sys/sync.h"
#include "platform/sys/thread.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"

namespace {

plat::CriticalSection gRegistryLock;
std::array<LevelMeterThreadSlot, LEVEL_METER_REGISTRY_SLOTS> gRegistry;

bool IndicatorOn(const LevelMeterThreadSlot& s) {
  // The indicator is a byte of a data image that the receive thread writes.
  return (std::atomic_ref<uint8_t>(*const_cast<uint8_t*>(s.indicator)).load(std::memory_order_relaxed) & s.indicatorMask) != 0;
}

// Draws one meter's segments into an image of its segment area and hands it to the UI thread.
void Redraw(LevelMeterThreadSlot& s, const uint8_t* image, bool linkedToDynamics) {
  const uint8_t level = image[s.index] & METER_STEP_MAX;
  s.level = level;
  int hold = -1;
  if (s.hold != METER_NO_SOURCE) {
    if (image[s.hold] > METER_STEP_MAX) return;   // no new picture until a valid hold byte
    hold = image[s.hold];
    s.holdShown = static_cast<uint8_t>(hold);
  }
  const bool indicatorOn = s.indicator ? IndicatorOn(s) : true;
  if (s.indicator) s.indicatorState = indicatorOn ? 1 : 0;
  const ui::Rect area = LevelSegmentArea(s.scale);
  ui::Bitmap picture = ui::Bitmap::Colour(area.Width(), area.Height());
  ui::DC dc(picture);
  dc.SetOrigin({-area.left, -area.top});
  DrawLevelSegments(dc, s.kind, s.scale, level, hold, linkedToDynamics && !indicatorOn);
  if (s.window->PresentImage(std::move(picture), {area.left, area.top})) ++s.presented;
}

bool Changed(const LevelMeterThreadSlot& s, const uint8_t* image) {
  if ((image[s.index] & METER_STEP_MAX) != s.level) return true;
  if (s.hold != METER_NO_SOURCE && image[s.hold] != s.holdShown) return true;
  return s.indicator && (IndicatorOn(s) ? 1 : 0) != s.indicatorState;
}

void Pass() {
  SkinHost& host = GetSkinHost();
  if (ui::gbScreenChanging || host.BusyFlags() != 0) return;
  uint8_t image[METER_IMAGE_BYTES];
  host.CopyMeterImage(image);
  const bool linked = (host.GetConsoleSetupByte(METER_GR_LINK_BYTE) & 1) != 0;
  std::lock_guard lock(gRegistryLock);
  for (LevelMeterThreadSlot& s : gRegistry) {
    if (ui::gbScreenChanging) return;
    if (!s.window || !s.window->IsVisibleFromAnyThread() || s.index == METER_NO_SOURCE) continue;
    if (Changed(s, image)) Redraw(s, image, linked);
  }
}

MeterDrawThread& Thread() {
  static MeterDrawThread* t = new MeterDrawThread(MeterThreadKind::Level, Pass);   // lives to the end of the process
  return *t;
}

}  // namespace

void EnsureLevelMeterThread() { Thread().Start(); }

bool StopLevelMeterThread(uint32_t waitMs) { return Thread().Stop(waitMs); }

int TakeLevelMeterSlot(ui::Window* window) {
  std::lock_guard lock(gRegistryLock);
  for (size_t i = 0; i < gRegistry.size(); ++i) {
    if (!gRegistry[i].window) {
      gRegistry[i] = LevelMeterThreadSlot{};
      gRegistry[i].window = window;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void FreeLevelMeterSlot(int slot) {
  if (slot < 0 || slot >= LEVEL_METER_REGISTRY_SLOTS) return;
  std::lock_guard lock(gRegistryLock);
  gRegistry[static_cast<size_t>(slot)] = LevelMeterThreadSlot{};
}

LevelMeterThreadSlot ReadLevelMeterSlot(int slot) {
  if (slot < 0 || slot >= LEVEL_METER_REGISTRY_SLOTS) return {};
  std::lock_guard lock(gRegistryLock);
  return gRegistry[static_cast<size_t>(slot)];
}

uint32_t LevelMeterPasses() { return Thread().Passes(); }

void LockLevelMeterRegistry() { gRegistryLock.Enter(); }
void UnlockLevelMeterRegistry() { gRegistryLock.Leave(); }
LevelMeterThreadSlot& LevelMeterSlotAt(int slot) { return gRegistry[static_cast<size_t>(slot)]; }

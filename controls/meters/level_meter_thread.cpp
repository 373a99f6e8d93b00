#include "controls/meters/level_meter_thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "controls/base/skin_host.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_draw_thread.h"
#include "platform/sys/sync.h"
#include "platform/sys/thread.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dc.h"
#include "platform/ui/image_parts.h"
#include "platform/ui/shell_state.h"

namespace {

plat::CriticalSection gRegistryLock;
std::array<LevelMeterThreadSlot, LEVEL_METER_REGISTRY_SLOTS> gRegistry;

bool IndicatorOn(const LevelMeterThreadSlot& s) {
  // The indicator is a byte of a data image that the receive thread writes.
  return (std::atomic_ref<uint8_t>(*const_cast<uint8_t*>(s.indicator)).load(std::memory_order_relaxed) & s.indicatorMask) != 0;
}

bool Changed(const LevelMeterThreadSlot& s, const uint8_t* image) {
  if ((image[s.index] & METER_STEP_MAX) != s.level) return true;
  if (s.hold != METER_NO_SOURCE && image[s.hold] != s.holdShown) return true;
  return s.indicator && (IndicatorOn(s) ? 1 : 0) != s.indicatorState;
}

// What a drawing pass redraws: a meter whose shown value changed, drawn from these values.
struct LevelMeterRedraw {
  LevelMeterThreadSlot* slot;
  uint8_t level;
  int hold;
  bool dark;
};

// The pass's pictures side by side in one image, each as wide as a meter's segment area.
struct LevelMeterAtlas {
  std::vector<LevelMeterRedraw> redraws;
  int width = 0;
  int height = 0;
};

// Fills `atlas` with the meters to redraw and the values to draw them from.
void CollectRedraws(const uint8_t* image, bool linkedToDynamics, LevelMeterAtlas& atlas) {
  for (LevelMeterThreadSlot& s : gRegistry) {
    if (ui::gbScreenChanging) return;
    if (!s.window || !s.window->IsVisibleFromAnyThread() || s.index == METER_NO_SOURCE || !Changed(s, image)) continue;
    int hold = -1;
    if (s.hold != METER_NO_SOURCE) {
      if (image[s.hold] > METER_STEP_MAX) continue;   // no new picture until a valid hold byte
      hold = image[s.hold];
    }
    const bool indicatorOn = s.indicator ? IndicatorOn(s) : true;
    const LevelMeterRedraw r{&s, static_cast<uint8_t>(image[s.index] & METER_STEP_MAX), hold, linkedToDynamics && !indicatorOn};
    s.level = r.level;
    if (hold >= 0) s.holdShown = static_cast<uint8_t>(hold);
    if (s.indicator) s.indicatorState = indicatorOn ? 1 : 0;
    const ui::Rect area = LevelSegmentArea(s.scale);
    atlas.width += area.Width();
    atlas.height = std::max(atlas.height, area.Height());
    atlas.redraws.push_back(r);
  }
}

// Draws every redraw into one picture and hands it to the UI thread in one go.
void DrawAtlas(LevelMeterAtlas& atlas) {
  if (atlas.redraws.empty()) return;
  ui::Bitmap picture = ui::Bitmap::Colour(atlas.width, atlas.height);
  std::vector<ui::ImagePart> parts;
  parts.reserve(atlas.redraws.size());
  {
    ui::DC dc(picture);
    int x = 0;
    for (const LevelMeterRedraw& r : atlas.redraws) {
      const ui::Rect area = LevelSegmentArea(r.slot->scale);
      dc.SetOrigin({x - area.left, -area.top});
      DrawLevelSegments(dc, r.slot->kind, r.slot->scale, r.level, r.hold, r.dark);
      parts.push_back({r.slot->window, {x, 0, x + area.Width(), area.Height()}, {area.left, area.top}});
      x += area.Width();
    }
  }
  if (!ui::PresentImageParts(std::move(picture), std::move(parts))) return;
  for (const LevelMeterRedraw& r : atlas.redraws) ++r.slot->presented;
}

void Pass() {
  SkinHost& host = GetSkinHost();
  if (ui::gbScreenChanging || host.BusyFlags() != 0) return;
  uint8_t image[METER_IMAGE_BYTES];
  host.CopyMeterImage(image);
  const bool linked = (host.GetConsoleSetupByte(METER_GR_LINK_BYTE) & 1) != 0;
  LevelMeterAtlas atlas;
  std::lock_guard lock(gRegistryLock);
  CollectRedraws(image, linked, atlas);
  if (ui::gbScreenChanging) return;
  DrawAtlas(atlas);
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

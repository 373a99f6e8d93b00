// The edited marks of the current Unit, Patch, Name and Scene memories against the library
// entries and the stored scene they were last recalled from.
#include <cstring>
#include <iterator>

#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/records/library_layout.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/sync/sync_service_hooks.h"

namespace {

constexpr uint8_t kAnyEntryBit = 0x80;

// Scene bytes holding the recalled unit, patch and name library numbers, and the current
// memory range each library entry is compared over.
struct LibraryCompare {
  int sceneByte;
  const LibraryRegion* region;
  const uint8_t* (*image)(const CSystemData&);
  size_t first;
  size_t last;
  int mark;
};
const LibraryCompare kCompares[] = {
    {54, &kUnitDataRegion, [](const CSystemData& sd) -> const uint8_t* { return sd.m_abyUnit; }, 148, 717, MEMORY_UNIT},
    {52, &kPatchDataRegion, [](const CSystemData& sd) -> const uint8_t* { return sd.m_abyPatch; }, 148, 1278, MEMORY_PATCH},
    {53, &kNameDataRegion, [](const CSystemData& sd) -> const uint8_t* { return sd.m_abyName; }, 0, 2558, MEMORY_NAME},
};
// The same library numbers in a scene directory entry, in the order of kCompares.
constexpr size_t kEntryLibraryBytes[] = {kSceneDirUnitLinkAt, kSceneDirUnitLinkAt + 1, kSceneDirUnitLinkAt + 2};

bool IsStoredSceneStatus(int status) {
  return status == kStatusStored || status == kStatusBuiltIn || status == kStatusProtected;
}

}  // namespace

void CSystemData::MarkEditsAgainstLibraries() {
  if (!m_pLibMemory) return;
  StoreStateHooks& marks = StoreStateSlot::Get();
  for (const LibraryCompare& c : kCompares) {
    const size_t entry = static_cast<size_t>(m_abyScene[c.sceneByte] & kLibraryLinkNumberMask);
    if (entry >= c.region->count) continue;
    const uint8_t* stored = c.region->Record(m_pLibMemory.get(), entry);
    if (std::memcmp(c.image(*this) + c.first, stored + c.first, c.last - c.first + 1) != 0) {
      marks.SetCurrentDataModified(*this, c.mark);
    }
  }

  const int scene = GetConsoleSetupWord(CS_SELECTED_SCENE, 0);
  if (scene < 0 || scene >= static_cast<int>(kSceneSlotCount)) return;
  const uint8_t* directory = kSceneDirectoryRegion.Record(m_pLibMemory.get(), static_cast<size_t>(scene));
  bool differs = false;
  for (size_t i = 0; i < std::size(kCompares); ++i) {
    const uint8_t current = m_abyScene[kCompares[i].sceneByte];
    const uint8_t recorded = directory[kEntryLibraryBytes[i]];
    const bool bothAny = (current & kAnyEntryBit) && (recorded & kAnyEntryBit);
    if (!bothAny && current != recorded) differs = true;
  }
  if (differs) marks.SetCurrentDataModified(*this, MEMORY_SCENE);
  if (IsStoredSceneStatus(directory[kSceneDirStatusAt]) && SyncServiceSlot::Get().SceneDiffersFromStored(*this, scene)) {
    marks.SetCurrentDataModified(*this, MEMORY_SCENE);
  }
}

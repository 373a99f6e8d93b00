#pragma once
// The one-level undo of a global paste: which kind of paste can be taken back, the scene
// slots and data files it backed up and the unit or name library entries it changed. Any
// other change of a stored scene or library entry makes that backup stale and forgets it
// (ResetGlobalPasteUndo), so that an undo never puts old files back over newer data. UI
// thread only, never saved.
#include <array>
#include <cstdint>

constexpr uint8_t GLOBAL_PASTE_KIND_NONE = 255;
constexpr int GLOBAL_PASTE_KIND_UNIT = 0;
constexpr int GLOBAL_PASTE_KIND_LAST = 3;       // DCA / GEQ / EFFECT
constexpr int GLOBAL_PASTE_SCENE_ENTRIES = 990;
constexpr int GLOBAL_PASTE_UNDO_LIMIT = 100;    // the most backed-up files an undo takes back
constexpr int GLOBAL_PASTE_LIBRARY_ENTRIES = 90;
constexpr uint8_t GLOBAL_PASTE_LIBRARY_CLEARED = 255;
constexpr uint16_t GLOBAL_PASTE_SLOT_CLEARED = 0xFFFF;
constexpr int GLOBAL_PASTE_TIME_SIZE = 20;      // 19 characters and a zero byte

// A backed-up scene: its slot, its data file and the time stamp it had before the paste.
struct GlobalPasteSceneEntry {
  uint16_t slot = GLOBAL_PASTE_SLOT_CLEARED;
  uint16_t fileNumber = GLOBAL_PASTE_SLOT_CLEARED;
  std::array<char, GLOBAL_PASTE_TIME_SIZE> time{};
};
static_assert(sizeof(GlobalPasteSceneEntry) == 24);

struct GlobalPasteUndoState {
  uint8_t lastKind = GLOBAL_PASTE_KIND_NONE;
  uint16_t sceneCount = 0;
  std::array<GlobalPasteSceneEntry, GLOBAL_PASTE_SCENE_ENTRIES> scenes{};
  uint16_t libraryCount = 0;
  std::array<uint8_t, GLOBAL_PASTE_LIBRARY_ENTRIES> libraryNumbers{};
  GlobalPasteUndoState() { libraryNumbers.fill(GLOBAL_PASTE_LIBRARY_CLEARED); }
};

GlobalPasteUndoState& GlobalPasteUndo();
// 1 when the last paste can be taken back, else 0.
int IsGlobalPasteUndoAvailable();
void ResetGlobalPasteUndo();

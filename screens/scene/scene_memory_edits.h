#pragma once
// What the scene list's edits keep between the MEMORY page's visits, so that the view and the
// other pages can reset it: the range the last edit changed (what UNDO restores), the
// clipboard's source range and whether it holds a cut, and the edit UNDO would take back.
#include <cstdint>

constexpr uint16_t SCENE_RANGE_NONE = 65535;

enum SceneMemoryOperation : uint32_t {
  SCENE_OP_NONE = 0,
  SCENE_OP_CUT = 1,
  SCENE_OP_CLEAR = 3,
  SCENE_OP_INSERT = 4,
  SCENE_OP_PASTE = 5,
};

struct SceneClipboard {
  uint16_t changedFirst = 0;
  uint16_t changedLast = 0;
  uint32_t cut = 0;            // 1: the clipboard holds a cut, whose records keep their data files
  uint16_t clipFirst = 0;
  uint16_t clipLast = 0;
  uint32_t lastOperation = SCENE_OP_NONE;

  bool HasClip() const { return clipFirst != SCENE_RANGE_NONE || clipLast != SCENE_RANGE_NONE; }
  bool HasChangedRange() const { return changedFirst < SCENE_RANGE_NONE && changedLast < SCENE_RANGE_NONE; }
  int ClipCount() const { return clipLast - clipFirst + 1; }
};
SceneClipboard& SceneClipboardState();

void ClearSceneLastOperation();
// Also frees the data file a waiting cut kept reserved.
void ClearSceneClipboard();
void ClearSceneChangedRange();
// All three: a SCENE page change, a connection, transfer or load.
void ResetSceneClipboardState();

// A blank directory record in `slot`: attribute 0, blank texts, no links, file or sums.
void ClearSceneRecord(int slot);

/*
 * Keeps the one clipboard state that the scene list's edits share, and sets its parts back to none
 * singly or together.
 */
#include "files/backups/system_data_files.h"
#include "screens/scene/scene_memory_edits.h"

SceneClipboard& SceneClipboardState() {
  static SceneClipboard state;
  return state;
}

void ClearSceneLastOperation() { SceneClipboardState().lastOperation = SCENE_OP_NONE; }

void ClearSceneClipboard() {
  SceneClipboard& s = SceneClipboardState();
  s.cut = 0;
  // Both ends must take the none value, since HasClip counts either one alone as a clip.
  s.clipFirst = s.clipLast = SCENE_RANGE_NONE;
  if (CDataFiles* files = CurrentDataFiles()) files->HoldSceneFileNumber(-1);
}

void ClearSceneChangedRange() {
  SceneClipboard& s = SceneClipboardState();
  s.changedFirst = s.changedLast = SCENE_RANGE_NONE;
}

void ResetSceneClipboardState() {
  ClearSceneLastOperation();
  ClearSceneClipboard();
  ClearSceneChangedRange();
}

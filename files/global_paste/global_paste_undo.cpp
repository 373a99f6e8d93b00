#include "files/global_paste/global_paste_undo.h"

GlobalPasteUndoState& GlobalPasteUndo() {
  static GlobalPasteUndoState state;
  return state;
}

int IsGlobalPasteUndoAvailable() {
  const GlobalPasteUndoState& s = GlobalPasteUndo();
  const auto inLimit = [](int count) { return count >= 1 && count <= GLOBAL_PASTE_UNDO_LIMIT; };
  // A UNIT paste changes library entries only; the others back up scenes, or library entries
  // when the range held no stored scene.
  if (s.lastKind == GLOBAL_PASTE_KIND_UNIT) return inLimit(s.libraryCount) ? 1 : 0;
  if (s.lastKind > GLOBAL_PASTE_KIND_LAST) return 0;
  if (inLimit(s.sceneCount)) return 1;
  return s.sceneCount == 0 && inLimit(s.libraryCount) ? 1 : 0;
}

void ResetGlobalPasteUndo() { GlobalPasteUndo() = GlobalPasteUndoState{}; }

// When the last global paste can be taken back.
#include "files/global_paste/global_paste_undo.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalPasteUndo, AvailableByKindAndCounts) {
  struct Case {
    uint8_t kind;
    uint16_t scenes, libraries;
    int available;
  };
  // Each row is kind, scene count, library count, expected answer. A hundred scenes under kind 3
  // can be undone, 101 under kind 2 cannot, and under kind 0 five libraries count while 50 scenes
  // do not.
  for (const Case& c : {Case{1, 0, 5, 1}, Case{0, 50, 0, 0}, Case{0, 0, 5, 1}, Case{3, 100, 0, 1}, Case{2, 101, 0, 0},
                        Case{2, 0, 0, 0}, Case{255, 5, 5, 0}}) {
    ResetGlobalPasteUndo();
    // The reference outlives the second reset, so the checks below read the same object cleared in
    // place.
    GlobalPasteUndoState& s = GlobalPasteUndo();
    s.lastKind = c.kind;
    s.sceneCount = c.scenes;
    s.libraryCount = c.libraries;
    EXPECT_EQ(IsGlobalPasteUndoAvailable(), c.available) << int(c.kind) << " " << c.scenes << " " << c.libraries;
    ResetGlobalPasteUndo();
    EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
    EXPECT_EQ(s.lastKind, GLOBAL_PASTE_KIND_NONE);
    EXPECT_EQ(s.scenes[0].slot, GLOBAL_PASTE_SLOT_CLEARED);
    EXPECT_EQ(s.libraryNumbers[89], GLOBAL_PASTE_LIBRARY_CLEARED);
  }
}

}  // namespace

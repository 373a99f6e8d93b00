// The scene list edits through their confirmations, with the data files on disk and the
// simulation answering the scene table change with event 4.
#include "data/store/dialog_flags.h"
#include "files/defaults/default_contents.h"
#include "files/global_paste/global_paste_undo.h"
#include "platform/ui/cursor.h"
#include "tests/screens/scene/scene_page_fixture.h"

namespace {

class SceneMemoryEditsTest : public ScenePageTest {
 protected:
  void SetUp() override {
    ScenePageTest::SetUp();
    for (int slot = 10; slot < 60; ++slot) SeedScene(slot, ("S" + std::to_string(slot)).c_str(), slot, static_cast<uint8_t>(slot));
    page = OpenMemory();
    ASSERT_NE(page, nullptr);
  }
  // Something for an edit to forget.
  static void ArmGlobalPasteUndo() {
    GlobalPasteUndo().lastKind = 1;
    GlobalPasteUndo().sceneCount = 3;
    ASSERT_EQ(IsGlobalPasteUndoAvailable(), 1);
  }
  CFSceneMemory* page = nullptr;
};

TEST_F(SceneMemoryEditsTest, CutInsertAndUndoMoveRecordsAndKeepDataFiles) {
  SelectSlot(20);
  ArmGlobalPasteUndo();
  Confirmed(page, SCENE_CUT_ID);
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
  EXPECT_EQ(Title(20).substr(0, 3), "S21");
  EXPECT_EQ(Title(58).substr(0, 3), "S59");
  EXPECT_EQ(Attribute(999), kStatusEmpty);
  // The cut record's file is not given to a store while the record waits.
  EXPECT_TRUE(Files()->IsSceneFileNumberUsed(20));
  const int free = Files()->AllocSceneFileNumber();
  EXPECT_NE(free, 20);
  Files()->FreeSceneFileNumber(free);

  SelectSlot(40);
  Confirmed(page, SCENE_INSERT_ID);
  EXPECT_EQ(Title(40).substr(0, 3), "S20");
  EXPECT_EQ(FileNumber(40), 20) << "a cut record keeps its own data file";
  EXPECT_EQ(Title(41).substr(0, 3), "S41");

  Confirmed(page, SCENE_INSERT_ID);
  EXPECT_EQ(Title(40).substr(0, 3), "S20");
  EXPECT_NE(FileNumber(40), 20) << "the second insert is a copy";
  EXPECT_EQ(FileMarker(FileNumber(40)), 20);

  EXPECT_TRUE(Enabled(page, SCENE_MEMORY_UNDO_ID));
  Confirmed(page, SCENE_MEMORY_UNDO_ID);
  EXPECT_EQ(FileNumber(40), 20);
  EXPECT_EQ(Title(41).substr(0, 3), "S41");
  EXPECT_EQ(Attribute(999), kStatusEmpty);
  EXPECT_FALSE(Enabled(page, SCENE_MEMORY_UNDO_ID));
}

// After an UNDO takes an inserted or pasted cut record out of the list again, the record waits
// in the clipboard once more and no directory record names its data file: a store in between
// must not be given that file, or the next paste would copy the stored scene under its title.
TEST_F(SceneMemoryEditsTest, ACutRecordThatUndoTakesOutAgainKeepsItsDataFile) {
  for (const auto& [id, target] : {std::pair{SCENE_INSERT_ID, 40}, std::pair{SCENE_PASTE_ID, 500}}) {
    SeedScene(20, "CUT ME", 20, 0xA1);
    SelectSlot(20);
    Confirmed(page, SCENE_CUT_ID);
    SelectSlot(target);
    Confirmed(page, id);
    ASSERT_EQ(FileNumber(target), 20) << id;
    Confirmed(page, SCENE_MEMORY_UNDO_ID);
    ASSERT_NE(Title(target).substr(0, 6), "CUT ME") << id;
    EXPECT_TRUE(Files()->IsSceneFileNumberUsed(20)) << id;

    Confirmed(page, id);
    EXPECT_EQ(Title(target).substr(0, 6), "CUT ME") << id;
    EXPECT_EQ(FileMarker(FileNumber(target)), 0xA1) << id;
  }
}

TEST_F(SceneMemoryEditsTest, CopyOfAPresetPastesAStoredSceneWithItsOwnFile) {
  SelectSlot(3);
  Confirmed(page, SCENE_COPY_ID);
  SelectSlot(500);
  EXPECT_TRUE(Enabled(page, SCENE_PASTE_ID));
  Confirmed(page, SCENE_PASTE_ID);
  EXPECT_EQ(Attribute(500), kStatusStored);
  EXPECT_EQ(Title(500), Title(3));
  const int file = FileNumber(500);
  std::array<uint8_t, SCENE_IMAGE_SIZE> expected{}, got{};
  BuildDefaultScene(expected.data(), 3);
  ASSERT_EQ(Files()->ReadDataFile(got.data(), got.size(), SceneFileName(file)), 1);
  EXPECT_EQ(got, expected);
}

TEST_F(SceneMemoryEditsTest, ACopyWhoseSourceCannotBeReadLeavesTheTargetEmpty) {
  SelectSlot(30);
  Confirmed(page, SCENE_COPY_ID);
  const uint8_t shortFile[10] = {};   // cut short: it cannot be read whole
  ASSERT_EQ(Files()->WriteDataFile(shortFile, sizeof shortFile, SceneFileName(30)), 1);
  SelectSlot(600);
  Confirmed(page, SCENE_PASTE_ID);
  EXPECT_EQ(Attribute(600), kStatusEmpty);
  size_t told = 0;
  EXPECT_TRUE(ServeUntil([&] {
    for (; told < view.messages.size(); ++told)
      if (view.messages[told].second.find("NOT COPIED") != std::string::npos) return true;
    return false;
  }));
  ASSERT_LT(told, view.busyAtMessages.size());
  EXPECT_TRUE(view.busyAtMessages[told]) << "the paste runs under the busy cursor";
  EXPECT_FALSE(ui::WaitCursor::Shown()) << "and gives it back";
}

TEST_F(SceneMemoryEditsTest, EachEditTellsTheConsoleAndLocksUntilEventFour) {
  store->SetCommonSetupWord(0, 45);    // key 1 on a slot that the clear empties
  store->SetCommonSetupWord(2, 46);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupWord(2) == 46; }));
  SelectSlot(45);
  // The page enables its edits for the slot it shows once the echoes of the edits before are in.
  ASSERT_TRUE(ServeUntil([&] { return Enabled(page, SCENE_CLEAR_ID); }));
  Press(page, SCENE_CLEAR_ID);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  EXPECT_EQ(store->DialogFlag, DLG_SCENE_PAGE_CONFIRM);
  page->OpenConfirmation()->Button2().SetState(0, true);
  // The edit locks the page until the simulation's event 4 answers the scene table change.
  ASSERT_TRUE(ServeUntil([&] { return page->OpenConfirmation() == nullptr; }));
  ASSERT_TRUE(ServeUntil([&] { return store->m_bPopupOpen == 0 && store->m_bSceneBusy == 0; }));
  EXPECT_EQ(store->GetCommonSetupWord(0), 65535) << "the cleared slot's key is unassigned";
  EXPECT_EQ(store->GetCommonSetupWord(2), 46);

  store->m_bPopupOpen = 1;   // an edit whose answer has not come yet
  for (ui::UINT id : {SCENE_CUT_ID, SCENE_CLEAR_ID}) {
    Press(page, id);
    EXPECT_EQ(page->OpenConfirmation(), nullptr) << id;
  }
  SelectSlot(46);
  ASSERT_TRUE(ServeUntil([&] { return Enabled(page, SCENE_COPY_ID); }));
  Press(page, SCENE_COPY_ID);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  EXPECT_EQ(page->OpenConfirmation()->GetWindowRect().Width(), 400 + 2 * POPUP_FRAME_WIDTH);
  page->OpenConfirmation()->Button1().SetState(0, true);
  ServeUntil([&] { return page->OpenConfirmation() == nullptr; });
  store->m_bPopupOpen = 0;
}

TEST_F(SceneMemoryEditsTest, CuttingAtOrBelowTheCurrentSceneMarksItModified) {
  struct Case {
    int cut;
    bool modified;
  };
  for (const Case& c : {Case{50, false}, Case{30, true}, Case{33, true}}) {
    store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
    store->SetConsoleSetupWord(CS_CURRENT_SCENE, 33, 0);
    ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupWord(CS_CURRENT_SCENE, 0) == 33; }));
    store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
    SelectSlot(c.cut);
    Confirmed(page, SCENE_CUT_ID);
    EXPECT_EQ((store->GetConsoleSetupByte(CS_CHANGED_FLAGS, 0) >> 3 & 1) != 0, c.modified) << c.cut;
  }
}

}  // namespace

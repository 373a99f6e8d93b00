/*
 * Runs title edits, stores, clear and protect on the selected scene slot, both while the console
 * is simulated and while it is online. Online, a title edit or a store goes out as one 73-byte
 * message, and the title test confirms that the directory is left alone. Offline, the directory
 * itself changes and the view is notified. The fixture keeps the selected slot apart from the
 * current scene, since some effects happen only when the two are the same. What the code sends is
 * recorded in env.writes, which the tests clear between steps.
 */
#include "data/records/record_bytes.h"
#include "tests/files/data_files_fixture.h"

namespace {

class SceneStoreTest : public DataFilesTest {
 protected:
  void SetUp() override {
    files->LoadLibraryMemory();
    // Slot 30 is selected while scene 12 is current, so an edit does not touch the current scene
    // unless a test selects 12 itself.
    Select(30);
    PutWordBigEndian(&images.console[0][60], 12);   // the current scene
    images.console[0][92] = 2;                        // SCENE function on screen
  }
  // Words in the console area are stored high byte first, unlike the file numbers in the directory
  // records.
  void Select(int slot) { PutWordBigEndian(&images.console[0][58], uint16_t(slot)); }
  uint8_t* Index(int kind, int n) { return IndexRegionOf(kind).Record(images.lib.data(), size_t(n)); }
  // The arguments do not follow the byte order of the scene: the patch is at 52, the name at 53
  // and the unit at 54.
  void Link(uint8_t unit, uint8_t patch, uint8_t name) {
    images.scene[54] = unit;
    images.scene[52] = patch;
    images.scene[53] = name;
  }
  // The result refers to an element of env.writes, so it must not be used after the list is
  // cleared or grows.
  const RecordedWrite& OnlyStoreMessage() {
    EXPECT_EQ(env.writes.size(), 1u);
    EXPECT_EQ(env.writes.back().area, "store");
    EXPECT_EQ(env.writes.back().bytes.size(), 73u);
    return env.writes.back();
  }
};

TEST_F(SceneStoreTest, OnlineTitleEditIsAMessageOnly) {
  env.simulationActive = false;
  files->StoreSceneTitle("New Title       ", "ignored", 1);
  const RecordedWrite& m = OnlyStoreMessage();
  // The message holds the slot in bytes 0-1, the title in 2-17, the comment in 18-49, the
  // operation in 50 and the library numbers from 51 on.
  EXPECT_EQ(GetWordBigEndian(m.bytes.data()), 30);
  EXPECT_EQ(std::string(m.bytes.begin() + 2, m.bytes.begin() + 18), "New Title       ");
  // With 1 as the last argument the comment passed in is dropped and 32 spaces are sent.
  EXPECT_EQ(std::string(m.bytes.begin() + 18, m.bytes.begin() + 50), std::string(32, ' '));
  EXPECT_EQ(m.bytes[50], 0x82);
  EXPECT_EQ(m.bytes[51], 0);
  EXPECT_EQ(files->GetSceneStatus(30), kStatusEmpty);

  env.writes.clear();
  images.console[0][138] = 1;   // engine A simulated: nothing at all
  files->StoreSceneTitle("New Title       ", nullptr, 1);
  EXPECT_TRUE(env.writes.empty());
}

TEST_F(SceneStoreTest, OfflineTitleEditChangesTheDirectory) {
  files->StoreSceneTitle("Other Slot      ", nullptr, 0);
  // Giving an empty slot a title turns it into a stored one.
  EXPECT_EQ(files->GetSceneStatus(30), kStatusStored);
  EXPECT_TRUE(env.writes.empty());
  EXPECT_TRUE(env.modified.empty());
  EXPECT_EQ(env.pageNotices, std::vector<int>{30});

  // Now the selected slot is also the current scene, so the edit reaches the scene data as well:
  // 16 title bytes at address 4, then the comment at 4 + 16 = 20.
  Select(12);
  files->StoreSceneTitle("Current         ", "A comment that is 32 characters.", 0);
  ASSERT_EQ(env.writes.size(), 2u);
  EXPECT_EQ(env.writes[0].address, 4);
  EXPECT_EQ(env.writes[1].address, 20);
  ASSERT_EQ(env.modified.size(), 1u);
  EXPECT_EQ(env.modified[0].first, 3);
  std::vector<uint8_t> directory = Read("Data\\Scene\\Scene.dat", 96000);
  // Slot 12 starts at 12 * 96 = 1152 and its comment lies 21 bytes further on, at 1173.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&directory[12 * 96 + 21]), 32), "A comment that is 32 characters.");
}

TEST_F(SceneStoreTest, OnlineStoreSendsTheLibraryNumbersThatNeedStoring) {
  env.simulationActive = false;
  std::memcpy(files->m_szStoreTitle, "Stored Title    ", 16);
  // Marking unit entry 20 as stored lets the scene keep its link, which the message reports as
  // 0xFF. The name entry with the same number stays empty and so needs a new one.
  Index(0, 20)[kLibraryStatusAt] = kStatusStored;
  Link(20, 3, 20);   // unit stored and unchanged, patch built in, name empty
  files->StoreCurrentScene();
  const RecordedWrite& m = OnlyStoreMessage();
  EXPECT_EQ(m.bytes[50], 0x80);
  EXPECT_EQ(std::string(m.bytes.begin() + 2, m.bytes.begin() + 18), "Stored Title    ");
  EXPECT_EQ(m.bytes[51], 0xFF);   // the scene keeps its unit link
  EXPECT_EQ(m.bytes[52], 0xFF);   // a built-in patch alone needs nothing
  EXPECT_EQ(m.bytes[53], 10);     // the first free name entry

  env.writes.clear();
  Link(4, 3, 20);                 // a built-in unit entry is copied to a new one
  files->StoreCurrentScene();
  EXPECT_EQ(OnlyStoreMessage().bytes[51], 10);

  // Changed data linked to a stored entry goes back into it when the setup allows it.
  env.writes.clear();
  Link(20, 3, 20);
  // With both of these bytes set, the answer for the same link changes from 0xFF to 20, the entry
  // that is to be written again.
  images.console[0][56] = 1;
  images.common[24] = 1;
  files->StoreCurrentScene();
  EXPECT_EQ(OnlyStoreMessage().bytes[51], 20);
}

TEST_F(SceneStoreTest, OfflineStoreRunsTheViewsStoreInsideTheMidiBracket) {
  files->StoreCurrentScene();
  EXPECT_EQ(env.viewStores, 1);
  // The only write recorded is the opening of the bracket, with bit 7 set.
  ASSERT_EQ(env.writes.size(), 1u);
  EXPECT_EQ(env.writes[0].area, "midi");
  EXPECT_EQ(env.writes[0].bytes[0] & 0x80, 0x80);
}

TEST_F(SceneStoreTest, FreeNumberSearchHonoursProtectionAndMarksAFullLibrary) {
  // While this byte is set, entries linked by a protected scene are withheld. Scene 300 links unit
  // 10, so the unit search moves on to 11, while entry 10 of kind 1 stays usable.
  images.common[105] = 1;
  uint8_t* scene = files->SceneDirectoryRecord(300);
  scene[kSceneDirStatusAt] = kStatusProtected;
  scene[kSceneDirUnitLinkAt] = 10;
  EXPECT_EQ(files->IsLibraryNumberUsable(0, 10), 0);
  EXPECT_EQ(files->IsLibraryNumberUsable(1, 10), 1);
  EXPECT_EQ(files->FindFreeLibraryNumber(0), 11);
  images.common[105] = 0;
  EXPECT_EQ(files->FindFreeLibraryNumber(0), 10);

  // Entries 10-99 are the ones the search can give out, so filling them leaves none. It then
  // returns 255 and raises the full flag, which was still 0 before.
  for (int n = 10; n < 100; ++n) Index(2, n)[kLibraryStatusAt] = kStatusStored;
  EXPECT_EQ(files->m_bLibraryFull, 0);
  EXPECT_EQ(files->FindFreeLibraryNumber(2), 255);
  EXPECT_EQ(files->m_bLibraryFull, 1);
  EXPECT_EQ(files->FindFreeLibraryNumber(3), 255);
}

TEST_F(SceneStoreTest, DirectRecallIsResentOnceForASlotItNames) {
  // The table is 12 words, 24 bytes in all. Two of them name slot 30, yet the whole table is sent
  // just once.
  for (int k = 0; k < 12; ++k) PutWordBigEndian(&images.common[2 * k], k == 3 || k == 7 ? 30 : 0xFFFF);
  files->RefreshDirectRecall(30);
  ASSERT_EQ(env.writes.size(), 1u);
  EXPECT_EQ(env.writes[0].area, "common");
  EXPECT_EQ(env.writes[0].bytes.size(), 24u);
  files->RefreshDirectRecall(31);
  EXPECT_EQ(env.writes.size(), 1u);
}

TEST_F(SceneStoreTest, ClearAndProtectActOnlyWhileSimulated) {
  uint8_t* record = files->SceneDirectoryRecord(30);
  record[kSceneDirStatusAt] = kStatusStored;
  PutWordLittleEndian(record + kSceneDirFileNumberAt, 40);
  Write("Data\\Scene\\Scene.040", std::vector<uint8_t>(SCENE_IMAGE_SIZE));
  files->RebuildSceneFileMap();

  // Each change of the record forgets the global paste's undo, as every other road does.
  files->SetCurrentSceneProtect(1);
  EXPECT_EQ(files->GetSceneStatus(30), kStatusProtected);
  EXPECT_EQ(env.pasteUndoResets, 1);
  // Offline editing is now off, so neither call below may change the record or reset the paste
  // undo.
  env.simulationActive = false;
  files->SetCurrentSceneProtect(0);
  files->ClearCurrentScene();
  EXPECT_EQ(files->GetSceneStatus(30), kStatusProtected);
  EXPECT_EQ(env.pasteUndoResets, 1);

  env.simulationActive = true;
  // The slot is still protected at this point, and protection does not stop the clear.
  files->ClearCurrentScene();
  EXPECT_EQ(files->GetSceneStatus(30), kStatusEmpty);
  EXPECT_EQ(env.pasteUndoResets, 2);
  EXPECT_EQ(record[kSceneDirTitleEnd], 0);
  EXPECT_EQ(files->SceneFileNumberOf(30), 0);
  // Clearing empties only the record. The scene file stays on disk at its full size, and its
  // number stays taken in the map.
  EXPECT_EQ(DataFileSize(folder.Path().string() + "/", "Data\\Scene\\Scene.040"), SCENE_IMAGE_SIZE);
  EXPECT_TRUE(files->IsSceneFileNumberUsed(40));   // until the next rebuild
  files->SetCurrentSceneProtect(1);                 // an empty slot cannot be protected
  EXPECT_EQ(files->GetSceneStatus(30), kStatusEmpty);
  EXPECT_EQ(env.pasteUndoResets, 2);
}

}  // namespace

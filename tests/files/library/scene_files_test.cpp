/*
 * Checks that the scene directory in memory, the map of used file numbers and the files under
 * Data\Scene stay in step through stores, undo, damage and restores. The fixture loads the library
 * memory before each test, and the tests then plant directory records or run a whole store through
 * the Store helper. A planted record changes only the directory, so RebuildSceneFileMap has to
 * follow wherever a test depends on the numbers in use. Results are read back both from the
 * records and from the files on disk.
 */
#include <filesystem>

#include "data/records/record_bytes.h"
#include "tests/files/data_files_fixture.h"

namespace fs = std::filesystem;

namespace {

class SceneFilesTest : public DataFilesTest {
 protected:
  void SetUp() override { files->LoadLibraryMemory(); }

  // Writes the record's bytes and nothing else: the map of used numbers does not follow until it
  // is rebuilt. The file number is stored low byte first.
  void SetRecord(int slot, uint8_t status, uint16_t fileNumber) {
    uint8_t* record = files->SceneDirectoryRecord(slot);
    record[kSceneDirStatusAt] = status;
    PutWordLittleEndian(record + kSceneDirFileNumberAt, fileNumber);
  }

  // What the main view's scene store does around StoreSceneFile.
  int Store(int slot, uint8_t fill, const char* title) {
    // The old record has to be saved before anything below changes it, because undo brings back
    // the title from this copy along with the old image.
    std::memcpy(files->m_abyUndoDirectoryRecord, files->SceneDirectoryRecord(slot), kSceneDirRecordSize);
    files->m_wUndoSceneSlot = uint16_t(slot);
    const bool held = files->GetSceneStatus(slot) != kStatusEmpty;
    // A slot that holds a scene keeps its file number, so storing twice into slot 20 writes file
    // 10 both times. An empty slot takes a new number from the map.
    const int fileNumber = held ? files->SceneFileNumberOf(slot) : files->AllocSceneFileNumber();
    uint8_t* record = files->SceneDirectoryRecord(slot);
    SetRecord(slot, kStatusStored, uint16_t(fileNumber));
    // Exactly 16 characters are copied, with no terminator, so each title passed in is padded with
    // spaces to that length.
    std::memcpy(record, title, 16);
    std::fill(images.scene.begin(), images.scene.end(), fill);
    return files->StoreSceneFile(slot, fileNumber, images.scene.data());
  }

  // The number is padded to three digits: 10 gives Data\Scene\Scene.010.
  std::string SceneFile(int fileNumber) { return NumberedName("Data\\Scene\\Scene.%03d", fileNumber); }
};

TEST_F(SceneFilesTest, FileNumbersComeFromTheMap) {
  // The built-in scenes use numbers 0-9.
  EXPECT_EQ(files->AllocSceneFileNumber(), 10);
  // Emptying the ten built-in records alone would leave their numbers taken; the rebuild is what
  // makes 0 the first free number.
  for (int slot = 0; slot < 10; ++slot) SetRecord(slot, kStatusEmpty, 0);
  files->RebuildSceneFileMap();
  EXPECT_EQ(files->AllocSceneFileNumber(), 0);
  // The reload puts 0-9 back in use, so freeing 3 makes it the lowest free number. Without the
  // reload the answer would be 1.
  files->LoadLibraryMemory();
  files->FreeSceneFileNumber(3);
  EXPECT_EQ(files->AllocSceneFileNumber(), 3);
  // Slots 10-999 each name their own number and the built-in scenes hold 0-9, so all 1000 numbers
  // are taken and the search gives -1.
  for (int slot = 10; slot < 1000; ++slot) SetRecord(slot, kStatusStored, uint16_t(slot));
  files->RebuildSceneFileMap();
  EXPECT_EQ(files->AllocSceneFileNumber(), -1);
  files->FreeSceneFileNumber(1000);   // outside the map: refused
  files->FreeSceneFileNumber(-1);
  EXPECT_EQ(files->AllocSceneFileNumber(), -1);

  // A record naming a number outside 0-999 is passed over, not used as an index.
  SetRecord(500, kStatusStored, 4000);
  // Slot 500 was the only one naming number 500. Now that it names 4000 instead, the rebuild finds
  // 500 unused, and the bad record is reported as a problem.
  files->RebuildSceneFileMap();
  EXPECT_FALSE(files->IsSceneFileNumberUsed(500));
  EXPECT_EQ(files->AllocSceneFileNumber(), 500);
  EXPECT_FALSE(env.problems.empty());
}

TEST_F(SceneFilesTest, StoreIntoEmptySlotLeavesNothingToUndo) {
  ASSERT_EQ(Store(20, 0x11, "First           "), 0);
  EXPECT_EQ(SizeOf(SceneFile(10)), 20480);
  EXPECT_EQ(files->m_dwUndoKind, kUndoNothing);
  EXPECT_EQ(files->m_wUndoSceneSlot, kNoUndoSlot);
  // The slot was empty before the store, so there is no old image to keep and no undo file
  // appears.
  EXPECT_FALSE(fs::exists(PathOf("DATA\\UNDO\\SCMUNDO.TMP")));
}

TEST_F(SceneFilesTest, StoreOverStoredSceneKeepsTheOldOneForUndoAndRedo) {
  ASSERT_EQ(Store(20, 0x11, "First           "), 0);
  ASSERT_EQ(Store(20, 0x22, "Second          "), 0);
  EXPECT_EQ(files->m_dwUndoKind, kUndoSceneStore);
  // The image that was in the scene file is now in the undo file, while the scene file has the new
  // one.
  EXPECT_EQ(Read("DATA\\UNDO\\SCMUNDO.TMP", 20480)[0], 0x11);
  EXPECT_EQ(Read(SceneFile(10), 20480)[0], 0x22);

  // Undo exchanges the scene file with the undo file and the slot's record with the saved one, so
  // calling it a second time is the redo.
  ASSERT_EQ(files->UndoSceneStore(), 0);
  EXPECT_EQ(Read(SceneFile(10), 20480)[0], 0x11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(files->SceneDirectoryRecord(20)), 16), "First           ");
  ASSERT_EQ(files->UndoSceneStore(), 0);
  EXPECT_EQ(Read(SceneFile(10), 20480)[0], 0x22);
  EXPECT_EQ(Read("DATA\\UNDO\\SCMUNDO.TMP", 20480)[0], 0x11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(files->SceneDirectoryRecord(20)), 16), "Second          ");

  // The directory file follows the slot.
  std::vector<uint8_t> directory = Read("Data\\Scene\\Scene.dat", 96000);
  // The directory file is 1000 records of 96 bytes, so slot 20 starts at byte 1920, with the title
  // first.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&directory[20 * 96]), 16), "Second          ");
}

// Entries a cut directory lost still have their scene files: a later store takes a number no
// existing file has, so none of them is overwritten. Files written after the cut are the
// program's own and their numbers come free again as usual.
TEST_F(SceneFilesTest, StoreAfterACutDirectoryOverwritesNoSceneFile) {
  // Each image is filled with its slot number, so file 10 holds 20, file 11 holds 21 and file 12
  // holds 22. The check further down uses this as fileNumber + 10.
  for (int slot = 20; slot < 23; ++slot) ASSERT_EQ(Store(slot, uint8_t(slot), "Stored          "), 0);   // files 10-12
  std::vector<uint8_t> directory = Read("Data\\Scene\\Scene.dat", 96000);
  // 21 * 96 = 2016 bytes keep the records of slots 0-20.
  directory.resize(21 * 96);   // slots 21 and 22 lost
  Write("Data\\Scene\\Scene.dat", directory);

  files->LoadLibraryMemory();
  EXPECT_EQ(files->GetSceneStatus(20), kStatusStored);
  EXPECT_EQ(files->GetSceneStatus(21), kStatusEmpty);
  ASSERT_EQ(Store(30, 0x77, "After the cut   "), 0);
  // No record names 11 or 12 any more, yet both are skipped because their files still exist.
  EXPECT_EQ(files->SceneFileNumberOf(30), 13);
  for (int fileNumber = 10; fileNumber < 13; ++fileNumber) {
    EXPECT_EQ(Read(SceneFile(fileNumber), 20480)[0], uint8_t(fileNumber + 10)) << fileNumber;
  }
  // The damaged directory is kept byte for byte under another name.
  EXPECT_EQ(Read("Data\\Scene\\Scene.dat.bad", directory.size()), directory);

  // With slot 30 emptied, 13 is free again while 11 and 12 stay withheld. The second call gives 14
  // because handing out a number marks it as used at once.
  SetRecord(30, kStatusEmpty, 0);
  files->RebuildSceneFileMap();
  EXPECT_EQ(files->AllocSceneFileNumber(), 13);
  EXPECT_EQ(files->AllocSceneFileNumber(), 14);
}

TEST_F(SceneFilesTest, FailedStoreClearsTheUndo) {
  ASSERT_EQ(Store(20, 0x11, "First           "), 0);
  fs::remove(PathOf(SceneFile(10)));   // the file to keep for undo has gone
  // The old image cannot be kept, so the store returns 7 and no undo is offered.
  EXPECT_EQ(Store(20, 0x22, "Second          "), 7);
  EXPECT_EQ(files->m_dwUndoKind, kUndoNothing);
  EXPECT_EQ(files->StoreSceneFile(20, 1000, images.scene.data()), 1);   // a file number outside 0-999 is refused
}

TEST_F(SceneFilesTest, RestoreOfBackupsSkipsEmptyAndBuiltInAndStopsAtTheFirstMissing) {
  SetRecord(10, kStatusStored, 30);
  SetRecord(11, kStatusProtected, 31);
  SetRecord(12, kStatusStored, 32);
  Write("Data\\Scene\\Scene030.bak", std::vector<uint8_t>(20480, 0x30));
  Write("Data\\Scene\\Scene031.bak", std::vector<uint8_t>(20480, 0x31));
  Write("Data\\Scene\\Scene033.bak", std::vector<uint8_t>(20480, 0x33));
  // The restore follows slot order, so this record comes after slot 12, whose backup is missing,
  // and its own backup is left where it is.
  SetRecord(13, kStatusStored, 33);
  EXPECT_EQ(files->RestoreSceneFileBackups(), 0);   // 032 is missing
  EXPECT_EQ(Read(SceneFile(30), 20480)[0], 0x30);
  EXPECT_EQ(Read(SceneFile(31), 20480)[0], 0x31);
  // A restored backup does not stay behind under its .bak name.
  EXPECT_FALSE(fs::exists(PathOf("Data\\Scene\\Scene030.bak")));
  EXPECT_TRUE(fs::exists(PathOf("Data\\Scene\\Scene033.bak")));
}

TEST_F(SceneFilesTest, ComparisonIgnoresTitleCommentAndTrailersOfStoredScenesOnly) {
  std::vector<uint8_t> stored(20480);
  // This image also equals built-in slot 0, which the comparisons with slot 0 below depend on.
  BuildDefaultScene(stored.data(), 0);
  SetRecord(40, kStatusStored, 50);
  Write(SceneFile(50), stored);

  auto compare = [&](int slot, const std::vector<uint8_t>& image) {
    SceneCompareRequest request;
    MakeSceneCompareRequest(request, slot, image.data());
    files->CompareSceneWithStored(request);
    return int(request.slot[0]);
  };
  std::vector<uint8_t> image = stored;
  // Each of these three bytes lies in an area that is left out for a stored scene, so slot 40
  // still compares equal after all three changes.
  image[4] = 'X';       // title
  image[53] = 9;        // preset bytes
  image[10046] ^= 0xFF; // a trailer
  EXPECT_EQ(compare(40, image), kCompareEqual);
  EXPECT_EQ(compare(0, image), kCompareDifferent);   // built-in scenes count every byte
  EXPECT_EQ(compare(0, stored), kCompareEqual);
  // Byte 3000 is outside the ignored areas, so this single bit is enough to make slot 40 differ.
  image[3000] ^= 1;
  EXPECT_EQ(compare(40, image), kCompareDifferent);
  SetRecord(41, kStatusStored, 51);   // no file
  EXPECT_EQ(compare(41, stored), kCompareUnreadable);
  // A number outside 0-999 gives the same answer as a missing file.
  SetRecord(42, kStatusStored, 1200);
  EXPECT_EQ(compare(42, stored), kCompareUnreadable);
}

TEST_F(SceneFilesTest, MidiBusyBracketKeepsTheLowBitsAndLoadedMarks) {
  images.midi[1] = 0x85;
  files->SetMidiBusy(1);
  files->SetMidiBusy(1);   // does not nest: saves again, bit 7 cleared
  uint8_t table[2] = {};
  // The closing call writes the saved byte with bit 7 off, 0x85 becoming 0x05, and puts the same
  // value at index 1 of the caller's table.
  files->SetMidiBusy(0, table);
  ASSERT_EQ(env.writes.size(), 3u);
  EXPECT_EQ(env.writes[0].bytes[0], 0x85);
  EXPECT_EQ(env.writes[2].bytes[0], 0x05);
  EXPECT_EQ(table[1], 0x05);

  // These six kinds set only four bits between them, so some share a mark or set none. Kind 14
  // then adds two bits at once, 0x30.
  for (int kind : {0, 1, 2, 3, 4, 12}) files->MarkLoadedBlock(kind);
  EXPECT_EQ(env.loadedBlocks, 0x0F);
  files->MarkLoadedBlock(14);
  EXPECT_EQ(env.loadedBlocks, 0x3F);
}

}  // namespace

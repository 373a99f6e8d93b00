/*
 * Checks the library files against two places at once: the files on disk and the library memory
 * block in images.lib. Most tests first call LoadLibraryMemory, which fills the block with
 * built-in and blank entries and creates the files. They then either change an entry in the block
 * and save it, or write a file and load it, and compare the other side. Entry numbers and file
 * positions differ, since a file starts at its library's first user entry, so offsets are worked
 * out from that entry throughout.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/maps/name_layout.h"
#include "data/records/block_trailer.h"
#include "data/records/record_bytes.h"
#include "tests/files/data_files_fixture.h"

namespace fs = std::filesystem;

namespace {

class LibraryFilesTest : public DataFilesTest {
 protected:
  // Returns a pointer into the block, so writing through it edits the entry that a later save puts
  // in the file. The number n counts from the start of the library, built-in entries included, not
  // from the start of the file.
  uint8_t* Entry(LibraryFileId file, size_t n) { return LibraryFileRowOf(file).region->Record(images.lib.data(), n); }
  // Titles are a fixed 16 bytes, padded with spaces and not ended by a zero, which is why the
  // expected strings carry trailing blanks.
  std::string Title(const uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), 16); }
};

TEST_F(LibraryFilesTest, StartWithoutFilesCreatesEveryFileAtItsSize) {
  files->LoadLibraryMemory();
  // The sizes cover user entries only. Input EQ, for example, keeps entries 38 to 199 at 64 bytes
  // each: 162 * 64 = 10368.
  const std::pair<LibraryFileId, long long> sizes[] = {
      {LibraryFileId::SceneDirectory, 96000}, {LibraryFileId::InputEq, 10368},  {LibraryFileId::OutputEq, 6144},
      {LibraryFileId::InputComp, 3120},       {LibraryFileId::OutputComp, 4320}, {LibraryFileId::Gate, 4560},
      {LibraryFileId::Effect, 9520},          {LibraryFileId::Geq, 6336},        {LibraryFileId::InputView, 101888},
      {LibraryFileId::OutputView, 25344},     {LibraryFileId::UnitIndex, 2400},  {LibraryFileId::PatchIndex, 2400},
      {LibraryFileId::NameIndex, 2400},
  };
  for (const auto& [file, size] : sizes) EXPECT_EQ(SizeOf(LibraryFileRowOf(file).name), size) << LibraryFileRowOf(file).name;

  // Every library: built-in entries up to its first user entry, then blank ones.
  const std::pair<LibraryFileId, BuiltInLibrary> libraries[] = {
      {LibraryFileId::InputEq, BuiltInLibrary::InputEq},     {LibraryFileId::OutputEq, BuiltInLibrary::OutputEq},
      {LibraryFileId::InputComp, BuiltInLibrary::InputComp}, {LibraryFileId::OutputComp, BuiltInLibrary::OutputComp},
      {LibraryFileId::Gate, BuiltInLibrary::Gate},           {LibraryFileId::Effect, BuiltInLibrary::Effect},
      {LibraryFileId::InputView, BuiltInLibrary::InputView}, {LibraryFileId::OutputView, BuiltInLibrary::OutputView},
  };
  for (const auto& [file, library] : libraries) {
    const size_t first = CLibraryInit::FirstUserEntry(library);
    // The built-in table and the file row each hold this boundary. If they drifted apart, file
    // records would land on the wrong entries, so the entries on both sides of it are checked as
    // well.
    EXPECT_EQ(first, LibraryFileRowOf(file).first) << LibraryFileRowOf(file).name;
    EXPECT_EQ(Entry(file, first - 1)[kLibraryStatusAt], kStatusBuiltIn) << LibraryFileRowOf(file).name;
    EXPECT_EQ(Entry(file, first)[kLibraryStatusAt], kStatusEmpty) << LibraryFileRowOf(file).name;
  }

  // Built-in and blank entries of the block.
  EXPECT_EQ(Entry(LibraryFileId::InputEq, 0)[kLibraryStatusAt], kStatusEmpty);
  EXPECT_EQ(Title(Entry(LibraryFileId::InputEq, 1)), "Bass Drum 1     ");
  EXPECT_EQ(Entry(LibraryFileId::InputEq, 37)[kLibraryStatusAt], kStatusBuiltIn);
  EXPECT_EQ(Entry(LibraryFileId::InputEq, 38)[kLibraryStatusAt], kStatusEmpty);
  EXPECT_EQ(Entry(LibraryFileId::InputEq, 38)[22], 0x1C);   // the blank record's HPF frequency
  EXPECT_EQ(Title(Entry(LibraryFileId::Effect, 80)), "TAPE-W2         ");
  EXPECT_EQ(Entry(LibraryFileId::Geq, 1)[kLibraryStatusAt], kStatusEmpty);
  EXPECT_EQ(Entry(LibraryFileId::Geq, 1)[53], 0x48);
  EXPECT_EQ(Title(Entry(LibraryFileId::InputView, 0)), "Initial Data    ");
  EXPECT_EQ(Entry(LibraryFileId::InputView, 0)[21], 0xFF);
  EXPECT_EQ(Title(Entry(LibraryFileId::NameIndex, 9)), "Live Recording  ");

  const uint8_t* scene0 = files->SceneDirectoryRecord(0);
  EXPECT_EQ(Title(scene0), "Initial Data    ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(scene0 + kSceneDirCommentAt), 32), "CH=MONO  MIX=MONO,VARI,SEND OFF ");
  const uint8_t* scene9 = files->SceneDirectoryRecord(9);
  EXPECT_EQ(Title(scene9), "Live Recording  ");
  EXPECT_EQ(scene9[57], 9);
  EXPECT_EQ(scene9[59], 9);
  // Here the entry and its scene file share a number, but that is no rule: a later test gives
  // entry 30 the file number 77.
  EXPECT_EQ(files->SceneFileNumberOf(9), 9);
  std::vector<uint8_t> built(20480);
  BuildDefaultScene(built.data(), 9);
  // The directory record repeats the checksum stored inside the scene, in the other byte order:
  // scene bytes 12 34 would stand as 34 12 in the record.
  EXPECT_EQ(GetWordLittleEndian(scene9 + 84), ReadStoredChecksum(&built[10046], ChecksumOrder::HighFirst));

  // Unit, patch and name records: presets 0-9, defaults from 10 on.
  std::vector<uint8_t> unit(UNIT_IMAGE_SIZE), name(NAME_IMAGE_SIZE);
  BuildDefaultUnitRecord(unit.data(), 0);
  EXPECT_EQ(std::memcmp(kUnitDataRegion.Record(images.lib.data(), 10), unit.data(), unit.size()), 0);
  EXPECT_EQ(kUnitDataRegion.Record(images.lib.data(), 9)[762], 1);
  BuildDefaultNameRecord(name.data(), 4);
  // The comparison starts at byte 20, so the leading bytes of this preset may differ from the
  // default record.
  EXPECT_EQ(std::memcmp(kNameDataRegion.Record(images.lib.data(), 4) + 20, name.data() + 20, 2536), 0);
}

TEST_F(LibraryFilesTest, LoadKeepsEntriesUpToAShortRecordAndBuiltInsWin) {
  files->LoadLibraryMemory();
  // One 64-byte record short of a whole file, so it holds entries 38 to 198 and nothing for 199.
  std::vector<uint8_t> contents(10368 - 64, 0);
  contents[0] = 'A';                   // entry 38
  contents[20] = kStatusStored;
  // The offset is 160 * 64 = 10240, the start of the last record in these 10304 bytes.
  contents[(199 - 38 - 1) * 64] = 'Z'; // entry 198, the last one in the short file
  Write("Data\\Lib\\IEq.dat", contents);
  // Cleared after the first load, so the count below belongs to the short file alone.
  env.messages.clear();

  files->LoadLibraries(4, 0);   // the input EQ loader
  EXPECT_EQ(Entry(LibraryFileId::InputEq, 38)[0], 'A');
  EXPECT_EQ(Entry(LibraryFileId::InputEq, 198)[0], 'Z');
  // Entry 199 had no bytes in the file and stays blank instead of taking data from its neighbour.
  EXPECT_EQ(Title(Entry(LibraryFileId::InputEq, 199)), "                ");
  // Entries below 38 are not part of the file, so loading it leaves the built-in ones as they
  // were.
  EXPECT_EQ(Title(Entry(LibraryFileId::InputEq, 2)), "Bass Drum 2     ");
  // The cut file is kept aside as it was; a whole one with what could be read takes its place.
  EXPECT_EQ(Read("Data\\Lib\\IEq.dat.bad", contents.size()), contents);
  EXPECT_EQ(SizeOf("Data\\Lib\\IEq.dat"), 10368);
  EXPECT_EQ(Read("Data\\Lib\\IEq.dat", 10368)[0], 'A');
  ASSERT_EQ(env.messages.size(), 1u);
  EXPECT_NE(env.messages[0].find("Data\\Lib\\IEq.dat -> IEq.dat.bad"), std::string::npos) << env.messages[0];
  EXPECT_EQ(files->LoadLibraryFile(LibraryFileId::InputEq, 2), kLibBadArgument);
}

// A library, index or directory file cut short, empty or a folder: the start keeps it aside,
// names it in one message and writes a whole file in its place.
TEST_F(LibraryFilesTest, DamagedFilesAreKeptAsideAndNamedInOneMessage) {
  files->LoadLibraryMemory();
  // One file for each kind of damage: cut short, empty, and replaced by a folder.
  const LibraryFileId damaged[] = {LibraryFileId::SceneDirectory, LibraryFileId::UnitIndex, LibraryFileId::Geq};
  const std::vector<uint8_t> cut(100, 0x5C);
  Write(LibraryFileRowOf(damaged[0]).name, cut);
  Write(LibraryFileRowOf(damaged[1]).name, {});
  fs::remove(PathOf(LibraryFileRowOf(damaged[2]).name));
  fs::create_directory(PathOf(LibraryFileRowOf(damaged[2]).name));
  env.messages.clear();

  files->LoadLibraryMemory();
  ASSERT_EQ(env.messages.size(), 1u);
  for (LibraryFileId file : damaged) {
    const LibraryFileRow& row = LibraryFileRowOf(file);
    EXPECT_NE(env.messages[0].find(std::string(row.name) + " -> "), std::string::npos) << row.name;
    EXPECT_EQ(SizeOf(row.name), (long long)row.FileSize()) << row.name;
  }
  EXPECT_EQ(Read(std::string(LibraryFileRowOf(damaged[0]).name) + ".bad", cut.size()), cut);
  EXPECT_EQ(SizeOf(std::string(LibraryFileRowOf(damaged[1]).name) + ".bad"), 0);
  // The folder is moved aside as a folder, which frees its name for the new file.
  EXPECT_TRUE(fs::is_directory(PathOf(std::string(LibraryFileRowOf(damaged[2]).name) + ".bad")));

  files->LoadLibraryMemory();   // whole files now: nothing more to tell
  EXPECT_EQ(env.messages.size(), 1u);
}

TEST_F(LibraryFilesTest, SaveOneWritesOneRecordInPlace) {
  files->LoadLibraryMemory();
  uint8_t* entry = Entry(LibraryFileId::InputEq, 100);
  std::memcpy(entry, "Kick Tight      ", 16);
  entry[kLibraryStatusAt] = kStatusStored;
  EXPECT_EQ(files->SaveInputEqEntry(100), 0);
  std::vector<uint8_t> file = Read("Data\\Lib\\IEq.dat", 10368);
  // Entry 100 is record 62 of the file, at byte (100 - 38) * 64 = 3968.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&file[(100 - 38) * 64]), 16), "Kick Tight      ");

  // Entry 37 is built in and has no place in the file, while 200 lies one past the last entry;
  // both are refused.
  EXPECT_EQ(files->SaveInputEqEntry(37), kLibBadArgument);
  EXPECT_EQ(files->SaveInputEqEntry(200), kLibBadArgument);
  EXPECT_EQ(files->SaveSceneDirectoryEntry(1000), kLibBadArgument);
  EXPECT_EQ(files->SaveLibraryIndexEntry(5, 3), kLibBadArgument);
  Write("Data\\Lib\\OEq.dat", std::vector<uint8_t>(100));
  // Writing one record in place relies on the file's layout, so a file of another size is refused
  // and left at its 100 bytes.
  EXPECT_EQ(files->SaveOutputEqEntry(10), kLibWrongFileSize);
  EXPECT_EQ(SizeOf("Data\\Lib\\OEq.dat"), 100);
  fs::remove(PathOf("Data\\Lib\\GEQ.dat"));
  // Saving one entry does not create a missing file; it reports that the file cannot be opened.
  EXPECT_EQ(files->SaveGeqEntry(10), kLibCannotOpen);
}

TEST_F(LibraryFilesTest, SaveAllTellsAFileNotCreatedFromOneNotWritten) {
  files->LoadLibraryMemory();
  const long long before = SizeOf("Data\\Lib\\IEq.dat");
  // The limit set below only bites if the whole file is larger than 1000 bytes.
  ASSERT_GT(before, 1000);
  {
    // A full disk, as the write sees it: the file may grow to 1000 bytes only.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that SaveLibraryFile can return.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = files->SaveLibraryFile(LibraryFileId::InputEq);
    // The limit and the handler are restored before the result is checked, so a failing check does
    // not leave later file writes under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, kLibWriteFailed);
  }
  EXPECT_EQ(SizeOf("Data\\Lib\\IEq.dat"), before);   // the old file stays whole

  fs::remove_all(PathOf("Data\\Lib"));
  // A plain file named Lib blocks the folder of that name, so the library file cannot be created
  // at all. That is the other error code, as opposed to a write that stops halfway.
  std::ofstream(PathOf("Data").string() + "/Lib") << "a file where the folder belongs";
  EXPECT_EQ(files->SaveLibraryFile(LibraryFileId::InputEq), kLibCannotOpen);
}

TEST_F(LibraryFilesTest, DownloadedLibraryHasNoPadding) {
  files->LoadLibraryMemory();
  // The same library takes 6144 bytes on disk, so 1824 bytes of a full file are absent from the
  // download.
  EXPECT_EQ(LibraryFileRowOf(LibraryFileId::OutputEq).DownloadSize(), 4320u);
  std::vector<uint8_t> download(4320, 0);
  std::memcpy(&download[0], "From Console    ", 16);
  download[20] = kStatusStored;
  Write("DOWNLOAD.TMP", download);
  // The second argument 1 makes the loader read DOWNLOAD.TMP instead of the library's own file.
  files->LoadLibraries(5, 1);
  // The first downloaded record becomes entry 4, the first user entry; built-in entry 1 is
  // untouched.
  EXPECT_EQ(Title(Entry(LibraryFileId::OutputEq, 4)), "From Console    ");
  EXPECT_EQ(Title(Entry(LibraryFileId::OutputEq, 1)), "Total EQ 1      ");
}

TEST_F(LibraryFilesTest, StoredAndProtectedEntriesReadTheirFilesAndShortFilesGetDefaults) {
  files->LoadLibraryMemory();
  std::vector<uint8_t> patch(PATCH_IMAGE_SIZE);
  BuildDefaultPatchRecord(patch.data(), 0);
  patch[200] = 0x12;
  // The trailers are written after byte 200 changes, so files 020 and 021 carry matching
  // checksums.
  WriteTrailers(patch.data(), TrailerKind::PatchRecord, ChecksumOrder::LowFirst);
  Write("Data\\Patch\\Patch.020", patch);
  Write("Data\\Patch\\Patch.021", patch);
  Write("Data\\Patch\\Patch.022", std::vector<uint8_t>(PATCH_IMAGE_SIZE - 1, 0x33));   // short
  std::vector<uint8_t> damaged = patch;
  // Flipped after the trailers were written, so this file has its full length but a checksum that
  // no longer fits.
  damaged[300] ^= 0xFF;
  Write("Data\\Patch\\Patch.023", damaged);
  const uint8_t statuses[] = {kStatusStored, kStatusProtected, kStatusStored, kStatusStored};
  for (int i = 0; i < 4; ++i) Entry(LibraryFileId::PatchIndex, 20 + size_t(i))[kLibraryStatusAt] = statuses[i];
  // The statuses must reach the disk, because the next LoadLibraryMemory takes the index from its
  // file and not from the block.
  ASSERT_EQ(files->SaveLibraryFile(LibraryFileId::PatchIndex), 0);

  Entry(LibraryFileId::PatchIndex, 24)[kLibraryStatusAt] = kStatusStored;   // and no file
  ASSERT_EQ(files->SaveLibraryFile(LibraryFileId::PatchIndex), 0);

  files->LoadLibraryMemory();
  EXPECT_EQ(kPatchDataRegion.Record(images.lib.data(), 20)[200], 0x12);
  EXPECT_EQ(kPatchDataRegion.Record(images.lib.data(), 21)[200], 0x12);
  // A bad trailer is no reason to drop the user's entry.
  EXPECT_EQ(std::memcmp(kPatchDataRegion.Record(images.lib.data(), 23), damaged.data(), damaged.size()), 0);
  std::vector<uint8_t> defaults(PATCH_IMAGE_SIZE);
  BuildDefaultPatchRecord(defaults.data(), 0);
  for (size_t n : {22, 24}) EXPECT_EQ(std::memcmp(kPatchDataRegion.Record(images.lib.data(), n), defaults.data(), defaults.size()), 0) << n;
  // Five entries were marked as holding data, and two problems are told, as many as fell back to
  // defaults. The entry with the bad trailer is kept without adding to the count.
  EXPECT_EQ(env.problems.size(), 2u);
}

TEST_F(LibraryFilesTest, ReceivedItemsGoToFilesAndTheBlock) {
  files->LoadLibraryMemory();
  std::vector<uint8_t> unit(UNIT_IMAGE_SIZE, 0x44);
  EXPECT_EQ(files->StoreReceivedItem(14, 12, unit.data(), 0, nullptr), 0);
  EXPECT_EQ(Read("Data\\Unit\\Unit.012", UNIT_IMAGE_SIZE)[0], 0x44);
  EXPECT_EQ(kUnitDataRegion.Record(images.lib.data(), 12)[0], 0x44);
  // The block has entries 0 to 99 here, so 100 is the first number past the end.
  EXPECT_EQ(files->StoreReceivedItem(14, 100, unit.data(), 0, nullptr), 129);   // no entry 100

  // A received gate library is the whole one, built-in entries included, at 29 bytes a record: 100
  // * 29 = 2900.
  std::vector<uint8_t> gates(2900, 0);
  gates[29 * 50] = 'G';
  EXPECT_EQ(files->StoreReceivedItem(22, 0, gates.data(), 0, nullptr), 0);
  // Entry 50 starts at byte 1450 of the received data but at (50 - 5) * 48 = 2160 in the file,
  // which starts at entry 5 and uses longer records.
  EXPECT_EQ(Read("Data\\Lib\\IGate.dat", 4560)[(50 - 5) * 48], 'G');

  // A scene with its directory record; then the same slot emptied.
  std::vector<uint8_t> scene(SCENE_IMAGE_SIZE, 0x55), record(kSceneDirRecordSize, ' ');
  record[kSceneDirStatusAt] = kStatusStored;
  PutWordLittleEndian(&record[kSceneDirFileNumberAt], 77);
  EXPECT_EQ(files->StoreReceivedItem(29, 30, scene.data(), 77, record.data()), 0);
  EXPECT_EQ(Read("Data\\Scene\\Scene.077", SCENE_IMAGE_SIZE)[0], 0x55);
  // The map is built again from the directory, which shows that number 77 was recorded there.
  files->RebuildSceneFileMap();
  EXPECT_TRUE(files->IsSceneFileNumberUsed(77));
  record[kSceneDirStatusAt] = kStatusEmpty;
  EXPECT_EQ(files->StoreReceivedItem(29, 30, scene.data(), 77, record.data()), 0);
  // Emptying the slot frees the file number but leaves the scene file on disk, so a file's
  // existence does not mean its number is taken.
  EXPECT_FALSE(files->IsSceneFileNumberUsed(77));
  EXPECT_TRUE(fs::exists(PathOf("Data\\Scene\\Scene.077")));
  EXPECT_EQ(files->StoreReceivedItem(29, 1000, scene.data(), 77, record.data()), -1);
  // Marked as stored again, so the last call offers a valid entry with data and fails on file
  // number 1000 alone.
  record[kSceneDirStatusAt] = kStatusStored;
  EXPECT_EQ(files->StoreReceivedItem(29, 31, scene.data(), 1000, record.data()), 141);
}

// What arrives from the line is range-checked before it is kept, in the file and the block.
TEST_F(LibraryFilesTest, ReceivedItemsAreCheckedBeforeTheyAreStored) {
  files->LoadLibraryMemory();
  env.checks.clear();
  // Makes the environment's check put its mark in a record. Finding the mark in both the file and
  // the block shows that the check ran before either was written.
  env.repair = true;
  std::vector<uint8_t> name(NAME_IMAGE_SIZE, 0x31);
  ASSERT_EQ(files->StoreReceivedItem(16, 40, name.data(), 0, nullptr), 0);
  EXPECT_EQ(Read("Data\\Name\\Name.040", NAME_IMAGE_SIZE)[RecordingEnvironment::kRepairedByte],
            RecordingEnvironment::kRepairMark);
  EXPECT_EQ(kNameDataRegion.Record(images.lib.data(), 40)[RecordingEnvironment::kRepairedByte],
            RecordingEnvironment::kRepairMark);
  EXPECT_EQ(env.checks, (std::vector<std::pair<CheckedRecord, int>>{{CheckedRecord::Name, 40}}));

  env.checks.clear();
  std::vector<uint8_t> effects(kEffectRegion.Bytes(), 0);
  effects[kEffectRegion.recordSize * 90 + kLibraryStatusAt] = kStatusStored;
  ASSERT_EQ(files->StoreReceivedItem(27, 0, effects.data(), 0, nullptr), 0);
  // Of the whole effect library received, only entry 90 has the stored status, and only that one
  // is checked.
  EXPECT_EQ(env.checks, (std::vector<std::pair<CheckedRecord, int>>{{CheckedRecord::Effect, 90}}));
  EXPECT_EQ(kEffectRegion.Record(images.lib.data(), 90)[RecordingEnvironment::kRepairedByte],
            RecordingEnvironment::kRepairMark);
}

TEST_F(LibraryFilesTest, LinkedEntriesOfAStoreKeepEachStoresChecksumOrder) {
  files->LoadLibraryMemory();
  BuildDefaultUnitRecord(images.unit.data(), 0);
  images.unit[912] = 0x90;   // a flagged port label
  BuildDefaultPatchRecord(images.patch.data(), 0);
  images.patch[100] = 0x01;
  BuildDefaultNameRecord(images.name.data(), 0);
  // These are the unit, patch and name entry numbers, where 255 means store nothing. The call
  // overwrites them with results: 0 for a success, while 255 stays.
  uint8_t numbers[4] = {15, 16, 255, 0};
  const uint8_t* const records[3] = {images.unit.data(), images.patch.data(), images.name.data()};
  EXPECT_EQ(files->StoreLinkedLibraryEntries(numbers, records), 0);
  EXPECT_EQ(numbers[0], 0);
  EXPECT_EQ(numbers[1], 0);
  EXPECT_EQ(numbers[2], 255);
  EXPECT_EQ(env.pasteUndoResets, 1);

  std::vector<uint8_t> unit = Read("Data\\Unit\\Unit.015", UNIT_IMAGE_SIZE);
  // The label set to 0x90 above reaches the file as 0xAD, so the stored record is not a plain copy
  // of the image.
  EXPECT_EQ(unit[912], 0xAD);
  // The image was edited after it was built, so this match shows that the checksum is worked out
  // again on storing. Units keep it high byte first, patches low byte first.
  EXPECT_EQ(ReadStoredChecksum(&unit[2974], ChecksumOrder::HighFirst), SectionChecksum(unit.data(), kUnitNameSection));
  std::vector<uint8_t> patch = Read("Data\\Patch\\Patch.016", PATCH_IMAGE_SIZE);
  EXPECT_EQ(ReadStoredChecksum(&patch[1278], ChecksumOrder::LowFirst), BlockChecksum(patch.data(), 1276));
  EXPECT_FALSE(fs::exists(PathOf("Data\\Name\\Name.000")));

  // Entry 100 is out of range. The failure appears both in the return value and in the unit's own
  // place in the array.
  uint8_t bad[4] = {100, 255, 255, 0};
  EXPECT_EQ(files->StoreLinkedLibraryEntries(bad, records), 1);
  EXPECT_EQ(bad[0], 1);
}

TEST_F(LibraryFilesTest, NameRecordsFollowThePairNumbering) {
  files->LoadLibraryMemory();
  const uint8_t* plain = files->GetNameLibraryRecord(3);
  EXPECT_EQ(plain, kNameDataRegion.Record(images.lib.data(), 3));
  // This setup byte switches the lookup to a second region, where the names stand in vertical pair
  // order.
  images.common[45] = 1;
  const uint8_t* vertical = files->GetNameLibraryRecord(3);
  EXPECT_EQ(vertical, kVerticalNameRegion.Record(images.lib.data(), 3));
  // Vertical pairs: CH 1 beside CH 49, CH 2 beside CH 50, ...
  for (auto [position, channel] : {std::pair{0, 0}, {1, 48}, {2, 1}, {94, 47}, {95, 95}, {100, 100}}) {
    // An even position p takes channel p / 2 and an odd one 48 + (p - 1) / 2, so 94 gives 47 and
    // 95 gives 95. Position 100 lies past the 96 input channels and is not reordered.
    EXPECT_EQ(std::memcmp(vertical + InputNameOffset(position, 1), plain + InputNameOffset(channel, 1), NAME_LONG_SIZE), 0)
        << position;
  }
  // Guards the comparisons above: if channels 2 and 49 had the same name, a missing reorder could
  // pass unseen.
  ASSERT_NE(std::memcmp(plain + InputNameOffset(1, 1), plain + InputNameOffset(48, 1), NAME_LONG_SIZE), 0);
  // Vertical numbering is still on, yet record 10 comes from the plain region, unlike preset 3.
  EXPECT_EQ(files->GetNameLibraryRecord(10), kNameDataRegion.Record(images.lib.data(), 10));
}

TEST_F(LibraryFilesTest, ResetRebuildsTheBlockWithoutFiles) {
  files->ResetLibraryMemory();
  // Unlike LoadLibraryMemory, a reset fills the block only and creates no scene directory file.
  EXPECT_FALSE(fs::exists(PathOf("Data\\Scene\\Scene.dat")));
  EXPECT_EQ(Title(files->SceneDirectoryRecord(4)), "In Ear Monitor  ");
  EXPECT_EQ(Title(Entry(LibraryFileId::UnitIndex, 5)), "Musical         ");
  EXPECT_EQ(Entry(LibraryFileId::UnitIndex, 5)[kLibraryStatusAt], kStatusBuiltIn);
  EXPECT_EQ(Entry(LibraryFileId::Gate, 4)[kLibraryStatusAt], kStatusBuiltIn);
  EXPECT_EQ(Entry(LibraryFileId::Gate, 5)[kLibraryStatusAt], kStatusEmpty);
  std::vector<uint8_t> name(NAME_IMAGE_SIZE);
  BuildDefaultNameRecord(name.data(), 0);
  EXPECT_EQ(std::memcmp(kNameDataRegion.Record(images.lib.data(), 5) + 20, name.data() + 20, 2536), 0);

  files->BackupLibraryMemory();
  const uint8_t kept = images.lib[1];
  // Spoils one byte after the backup, so the check below passes only if the restore really copies
  // it back.
  images.lib[1] = 'Q';
  files->RestoreLibraryMemory();
  EXPECT_EQ(images.lib[1], kept);
}

TEST_F(LibraryFilesTest, DeletingLibraryFilesKeepsPerEntryFiles) {
  files->LoadLibraryMemory();
  Write("Data\\Unit\\Unit.050", std::vector<uint8_t>(UNIT_IMAGE_SIZE));
  // The result is 1 although the library files were deleted: a listed file that was already
  // missing is enough to report it.
  EXPECT_EQ(files->DeleteLibraryFiles(1), 1);   // the sample name backups were missing
  EXPECT_FALSE(fs::exists(PathOf("Data\\Lib\\IEq.dat")));
  EXPECT_TRUE(fs::exists(PathOf("Data\\Unit\\Unit.050")));
  // The argument 0 loads again after deleting, so the file is back at full size, whereas 1 left it
  // gone.
  EXPECT_EQ(files->DeleteLibraryFiles(0), 1);   // reloads: the files come back
  EXPECT_EQ(SizeOf("Data\\Lib\\IEq.dat"), 10368);
}

}  // namespace

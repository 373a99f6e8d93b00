/*
 * Tests the backup images through a full cycle of loading, editing, saving and loading again, and
 * the version check that decides whether a data tree may stay. The tests work on real files in the
 * fixture's folder: `files` does the work, `images` holds the buffers in memory, and `env`
 * supplies the settings and collects messages and problems. Most cases load first, so that the
 * buffers hold defaults, and save before they damage, delete or move anything.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/records/block_trailer.h"
#include "data/records/record_bytes.h"
#include "files/backups/backup_image_table.h"
#include "platform/sys/ini_file.h"
#include "tests/files/data_files_fixture.h"

namespace fs = std::filesystem;

namespace {

class BackupImagesTest : public DataFilesTest {
 protected:
  void SetUp() override { files->EnsureDataFolders(); }
};

TEST_F(BackupImagesTest, EmptyFolderGivesDefaultsAndExitWritesEveryFile) {
  files->LoadBackupImages(1);
  std::vector<uint8_t> expected(SCENE_IMAGE_SIZE);
  BuildDefaultScene(expected.data(), 0);
  EXPECT_EQ(images.scene, expected);
  // resize keeps the scene bytes at the front, so InitConsoleStatusImage has to overwrite those
  // that differ from its own defaults.
  expected.resize(CONSOLE_STATUS_IMAGE_SIZE);
  InitConsoleStatusImage(expected.data());
  EXPECT_EQ(images.consoleStatus[1], expected);
  EXPECT_EQ(images.sampleLong[0], 'K');

  images.common[60] = 7;   // an edit while running
  ASSERT_EQ(files->SaveBackupImages(), 1);
  // Goes through the whole table, so a row whose file was not written, or was written with another
  // length, is named in the failure.
  for (const BackupImageRow& row : BackupImageRows()) EXPECT_EQ(SizeOf(row.file), (long long)row.size) << row.file;

  // The next start reads back what was saved.
  const ImageBuffers saved = images;
  // Clears the buffers, so that a match below can only come from the files and not from what
  // memory still held.
  std::fill(images.common.begin(), images.common.end(), 0);
  std::fill(images.scene.begin(), images.scene.end(), 0);
  files->LoadBackupImages(1);
  EXPECT_EQ(images.common, saved.common);
  EXPECT_EQ(images.scene, saved.scene);
  // Defaults alone would also make the images equal to a fresh start; the 7 shows that the edit
  // itself was saved.
  EXPECT_EQ(images.common[60], 7);
}

TEST_F(BackupImagesTest, SavedChecksumsAreLowByteFirst) {
  files->LoadBackupImages(1);
  // Byte 34 is changed again below from 0x12 to 0x99 while byte 39 stays at 0x34. The low checksum
  // byte at 126 must then come out the same in both saves.
  images.common[34] = 0x12;   // excluded from the Common Setup checksum
  images.common[39] = 0x34;
  ASSERT_EQ(files->SaveBackupImages(), 1);
  std::vector<uint8_t> common = Read("Data\\Backup\\SetupCom.dat", COMMON_SETUP_IMAGE_SIZE);
  EXPECT_EQ(ReadStoredChecksum(&common[126], ChecksumOrder::LowFirst), CommonSetupChecksum(common.data()));
  images.common[34] = 0x99;
  ASSERT_EQ(files->SaveBackupImages(), 1);
  EXPECT_EQ(Read("Data\\Backup\\SetupCom.dat", COMMON_SETUP_IMAGE_SIZE)[126], common[126]);

  std::vector<uint8_t> scene = Read("Data\\Backup\\Scene1.dat", SCENE_IMAGE_SIZE);
  const uint16_t nr = SectionChecksum(scene.data(), kSceneNormalSection);
  // A checksum of 0x1234 would be stored as 0x34 at 20478 and 0x12 at 20479.
  EXPECT_EQ(scene[20478], nr & 0xFF);
  EXPECT_EQ(scene[20479], nr >> 8);
}

// Sets three kinds of trouble side by side: a file too short to use, one of full length with a
// wrong checksum, and one that is missing. Only the first falls back to defaults with a message;
// the second is loaded as it is, and the third is passed over in silence.
TEST_F(BackupImagesTest, ShortFileIsKeptAsideADamagedOneIsLoadedAndCopiedAsideBothNamedOnce) {
  files->LoadBackupImages(1);
  // The value 0x42 differs from the default 0 at this place, so the checks after the reload can
  // tell a kept byte from a reset one.
  images.consoleStatus[1][10] = 0x42;
  images.engine[1][10] = 0x42;
  ASSERT_EQ(files->SaveBackupImages(), 1);
  const std::vector<uint8_t> shortFile(100, 0x42);
  Write("Data\\Backup\\StatusCns2.dat", shortFile);
  std::vector<uint8_t> engine = Read("Data\\Backup\\SetupEng2.dat", ENGINE_SETUP_IMAGE_SIZE);
  // Flipping all eight bits changes the byte whatever its value was.
  engine[11] ^= 0xFF;   // its checksum no longer matches
  Write("Data\\Backup\\SetupEng2.dat", engine);
  fs::remove(PathOf("Data\\Backup\\Tracking.dat"));   // missing: a first start, nothing to tell

  // Empties the list so that the count of 2 below belongs to the second load alone.
  env.problems.clear();
  files->LoadBackupImages(1);
  // Both bytes are defaults: the 0x42 in memory must not survive when its file is unusable.
  EXPECT_EQ(images.consoleStatus[1][10], 0);
  EXPECT_EQ(images.consoleStatus[1][71], 0xFF);
  EXPECT_EQ(images.engine[1], engine);
  ASSERT_EQ(env.messages.size(), 1u);
  EXPECT_NE(env.messages[0].find("StatusCns2.dat -> StatusCns2.dat.bad"), std::string::npos) << env.messages[0];
  EXPECT_NE(env.messages[0].find("SetupEng2.dat -> SetupEng2.dat.bad"), std::string::npos) << env.messages[0];
  EXPECT_EQ(env.messages[0].find("Tracking"), std::string::npos);
  // One entry for each of the two bad files, none for the missing one.
  EXPECT_EQ(env.problems.size(), 2u);
  EXPECT_FALSE(fs::exists(PathOf("Data\\Backup\\StatusCns2.dat")));
  // The damaged original stays beside the file the save will replace.
  EXPECT_EQ(Read("Data\\Backup\\SetupEng2.dat.bad", ENGINE_SETUP_IMAGE_SIZE), engine);

  // The exit saves the defaults under the old name; a second bad file never replaces the first.
  ASSERT_EQ(files->SaveBackupImages(), 1);
  // Five bytes are again too short, but the name ending in .bad is already taken by the 100-byte
  // file, so this one has to become .bad2.
  Write("Data\\Backup\\StatusCns2.dat", std::vector<uint8_t>(5, 0x17));
  files->LoadBackupImages(1);
  ASSERT_EQ(env.messages.size(), 2u);
  EXPECT_NE(env.messages[1].find("StatusCns2.dat.bad2"), std::string::npos) << env.messages[1];
  EXPECT_EQ(env.messages[1].find("SetupEng2"), std::string::npos) << "the saved file is whole again";
  EXPECT_EQ(Read("Data\\Backup\\StatusCns2.dat.bad", shortFile.size()), shortFile);
  EXPECT_EQ(SizeOf("Data\\Backup\\StatusCns2.dat.bad2"), 5);
  // The short file was moved away by the load before, so its place is now empty, which counts as
  // missing and adds no message.
  files->LoadBackupImages(1);
  EXPECT_EQ(env.messages.size(), 2u);
}

TEST_F(BackupImagesTest, WithoutTheAllFlagTheReloadOnlyImagesStay) {
  files->LoadBackupImages(1);
  ASSERT_EQ(files->SaveBackupImages(), 1);
  // The result is 0 when the files were there to delete; the same call repeated below gives 1.
  EXPECT_EQ(files->DeleteBackupImages(0), 0);
  for (const char* kept : {"SampleL.dat", "SampleS.dat", "MidiPgm.dat", "TcEvent.dat"}) {
    EXPECT_TRUE(fs::exists(PathOf(std::string("Data\\Backup\\") + kept))) << kept;
  }
  EXPECT_FALSE(fs::exists(PathOf("Data\\Backup\\Scene1.dat")));
  EXPECT_EQ(files->DeleteBackupImages(0), 1);   // already missing

  // With its file gone, a load without the flag must leave this image alone instead of putting
  // defaults over the edit.
  images.midi[3000] = 0x77;
  fs::remove(PathOf("Data\\Backup\\MidiPgm.dat"));
  files->LoadBackupImages(0);
  EXPECT_EQ(images.midi[3000], 0x77);
}

TEST_F(BackupImagesTest, SetupRestoreDropsKeysOfEmptySlots) {
  files->LoadLibraryMemory();
  files->LoadBackupImages(1);
  // Marks slot 25 as filled, which is why key 25 survives below while its neighbour 26 is dropped.
  files->SceneDirectoryRecord(25)[kSceneDirStatusAt] = kStatusProtected;
  const uint16_t keys[12] = {0, 9, 25, 26, 999, 1000, 0xFFFF, 3, 4, 5, 6, 7};
  // Each key takes two bytes, high byte first: key 25 at k = 2 puts 0x00 into byte 4 and 0x19 into
  // byte 5.
  for (int k = 0; k < 12; ++k) PutWordBigEndian(&images.common[2 * k], keys[k]);
  EXPECT_EQ(files->RestoreSetupBackups(0), 1);
  // Dropped keys become 0xFFFF in their own place; the later ones do not move up.
  const uint16_t expected[12] = {0, 9, 25, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 3, 4, 5, 6, 7};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(GetWordBigEndian(&images.common[2 * k]), expected[k]) << k;
  for (size_t at = 96; at < 120; ++at) EXPECT_EQ(images.console[0][at], 0xFF);
  EXPECT_TRUE(env.writes.empty());   // directly into the image, no link message
}

class SettingsVersionTest : public DataFilesTest {
 protected:
  std::string Ini() { return PathOf("VX4E.ini").string(); }
};

TEST_F(SettingsVersionTest, ChangedVersionMovesTheDataTreeAndTheSettingsIntoTheOldVersionsFolder) {
  files->LoadLibraryMemory();
  files->LoadBackupImages(1);
  ASSERT_EQ(files->SaveBackupImages(), 1);
  Write("Data\\Scene\\Scene.010", std::vector<uint8_t>(SCENE_IMAGE_SIZE));
  Write("Data\\Unit\\Unit.010", std::vector<uint8_t>(UNIT_IMAGE_SIZE));
  plat::IniWriteString(Ini(), "SYSTEM", "VERSION", "V0/99");   // a separator is no folder
  plat::IniWriteString(Ini(), "HOST", "DEBUG", "1");
  // A read-only settings file must be moved all the same.
  fs::permissions(Ini(), fs::perms::owner_read);

  // The result 0 means that the version differed and the old files were moved; 1 means that they
  // stay.
  EXPECT_EQ(files->CheckSettingsVersion(), 0);
  EXPECT_FALSE(fs::exists(PathOf("Data")));
  const fs::path kept = folder.Path() / "DATA-V0_99";
  for (const char* moved : {"DATA/SCENE/Scene.dat", "DATA/SCENE/Scene.010", "DATA/UNIT/Unit.010", "DATA/LIB/GEQ.dat",
                            "DATA/BACKUP/Scene1.dat", "DATA/BACKUP/Meter.dat", "VX4E.ini"}) {
    EXPECT_TRUE(fs::exists(kept / moved)) << moved;
  }
  EXPECT_EQ(plat::IniReadString((kept / "VX4E.ini").string(), "HOST", "DEBUG", "none"), "1");
  EXPECT_EQ(plat::IniReadString(Ini(), "HOST", "DEBUG", "none"), "none");   // the old settings went
  EXPECT_EQ(plat::IniReadString(Ini(), "SYSTEM", "VERSION", ""), "V1.00");
  ASSERT_EQ(env.messages.size(), 1u);
  EXPECT_NE(env.messages[0].find("version V0/99 -> " + kept.string()), std::string::npos) << env.messages[0];

  // The move took the whole tree away, so it is built anew before the second check, which must now
  // find V1.00 recorded and leave it in place.
  files->LoadLibraryMemory();
  EXPECT_EQ(files->CheckSettingsVersion(), 1);
  EXPECT_TRUE(fs::exists(PathOf("Data\\Scene\\Scene.dat")));
  env.expectedVersion = "v1.00";   // letter case counts
  EXPECT_EQ(files->CheckSettingsVersion(), 0);
}

TEST_F(SettingsVersionTest, NoPlainlyRecordedVersionKeepsEveryDataFile) {
  struct Case {
    const char* what;
    std::optional<std::string> settings;   // the settings file's contents; none: no file
    std::string expected;                  // the program's version
    const char* recordedAfter;
  };
  // Where no usable version is found, the program's own is recorded. In the last case the program
  // has none, so V0.99 stays as it was.
  const Case cases[] = {
      {"no settings file", std::nullopt, "V1.00", "V1.00"},
      {"garbage", std::string("\x01\xFE\x7F[\xC3\n=\x00\x9C\xFF", 11), "V1.00", "V1.00"},
      {"no version key", std::string("[SYSTEM]\nOTHER=1\n"), "V1.00", "V1.00"},
      {"nine characters", std::string("[SYSTEM]\nVERSION=123456789\n"), "V1.00", "V1.00"},
      {"a control character", std::string("[SYSTEM]\nVERSION=1.0\x01\n"), "V1.00", "V1.00"},
      {"no program version", std::string("[SYSTEM]\nVERSION=V0.99\n"), "", "V0.99"},
  };
  files->LoadLibraryMemory();
  files->LoadBackupImages(1);
  ASSERT_EQ(files->SaveBackupImages(), 1);
  // The data tree is made once and shared by all the cases, so a case that moved it would fail the
  // later ones too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The check before wrote a version into this file, which would otherwise carry over into the
    // next case.
    fs::remove(Ini());
    if (c.settings) std::ofstream(Ini(), std::ios::binary) << *c.settings;
    env.expectedVersion = c.expected;
    EXPECT_EQ(files->CheckSettingsVersion(), 1);
    for (const char* kept : {"Data\\Scene\\Scene.dat", "Data\\Lib\\GEQ.dat", "Data\\Backup\\Scene1.dat"}) {
      EXPECT_TRUE(fs::exists(PathOf(kept))) << kept;
    }
    EXPECT_EQ(plat::IniReadString(Ini(), "SYSTEM", "VERSION", ""), c.recordedAfter);
  }
}

TEST_F(SettingsVersionTest, InterfaceInfoGoesToTheSectionOfItsKind) {
  EXPECT_EQ(files->WriteInterfaceInfo(), 1);
  env.interfaceType = 2;
  EXPECT_EQ(files->WriteInterfaceInfo(), 1);
  // Both sections are read after the second call, so writing one kind must leave the other's entry
  // standing.
  EXPECT_EQ(plat::IniReadString(Ini(), "ZEP", "VERSION", ""), "1, 0, 0, 1");
  EXPECT_EQ(plat::IniReadString(Ini(), "ZEP", "PATH", ""), "/opt/vx4e/libzep.so");
  EXPECT_EQ(plat::IniReadString(Ini(), "QUILLON", "VERSION", ""), "1, 0, 0, 1");
}

}  // namespace

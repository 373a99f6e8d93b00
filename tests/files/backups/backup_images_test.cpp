#include <filesystem>
#include <fstream>

#include "files/backups/backup_image_table.h"
#include "files/library/block_trailer.h"
#include "files/library/record_bytes.h"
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
  expected.resize(CONSOLE_STATUS_IMAGE_SIZE);
  InitConsoleStatusImage(expected.data());
  EXPECT_EQ(images.consoleStatus[1], expected);
  EXPECT_EQ(images.sampleLong[0], 'K');

  images.common[60] = 7;   // an edit while running
  ASSERT_EQ(files->SaveBackupImages(), 1);
  for (const BackupImageRow& row : BackupImageRows()) EXPECT_EQ(SizeOf(row.file), (long long)row.size) << row.file;

  // The next start reads back what was saved.
  const ImageBuffers saved = images;
  std::fill(images.common.begin(), images.common.end(), 0);
  std::fill(images.scene.begin(), images.scene.end(), 0);
  files->LoadBackupImages(1);
  EXPECT_EQ(images.common, saved.common);
  EXPECT_EQ(images.scene, saved.scene);
  EXPECT_EQ(images.common[60], 7);
}

TEST_F(BackupImagesTest, SavedChecksumsAreLowByteFirst) {
  files->LoadBackupImages(1);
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
  EXPECT_EQ(scene[20478], nr & 0xFF);
  EXPECT_EQ(scene[20479], nr >> 8);
}

TEST_F(BackupImagesTest, ShortOrDamagedFileGivesThatImageItsDefaults) {
  files->LoadBackupImages(1);
  images.consoleStatus[1][10] = 0x42;
  images.engine[0][10] = 0x42;
  images.engine[1][10] = 0x42;
  ASSERT_EQ(files->SaveBackupImages(), 1);
  Write("Data\\Backup\\StatusCns2.dat", std::vector<uint8_t>(100, 0x42));
  std::vector<uint8_t> engine = Read("Data\\Backup\\SetupEng2.dat", ENGINE_SETUP_IMAGE_SIZE);
  engine[11] ^= 0xFF;
  Write("Data\\Backup\\SetupEng2.dat", engine);

  env.problems.clear();
  files->LoadBackupImages(1);
  EXPECT_EQ(images.consoleStatus[1][10], 0);
  EXPECT_EQ(images.consoleStatus[1][71], 0xFF);
  EXPECT_EQ(images.engine[0][10], 0x42);
  EXPECT_EQ(images.engine[1][10], 0);
  EXPECT_EQ(env.problems.size(), 2u);
}

TEST_F(BackupImagesTest, WithoutTheAllFlagTheReloadOnlyImagesStay) {
  files->LoadBackupImages(1);
  ASSERT_EQ(files->SaveBackupImages(), 1);
  EXPECT_EQ(files->DeleteBackupImages(0), 0);
  for (const char* kept : {"SampleL.dat", "SampleS.dat", "MidiPgm.dat", "TcEvent.dat"}) {
    EXPECT_TRUE(fs::exists(PathOf(std::string("Data\\Backup\\") + kept))) << kept;
  }
  EXPECT_FALSE(fs::exists(PathOf("Data\\Backup\\Scene1.dat")));
  EXPECT_EQ(files->DeleteBackupImages(0), 1);   // already missing

  images.midi[3000] = 0x77;
  fs::remove(PathOf("Data\\Backup\\MidiPgm.dat"));
  files->LoadBackupImages(0);
  EXPECT_EQ(images.midi[3000], 0x77);
}

TEST_F(BackupImagesTest, SetupRestoreDropsKeysOfEmptySlots) {
  files->LoadLibraryMemory();
  files->LoadBackupImages(1);
  files->SceneDirectoryRecord(25)[kSceneDirStatusAt] = kStatusProtected;
  const uint16_t keys[12] = {0, 9, 25, 26, 999, 1000, 0xFFFF, 3, 4, 5, 6, 7};
  for (int k = 0; k < 12; ++k) PutWordBigEndian(&images.common[2 * k], keys[k]);
  EXPECT_EQ(files->RestoreSetupBackups(0), 1);
  const uint16_t expected[12] = {0, 9, 25, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 3, 4, 5, 6, 7};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(GetWordBigEndian(&images.common[2 * k]), expected[k]) << k;
  for (size_t at = 96; at < 120; ++at) EXPECT_EQ(images.console[0][at], 0xFF);
  EXPECT_TRUE(env.writes.empty());   // directly into the image, no link message
}

class SettingsVersionTest : public DataFilesTest {
 protected:
  std::string Ini() { return PathOf("VX4E.ini").string(); }
};

TEST_F(SettingsVersionTest, ChangedVersionDeletesLibraryAndBackupFilesButNotPerEntryFiles) {
  files->LoadLibraryMemory();
  files->LoadBackupImages(1);
  ASSERT_EQ(files->SaveBackupImages(), 1);
  Write("Data\\Scene\\Scene.010", std::vector<uint8_t>(SCENE_IMAGE_SIZE));
  Write("Data\\Unit\\Unit.010", std::vector<uint8_t>(UNIT_IMAGE_SIZE));
  plat::IniWriteString(Ini(), "HOST", "DEBUG", "1");
  fs::permissions(Ini(), fs::perms::owner_read);

  EXPECT_EQ(files->CheckSettingsVersion(), 0);   // first start: nothing recorded
  for (const char* gone : {"Data\\Scene\\Scene.dat", "Data\\Unit\\Unit.dat", "Data\\Lib\\GEQ.dat",
                           "Data\\Backup\\Scene1.dat", "Data\\Backup\\SampleL.dat", "Data\\Backup\\Meter.dat"}) {
    EXPECT_FALSE(fs::exists(PathOf(gone))) << gone;
  }
  EXPECT_TRUE(fs::exists(PathOf("Data\\Scene\\Scene.010")));
  EXPECT_TRUE(fs::exists(PathOf("Data\\Unit\\Unit.010")));
  EXPECT_EQ(plat::IniReadString(Ini(), "HOST", "DEBUG", "none"), "none");   // the old settings went
  EXPECT_EQ(plat::IniReadString(Ini(), "SYSTEM", "VERSION", ""), "V1.00");

  files->LoadLibraryMemory();
  EXPECT_EQ(files->CheckSettingsVersion(), 1);
  EXPECT_TRUE(fs::exists(PathOf("Data\\Scene\\Scene.dat")));
  env.expectedVersion = "v1.00";   // letter case counts
  EXPECT_EQ(files->CheckSettingsVersion(), 0);
}

TEST_F(SettingsVersionTest, InterfaceInfoGoesToTheSectionOfItsKind) {
  EXPECT_EQ(files->WriteInterfaceInfo(), 1);
  env.interfaceType = 2;
  EXPECT_EQ(files->WriteInterfaceInfo(), 1);
  EXPECT_EQ(plat::IniReadString(Ini(), "ZEP", "VERSION", ""), "1, 0, 0, 1");
  EXPECT_EQ(plat::IniReadString(Ini(), "ZEP", "PATH", ""), "/opt/vx4e/libzep.so");
  EXPECT_EQ(plat::IniReadString(Ini(), "QUILLON", "VERSION", ""), "1, 0, 0, 1");
}

}  // namespace

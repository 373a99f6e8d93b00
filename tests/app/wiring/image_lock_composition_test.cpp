// The data files' and the store's own roads through whole images, run while the line writes
// those images (tests/support/line_writer.h): the backups and a whole-show save. The thread checker's run (scripts/tsan.sh) reports any access without the lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "data/store/data_file_hooks.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "tests/app/offline_composition_fixture.h"
#include "tests/files/system_file_fixture.h"
#include "tests/support/line_writer.h"

namespace imagelocktest {

constexpr int kFader = 2988;           // CH 1's fader in a scene image
constexpr int kUnitBytes = 900;        // inside the unit image's checksummed section
constexpr int kCommonBytes = 60;       // bytes no rule of the store reads
constexpr int kConsoleBytes = 300;
constexpr int kLoadAllBackups = 1;
constexpr uint32_t kWaitMs = 3000;

class ImageLockComposition : public OfflineCompositionTest {
 protected:
  void SetUp() override {
    OfflineCompositionTest::SetUp();
    files = CurrentDataFiles();
    ASSERT_NE(files, nullptr);
  }
  // The saved backup file `name` holds the checksums of its own bytes.
  void ExpectOneStateIn(const char* name, size_t size, TrailerKind trailer) {
    std::vector<uint8_t> saved(size);
    ASSERT_TRUE(files->ReadDataFile(saved.data(), size, name)) << name;
    std::vector<uint8_t> summed = saved;
    RefreshTrailerChecksums(summed.data(), trailer, ChecksumOrder::LowFirst);
    EXPECT_EQ(summed, saved) << name;
  }

  CDataFiles* files = nullptr;
};

TEST_F(ImageLockComposition, BackupsAreSavedAndLoadedWhileTheLineWritesTheImages) {
  testsupport::LineWriter scene(*library, *store, AREA_SCENE, kFader, 16);
  testsupport::LineWriter unit(*library, *store, AREA_UNIT, kUnitBytes, 16);
  ASSERT_TRUE(pump.RunUntil([&] { return scene.Arrived() && unit.Arrived(); }, kWaitMs));
  ASSERT_TRUE(DataFileSlot::Get().SaveBackupImages(*store));
  ExpectOneStateIn("Data\\Backup\\Scene1.dat", SCENE_IMAGE_SIZE, TrailerKind::Scene);
  ExpectOneStateIn("Data\\Backup\\Unit1.dat", UNIT_IMAGE_SIZE, TrailerKind::UnitRecord);
  DataFileSlot::Get().LoadBackupImages(*store, kLoadAllBackups);
}

TEST_F(ImageLockComposition, AWholeShowSaveRunsWhileTheLineWritesTheSetups) {
  testsupport::LineWriter common(*library, *store, AREA_COMMON_SETUP, kCommonBytes, 8);
  testsupport::LineWriter console(*library, *store, AREA_CONSOLE_SETUP, kConsoleBytes, 16);
  ASSERT_TRUE(pump.RunUntil([&] { return common.Arrived() && console.Arrived(); }, kWaitMs));
  const DataStoreSaveSource source(files->Images(), folder.Path().string() + "/", 0, 0);
  CSystemFileSaver saver(source);
  showfixture::SelectWholeShow(saver);
  EXPECT_EQ(saver.Save(folder.Path() / "SAVED.VX4", nullptr), sysfile::kResultDone);
}

}  // namespace imagelocktest

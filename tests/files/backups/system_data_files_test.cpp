// The data files wired into the real data store: it starts from defaults, saves its backups
// at exit and starts again from them.
#include "files/backups/system_data_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "data/store/data_file_hooks.h"
#include "data/store/system_data.h"
#include "files/library/block_trailer.h"
#include "files/defaults/default_contents.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

class SystemDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallDataFiles(); }
  void TearDown() override { DataFileSlot::Set(nullptr); }
  testsupport::TempProgramFolder folder;
};

TEST_F(SystemDataFilesTest, ChangeSurvivesAShutDownAndAStart) {
  constexpr int kFaderAddress = 2988;
  {
    CSystemData store;
    std::vector<uint8_t> defaults(SCENE_IMAGE_SIZE);
    BuildDefaultScene(defaults.data(), 0);
    EXPECT_EQ(std::memcmp(store.m_abyScene, defaults.data(), SCENE_IMAGE_SIZE), 0);
    ASSERT_NE(CurrentDataFiles(), nullptr);
    EXPECT_EQ(CurrentDataFiles()->GetSceneStatus(0), kStatusBuiltIn);
    EXPECT_TRUE(fs::exists(folder / "DATA" / "SCENE" / "Scene.dat"));
    store.m_abyScene[kFaderAddress] = 0x5A;   // as the echo of a fader move writes it
  }
  EXPECT_EQ(CurrentDataFiles(), nullptr);
  EXPECT_EQ(fs::file_size(folder / "DATA" / "BACKUP" / "Scene1.dat"), SCENE_IMAGE_SIZE);
  {
    CSystemData store;
    EXPECT_EQ(store.m_abyScene[kFaderAddress], 0x5A);
    EXPECT_TRUE(HasValidTrailers(store.m_abyScene, TrailerKind::Scene));
  }
}

}  // namespace

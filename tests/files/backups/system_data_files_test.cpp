// The data files wired into the real data store: it starts from defaults, saves its backups
// at exit and starts again from them.
#include "files/backups/system_data_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/link/link_endpoint_hooks.h"
#include "data/maps/scene_addresses.h"
#include "platform/sys/ini_file.h"

#include "data/records/block_trailer.h"
#include "data/store/data_file_hooks.h"
#include "data/store/system_data.h"
#include "files/defaults/default_contents.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

class RecordingBoxes : public LinkEndpointHooks {
 public:
  void ShowMessageBox(CSystemData&, const std::string& text, const std::string&, LinkBoxIcon) override {
    boxes.push_back(text);
  }
  std::vector<std::string> boxes;
};

class SystemDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFileSlot::Set(&ProgramDataFiles());
    LinkEndpointSlot::Set(&endpoint);
  }
  void TearDown() override {
    DataFileSlot::Set(nullptr);
    LinkEndpointSlot::Set(nullptr);
  }
  void WriteVersionFile(const std::string& managerVersion) {
    std::ofstream(folder / "VERSION.DAT") << "[MANAGER]\nMANAGER_VER_T=\"" << managerVersion << "\"\n";
  }
  std::string Ini() const { return (folder / "VX4E.ini").string(); }
  testsupport::TempProgramFolder folder;
  RecordingBoxes endpoint;
};

TEST_F(SystemDataFilesTest, ChangeSurvivesAShutDownAndAStart) {
  {
    CSystemData store;
    std::vector<uint8_t> defaults(SCENE_IMAGE_SIZE);
    BuildDefaultScene(defaults.data(), 0);
    EXPECT_EQ(std::memcmp(store.m_abyScene, defaults.data(), SCENE_IMAGE_SIZE), 0);
    ASSERT_NE(CurrentDataFiles(), nullptr);
    EXPECT_EQ(CurrentDataFiles()->GetSceneStatus(0), kStatusBuiltIn);
    EXPECT_TRUE(fs::exists(folder / "DATA" / "SCENE" / "Scene.dat"));
    store.m_abyScene[SC_INPUT_FADER] = 0x5A;   // as the echo of a fader move writes it
  }
  EXPECT_EQ(CurrentDataFiles(), nullptr);
  EXPECT_EQ(fs::file_size(folder / "DATA" / "BACKUP" / "Scene1.dat"), SCENE_IMAGE_SIZE);
  {
    CSystemData store;
    EXPECT_EQ(store.m_abyScene[SC_INPUT_FADER], 0x5A);
    EXPECT_TRUE(HasValidTrailers(store.m_abyScene, TrailerKind::Scene));
  }
}

TEST_F(SystemDataFilesTest, SettingsVersionIsTheVersionFilesProgramVersion) {
  WriteVersionFile("1.0.0.1");
  { CSystemData store; }
  EXPECT_EQ(plat::IniReadString(Ini(), "SYSTEM", "VERSION", ""), "1.0.0.1");
  const fs::path directory = folder / "DATA" / "SCENE" / "Scene.dat";
  ASSERT_TRUE(fs::exists(directory));
  { CSystemData store; }   // the same version: nothing goes
  EXPECT_TRUE(fs::exists(directory));

  WriteVersionFile("1.0.0.2");
  {
    CSystemData store;
    EXPECT_FALSE(fs::exists(folder / "DATA" / "BACKUP" / "Scene1.dat"));
  }
  EXPECT_EQ(plat::IniReadString(Ini(), "SYSTEM", "VERSION", ""), "1.0.0.2");
}

TEST_F(SystemDataFilesTest, CutBackupIsKeptAsideAndNamedInOneMessageBox) {
  { CSystemData store; }
  const fs::path backups = folder / "DATA" / "BACKUP";
  fs::resize_file(backups / "Scene1.dat", 10000);
  fs::resize_file(backups / "Unit1.dat", 0);
  { CSystemData store; }
  ASSERT_EQ(endpoint.boxes.size(), 1u);
  for (const char* name : {"Scene1.dat.bad", "Unit1.dat.bad"}) EXPECT_NE(endpoint.boxes[0].find(name), std::string::npos) << name;
  EXPECT_EQ(fs::file_size(backups / "Scene1.dat.bad"), 10000u);
  EXPECT_EQ(fs::file_size(backups / "Scene1.dat"), SCENE_IMAGE_SIZE);   // the defaults, saved at exit
  { CSystemData store; }
  EXPECT_EQ(endpoint.boxes.size(), 1u);
}

// A settings file above 1 MB is no file the program wrote: it goes aside whole, the user hears
// of it once, and the start takes the default settings; one of 1 MB is still read.
TEST_F(SystemDataFilesTest, SettingsAbove1MbAreKeptAsideAndTheDefaultsTaken) {
  constexpr size_t kLimit = 1024 * 1024;
  for (const size_t size : {kLimit, kLimit + 1}) {
    SCOPED_TRACE(size);
    endpoint.boxes.clear();
    fs::remove(folder / "VX4E.ini.bad");
    std::string text = "[HOST]\nWAITTIME=77\n[PAD]\nX=";
    text += std::string(size - text.size() - 1, 'x') + "\n";
    std::ofstream(Ini(), std::ios::binary) << text;
    const bool tooLarge = size > kLimit;
    {
      CSystemData store;
      EXPECT_EQ(store.m_nWaitTime, tooLarge ? 26 : 77);
    }
    ASSERT_EQ(endpoint.boxes.size(), tooLarge ? 1u : 0u);
    if (!tooLarge) continue;
    EXPECT_NE(endpoint.boxes[0].find("VX4E.ini.bad"), std::string::npos);
    std::ifstream aside(folder / "VX4E.ini.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
    EXPECT_LT(fs::file_size(Ini()), 4096u);   // the defaults the exit saved
  }
}

}  // namespace

// The data files wired into the real data store: it starts from defaults, saves its backups
// at exit and starts again from them.
#include "files/backups/system_data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/link/link_endpoint_hooks.h"
#include "data/maps/scene_addresses.h"
#include "platform/sys/file_io.h"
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
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every regular file under `root` by its path relative to it, with its bytes.
  static std::map<fs::path, std::string> Files(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files[entry.path().lexically_relative(root)] = Bytes(entry.path());
    }
    return files;
  }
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

TEST_F(SystemDataFilesTest, AnotherVersionsFilesAreKeptInTheirOwnFolderAndTheStartIsFresh) {
  WriteVersionFile("1.0.0.1");
  { CSystemData store; }
  EXPECT_EQ(plat::IniReadString(Ini(), "SYSTEM", "VERSION", ""), "1.0.0.1");
  { CSystemData store; }   // the same version: nothing goes
  EXPECT_TRUE(endpoint.boxes.empty());
  std::ofstream(folder / "DATA" / "SCENE" / "Scene.010", std::ios::binary) << std::string(20480, '\x3C');
  const auto before = Files(folder / "DATA");
  const std::string oldSettings = Bytes(folder / "VX4E.ini");
  ASSERT_GT(before.size(), 30u);

  WriteVersionFile("1.0.0.2");
  {
    CSystemData store;
    EXPECT_FALSE(fs::exists(folder / "DATA" / "SCENE" / "Scene.010"));
    EXPECT_EQ(CurrentDataFiles()->GetSceneStatus(0), kStatusBuiltIn);
  }
  EXPECT_EQ(plat::IniReadString(Ini(), "SYSTEM", "VERSION", ""), "1.0.0.2");
  const fs::path kept = folder / "DATA-1.0.0.1";
  EXPECT_EQ(Files(kept / "DATA"), before);
  EXPECT_EQ(Bytes(kept / "VX4E.ini"), oldSettings);
  ASSERT_EQ(endpoint.boxes.size(), 1u);
  EXPECT_NE(endpoint.boxes[0].find("version 1.0.0.1 -> " + kept.string()), std::string::npos) << endpoint.boxes[0];

  // Back to the first version: its folder is taken, the next name is used.
  WriteVersionFile("1.0.0.1");
  { CSystemData store; }
  EXPECT_TRUE(fs::is_directory(folder / "DATA-1.0.0.2" / "DATA"));
  WriteVersionFile("1.0.0.2");
  { CSystemData store; }
  EXPECT_TRUE(fs::is_directory(folder / "DATA-1.0.0.1-2" / "DATA"));
}

// One start meets every kind of damage at once: a FIFO in place of a backup, a file where a data
// folder belongs, a cut library file and the leftovers of a killed save. Nothing hangs, nothing
// is lost, and the user is told in one message.
TEST_F(SystemDataFilesTest, DamagedStartTellsOfEveryFileInOneMessage) {
  { CSystemData store; }
  const fs::path backups = folder / "DATA" / "BACKUP";
  fs::remove(backups / "Scene1.dat");
  ASSERT_EQ(mkfifo((backups / "Scene1.dat").c_str(), 0600), 0);
  fs::remove_all(folder / "DATA" / "UNIT");
  std::ofstream(folder / "DATA" / "UNIT") << "not a folder";
  fs::resize_file(folder / "DATA" / "LIB" / "OEq.dat", 77);
  const std::string cutLibrary = Bytes(folder / "DATA" / "LIB" / "OEq.dat");
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string stale = ".StatusCns2.dat.tmp" + std::to_string(gone) + "_3";
  const std::string live = ".StatusCns2.dat.tmp" + std::to_string(getpid()) + "_3";
  const std::string staleSettings = ".VX4E.ini.tmp" + std::to_string(gone) + "_0";
  // The folder whole shows were last saved in, outside the program's.
  const fs::path shows = folder / "shows";
  fs::create_directory(shows);
  ASSERT_TRUE(plat::IniWriteString(Ini(), "CARD", "DRIVE", shows.string() + "/"));
  const std::string staleShow = ".SHOW.VX4.tmp" + std::to_string(gone) + "_0";
  for (const fs::path& leftover : {backups / stale, backups / live, folder / staleSettings, shows / staleShow}) {
    std::ofstream(leftover) << "x";
  }

  { CSystemData store; }
  ASSERT_EQ(endpoint.boxes.size(), 1u);
  for (const char* told : {"Data\\Backup\\Scene1.dat -> Scene1.dat.bad", "DATA\\UNIT -> UNIT.bad",
                           "Data\\Lib\\OEq.dat -> OEq.dat.bad"}) {
    EXPECT_NE(endpoint.boxes[0].find(told), std::string::npos) << told << "\n" << endpoint.boxes[0];
  }
  EXPECT_TRUE(fs::is_fifo(backups / "Scene1.dat.bad"));
  EXPECT_EQ(fs::file_size(backups / "Scene1.dat"), SCENE_IMAGE_SIZE);
  EXPECT_EQ(Bytes(folder / "DATA" / "UNIT.bad"), "not a folder");
  EXPECT_TRUE(fs::is_directory(folder / "DATA" / "UNIT"));
  EXPECT_EQ(Bytes(folder / "DATA" / "LIB" / "OEq.dat.bad"), cutLibrary);
  EXPECT_FALSE(fs::exists(backups / stale));
  EXPECT_FALSE(fs::exists(folder / staleSettings));
  EXPECT_FALSE(fs::exists(shows / staleShow));
  EXPECT_TRUE(fs::exists(backups / live));   // this process runs: its write may be under way
}

TEST_F(SystemDataFilesTest, SettingsFileThatIsAFolderIsToldAtEachStart) {
  fs::create_directory(folder / "VX4E.ini");
  { CSystemData store; }
  ASSERT_EQ(endpoint.boxes.size(), 1u);
  EXPECT_NE(endpoint.boxes[0].find("folder"), std::string::npos);
  EXPECT_NE(endpoint.boxes[0].find(Ini()), std::string::npos) << endpoint.boxes[0];
  { CSystemData store; }
  EXPECT_EQ(endpoint.boxes.size(), 2u);
}

// A FIFO in the settings file's place is never waited on: it goes aside once and is named, the
// start takes the default settings and the exit writes a settings file of its own.
TEST_F(SystemDataFilesTest, SettingsFileThatIsAFifoIsKeptAsideAndNamed) {
  ASSERT_EQ(mkfifo(Ini().c_str(), 0600), 0);
  {
    CSystemData store;
    EXPECT_EQ(store.m_nWaitTime, 26);
  }
  ASSERT_EQ(endpoint.boxes.size(), 1u);
  EXPECT_NE(endpoint.boxes[0].find("not a plain file"), std::string::npos) << endpoint.boxes[0];
  EXPECT_NE(endpoint.boxes[0].find("VX4E.ini -> VX4E.ini.bad"), std::string::npos) << endpoint.boxes[0];
  EXPECT_TRUE(fs::is_fifo(folder / "VX4E.ini.bad"));
  EXPECT_TRUE(fs::is_regular_file(Ini()));
  { CSystemData store; }
  EXPECT_EQ(endpoint.boxes.size(), 1u);
}

// The exit keeps the names of what it could not save where a record fits, and says when none
// did: the next start names them only then, and the start after that is quiet.
TEST_F(SystemDataFilesTest, ExitRecordOfUnsavedBackupsGoesWhereItFits) {
  struct Case {
    const char* failing;   // what the full disk refuses besides Scene1.dat
    bool recorded;
  };
  for (const Case& c : {Case{"", true}, Case{"Unsaved.txt in DATA", true}, Case{"every Unsaved.txt", false}}) {
    SCOPED_TRACE(c.failing);
    endpoint.boxes.clear();
    { CSystemData store; }
    const std::string which = c.failing;
    plat::SetWriteFailureForTesting([&](const fs::path& target) {
      if (target.filename() == "Scene1.dat") return true;
      if (target.filename() != "Unsaved.txt") return false;
      return which == "every Unsaved.txt" || (!which.empty() && target.parent_path().filename() == "BACKUP");
    });
    {
      CSystemData store;
      store.m_abyScene[SC_INPUT_FADER] ^= 0x5A;
      EXPECT_FALSE(store.SaveForExit());
      EXPECT_EQ(store.ExitUnsaved(), std::vector<std::string>{"Data\\Backup\\Scene1.dat"});
      EXPECT_EQ(store.ExitUnsavedRecorded(), c.recorded);
    }
    plat::SetWriteFailureForTesting({});
    ASSERT_TRUE(endpoint.boxes.empty());
    { CSystemData store; }
    ASSERT_EQ(endpoint.boxes.size(), c.recorded ? 1u : 0u);
    if (c.recorded) {
      EXPECT_NE(endpoint.boxes[0].find("Data\\Backup\\Scene1.dat"), std::string::npos) << endpoint.boxes[0];
    }
    { CSystemData store; }
    EXPECT_EQ(endpoint.boxes.size(), c.recorded ? 1u : 0u);
  }
}

// A full disk at exit: the old backup stays whole, the error log says so at debug level 0, and
// the next start names the file that holds older contents; the start after that is quiet.
TEST_F(SystemDataFilesTest, BackupTheExitCouldNotSaveIsToldAtTheNextStart) {
  { CSystemData store; }
  const fs::path scene = folder / "DATA" / "BACKUP" / "Scene1.dat";
  const std::string saved = Bytes(scene);
  plat::SetWriteFailureForTesting([](const fs::path& target) { return target.filename() == "Scene1.dat"; });
  {
    CSystemData store;
    store.m_abyScene[SC_INPUT_FADER] = 0x5A;
    EXPECT_FALSE(store.SaveForExit());
    EXPECT_EQ(store.ExitUnsaved(), std::vector<std::string>{"Data\\Backup\\Scene1.dat"});
  }
  plat::SetWriteFailureForTesting({});
  EXPECT_EQ(Bytes(scene), saved);
  EXPECT_NE(Bytes(folder / "DATA" / "LOG" / "ERROR.LOG").find("Data\\Backup\\Scene1.dat"), std::string::npos);
  EXPECT_TRUE(endpoint.boxes.empty());

  { CSystemData store; }
  ASSERT_EQ(endpoint.boxes.size(), 1u);
  EXPECT_NE(endpoint.boxes[0].find("last exit could not save"), std::string::npos) << endpoint.boxes[0];
  EXPECT_NE(endpoint.boxes[0].find("Data\\Backup\\Scene1.dat"), std::string::npos) << endpoint.boxes[0];
  { CSystemData store; }
  EXPECT_EQ(endpoint.boxes.size(), 1u);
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

// A data folder whose names cannot be read looks empty to every lookup: the start names it in
// the one box that names the unreadable files. Root reads every folder, so the listing's
// failure is also made in the platform layer.
TEST_F(SystemDataFilesTest, AnUnreadableDataFolderIsNamedInTheStartUpBox) {
  { CSystemData store; }
  const fs::path unit = folder / "DATA" / "UNIT";
  const fs::path backups = folder / "DATA" / "BACKUP";
  for (const bool byMode : {false, true}) {
    SCOPED_TRACE(byMode ? "mode 000" : "listing fails");
    if (byMode && geteuid() == 0) continue;   // root lists a folder of any mode
    endpoint.boxes.clear();
    fs::resize_file(backups / "Unit1.dat", 0);
    if (byMode) {
      fs::permissions(unit, fs::perms::none);
    } else {
      plat::SetListingFailureForTesting([&](const fs::path& path) { return fs::equivalent(path, unit); });
    }
    { CSystemData store; }
    plat::SetListingFailureForTesting(nullptr);
    fs::permissions(unit, fs::perms::owner_all);
    ASSERT_EQ(endpoint.boxes.size(), 1u);
    for (const char* told : {"DATA\\UNIT\n", "Unit1.dat.bad"}) {
      EXPECT_NE(endpoint.boxes[0].find(told), std::string::npos) << told << "\n" << endpoint.boxes[0];
    }
    EXPECT_EQ(endpoint.boxes[0].find("DATA\\PATCH"), std::string::npos);
  }
}

// A settings file that is no settings text is not read as one, nor written into: it goes
// aside whole with the notice an oversized one gets, the start takes the defaults, and the
// file the exit writes holds only the program's own lines.
TEST_F(SystemDataFilesTest, ASettingsFileOfGarbageIsKeptAsideAndReplacedByTheProgramsOwn) {
  std::string random(4096, '\0');
  uint32_t seed = 12345;
  for (char& c : random) c = char((seed = seed * 1103515245 + 12345) >> 16);
  ASSERT_NE(random.find('\0'), std::string::npos);
  const std::string withNul = std::string("[HOST]\nWAITTIME=77\n") + '\0' + "\n";
  const std::string noSection = "WAITTIME=77\nsome notes = of someone else\n";
  for (const std::string& garbage : {random, withNul, noSection}) {
    SCOPED_TRACE(garbage.substr(0, 12));
    endpoint.boxes.clear();
    fs::remove(folder / "VX4E.ini.bad");
    std::ofstream(Ini(), std::ios::binary | std::ios::trunc) << garbage;
    {
      CSystemData store;
      EXPECT_EQ(store.m_nWaitTime, 26);
    }
    ASSERT_EQ(endpoint.boxes.size(), 1u);
    EXPECT_NE(endpoint.boxes[0].find("VX4E.ini -> VX4E.ini.bad"), std::string::npos) << endpoint.boxes[0];
    EXPECT_EQ(Bytes(folder / "VX4E.ini.bad"), garbage);
    const std::string written = Bytes(Ini());
    EXPECT_EQ(written.find('\0'), std::string::npos);
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.empty() || line.front() == '[' || line.find('=') != std::string::npos) << line;
      EXPECT_EQ(line.find("notes"), std::string::npos);
    }
  }
  // The program's own file stays where it is.
  endpoint.boxes.clear();
  { CSystemData store; }
  EXPECT_TRUE(endpoint.boxes.empty());
}

}  // namespace

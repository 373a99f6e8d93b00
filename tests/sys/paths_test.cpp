#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sys/file_io.h"
#include "platform/sys/paths.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramFolderTest, IsTheExecutableFolderUnlessATestMovesIt) {
  const std::string real = plat::ProgramFolder();
  EXPECT_EQ(real, fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
  {
    testsupport::TempProgramFolder folder;
    EXPECT_EQ(plat::ProgramFolder(), folder.Path().string() + "/");
    EXPECT_EQ(plat::ResolvePath("VX4E.ini"), folder / "VX4E.ini");
  }
  EXPECT_EQ(plat::ProgramFolder(), real);
}

TEST(ResolvePathTest, MatchesExistingComponentsIgnoringCase) {
  testsupport::TempProgramFolder root;
  fs::create_directories(root / "Data/Scene");
  std::ofstream(root / "Data/Scene/Scene.001") << "x";

  struct Case {
    const char* relative;
    const char* expected;
  };
  const Case cases[] = {
      {"DATA\\SCENE\\SCENE.001", "Data/Scene/Scene.001"},
      {"data/scene/scene.001", "Data/Scene/Scene.001"},
      {"Data\\\\Scene\\", "Data/Scene"},               // doubled and trailing separators
      {"DATA\\LOG\\ERROR.LOG", "Data/LOG/ERROR.LOG"},  // missing components keep their spelling
      {"Data\\Scene\\Scene.002", "Data/Scene/Scene.002"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ResolvePath(c.relative), root / c.expected) << c.relative;
  EXPECT_FALSE(fs::exists(root / "Data/LOG"));   // resolving alone creates nothing
}

TEST(ResolvePathTest, ExactSpellingWinsOverACaseVariant) {
  testsupport::TempProgramFolder root;
  fs::create_directories(root / "DATA");
  fs::create_directories(root / "Data");
  EXPECT_EQ(plat::ResolvePath("Data\\x"), root / "Data/x");
  EXPECT_EQ(plat::ResolvePath("DATA\\x"), root / "DATA/x");
}

// A folder once listed is remembered; what is added, removed or renamed there afterwards, by
// the program or by anyone else, and a folder replaced under the same name, is seen at the
// next resolution.
TEST(ResolvePathTest, FollowsFilesAddedRemovedAndRenamedAfterAListing) {
  testsupport::TempProgramFolder root;
  fs::create_directories(root / "Data/Scene");
  const fs::path scene = root / "Data/Scene";
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE\\SCENE.001"), scene / "SCENE.001");   // listed: nothing there

  std::ofstream(scene / "scene.001") << "x";
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE\\SCENE.001"), scene / "scene.001");
  fs::rename(scene / "scene.001", scene / "Scene.002");
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE\\SCENE.001"), scene / "SCENE.001");
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE\\SCENE.002"), scene / "Scene.002");
  ASSERT_TRUE(plat::WriteFileAtomically(scene / "Scene.001", "y", 1));
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE\\SCENE.001"), scene / "Scene.001");
  fs::remove(scene / "Scene.001");
  fs::remove(scene / "Scene.002");
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE\\SCENE.002"), scene / "SCENE.002");

  fs::remove_all(root / "Data");
  fs::create_directories(root / "DATA/sCeNe");
  std::ofstream(root / "DATA/sCeNe/scene.003") << "z";
  EXPECT_EQ(plat::ResolvePath("data\\scene\\SCENE.003"), root / "DATA/sCeNe/scene.003");
}

// A child of fork shares the parent's change notices: the child's lookups must not take the
// parent's notices away.
TEST(ResolvePathTest, AForkedChildLeavesTheParentItsChangeNotices) {
  testsupport::TempProgramFolder root;
  fs::create_directories(root / "Data");
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE.001"), root / "Data/SCENE.001");   // listed: nothing there
  std::ofstream(root / "Data/Scene.001") << "x";
  const pid_t child = fork();
  if (child == 0) _exit(plat::ResolvePath("DATA\\SCENE.001") == root / "Data/Scene.001" ? 0 : 1);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(plat::ResolvePath("DATA\\SCENE.001"), root / "Data/Scene.001");
}

TEST(ResolvePathTest, CreatesMissingFoldersAsWritten) {
  testsupport::TempProgramFolder root;
  fs::create_directories(root / "Data");
  const fs::path log = plat::ResolvePath("DATA\\LOG\\ERROR.LOG", true);
  EXPECT_EQ(log, root / "Data/LOG/ERROR.LOG");
  EXPECT_TRUE(fs::is_directory(root / "Data/LOG"));
  EXPECT_FALSE(fs::exists(log));   // the last component is the file: not created

  // A trailing separator makes the last component a folder too.
  EXPECT_EQ(plat::ResolvePath("data\\Lib\\Backup\\", true), root / "Data/Lib/Backup");
  EXPECT_TRUE(fs::is_directory(root / "Data/Lib/Backup"));

  // An explicit base stands in for the program folder.
  EXPECT_EQ(plat::ResolvePath("lib\\x", false, root / "Data"), root / "Data/Lib/x");
}

TEST(WriteFileAtomicallyTest, ReplacesTheFileKeepingItsPermissions) {
  testsupport::TempProgramFolder root;
  const fs::path file = root / "VX4E.ini";
  const std::string first = "first", second = "second, longer";
  ASSERT_TRUE(plat::WriteFileAtomically(file, first.data(), first.size()));
  EXPECT_EQ(ReadAll(file), first);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(plat::WriteFileAtomically(file, second.data(), second.size()));
  EXPECT_EQ(ReadAll(file), second);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 1);

  EXPECT_FALSE(plat::WriteFileAtomically(root / "missing/VX4E.ini", first.data(), first.size()));
}

// A batch shares its syncs, and still each file succeeds or fails on its own: one that cannot
// be written or created leaves its old file and no temporary, and the others are replaced.
TEST(WriteFilesAtomicallyTest, EachFileOfABatchIsReplacedOrLeftOnItsOwn) {
  testsupport::TempProgramFolder root;
  fs::create_directories(root / "Backup");
  const fs::path first = root / "Backup/Scene1.dat", failing = root / "Backup/Meter.dat",
                 other = root / "VX4E.ini", missing = root / "Gone/Scene2.dat";
  for (const fs::path& file : {first, failing, other}) std::ofstream(file) << "old";
  plat::SetWriteFailureForTesting([&](const fs::path& target) { return target == failing; });
  const std::vector<plat::AtomicWrite> results = plat::WriteFilesAtomically(
      {{first, "one", 3}, {failing, "two", 3}, {missing, "three", 5}, {other, "four", 4}});
  plat::SetWriteFailureForTesting({});

  EXPECT_EQ(results, (std::vector<plat::AtomicWrite>{plat::AtomicWrite::Written, plat::AtomicWrite::NotWritten,
                                                     plat::AtomicWrite::NotCreated, plat::AtomicWrite::Written}));
  EXPECT_EQ(ReadAll(first), "one");
  EXPECT_EQ(ReadAll(failing), "old");
  EXPECT_EQ(ReadAll(other), "four");
  EXPECT_FALSE(fs::exists(missing));
  for (const fs::path& folder : {root.Path(), root / "Backup"})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

}  // namespace

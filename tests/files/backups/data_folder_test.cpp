/*
 * Tests how the data tree is created and how single files in it are read and written.
 * EnsureDataFolders is called repeatedly on the same tree: it adds what is missing, moves a file
 * that stands in a folder's place aside with a message, and follows links. The read and write
 * tests then use that tree through program-style names with backslashes, which PathOf maps to the
 * real folders. The last test needs no tree, only the HOME variable.
 */
#include "files/backups/data_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/files/data_files_fixture.h"

namespace fs = std::filesystem;

namespace {

using DataFolderTest = DataFilesTest;

TEST_F(DataFolderTest, CreatesTheTreeWithLogOnlyForDebugging) {
  files->EnsureDataFolders();
  for (const char* sub : {"SCENE", "UNIT", "PATCH", "NAME", "BACKUP", "LIB", "UNDO"}) {
    EXPECT_TRUE(fs::is_directory(folder.Path() / "DATA" / sub)) << sub;
  }
  EXPECT_FALSE(fs::exists(folder.Path() / "DATA" / "LOG"));
  // The tree already exists here, so the second call has to add LOG alone to it.
  env.debugLevel = 1;
  files->EnsureDataFolders();
  EXPECT_TRUE(fs::is_directory(folder.Path() / "DATA" / "LOG"));
  // Mixed-case names of the program find the same tree.
  EXPECT_EQ(PathOf("Data\\Scene\\Scene.001"), folder.Path() / "DATA" / "SCENE" / "Scene.001");
}

TEST_F(DataFolderTest, KeepsReadOnlyFilesStandingInForFoldersAsideAndTellsOfThem) {
  std::ofstream(folder.Path() / "DATA") << "root";
  fs::permissions(folder.Path() / "DATA", fs::perms::owner_read);
  files->EnsureDataFolders();
  ASSERT_TRUE(fs::is_directory(folder.Path() / "DATA"));
  ASSERT_EQ(env.messages.size(), 1u);
  EXPECT_NE(env.messages[0].find("DATA -> DATA.bad"), std::string::npos) << env.messages[0];
  // The four bytes of "root" show that the file was renamed with its contents and not replaced.
  EXPECT_EQ(SizeOf("DATA.bad"), 4);

  // The call above has already made UNDO a folder, so it must go before a file can take its name.
  fs::remove_all(folder.Path() / "DATA" / "UNDO");
  std::ofstream(folder.Path() / "DATA" / "UNDO") << "x";
  fs::permissions(folder.Path() / "DATA" / "UNDO", fs::perms::owner_read);
  files->EnsureDataFolders();
  EXPECT_TRUE(fs::is_directory(folder.Path() / "DATA" / "UNDO"));
  ASSERT_EQ(env.messages.size(), 2u);
  // The message gives the path from the tree's root for the old name, but only the file name for
  // the new one.
  EXPECT_NE(env.messages[1].find("DATA\\UNDO -> UNDO.bad"), std::string::npos) << env.messages[1];
  EXPECT_EQ(Read("DATA\\UNDO.bad", 1), std::vector<uint8_t>{'x'});
}

TEST_F(DataFolderTest, ALinkToAFolderIsTheFolder) {
  // The tree kept on another disk, linked in; its SCENE folder linked from a third place.
  const fs::path elsewhere = folder.Path() / "elsewhere";
  fs::create_directories(elsewhere / "tree");
  fs::create_directories(elsewhere / "scenes");
  std::ofstream(elsewhere / "scenes" / "Scene.001") << "s";
  fs::create_directory_symlink(elsewhere / "tree", folder.Path() / "DATA");
  // SCENE is a link inside a tree that is itself reached by a link, so a lookup of Data\Scene has
  // to pass through both.
  fs::create_directory_symlink(elsewhere / "scenes", elsewhere / "tree" / "SCENE");
  files->EnsureDataFolders();
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "DATA"));
  EXPECT_TRUE(fs::is_symlink(elsewhere / "tree" / "SCENE"));
  // UNDO was not there before: missing folders are created inside the linked tree.
  EXPECT_TRUE(fs::is_directory(elsewhere / "tree" / "UNDO"));
  EXPECT_EQ(SizeOf("Data\\Scene\\Scene.001"), 1);
  // Nothing was moved aside, so there is nothing to tell.
  EXPECT_TRUE(env.messages.empty());
}

TEST_F(DataFolderTest, ReadsSucceedOnlyWithTheWholeSize) {
  files->EnsureDataFolders();
  Write("Data\\Unit\\Unit.007", {1, 2, 3, 4});
  uint8_t buffer[4] = {};
  EXPECT_EQ(files->ReadDataFile(buffer, 3, "Data\\Unit\\Unit.007"), 1);   // a longer file counts
  EXPECT_EQ(files->ReadDataFile(buffer, 5, "Data\\Unit\\Unit.007"), 0);   // one byte short
  // The first read asked for three bytes and did not reach this one; the 4 arrived with the second
  // read, although that one failed.
  EXPECT_EQ(buffer[3], 4);                                                  // bytes read so far stay
  EXPECT_EQ(files->ReadDataFile(buffer, 4, "Data\\Unit\\Unit.008"), 0);
  // A write into a folder that does not exist fails and leaves nothing behind.
  EXPECT_EQ(files->WriteDataFile(buffer, 4, "Data\\Nowhere\\x.dat"), 0);
  // A FIFO or a folder is not read: no wait for a writer that never comes.
  ASSERT_EQ(mkfifo(PathOf("Data\\Unit\\Unit.009").c_str(), 0600), 0);
  EXPECT_EQ(files->ReadDataFile(buffer, 4, "Data\\Unit\\Unit.009"), 0);
  EXPECT_EQ(files->ReadDataFile(buffer, 4, "Data\\Unit"), 0);
}

TEST(DocumentsFolder, EndsInASeparatorAndNeedsAHome) {
  const char* home = std::getenv("HOME");
  // Copied at once, because setenv and unsetenv may invalidate the pointer that getenv returned.
  const std::string saved = home ? home : "";
  setenv("HOME", "/tmp", 1);
  std::string folder;
  EXPECT_EQ(GetDocumentsFolder(folder), 1);
  EXPECT_EQ(folder.back(), '/');
  unsetenv("HOME");
  EXPECT_EQ(GetDocumentsFolder(folder), 0);
  // If HOME was not set at the start, the unsetenv above has already restored that state.
  if (home) setenv("HOME", saved.c_str(), 1);
}

}  // namespace

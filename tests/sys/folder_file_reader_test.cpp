/*
 * Checks that a folder reader decides what it may read when it is built. The test fills a folder,
 * builds the reader, swaps entries behind its back and then compares the length and text read for
 * each name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/file_io.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// Returns the reader's own answer beside the text, because 0 (nothing to read) and -1 (refused)
// both leave the text empty.
long long ReadText(const plat::FolderFileReader& reader, const std::string& name, std::string& text) {
  text.assign(8, '\0');
  const long long got = reader.Read(name, text.data(), text.size());
  text.resize(got > 0 ? size_t(got) : 0);
  return got;
}

// Only what the listing showed as a plain file is read, by its own spelling; whatever took a
// listed name's place since is not followed and never waited on.
TEST(FolderFileReaderTest, ReadsThePlainFilesItListedAndNothingElse) {
  testsupport::TempProgramFolder root;
  std::ofstream(root / "Scene.001") << "plain";
  std::ofstream(root / "Scene.002") << "to be a FIFO";
  std::ofstream(root / "Scene.003") << "to be a link";
  fs::create_symlink(root / "Scene.001", root / "Link.004");
  ASSERT_EQ(mkfifo((root / "Fifo.005").c_str(), 0600), 0);
  fs::create_directory(root / "Folder.006");
  // The listing is taken here: changes above this line are part of it, those below come too late.
  const plat::FolderFileReader reader(root.Path());
  fs::remove(root / "Scene.002");
  ASSERT_EQ(mkfifo((root / "Scene.002").c_str(), 0600), 0);
  fs::remove(root / "Scene.003");
  fs::create_symlink(root / "Scene.001", root / "Scene.003");
  std::ofstream(root / "Scene.007") << "made after the listing";

  struct Case {
    const char* name;
    long long size;   // what Read answers
    const char* text;
  };
  // Scene.002 gives 0 and not -1: it was listed as a plain file, and a FIFO without a writer reads
  // as empty when opened without blocking.
  const Case cases[] = {
      {"Scene.001", 5, "plain"}, {"SCENE.001", -1, ""}, {"Scene.002", 0, ""},  {"Scene.003", -1, ""},
      {"Link.004", -1, ""},      {"Fifo.005", -1, ""},  {"Folder.006", -1, ""}, {"Scene.007", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    EXPECT_EQ(ReadText(reader, c.name, text), c.size);
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(plat::FolderFileReader(root / "missing").Read("Scene.001", nullptr, 0), -1);
}

}  // namespace

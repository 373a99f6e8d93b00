#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sys/ini_file.h"
#include "platform/sys/tick.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

const char kSample[] =
    "; settings written by hand\r\n"
    "[System]\r\n"
    "Host = 0\r\n"
    "\r\n"
    "[HOST]\r\n"
    "device=COM3\r\n"
    "BAUDRATE=38400\r\n"
    "INTERVAL=abc\r\n"
    "DEBUG=12abc\r\n"
    "UPLOAD=-5\r\n"
    "WAITTIME=4294967295\r\n"
    "ASGNRMCN=18446744073709551617\r\n"
    "OVER=-4294967296\r\n"
    "EMPTY=\r\n"
    "QUOTED=\"  ZEP 1.00 \"\r\n"
    "\r\n"
    "[METER]\r\n"
    "SW=1\r\n";

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteText(file_, kSample); }
  testsupport::TempProgramFolder root_;
  const fs::path file_ = root_ / "VX4E.ini";
};

TEST_F(IniFileTest, ReadsIgnoreCaseAndFallBackToDefaults) {
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", "COM1"), "COM3");
  EXPECT_EQ(plat::IniReadString(file_, "host", "Device", "COM1"), "COM3");
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "EMPTY", "dflt"), "dflt");
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "QUOTED", "dflt"), "  ZEP 1.00 ");
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "MISSING", "dflt"), "dflt");
  EXPECT_EQ(plat::IniReadString(file_, "NOSECTION", "DEVICE", "dflt"), "dflt");
  EXPECT_EQ(plat::IniReadString(root_ / "none.ini", "HOST", "DEVICE", "COM1"), "COM1");
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", "", 2), "CO");
  // A key of one section is not found in another.
  EXPECT_EQ(plat::IniReadString(file_, "METER", "DEVICE", "none"), "none");
}

TEST_F(IniFileTest, IntegerReadsTakeTheLeadingDecimalNumber) {
  struct Case {
    const char* section;
    const char* key;
    int expected;
  };
  const Case cases[] = {
      {"SYSTEM", "HOST", 0},       {"HOST", "BAUDRATE", 38400},
      {"HOST", "INTERVAL", 0},     // not a number
      {"HOST", "DEBUG", 12},       // trailing characters ignored
      {"HOST", "UPLOAD", -5},      {"HOST", "WAITTIME", -1},   // 0xFFFFFFFF as a 32-bit value
      {"HOST", "ASGNRMCN", 77},    {"HOST", "OVER", 77},       // more than 32 bits: no value, not a wrapped one
      {"HOST", "EMPTY", 77},       {"HOST", "MISSING", 77},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::IniReadInt(file_, c.section, c.key, 77), c.expected) << c.key;
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLine) {
  ASSERT_TRUE(plat::IniWriteString(file_, "host", "DEVICE", "COM9"));
  ASSERT_TRUE(plat::IniWriteString(file_, "SYSTEM", "VERSION", "1.00"));
  ASSERT_TRUE(plat::IniWriteString(file_, "REMOTE", "ASGNMIX", "2"));
  std::string expected = kSample;
  expected.replace(expected.find("device=COM3"), 11, "device=COM9");
  expected.replace(expected.find("Host = 0\r\n"), 10, "Host = 0\r\nVERSION=1.00\r\n");
  expected += "[REMOTE]\r\nASGNMIX=2\r\n";
  EXPECT_EQ(ReadAll(file_), expected);
}

TEST_F(IniFileTest, WriteCreatesTheFileAndRefusesLineBreaks) {
  const fs::path fresh = root_ / "new.ini";
  ASSERT_TRUE(plat::IniWriteString(fresh, "HOST", "WAITTIME", "26"));
  EXPECT_EQ(ReadAll(fresh), "[HOST]\nWAITTIME=26\n");
  EXPECT_EQ(plat::IniReadInt(fresh, "HOST", "WAITTIME", 0), 26);

  EXPECT_FALSE(plat::IniWriteString(file_, "HOST", "DEVICE", "COM1\n[SYSTEM]"));
  EXPECT_FALSE(plat::IniWriteString(file_, "HOST", "A=B", "1"));
  EXPECT_FALSE(plat::IniWriteString(file_, "HO]ST", "A", "1"));
  EXPECT_FALSE(plat::IniWriteString(file_, "HOST", "", "1"));
  EXPECT_FALSE(plat::IniWriteString(root_ / "missing/x.ini", "HOST", "A", "1"));
  fs::create_directory(root_ / "folder.ini");   // a folder where the file should be stays one
  EXPECT_FALSE(plat::IniWriteString(root_ / "folder.ini", "HOST", "A", "1"));
  EXPECT_TRUE(fs::is_directory(root_ / "folder.ini"));
  EXPECT_EQ(plat::IniReadInt(root_ / "folder.ini", "HOST", "A", 9), 9);
  EXPECT_EQ(ReadAll(file_), kSample);
}

TEST_F(IniFileTest, DeleteRemovesAKeyOrAWholeSection) {
  ASSERT_TRUE(plat::IniDelete(file_, "HOST", "baudrate"));
  EXPECT_EQ(plat::IniReadInt(file_, "HOST", "BAUDRATE", 115200), 115200);
  ASSERT_TRUE(plat::IniDelete(file_, "host", ""));
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", "gone"), "gone");
  EXPECT_EQ(plat::IniReadInt(file_, "METER", "SW", 0), 1);
  EXPECT_EQ(ReadAll(file_), "; settings written by hand\r\n[System]\r\nHost = 0\r\n\r\n[METER]\r\nSW=1\r\n");
  EXPECT_TRUE(plat::IniDelete(file_, "NOSECTION", "X"));
}

// Reads come from the text as last parsed, but a file that someone else replaced, rewrote or
// removed since is read again, also when the rewrite leaves its size and times as they were.
TEST_F(IniFileTest, ReadsFollowTheFileWhenOthersChangeIt) {
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", ""), "COM3");
  const fs::path other = root_ / "other.ini";
  WriteText(other, "[HOST]\nDEVICE=COM4\n");
  fs::rename(other, file_);
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", ""), "COM4");
  WriteText(file_, "[HOST]\nDEVICE=COM55\n");   // the same file, written over
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", ""), "COM55");
  WriteText(file_, "[HOST]\nDEVICE=COM56\n");   // at once and at the same size: the times may not move
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", ""), "COM56");
  fs::remove(file_);
  EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", "none"), "none");
  ASSERT_TRUE(plat::IniWriteString(file_, "HOST", "DEVICE", "COM6"));
  EXPECT_EQ(ReadAll(file_), "[HOST]\nDEVICE=COM6\n");
}

// A batch keeps its writes in memory, where reads see them, and writes the file once at its
// end; a batch inside it leaves the writing to the outer one.
TEST_F(IniFileTest, ABatchWritesTheFileOnceAtItsEnd) {
  {
    plat::IniWriteBatch batch(file_);
    ASSERT_TRUE(plat::IniWriteString(file_, "HOST", "DEVICE", "COM9"));
    ASSERT_TRUE(plat::IniDelete(file_, "HOST", "BAUDRATE"));
    {
      plat::IniWriteBatch inner(file_);
      ASSERT_TRUE(plat::IniWriteString(file_, "REMOTE", "ASGNMIX", "2"));
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(ReadAll(file_), kSample);
    EXPECT_EQ(plat::IniReadString(file_, "HOST", "DEVICE", ""), "COM9");
    EXPECT_EQ(plat::IniReadInt(file_, "HOST", "BAUDRATE", 9600), 9600);
    EXPECT_TRUE(batch.Commit());
  }
  std::string expected = kSample;
  expected.replace(expected.find("device=COM3"), 11, "device=COM9");
  expected.erase(expected.find("BAUDRATE=38400\r\n"), 16);
  expected += "[REMOTE]\r\nASGNMIX=2\r\n";
  EXPECT_EQ(ReadAll(file_), expected);

  // A folder where the file belongs takes no batch, and its writes fail at once.
  const fs::path folder = root_ / "folder.ini";
  fs::create_directory(folder);
  plat::IniWriteBatch refused(folder);
  EXPECT_FALSE(plat::IniWriteString(folder, "HOST", "A", "1"));
  EXPECT_TRUE(refused.Commit());
}

// The file after an interrupted write is the old one or the new one, whole.
void ExpectWholeFile(const fs::path& file, const std::string& bigKeyValueLength) {
  EXPECT_EQ(plat::IniReadString(file, "METER", "SW", "lost"), "1");
  const std::string big = plat::IniReadString(file, "HOST", "BIG", "", std::string::npos);
  ASSERT_FALSE(big.empty());
  EXPECT_EQ(std::to_string(big.size()), bigKeyValueLength);
  EXPECT_EQ(big.find_first_not_of(big[0]), std::string::npos);
}

bool TempFileExists(const fs::path& folder, const fs::path& target) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path() != target) return true;
  return false;
}

TEST_F(IniFileTest, AWriterKilledMidWriteLeavesTheOldOrTheNewFile) {
  constexpr size_t kBigValue = 1 << 20;
  constexpr uint32_t kKills = 3;
  ASSERT_TRUE(plat::IniWriteString(file_, "HOST", "BIG", std::string(kBigValue, 'a')));
  for (uint32_t round = 0; round < kKills; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (char c = 'b';; c = c == 'z' ? 'b' : static_cast<char>(c + 1))
        plat::IniWriteString(file_, "HOST", "BIG", std::string(kBigValue, c));
    }
    // Kill it while its new file is being written, before the rename.
    const uint32_t start = plat::TickCount();
    while (!TempFileExists(root_.Path(), file_) && plat::TickElapsed(plat::TickCount(), start) < 5000) {
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ExpectWholeFile(file_, std::to_string(kBigValue));
    for (const auto& entry : fs::directory_iterator(root_.Path()))
      if (entry.path() != file_) fs::remove(entry.path());
  }
}

TEST_F(IniFileTest, AFailedWriteReportsFailureAndKeepsTheOldFile) {
  const std::string before = ReadAll(file_);
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The file system refuses anything larger than a few bytes, as a full disk would.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{16, 16};
      setrlimit(RLIMIT_FSIZE, &limit);
      if (!batched) _exit(plat::IniWriteString(file_, "HOST", "DEVICE", "COM2") ? 1 : 0);
      plat::IniWriteBatch batch(file_);
      plat::IniWriteString(file_, "HOST", "DEVICE", "COM2");
      if (batch.Commit()) _exit(1);
      // The failed text is not kept: reads give the file as it is.
      _exit(plat::IniReadString(file_, "HOST", "DEVICE", "") == "COM3" ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success, 2: the unwritten text was read back";
    EXPECT_EQ(ReadAll(file_), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_.Path()), fs::directory_iterator()), 1);
  }
}

}  // namespace

/*
 * Tests a text log at three levels: the layout of one line, the results and file contents of a log
 * object in its states, and the error log a data store keeps. Line formats with a fixed time and
 * no file, so exact text can be compared. The file tests write first, close the log or destroy its
 * owner, and then read the whole file back with Contents.
 */
#include <cstdarg>
#include <fstream>
#include <sstream>
#include <string>

#include "data/store/log_file.h"
#include "platform/sys/ini_file.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

// Binary mode keeps the "\r\n" line ends as stored, which the size checks count.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Line(const plat::LocalTime& time, const char* format, ...) {
  char line[LOG_LINE_MAX + 1];
  va_list args;
  va_start(args, format);
  size_t length = CLogFile::BuildLine(line, time, format, args);
  va_end(args);
  return std::string(line, length);
}

TEST(LogLine, TimeSeparatorTextAndWindowsLineEnd) {
  // The initialiser runs year, month, day, hour, minute, second, while the line puts the month
  // first. The last two values do not show in the text.
  plat::LocalTime time{2004, 12, 31, 23, 59, 59, 0, 5};
  EXPECT_EQ(Line(time, "%s %d", "scene", 7), "12/31/2004 23:59:59 : scene 7\r\n");
  plat::LocalTime early{2004, 3, 7, 14, 5, 9, 0, 0};
  EXPECT_EQ(Line(early, "x"), "03/07/2004 14:05:09 : x\r\n");
}

TEST(LogLine, TextIsCutTo256Characters) {
  plat::LocalTime time{2004, 1, 2, 3, 4, 5, 0, 0};
  std::string text(300, 'a');
  std::string line = Line(time, "%s", text.c_str());
  // 19 characters of date and time, 3 for " : ", 256 of the 300 given and 2 for the line end make
  // 280.
  EXPECT_EQ(line.size(), 19u + 3 + 256 + 2);
  EXPECT_EQ(line.substr(22), std::string(256, 'a') + "\r\n");
}

class LogFileTest : public ::testing::Test {
 protected:
  testsupport::TempProgramFolder folder;
  std::filesystem::path path = folder / "TEST.LOG";
};

TEST_F(LogFileTest, ResultsByState) {
  CLogFile log;
  EXPECT_EQ(log.LogOut("x"), LOG_DISABLED);
  EXPECT_EQ(log.Open(path), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(log.Close(), 0);

  // Any non-zero value enables the log; until a file is open, the result is then LOG_CLOSED
  // instead of LOG_DISABLED.
  log.SetEnabled(7);
  EXPECT_EQ(log.LogOut("x"), LOG_CLOSED);
  EXPECT_EQ(log.Close(), 0);
  ASSERT_EQ(log.Open(path), 1);
  EXPECT_EQ(log.LogOut("first %d", 1), LOG_WRITTEN);
  EXPECT_EQ(log.Close(), 1);
  EXPECT_EQ(log.LogOut("x"), LOG_CLOSED);

  std::string text = Contents(path);
  // The size of a single line also shows that the refused calls and the explicit Close added
  // nothing.
  EXPECT_EQ(text.size(), 19u + 3 + 7 + 2);
  EXPECT_EQ(text.substr(19), " : first 1\r\n");
}

TEST_F(LogFileTest, OpenAppendsAndTheDestructorCloses) {
  {
    // No Close here: the destructor ends the log and adds the LOG CLOSE line, which the explicit
    // Close of the second block does not.
    CLogFile log;
    log.SetEnabled(1);
    log.Open(path);
    log.LogOut("one");
  }
  {
    CLogFile log;
    log.SetEnabled(1);
    log.Open(path);
    log.LogOut("two");
    log.Close();
  }
  std::string text = Contents(path);
  EXPECT_NE(text.find(" : one\r\n"), std::string::npos);
  EXPECT_LT(text.find(" : one\r\n"), text.find(" : *****LOG CLOSE*****\r\n"));
  EXPECT_LT(text.find("*****LOG CLOSE*****"), text.find(" : two\r\n"));
  EXPECT_EQ(text.find("*****LOG CLOSE*****", text.find(" : two")), std::string::npos);
}

TEST_F(LogFileTest, UnopenableFileLeavesTheLogClosed) {
  CLogFile log;
  log.SetEnabled(1);
  EXPECT_EQ(log.Open(folder / "missing" / "X.LOG"), 0);
  EXPECT_EQ(log.LogOut("x"), LOG_CLOSED);
}

// The error log exists only with HOST DEBUG above 0; each run appends its START and CLOSE.
TEST_F(StoreTest, ErrorLogFollowsTheDebugLevel) {
  const auto ini = folder / "VX4E.ini";
  const auto log = folder / "DATA" / "LOG" / "ERROR.LOG";
  store = std::make_unique<CSystemData>();
  EXPECT_EQ(store->m_LoadLog.LogOut("outside a load"), LOG_CLOSED);
  store.reset();
  EXPECT_FALSE(std::filesystem::exists(log));

  plat::IniWriteString(ini, "HOST", "DEBUG", "1");
  for (int run = 0; run < 2; ++run) {
    store = std::make_unique<CSystemData>();
    store->m_ErrorLog.LogOut("run %d", run);
    store.reset();
  }
  std::string text = Contents(log);
  // Each search starts at the previous match, which enforces the order. Neighbouring texts differ,
  // so one line cannot satisfy two steps.
  size_t at = 0;
  for (const char* expected : {"*****LOG START*****", "run 0", "*****LOG CLOSE*****",
                               "*****LOG START*****", "run 1", "*****LOG CLOSE*****"}) {
    at = text.find(std::string(" : ") + expected + "\r\n", at);
    ASSERT_NE(at, std::string::npos) << expected;
  }
}

TEST_F(StoreTest, RefusedAccessIsLoggedWithDebugOn) {
  plat::IniWriteString(folder / "VX4E.ini", "HOST", "DEBUG", "2");
  store = std::make_unique<CSystemData>();
  // 20479 is the last byte of a 20480-byte scene, so two bytes from there would run one past its
  // end.
  EXPECT_FALSE(store->SetSceneStr(20479, "ab", 2));
  store.reset();
  std::string text = Contents(folder / "DATA" / "LOG" / "ERROR.LOG");
  EXPECT_NE(text.find("refused: area 0 address 20479 length 2"), std::string::npos) << text;
}

}  // namespace
}  // namespace datatest

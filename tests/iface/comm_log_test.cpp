/*
 * Drives a communication log through real files: opens it, writes data, error and text records,
 * closes it and matches the bytes left on disk. The fixture gives each test a fresh folder and a
 * closed log, and reads files in binary so that line ends count in the match. Elapsed times are
 * checked against pauses the test makes itself.
 */
#include "iface/common/comm_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/sys/tick.h"
#include "tests/support/temp_program_folder.h"

namespace iface {
namespace {

constexpr CommLogNames kNames = {"COMMU.LOG", "COMMU_%02d%02d%02d%02d%02d%02d.LOG", "TEST.DLL"};

class CommLogTest : public ::testing::Test {
 protected:
  std::string Folder() const { return folder.Path().string() + "/"; }
  std::string Contents(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Declared before the log, so it is destroyed after it and the folder outlives the log that
  // writes there.
  testsupport::TempProgramFolder folder;
  CommLog log{kNames};
};

TEST_F(CommLogTest, FileNamesByMode) {
  // Six two-digit fields make the dated name, the year cut to its last two: 2026 gives 26.
  const plat::LocalTime t{2026, 3, 4, 5, 6, 7, 0, 0};
  EXPECT_EQ(log.FileName(1, t), "COMMU.LOG");
  EXPECT_EQ(log.FileName(2, t), "COMMU_260304050607.LOG");
  EXPECT_EQ(log.FileName(3, t), "COMMU_260304050607.LOG");
  EXPECT_EQ(LogTimeText(t), "05:06:07 03/04/2026");
}

TEST_F(CommLogTest, LinesOfDataAndTextRecords) {
  const uint8_t message[] = {0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01};
  log.Data(LogKind::Sent, message, sizeof message);   // no log open yet: nothing
  ASSERT_TRUE(log.Open(1, Folder(), plat::Now()));
  plat::SleepMs(30);
  const uint32_t beforeFirst = plat::TickCount();
  log.Data(LogKind::Sent, message, sizeof message);
  plat::SleepMs(30);
  log.Data(LogKind::Sent, message, 0);
  const uint32_t afterSecond = plat::TickCount();
  log.Data(LogKind::Received, message, 2);
  log.Data(LogKind::Local, message, 513);   // longer than a record holds: dropped
  log.Error(7, "bad thing");
  log.Text(std::string(600, 'x').c_str());
  log.Close("closing");
  const std::string text = Contents("COMMU.LOG");

  std::smatch m;
  const std::string time = R"(\d\d:\d\d:\d\d \d\d/\d\d/\d{4})";
  // The zero-length record still gets a line, S with no bytes; the 513-byte one leaves none.
  const std::regex lines("^\\*{10}LogStart\\*{10}\r\n" + time + " *(\\d+):S07 c4 1f 02 06 80 00 01 \r\n" + time +
                         " *(\\d+):S\r\n" + time + " *(\\d+):R07 c4 \r\n------:E07 \\( Err \\) bad thing\r\n(x+)\r\nclosing\r\n$");
  ASSERT_TRUE(std::regex_match(text, m, lines)) << text;
  // The first record of a kind counts from the opening, the next from the one before: no more
  // than passed between the two calls, however long a busy machine made the pauses.
  EXPECT_GE(std::stoi(m[1]), 25);
  EXPECT_GE(std::stoi(m[2]), 25);
  EXPECT_LE(uint32_t(std::stoi(m[2])), plat::TickElapsed(afterSecond, beforeFirst));
  // The first Received record counts from the opening, across both 30 ms pauses: about 60, with 50
  // as the floor.
  EXPECT_GE(std::stoi(m[3]), 50);
  EXPECT_EQ(m[4].length(), CommLog::kMaxTextBytes);
  EXPECT_FALSE(log.IsOpen());
}

TEST_F(CommLogTest, AFileThatCannotBeCreatedLeavesLoggingOff) {
  EXPECT_FALSE(log.Open(1, Folder() + "missing/", plat::Now()));
  EXPECT_FALSE(log.IsOpen());
  log.Text("nothing happens");
  log.Close("nor here");
}

}  // namespace
}  // namespace iface

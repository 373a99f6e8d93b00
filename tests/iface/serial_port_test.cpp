#include "platform/sys/serial_port.h"

#include <gtest/gtest.h>

#include <future>

#include "tests/support/pty_pair.h"

namespace {

TEST(SerialPort, OpensAPseudoTerminalAtStandardAndArbitraryRates) {
  testsupport::PtyPair pty;
  for (uint32_t baud : {115200u, 31250u, 250000u}) {
    SCOPED_TRACE(baud);
    plat::SerialPort port;
    ASSERT_EQ(port.Open(pty.PortPath(), baud), plat::SerialResult::Ok);
    uint32_t actual = 0;
    ASSERT_EQ(port.GetBaud(&actual), plat::SerialResult::Ok);
    EXPECT_EQ(actual, baud);
    termios line{};
    ASSERT_TRUE(pty.LineSettings(&line));
    EXPECT_EQ(line.c_cflag & (CSIZE | CSTOPB | PARENB | CRTSCTS | CLOCAL | CREAD), CS8 | CSTOPB | CLOCAL | CREAD);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u);
    // A pseudo-terminal has no modem lines: reported as such, not as a failure.
    EXPECT_EQ(port.SetDtr(true), plat::SerialResult::ErrNotSupported);
    const uint8_t bytes[] = {0xD0, 0x00, 0x01, 0x00, 0xD1};
    EXPECT_EQ(port.Write(bytes, sizeof bytes, 1000), 5);
    EXPECT_EQ(pty.Read(5, 1000), std::vector<uint8_t>(bytes, bytes + 5));
    pty.Write({0x11, 0x0D, 0x0A, 0x13});   // no byte is treated as a control character
    uint8_t in[8] = {};
    EXPECT_EQ(port.Read(in, sizeof in, 1000), 4);
    EXPECT_EQ(in[1], 0x0D);
    EXPECT_EQ(port.Read(in, sizeof in, 10), 0);
    port.Close();   // puts back what it found: the fixture's settings have one stop bit
    ASSERT_TRUE(pty.LineSettings(&line));
    EXPECT_EQ(line.c_cflag & CSTOPB, 0u);
  }
}

// A reader that waits for input without a limit is ended by WakeReader, whether the wake comes
// during its wait or before it; input still arrives after a wake was taken.
TEST(SerialPort, AWaitWithoutLimitEndsOnInputOrOnAWake) {
  testsupport::PtyPair pty;
  plat::SerialPort port;
  ASSERT_EQ(port.Open(pty.PortPath(), 115200), plat::SerialResult::Ok);
  uint8_t in[8] = {};
  auto reader = std::async(std::launch::async, [&] { return port.Read(in, sizeof in, plat::kSerialWaitForever); });
  EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  port.WakeReader();
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reader.get(), 0);
  port.WakeReader();
  EXPECT_EQ(port.Read(in, sizeof in, plat::kSerialWaitForever), 0);
  pty.Write({0x42});
  EXPECT_EQ(port.Read(in, sizeof in, plat::kSerialWaitForever), 1);
  EXPECT_EQ(in[0], 0x42);
}

TEST(SerialPort, FailuresAreReportedWithTheSystemError) {
  plat::SerialPort port;
  EXPECT_EQ(port.Open("/dev/nonexistent-serial-port", 9600), plat::SerialResult::ErrFail);
  EXPECT_EQ(plat::SerialLastError(), ENOENT);
  uint8_t byte = 0;
  EXPECT_EQ(port.Read(&byte, 1, 0), static_cast<int>(plat::SerialResult::ErrArg));
  EXPECT_EQ(port.SetRts(true), plat::SerialResult::ErrArg);
  for (const auto& path : plat::ListSerialPorts()) EXPECT_EQ(path.rfind("/dev/tty", 0), 0u) << path;
}

}  // namespace

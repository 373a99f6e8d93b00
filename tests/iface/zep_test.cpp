// The serial library over a real pseudo-terminal: the test is the console on the other end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

#include "iface/common/frame_compression.h"
#include "tests/iface/loaded_library.h"
#include "platform/sys/tick.h"
#include "tests/support/pty_pair.h"

namespace ifacetest {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 40;
constexpr int kBaud = 115200;
constexpr uint32_t kReadMs = 1000;

const Bytes kMessage = {0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01};
const Bytes kActiveSense = {0xD0, 0x00, 0x01, 0x00, 0xD1};

Bytes Frame(const Bytes& message) {
  uint8_t frame[iface::kMaxFrameBytes];
  const size_t n = iface::PackFrame(frame, message.data(), iface::FrameHead::Serial);
  return Bytes(frame, frame + n);
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A message to `destination` from the console with `dataBytes` data bytes.
Bytes ConsoleMessage(uint8_t destination, size_t dataBytes, uint8_t fill = 0x11) {
  Bytes message{0, 0x04, destination, 0x1F, 0x00, 0x10};
  for (size_t i = 0; i < dataBytes; ++i) message.push_back(static_cast<uint8_t>(fill + i));
  message[0] = static_cast<uint8_t>(message.size() - 1);
  return message;
}

class ZepTest : public ::testing::Test {
 protected:
  void Open(int sequenceNumbers = 0, int txPauseMs = 0, int logMode = 0) {
    ASSERT_EQ(api.init(console.PortPath().c_str(), kWaitMs, kBaud, logMode, sequenceNumbers, txPauseMs),
              VX4E_INIT_OK);
  }
  void TearDown() override {
    if (lib.Loaded()) api.close();
  }

  // The next received message (empty when none came within the wait) and the result.
  Bytes Receive(int* result = nullptr) {
    uint8_t buf[VX4E_RECEIVE_BUFFER_MIN] = {};
    const int n = api.receive(buf);
    if (result) *result = n;
    return n > 0 ? Bytes(buf, buf + buf[0] + 1) : Bytes{};
  }
  // Waits for a message, ignoring empty polls, for up to a second.
  Bytes ReceiveSoon() {
    for (int i = 0; i < 1000 / kWaitMs; ++i) {
      Bytes message = Receive();
      if (!message.empty()) return message;
    }
    return {};
  }
  int Send(Bytes message) { return api.send(message.data(), static_cast<int>(message.size())); }

  LoadedLibrary lib{ZEP_LIBRARY_PATH};
  ContractApi api{lib};
  testsupport::PtyPair console;
};

TEST_F(ZepTest, MessagesGoOnTheLineAsFramesWithSequenceNumbersFromTheLinkIds) {
  Open(/*sequenceNumbers=*/1);
  api.loopBack(0);
  ASSERT_EQ(Send(kMessage), 1);   // source 02: numbered
  Bytes fromSimulation = kMessage;
  fromSimulation[3] = 0x0F;       // source 15: not numbered
  ASSERT_EQ(Send(fromSimulation), 1);
  ASSERT_EQ(Send(kMessage), 1);

  Bytes numbered0 = {0x09, 0xC4, 0x3F, 0x02, 0x06, 0x80, 0x00, 0x01, 0x00, 0x00};
  Bytes numbered1 = numbered0;
  numbered1[9] = 0x01;
  const Bytes expected = Join({Frame(numbered0), Frame(fromSimulation), Frame(numbered1)});
  EXPECT_EQ(console.Read(expected.size(), kReadMs), expected);
}

TEST_F(ZepTest, SplitAndMergedFramesArriveWholeWithTheirSequenceNumbersRemoved) {
  Open(/*sequenceNumbers=*/1);
  api.loopBack(0);
  const Bytes first = ConsoleMessage(0x02, 3);
  const Bytes second = ConsoleMessage(0x02, 40, 0x41);   // runs get compressed
  const Bytes frame = Frame(first);
  console.Write(Bytes(frame.begin(), frame.begin() + 4));
  plat::SleepMs(30);   // the receive thread sees the first half on its own
  console.Write(Join({Bytes(frame.begin() + 4, frame.end()), Frame(second), Frame(first)}));
  EXPECT_EQ(ReceiveSoon(), first);
  EXPECT_EQ(ReceiveSoon(), second);
  EXPECT_EQ(ReceiveSoon(), first);

  // A numbered 7-byte message: the caller gets 7 bytes and the result counts the two more.
  Bytes numbered = {0x08, 0x30, 0x22, 0x1F, 0x01, 0x99, 0x00, 0x12, 0x34};
  console.Write(Frame(numbered));
  int result = 0;
  Bytes got;
  for (int i = 0; i < 25 && got.empty(); ++i) got = Receive(&result);
  EXPECT_EQ(result, 9);
  EXPECT_EQ(got, (Bytes{0x06, 0x30, 0x02, 0x1F, 0x01, 0x99, 0x00}));
}

TEST_F(ZepTest, SequenceGapsAreLoggedAndTheMessagesStillDelivered) {
  Open(/*sequenceNumbers=*/1, 0, /*logMode=*/1);
  api.loopBack(0);
  Bytes numbered = {0x08, 0x04, 0x22, 0x1F, 0x00, 0x10, 0x55, 0x00, 0x05};
  for (uint8_t number : {0x05, 0x07, 0x08}) {
    numbered[8] = number;
    console.Write(Frame(numbered));
    EXPECT_EQ(ReceiveSoon(), (Bytes{0x06, 0x04, 0x02, 0x1F, 0x00, 0x10, 0x55}));
  }
  api.close();
  lib.Unload();
  const std::string log = lib.ReadFile("COMMU.LOG");
  EXPECT_NE(log.find("------:Packet Fall :01\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Packet Fall :02"), std::string::npos) << log;
}

TEST_F(ZepTest, CountBytesThatLookLikeFrameMarksDoNotCutTheFrame) {
  Open();
  api.loopBack(0);
  // 208 and 209 compressed bytes give the count fields 00 D0 and 00 D1.
  for (size_t dataBytes : {203u, 204u}) {
    Bytes message = ConsoleMessage(0x02, 0);
    for (size_t i = 0; i < dataBytes; ++i) message.push_back(static_cast<uint8_t>(i % 2 ? 0x20 : 0x21));
    message[0] = static_cast<uint8_t>(message.size() - 1);
    const Bytes frame = Frame(message);
    ASSERT_EQ(frame[2], dataBytes == 203 ? 0xD0 : 0xD1);
    console.Write(frame);
    EXPECT_EQ(ReceiveSoon(), message);
  }
}

TEST_F(ZepTest, BadFramesAreDroppedAndTheNextGoodFrameIsDeliveredIntact) {
  Open();
  api.loopBack(0);
  const Bytes good = ConsoleMessage(0x02, 5);
  Bytes wrongCount = Frame(good);
  wrongCount[2] += 1;
  Bytes tooLong = {0xD0, 0x00, 38};   // 19 runs of 14: 266 bytes
  for (int i = 0; i < 19; ++i) tooLong.insert(tooLong.end(), {0xDE, 0x55});
  tooLong.push_back(0xD1);
  Bytes unfinished = {0xD0, 0x03, 0xFF};
  unfinished.resize(1100, 0x42);   // fills the receive buffer without an end
  const struct {
    const char* name;
    Bytes junk;
  } cases[] = {
      {"count field disagrees", wrongCount},
      {"expands beyond 256 bytes", tooLong},
      {"noise before a start byte", {0x00, 0x42, 0xD1, 0x13}},
      {"frame cut by the next start", {0xD0, 0x00, 0x05, 0x01, 0x02}},
      {"unfinished frame fills the buffer", unfinished},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console.Write(Join({c.junk, Frame(good)}));
    EXPECT_EQ(ReceiveSoon(), good);
    EXPECT_TRUE(Receive().empty());
  }
}

TEST_F(ZepTest, LoopBackTellsOnlyWhichPeerIsOnTheLine) {
  Open();
  api.loopBack(1);
  console.Write(Join({Frame(ConsoleMessage(0x12, 2)), Frame(ConsoleMessage(0x02 | 0x20, 4)),
                      Frame(ConsoleMessage(0x05, 2)), Bytes{0xD0, 0x00, 0x01, 0x01, 0xD1}}));
  EXPECT_EQ(ReceiveSoon(), (Bytes{0x01, 0x01}));   // addressed to the engine link
  EXPECT_EQ(ReceiveSoon(), (Bytes{0x01, 0x00}));   // to the console link
  EXPECT_EQ(ReceiveSoon(), (Bytes{0x01, 0x01}));   // an active-sense reply as it came
  EXPECT_TRUE(Receive().empty());                  // anyone else: nothing

  // What the program sends returns to it, readdressed from the partner to the simulation.
  Bytes toPartner = {0x07, 0xE9, 0x1F, 0x12, 0x00, 0x2E, 0x00, 0x02};
  ASSERT_EQ(api.send(toPartner.data(), 8), 1);
  const Bytes readdressed = {0x07, 0xE9, 0x12, 0x0F, 0x00, 0x2E, 0x00, 0x02};
  EXPECT_EQ(toPartner, readdressed);
  EXPECT_EQ(Receive(), readdressed);
  EXPECT_TRUE(console.ReadUntilQuiet(60).empty());
}

// A frame cut off by the next 0xD0 is checked as a frame and dropped when short; it never
// becomes a sign of which peer is on the line.
TEST_F(ZepTest, AFrameCutOffByTheNextStartIsSizeCheckedEvenInLoopBack) {
  Open();
  api.loopBack(1);
  console.Write(Join({Bytes{0xD0, 0x00, 0x05, 0x04, 0x12, 0x1F}, Bytes{0xD0, 0x00, 0x01, 0x00, 0xD1}}));
  EXPECT_EQ(ReceiveSoon(), (Bytes{0x01, 0x00}));   // only the active-sense reply behind it
  EXPECT_TRUE(Receive().empty());
}

TEST_F(ZepTest, LoopBackSwitchesThroughANullMessageAndSourceThirtyOneAlwaysLoops) {
  Open();
  auto getLoopBack = lib.Get<ZepValueFn>("GetLoopBackModeOn");
  EXPECT_EQ(api.send(nullptr, VX4E_SEND_LOOPBACK_ON), 1);
  EXPECT_EQ(getLoopBack(), 1u);
  EXPECT_EQ(api.send(nullptr, 100), 1);
  EXPECT_EQ(api.send(nullptr, 300), 1);   // no message: the length is no length
  EXPECT_EQ(getLoopBack(), 1u);
  EXPECT_EQ(api.send(nullptr, VX4E_SEND_LOOPBACK_OFF), 1);
  EXPECT_EQ(getLoopBack(), 0u);

  const Bytes fromPartner = {0x05, 0x04, 0x02, 0x1F, 0x00, 0x10};
  EXPECT_EQ(Send(fromPartner), 1);
  EXPECT_EQ(Receive(), fromPartner);
  EXPECT_TRUE(console.ReadUntilQuiet(60).empty());
}

TEST_F(ZepTest, SendRefusesWhatDoesNotFit) {
  Open(/*sequenceNumbers=*/1);
  api.loopBack(0);
  Bytes big(257, 0x00);
  big[0] = 0xFF;
  EXPECT_EQ(api.send(big.data(), 257), 0);
  Bytes noRoom(255, 0x10);   // count 254 from source 2: no room for the number
  noRoom[0] = 254;
  noRoom[3] = 0x02;
  EXPECT_EQ(Send(noRoom), 0);
  Bytes shortLength = kMessage;   // the count says 7 bytes follow, the length says 3
  EXPECT_EQ(api.send(shortLength.data(), 4), 0);
  EXPECT_TRUE(console.ReadUntilQuiet(60).empty());
  noRoom[3] = 0x0F;   // not numbered: fits
  EXPECT_EQ(Send(noRoom), 1);
  EXPECT_FALSE(console.ReadUntilQuiet(60).empty());
}

TEST_F(ZepTest, ActiveSenseFillsIdlePeriodsOnly) {
  Open();
  auto sentFlag = lib.Get<ZepValueFn>("GetActiveSenseSendFlag");
  EXPECT_TRUE(console.ReadUntilQuiet(3 * kWaitMs).empty());
  EXPECT_EQ(api.activeSense(1), 1);
  EXPECT_EQ(console.Read(2 * kActiveSense.size(), kReadMs), Join({kActiveSense, kActiveSense}));
  EXPECT_EQ(sentFlag(), 1u);
  api.loopBack(0);
  ASSERT_EQ(Send(kMessage), 1);
  const Bytes frame = Frame(kMessage);
  Bytes wire = console.Read(frame.size() + kActiveSense.size(), kReadMs);
  // The message may follow one more active sense already on its way.
  if (wire.size() >= kActiveSense.size() && Bytes(wire.begin(), wire.begin() + 5) == kActiveSense) {
    wire.erase(wire.begin(), wire.begin() + 5);
  }
  ASSERT_GE(wire.size(), frame.size());
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + static_cast<long>(frame.size())), frame);
  api.activeSense(0);
  console.ReadUntilQuiet(2 * kWaitMs);
  EXPECT_TRUE(console.ReadUntilQuiet(3 * kWaitMs).empty());
}

TEST_F(ZepTest, EveryMessageButEventsIsFollowedByTheTransmitPause) {
  constexpr int kPauseMs = 80;
  Open(0, kPauseMs);
  api.loopBack(0);
  const Bytes event = {0x07, 0x30, 0x1F, 0x02, 0x01, 0x99, 0x00, 0x00};
  const Bytes frame = Frame(kMessage);
  const Bytes eventFrame = Frame(event);

  auto start = Clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Send(event), 1);
  EXPECT_EQ(console.Read(3 * eventFrame.size(), kReadMs).size(), 3 * eventFrame.size());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kPauseMs));

  ASSERT_EQ(Send(kMessage), 1);
  ASSERT_EQ(Send(kMessage), 1);
  EXPECT_EQ(console.Read(frame.size(), kReadMs), frame);
  start = Clock::now();
  EXPECT_EQ(console.Read(frame.size(), kReadMs), frame);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kPauseMs - 10));
}

TEST_F(ZepTest, WithoutAPortTheQueuesStillLoopBackAndAfterCloseReceiveFails) {
  ASSERT_EQ(api.init("/dev/nonexistent-serial-port", kWaitMs, kBaud, 0, 1, 0), VX4E_INIT_FAILED);
  api.loopBack(1);
  EXPECT_EQ(Send(kMessage), 1);
  EXPECT_EQ(Receive(), kMessage);
  int result = 1;
  const auto start = Clock::now();
  EXPECT_TRUE(Receive(&result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kWaitMs - 5));
  api.close();
  EXPECT_TRUE(Receive(&result).empty());
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Send(kMessage), 0);   // no queue to loop back into
}

// Offline, with nobody on the line or no line at all, a receive still ends after its wait.
TEST_F(ZepTest, AnEmptyReceiveInLoopBackReturnsZeroAfterItsWait) {
  constexpr int kLongWaitMs = 200;
  for (const bool withPort : {true, false}) {
    SCOPED_TRACE(withPort ? "silent line" : "no port");
    const std::string port = withPort ? console.PortPath() : "/dev/nonexistent-serial-port";
    ASSERT_EQ(api.init(port.c_str(), kLongWaitMs, kBaud, 0, 1, 0), withPort ? VX4E_INIT_OK : VX4E_INIT_FAILED);
    ExpectAnEmptyLoopBackReceiveEndsAfterItsWait(api, kLongWaitMs);
    api.close();
  }
}

// How many of this process's descriptors are open on the device at `path`.
int DescriptorsOn(const std::string& path) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    // A device node that went with its pseudo-terminal reads "<path> (deleted)".
    if (!error && target.rfind(path, 0) == 0 && (target.size() == path.size() || target[path.size()] == ' ')) ++count;
  }
  return count;
}

// The far end closes (an adapter pulled): the library closes the port, which a new open can
// then take again, and tells it once through MessageReceive; its queues stay for loop-back.
TEST_F(ZepTest, APortThatHangsUpIsClosedAndToldOnceWhileLoopBackGoesOn) {
  auto farEnd = std::make_unique<testsupport::PtyPair>();
  const std::string path = farEnd->PortPath();
  ASSERT_EQ(api.init(path.c_str(), kWaitMs, kBaud, 0, 0, 0), VX4E_INIT_OK);
  api.loopBack(0);
  farEnd.reset();
  int result = 0;
  const uint32_t start = plat::TickCount();
  while (result >= 0 && plat::TickElapsed(plat::TickCount(), start) < 2000) Receive(&result);
  EXPECT_EQ(result, -1) << "the hang-up is told";
  const auto closed = [&] { return DescriptorsOn(path) == 0; };
  for (uint32_t from = plat::TickCount(); !closed() && plat::TickElapsed(plat::TickCount(), from) < 2000;) plat::SleepMs(10);
  EXPECT_TRUE(closed()) << "the descriptor on " << path << " is still open";
  EXPECT_TRUE(Receive(&result).empty());
  EXPECT_EQ(result, 0) << "told once";
  api.loopBack(1);
  EXPECT_EQ(Send(kMessage), 1);
  EXPECT_EQ(Receive(), kMessage);
}

TEST_F(ZepTest, CountersAndQueueDiagnostics) {
  Open();
  api.loopBack(0);
  auto get = [&](const char* name) { return lib.Get<ZepValueFn>(name)(); };
  EXPECT_EQ(get("GetTxQueSize"), 256u);
  EXPECT_EQ(get("GetRxQueCnt"), 512u);
  ASSERT_EQ(Send(kMessage), 1);
  ASSERT_EQ(console.Read(Frame(kMessage).size(), kReadMs).size(), Frame(kMessage).size());
  EXPECT_EQ(get("GetTxSendBufLen"), Frame(kMessage).size());
  EXPECT_EQ(get("GetMessageSendCallCnt"), 2u);   // the loop-back switch is a call too
  EXPECT_EQ(get("GetTxQueWrPos"), 1u);
  console.Write(Frame(kMessage));
  EXPECT_EQ(ReceiveSoon(), kMessage);
  EXPECT_EQ(get("GetRxRecvBufLen"), Frame(kMessage).size());
  EXPECT_EQ(get("GetRxQueRdPos"), 1u);
  lib.Get<ZepClearFn>("ClearTxSendBufLen")();
  EXPECT_EQ(get("GetTxSendBufLen"), 0u);
  ZepThreadInfo info{};
  EXPECT_EQ(lib.Get<ZepThreadInfoFn>("GetRxThreadInfo")(&info), &info);
  EXPECT_NE(info.rxStep, 0u);
  EXPECT_EQ(lib.Get<SetCommSignalFn>("SetCommSignal")(9), 0);
}

TEST_F(ZepTest, VersionAndFolderOfTheLibrary) {
  char version[VX4E_VERSION_BUFFER_MIN] = {};
  EXPECT_EQ(lib.Get<GetProductVerFn>("GetZEPProductVer")(version), 1);
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+, \d+, \d+, \d+)"))) << version;
  char folder[512] = {};
  EXPECT_EQ(api.fullPath(folder, sizeof folder), 1);
  EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(lib.Folder()));
  EXPECT_EQ(std::string(folder).back(), '/');
  EXPECT_FALSE(lib.Has("GetDLLProductVer"));
  EXPECT_FALSE(lib.Has("UsbConnectOnOff"));
}

TEST_F(ZepTest, OneLogLastsFromTheFirstInitUntilUnload) {
  Open(0, 0, /*logMode=*/1);
  api.loopBack(0);
  ASSERT_EQ(Send(kMessage), 1);
  console.Read(Frame(kMessage).size(), kReadMs);
  api.close();
  Open(0, 0, 1);   // the same log goes on
  api.close();
  lib.Unload();
  const std::string log = lib.ReadFile("COMMU.LOG");
  EXPECT_EQ(log.rfind("**********LogStart**********\r\n", 0), 0u) << log;
  EXPECT_EQ(log.find("LogStart", 30), std::string::npos);
  const std::regex sent(R"(\d\d:\d\d:\d\d \d\d/\d\d/\d{4} {0,9}\d+:S07 c4 1f 02 06 80 00 01 \r\n)");
  EXPECT_TRUE(std::regex_search(log, sent)) << log;
  EXPECT_NE(log.find("------:E00 ( Err ) ZEP.DLL - DLL UNLOAD.\r\n"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 31), "**********Log Close**********\r\n");
}

}  // namespace
}  // namespace ifacetest

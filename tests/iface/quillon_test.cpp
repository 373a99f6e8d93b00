// The USB-MIDI library over real JACK MIDI ports of a private server: the test plays the
// console with one client holding the device's two ports.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "iface/common/frame_compression.h"
#include "iface/usb/usb_sysex_frame.h"
#include "tests/iface/loaded_library.h"
#include "platform/sys/tick.h"
#include "tests/support/jack_server.h"

namespace ifacetest {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWaitMs = 40;
constexpr uint32_t kEventMs = 2000;
constexpr const char* kDeviceOut = "HR6N USB OUT 1";
constexpr const char* kDeviceIn = "HR6N USB IN 1";

Bytes SysexOfPayload(const Bytes& payload) {
  uint8_t frame[2 * iface::kMaxFrameBytes];
  uint32_t sum = 0;
  const size_t packed = iface::Pack7Bit(frame + iface::kSysexPayloadOffset, payload.data(), payload.size(), &sum);
  return Bytes(frame, frame + iface::BuildSysexFrame(frame, packed, sum));
}

Bytes SysexOf(const Bytes& message) {
  uint8_t compressed[iface::kMaxFrameBytes + 1];
  const size_t n = iface::PackFrame(compressed, message.data(), iface::FrameHead::Usb);
  return SysexOfPayload(Bytes(compressed, compressed + n + 1));
}

const Bytes kLinkStatusConsole = {0x01, 0x00};
const Bytes kLinkStatusEngine = {0x01, 0x01};
// The console's answer to a connect: event 409 from the partner to the console link, numbered.
const Bytes kConnectAnswer = {0x08, 0x30, 0x22, 0x1F, 0x01, 0x99, 0x00, 0x00, 0x05};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Connect(uint8_t source) { return {0x06, 0x30, 0x1F, source, 0x01, 0x99, 0x00}; }

class QuillonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new testsupport::JackServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server->Ok()) << "the JACK MIDI tests need a private jackd with the dummy driver: " << server->Error();
    console = std::make_unique<testsupport::JackMidiPeer>("HR6N", kDeviceOut, kDeviceIn);
    ASSERT_TRUE(console->Ok());
  }
  void TearDown() override {
    if (initialised) api.close();
  }

  void Open(int sequenceNumbers = 1, int logMode = 0) {
    ASSERT_EQ(api.init(kDeviceOut, kWaitMs, 0, logMode, sequenceNumbers, 0), VX4E_INIT_OK);
    initialised = true;
  }
  Bytes Receive(int* result = nullptr) {
    uint8_t buf[VX4E_RECEIVE_BUFFER_MIN] = {};
    const int n = api.receive(buf);
    if (result) *result = n;
    return n > 0 ? Bytes(buf, buf + buf[0] + 1) : Bytes{};
  }
  Bytes ReceiveSoon(int* result = nullptr) {
    for (int i = 0; i < 2000 / kWaitMs; ++i) {
      Bytes message = Receive(result);
      if (!message.empty()) return message;
    }
    return {};
  }
  // The next frame the console got, skipping `skip` (active senses, say).
  Bytes ConsoleGot(const Bytes& skip = {}) {
    testsupport::JackMidiPeer::Event event;
    while (console->Receive(&event, kEventMs)) {
      if (event.bytes != skip) return event.bytes;
    }
    return {};
  }
  int Send(Bytes message) { return api.send(message.data(), static_cast<int>(message.size())); }

  static testsupport::JackServer* server;
  std::unique_ptr<testsupport::JackMidiPeer> console;
  LoadedLibrary lib{QUILLON_LIBRARY_PATH};
  ContractApi api{lib};
  UsbConnectOnOffFn usbConnect = lib.Get<UsbConnectOnOffFn>("UsbConnectOnOff");
  bool initialised = false;
};
testsupport::JackServer* QuillonTest::server = nullptr;

TEST_F(QuillonTest, MessagesTravelAsNumberedSysexFramesBothWays) {
  Open();
  api.loopBack(0);
  // Reserved bytes without runs double in compression: this frame would not fit a send
  // slot, so it is refused and its sequence number is not used up.
  Bytes reserved(254, 0xD0);
  reserved[0] = 253;
  reserved[1] = 0x04;
  reserved[2] = 0x1F;
  reserved[3] = 0x02;
  for (size_t i = 4; i < reserved.size(); ++i) reserved[i] = static_cast<uint8_t>(0xD0 + i % 2);
  EXPECT_EQ(Send(reserved), 0);
  ASSERT_EQ(Send({0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01}), 1);
  EXPECT_EQ(ConsoleGot(), SysexOf({0x09, 0xC4, 0x3F, 0x02, 0x06, 0x80, 0x00, 0x01, 0x00, 0x00}));

  // A frame that fails its checksum is dropped; the next one arrives intact.
  Bytes broken = SysexOf({0x08, 0x04, 0x22, 0x1F, 0x00, 0x10, 0x55, 0x00, 0x07});
  broken[broken.size() - 2] ^= 0x01;
  console->Send(broken);
  console->Send(SysexOf({0x08, 0x04, 0x22, 0x1F, 0x00, 0x10, 0x55, 0x00, 0x08}));
  int result = 0;
  EXPECT_EQ(ReceiveSoon(&result), (Bytes{0x06, 0x04, 0x02, 0x1F, 0x00, 0x10, 0x55}));
  EXPECT_EQ(result, 9);
  EXPECT_TRUE(Receive().empty());
  EXPECT_GE(lib.Get<GetCallBackCountFn>("GetCallBackCount")(), 2u);

  // A frame split over two MIDI events, then two frames in one event.
  const Bytes first = SysexOf({0x08, 0x04, 0x22, 0x1F, 0x00, 0x10, 0x55, 0x00, 0x09});
  const Bytes second = SysexOf({0x08, 0x04, 0x22, 0x1F, 0x00, 0x10, 0x56, 0x00, 0x0A});
  console->Send(Bytes(first.begin(), first.begin() + 10));
  console->Send({0xF8});   // a clock tick between the two parts is no part of the body
  console->Send(Bytes(first.begin() + 10, first.end()));
  Bytes merged = first;
  merged.insert(merged.end(), second.begin(), second.end());
  console->Send(merged);
  EXPECT_EQ(ReceiveSoon(), (Bytes{0x06, 0x04, 0x02, 0x1F, 0x00, 0x10, 0x55}));
  EXPECT_EQ(ReceiveSoon(), (Bytes{0x06, 0x04, 0x02, 0x1F, 0x00, 0x10, 0x55}));
  EXPECT_EQ(ReceiveSoon(), (Bytes{0x06, 0x04, 0x02, 0x1F, 0x00, 0x10, 0x56}));

  Bytes tooLong(255, 0x00);
  tooLong[0] = 254;
  EXPECT_EQ(Send(tooLong), 0);
  testsupport::JackMidiPeer::Event event;
  EXPECT_FALSE(console->Receive(&event, 100));
}

// A server of its own: this test freezes it.
class QuillonStallTest : public QuillonTest {};

TEST_F(QuillonStallTest, AStalledOutputFillsTheSendQueueThenSendsFail) {
  Open(0);
  api.loopBack(0);
  const Bytes edit = {0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01};
  ASSERT_EQ(Send(edit), 1);
  EXPECT_EQ(ConsoleGot(), SysexOf(edit));

  server->Pause();
  // Every frame waits in its slot for the output; once the 200 slots are full a send waits
  // 1000 ms for one and then fails.
  int accepted = 0;
  while (accepted < 300 && Send(edit) == 1) ++accepted;
  const uint32_t before = plat::TickCount();
  const int late = Send(edit);
  const uint32_t waited = plat::TickElapsed(plat::TickCount(), before);
  server->Resume();
  EXPECT_GE(accepted, 199);
  EXPECT_LE(accepted, 201);
  EXPECT_EQ(late, 0);
  EXPECT_GE(waited, 900u);
  // Nothing queued was lost: the output takes the frames once the line moves again.
  int arrived = 0;
  testsupport::JackMidiPeer::Event event;
  while (arrived <= accepted && console->Receive(&event, kEventMs)) {
    if (event.bytes == SysexOf(edit)) ++arrived;
  }
  EXPECT_EQ(arrived, accepted);
}

TEST_F(QuillonTest, ConnectKeepAliveUntilTheConsoleAnswersThenActiveSense) {
  Open();
  api.loopBack(1);
  EXPECT_EQ(usbConnect(1), 1);
  EXPECT_EQ(ConsoleGot(), SysexOf(Connect(0x12)));
  EXPECT_EQ(ConsoleGot(), SysexOf(Connect(0x02)));
  EXPECT_EQ(ConsoleGot(), SysexOf(Connect(0x12)));

  // Before the answer the console's replies tell nothing.
  console->Send(SysexOfPayload(kLinkStatusEngine));
  console->Send(SysexOf({0x07, 0x04, 0x12, 0x1F, 0x00, 0x10, 0x55, 0x66}));
  plat::SleepMs(50);
  EXPECT_TRUE(Receive().empty());
  EXPECT_TRUE(Receive().empty());

  console->Send(SysexOf(kConnectAnswer));
  int result = 0;
  EXPECT_EQ(ReceiveSoon(&result), (Bytes{0x06, 0x30, 0x02, 0x1F, 0x01, 0x99, 0x00}));
  EXPECT_EQ(result, 9);
  // Connected: active senses from now on; only connects already on their way may precede,
  // however many a loaded machine let pile up within two seconds.
  const Bytes activeSense = SysexOfPayload(kLinkStatusConsole);
  Bytes got = ConsoleGot();
  const uint32_t start = plat::TickCount();
  while ((got == SysexOf(Connect(0x12)) || got == SysexOf(Connect(0x02))) &&
         plat::TickElapsed(plat::TickCount(), start) < 2000) {
    got = ConsoleGot();
  }
  EXPECT_EQ(got, activeSense);
  EXPECT_EQ(ConsoleGot(), activeSense);
  EXPECT_EQ(ConsoleGot(), activeSense);

  console->Send(SysexOfPayload(kLinkStatusEngine));
  EXPECT_EQ(ReceiveSoon(), kLinkStatusEngine);
  console->Send(SysexOf({0x07, 0x04, 0x12, 0x1F, 0x00, 0x10, 0x55, 0x66}));
  EXPECT_EQ(ReceiveSoon(), kLinkStatusEngine);
  console->Send(SysexOf({0x07, 0x04, 0x22, 0x1F, 0x00, 0x10, 0x55, 0x66}));
  EXPECT_EQ(ReceiveSoon(), kLinkStatusConsole);
  console->Send(SysexOf({0x07, 0x04, 0x05, 0x1F, 0x00, 0x10, 0x55, 0x66}));
  EXPECT_TRUE(Receive().empty());
}

TEST_F(QuillonTest, WithoutTheDeviceInitFailsButLoopBackWorks) {
  ASSERT_EQ(api.init("HR6N USB OUT 9", kWaitMs, 0, 0, 1, 0), VX4E_INIT_FAILED);
  initialised = true;
  EXPECT_EQ(api.send(nullptr, 100), 1);
  api.loopBack(1);
  Bytes toPartner = {0x07, 0xE9, 0x1F, 0x12, 0x00, 0x2E, 0x00, 0x02};
  ASSERT_EQ(Send(toPartner), 1);
  EXPECT_EQ(Receive(), (Bytes{0x07, 0xE9, 0x12, 0x0F, 0x00, 0x2E, 0x00, 0x02}));
  int result = 1;
  EXPECT_TRUE(Receive(&result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(api.receive(nullptr), 0);

  char version[VX4E_VERSION_BUFFER_MIN] = {};
  EXPECT_EQ(lib.Get<GetProductVerFn>("GetDLLProductVer")(version), 1);
  EXPECT_EQ(std::string(version).size(), 10u) << version;
  EXPECT_EQ(lib.Get<GetProductVerFn>("GetDLLProductVer")(nullptr), 0);
  EXPECT_FALSE(lib.Has("GetZEPProductVer"));
  EXPECT_FALSE(lib.Has("SetCommSignal"));
}

// Offline, with a console that never answers or no device at all, a receive still ends after
// its wait.
TEST_F(QuillonTest, AnEmptyReceiveInLoopBackReturnsZeroAfterItsWait) {
  constexpr int kLongWaitMs = 200;
  for (const bool withDevice : {true, false}) {
    SCOPED_TRACE(withDevice ? "silent console" : "no device");
    ASSERT_EQ(api.init(withDevice ? kDeviceOut : "HR6N USB OUT 9", kLongWaitMs, 0, 0, 1, 0),
              withDevice ? VX4E_INIT_OK : VX4E_INIT_FAILED);
    ExpectAnEmptyLoopBackReceiveEndsAfterItsWait(api, kLongWaitMs);
    api.close();
  }
}

TEST_F(QuillonTest, TheLogRecordsWhatWasSentAndClosesWithTheInterface) {
  Open(0, /*logMode=*/1);
  api.loopBack(0);
  ASSERT_EQ(Send({0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01}), 1);
  ASSERT_FALSE(ConsoleGot().empty());
  api.close();
  initialised = false;
  const std::string log = lib.ReadFile("COMMUUSB.LOG");
  EXPECT_EQ(log.rfind("**********LogStart**********\r\n", 0), 0u) << log;
  EXPECT_NE(log.find(":S07 c4 1f 02 06 80 00 01 \r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("QUILLON: CloseInterface() Called.\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 31), "**********Log Close**********\r\n");
}

// At log mode 3 each input block in which a body longer than an active-sense reply ends is
// logged raw, whole; a block in which no body ends is not.
TEST_F(QuillonTest, RawLogRecordsTheBlockWhereALongBodyEnds) {
  Open(0, /*logMode=*/3);
  api.loopBack(0);
  const Bytes noEnd = Join({{0xF0}, Bytes(19, 0x55)});
  const Bytes head = {0xF0, 0x11, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28};
  const Bytes tail = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xF7};
  // The input thread logs a block after it has handed the block's body on, and a close ends
  // the log at once: a short body behind the long one, once received, shows that thread is
  // past the block the log must show.
  const Bytes shortBody = {0xF0, 0x01, 0x7F, 0xF7};
  console->Send(noEnd);
  console->Send(head);
  console->Send(tail);
  console->Send(shortBody);
  ASSERT_EQ(ReceiveSoon().size(), 18u);   // the body, delivered as it came
  ASSERT_EQ(ReceiveSoon(), (Bytes{0x01, 0x7F}));
  api.close();
  initialised = false;
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(lib.Folder())) {
    if (entry.path().filename().string().rfind("COMMUUSB_", 0) == 0) log = lib.ReadFile(entry.path().filename().string());
  }
  size_t raw = 0;
  for (size_t at = log.find(":R"); at != std::string::npos; at = log.find(":R", at + 1)) ++raw;
  EXPECT_EQ(raw, 1u) << log;
  EXPECT_NE(log.find(":R31 32 33 34 35 36 37 38 39 f7 \r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace ifacetest

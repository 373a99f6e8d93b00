/*
 * Drives the MIDI port manager against JACK clients that play the devices on a private server. A
 * test looks a port up by name, opens it by the index found, and then passes messages between the
 * peer and the manager's read and write calls. Opening, closing, writing and fetching a name give
 * 0 on success and 1 on failure, while a read gives the byte count, or 0 when there is no message
 * to hand over. The last groups check given device lists, the message fault rules and how faults
 * are reported.
 */
#include "remote/midi_port_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "platform/sys/midi_port.h"
#include "tests/support/jack_server.h"

namespace {

using testsupport::JackMidiPeer;
using Bytes = std::vector<uint8_t>;

// The longest wait for a message to reach a peer, not a fixed delay.
constexpr uint32_t kArriveMs = 2000;

// One server serves the whole suite, while each test makes its own peers and manager, so no open
// port or queued message passes from one test to the next.
class MidiPortManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new testsupport::JackServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a server.
    ASSERT_TRUE(server->Ok()) << "these tests need a private jackd with the dummy driver: " << server->Error();
  }
  static std::unique_ptr<MidiPortManager> Manager() {
    // Receive buffers hold 1024 bytes and there are four of them; the queue test below depends on
    // both numbers.
    return std::make_unique<MidiPortManager>("", "", 1024, 4, 2048);
  }
  static testsupport::JackServer* server;
};
testsupport::JackServer* MidiPortManagerTest::server = nullptr;

// A peer's Out port feeds the program, so it is looked up among the inputs, and its In port among
// the outputs. Index 0 is the none entry: the empty name finds it, but it cannot be opened.
TEST_F(MidiPortManagerTest, WithoutAnAcceptedDeviceOnlyTheNoneEntryIsListed) {
  JackMidiPeer other("Synth", "Synth In", "Synth Out");
  ASSERT_TRUE(other.Ok());
  auto ports = Manager();
  EXPECT_EQ(ports->GetInputCount(), 1);
  EXPECT_EQ(ports->GetOutputCount(), 1);
  EXPECT_EQ(ports->FindInput(""), 0);
  EXPECT_EQ(ports->FindInput("Synth Out"), -1);
  EXPECT_EQ(ports->FindOutput("Synth In"), -1);
  EXPECT_EQ(ports->OpenInput(0), 1);
  EXPECT_EQ(ports->OpenOutput(0), 1);
  EXPECT_EQ(ports->CloseInput(), 1) << "closing a port that is not open";
  std::string name = "kept";
  // With one entry listed, index 1 is past the end; the call fails and leaves the caller's string
  // as it was.
  EXPECT_EQ(ports->GetInputName(1, &name), 1);
  EXPECT_EQ(name, "kept");
}

TEST_F(MidiPortManagerTest, FindsWholeNamesAndSeesDevicesPluggedInLater) {
  // The manager exists before the peer does, so the later match can only come from a device list
  // renewed after construction. The device gets index 1 because the none entry holds 0.
  auto ports = Manager();
  EXPECT_EQ(ports->FindInput("TORVAN USB Port1 Out"), -1);
  JackMidiPeer usb("TORVAN", "TORVAN USB Port1 In", "TORVAN USB Port1 Out");
  ASSERT_TRUE(usb.Ok());
  EXPECT_EQ(ports->FindInput("TORVAN USB"), -1) << "just the accepted text is not the device's name";
  EXPECT_EQ(ports->FindInput("TORVAN USB Port1 Out"), 1);
  EXPECT_EQ(ports->FindOutput("TORVAN USB Port1 In"), 1);
  std::string name;
  EXPECT_EQ(ports->GetOutputName(1, &name), 0);
  EXPECT_EQ(name, "TORVAN USB Port1 In");
}

TEST_F(MidiPortManagerTest, OpenPortsCarryLongMessagesBothWaysAndAReopenFailsWithoutClosing) {
  JackMidiPeer console("TORVAN", "Torvan ZF720 In", "Torvan ZF720 Out");
  ASSERT_TRUE(console.Ok());
  auto ports = Manager();
  const int in = ports->FindInput("Torvan ZF720 Out");
  const int out = ports->FindOutput("Torvan ZF720 In");
  ASSERT_EQ(ports->OpenInput(in), 0);
  ASSERT_EQ(ports->OpenOutput(out), 0);
  // The second open is refused, and the read further down shows that the refusal did not close the
  // port.
  EXPECT_EQ(ports->OpenInput(in), 1);
  const Bytes message = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1A, 0, 3, 0, 0, 0, 1, 0xF7};
  console.Send(message);
  uint8_t buffer[1024] = {};
  ASSERT_EQ(ports->ReadMessage(buffer, sizeof buffer), 14) << "the input stays open";
  EXPECT_EQ(Bytes(buffer, buffer + 14), message);
  EXPECT_EQ(ports->ReadMessage(buffer, 10), 0) << "nothing waits";
  // Longer than the reader's room: dropped, not cut.
  console.Send(message);
  uint8_t small[8];
  EXPECT_EQ(ports->ReadMessage(small, sizeof small), 0);
  console.Send(message);
  EXPECT_EQ(ports->ReadMessage(buffer, sizeof buffer), 14) << "the next message is whole";
  EXPECT_EQ(ports->WriteMessage(message.data(), 14), 0);
  JackMidiPeer::Event event;
  ASSERT_TRUE(console.Receive(&event, kArriveMs));
  EXPECT_EQ(event.bytes, message);
  EXPECT_EQ(ports->CloseOutput(), 0);
  // A write with no open output is reported to the caller as a failure.
  EXPECT_EQ(ports->WriteMessage(message.data(), 14), 1);
}

TEST_F(MidiPortManagerTest, ClearingTheQueueDropsWhatWaitsAndGivesEveryBufferBack) {
  JackMidiPeer console("TORVAN", "Torvan TQ440 In", "Torvan TQ440 Out");
  ASSERT_TRUE(console.Ok());
  auto ports = Manager();   // four receive buffers
  ASSERT_EQ(ports->OpenInput(ports->FindInput("Torvan TQ440 Out")), 0);
  Bytes message = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1A, 0, 0, 0, 0, 0, 0, 0xF7};
  // At 1100 bytes it exceeds the 1024 of a receive buffer, although its start and end bytes are
  // correct.
  Bytes tooLong(1100, 0x00);
  tooLong.front() = 0xF0;
  tooLong.back() = 0xF7;
  console.Send(tooLong);   // beyond a receive buffer: lost
  for (int i = 0; i < 4; ++i) console.Send(message);
  // The messages need time to arrive before the queue is cleared; one that came in afterwards
  // would be found by the read below.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ports->ClearInputQueue();
  uint8_t buffer[1024];
  EXPECT_EQ(ports->ReadMessage(buffer, sizeof buffer), 0);
  // All four buffers are free again: four new messages all arrive.
  for (int i = 0; i < 4; ++i) {
    // The number in byte 8 lets the reads check the order as well as the count. With only four
    // buffers, one not given back would cost a message.
    message[8] = static_cast<uint8_t>(i);
    console.Send(message);
  }
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(ports->ReadMessage(buffer, sizeof buffer), 14) << i;
    EXPECT_EQ(buffer[8], i);
  }
}

// The receive thread asks for identification while the transmit thread moves the output to
// another device: every request the manager took arrives whole at one of the two devices.
TEST_F(MidiPortManagerTest, TheOutputCanChangeWhileIdentificationRequestsAreSent) {
  JackMidiPeer first("TORVAN", "Torvan TQ440 In", "Torvan TQ440 Out");
  JackMidiPeer second("TORVAN2", "Torvan TQ880 In", "Torvan TQ880 Out");
  ASSERT_TRUE(first.Ok() && second.Ok());
  auto ports = Manager();
  const int outputs[2] = {ports->FindOutput("Torvan TQ440 In"), ports->FindOutput("Torvan TQ880 In")};
  ASSERT_GT(outputs[0], 0);
  ASSERT_GT(outputs[1], 0);
  ASSERT_EQ(ports->OpenOutput(outputs[0]), 0);
  constexpr int kRequests = 300;
  std::atomic<bool> sending{true};
  std::atomic<int> accepted{0};
  std::thread changer([&] {
    for (int n = 1; sending.load(); ++n) {
      // An open port refuses another open, so the close has to come first. A request written
      // between the two calls is refused and does not count as taken.
      ports->CloseOutput();
      // The output starts on entry 0 and n starts at 1, so the first change already moves it to
      // the other device.
      ports->OpenOutput(outputs[n % 2]);
      // Each device the output moves to takes a request before the output moves on: a
      // change that always came first would leave nothing to check.
      for (const int before = accepted.load(); sending.load() && accepted.load() == before;) std::this_thread::yield();
    }
  });
  std::set<int> taken;
  for (int i = 0; i < kRequests; ++i) {
    // Data bytes inside a system exclusive message must stay below 0x80, so the number is split
    // into seven-bit halves: 299 becomes 2 and 43, and 2 << 7 | 43 gives 299 again.
    const uint8_t request[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, static_cast<uint8_t>(i >> 7), static_cast<uint8_t>(i & 0x7F), 0xF7};
    if (ports->WriteMessage(request, sizeof request) == 0) {
      taken.insert(i);
      ++accepted;
    }
  }
  // This must come before the join: the changer waits for another accepted request, and none
  // follows once the loop above is done.
  sending = false;
  changer.join();
  // Without this check, two empty sets would compare equal and the test would pass with nothing
  // sent.
  ASSERT_FALSE(taken.empty());
  std::set<int> arrived;
  JackMidiPeer::Event event;
  for (JackMidiPeer* peer : {&first, &second}) {
    // The requests are shared between the two devices in no fixed split, so both are drained. A
    // peer is left after 300 ms without a message, or as soon as the count is complete.
    while (arrived.size() < taken.size() && peer->Receive(&event, 300)) {
      ASSERT_EQ(event.bytes.size(), 8u) << "a request arrives whole";
      arrived.insert(event.bytes[5] << 7 | event.bytes[6]);
    }
  }
  EXPECT_EQ(arrived, taken);
}

// The program reads the device lists once at its start and the port manager starts from
// them; and a test without a JACK server of its own lists no devices at all.
TEST(RemotePortLists, TheManagerTakesTheListsItIsGivenAndUnlistedTestsSeeNone) {
  const plat::MidiDeviceLists devices{{"Synth Out", "TORVAN USB Port1 Out"}, {"TORVAN USB Port1 In"}};
  MidiPortManager ports("", "", 1024, 4, 2048, &devices);
  // Two entries are the none entry and the one accepted device; the Synth port is filtered out.
  // Indexes count the filtered list, so the second input given is found at 1.
  EXPECT_EQ(ports.GetInputCount(), 2);
  EXPECT_EQ(ports.GetOutputCount(), 2);
  std::string name;
  EXPECT_EQ(ports.GetInputName(1, &name), 0);
  EXPECT_EQ(name, "TORVAN USB Port1 Out");
  const plat::MidiDeviceLists listed = plat::MidiDeviceNames();
  EXPECT_TRUE(listed.inputs.empty() && listed.outputs.empty());
  EXPECT_TRUE(plat::MidiInputNames().empty() && plat::MidiOutputNames().empty());
}

// Messages that begin with 0xF0 or 0xF7 give the long fault, the others the short one. A wrong
// length counts in both directions: 0xC0 takes one data byte, so two are as faulty as none would
// be.
TEST(RemoteMidiMessageFault, TellsBrokenMessagesFromWholeOnes) {
  const struct {
    Bytes message;
    uint32_t fault;
  } cases[] = {
      {{0xF0, 0x43, 0x10, 0xF7}, 0},
      {{0xF0, 0x43, 0x10}, REMOTE_MIDI_FAULT_LONG},   // no end
      {{0xF7}, REMOTE_MIDI_FAULT_LONG},               // an end without a start
      {{0x90, 0x40, 0x7F}, 0},
      {{0x90, 0x40}, REMOTE_MIDI_FAULT_SHORT},        // a note a byte short
      {{0xC0, 0x05}, 0},
      {{0xC0, 0x05, 0x01}, REMOTE_MIDI_FAULT_SHORT},
      {{0x40, 0x12}, REMOTE_MIDI_FAULT_SHORT},        // data without a status byte
      {{0xF8}, 0},                                    // a real-time byte
      {{0xF4}, REMOTE_MIDI_FAULT_SHORT},              // undefined
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoteMidiMessageFault(c.message.data(), c.message.size()), c.fault) << int(c.message[0]);
  }
}

TEST_F(MidiPortManagerTest, BrokenMessagesAreReportedOncePerKindAndNeverQueued) {
  JackMidiPeer console("TORVAN", "Torvan TQ440 In", "Torvan TQ440 Out");
  ASSERT_TRUE(console.Ok());
  auto ports = Manager();
  std::vector<std::string> texts;
  ports->SetErrorSink([&texts](const std::string& text) { texts.push_back(text); });
  ASSERT_EQ(ports->OpenInput(ports->FindInput("Torvan TQ440 Out")), 0);
  const Bytes message = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1A, 0, 0, 0, 0, 0, 0, 0xF7};
  // Two messages without an end and one without a status byte: three faults, but only two kinds.
  for (const Bytes& broken : {Bytes{0xF0, 0x43, 0x10}, Bytes{0xF0, 0x43}, Bytes{0x40, 0x12}}) console.Send(broken);
  console.Send(message);
  uint8_t buffer[1024];
  // The whole message was sent last, so once it has been read the broken ones before it have been
  // handled and their faults can be reported.
  ASSERT_EQ(ports->ReadMessage(buffer, sizeof buffer), 14) << "the whole message is the first to read";
  ports->ReportPortFaults();
  // The short fault is told first although the long ones arrived earlier: the order is by kind,
  // not by arrival.
  EXPECT_EQ(texts, (std::vector<std::string>{"MIDI IN Short Message Error!!", "MIDI IN Long Message Error!!"}));
  texts.clear();
  ports->ReportPortFaults();
  EXPECT_TRUE(texts.empty()) << "each fault is told once";
}

}  // namespace

#include "remote/remote_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sys/ini_file.h"
#include "platform/sys/message.h"
#include "platform/sys/program_messages.h"
#include "remote/remote_assign.h"
#include "tests/remote/remote_stand_in.h"
#include "tests/support/composition_fixture.h"
#include "tests/support/recording_view.h"

namespace remotetest {
namespace {

constexpr uint32_t kLinkUpMs = 15000;
constexpr uint32_t kArriveMs = 3000;

// The program's composition over an offline store whose remote link is configured for the
// stand-in console; the view records what the link posts.
class RemoteLinkTest : public ProgramCompositionTest {
 protected:
  static void SetUpTestSuite() { server = new testsupport::JackServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server->Ok()) << "these tests need a private jackd with the dummy driver";
    console = std::make_unique<StandInConsole>();
    ASSERT_TRUE(console->Ok());
    const auto ini = folder / "VX4E.ini";
    plat::IniWriteString(ini, "REMOTE", "DEVICEIN", kStandInOut);
    plat::IniWriteString(ini, "REMOTE", "DEVICEOUT", kStandInIn);
    ProgramCompositionTest::SetUp();
    store->SetView(nullptr, &view);
    link = CurrentRemoteLink();
    ASSERT_NE(link, nullptr);
  }
  void TearDown() override {
    store->SetView(nullptr, nullptr);
    ProgramCompositionTest::TearDown();
    EXPECT_EQ(CurrentRemoteLink(), nullptr) << "the link ended with the store";
    console.reset();
  }
  std::vector<plat::WPARAM> RemoteStates() {
    pump.ProcessPending();
    std::vector<plat::WPARAM> states;
    for (const auto& m : view.MessagesOf(WMU_REMOTE_STATE)) {
      EXPECT_EQ(m.lParam, 0);
      states.push_back(m.wParam);
    }
    return states;
  }
  bool WaitFor(const std::function<bool()>& condition, uint32_t ms) { return pump.RunUntil(condition, ms); }
  bool LinkUp() { return store->GetRemoteMode() == 1; }
  // Waits until the stand-in has had nothing new for `quietMs`.
  void WaitQuiet(uint32_t quietMs) {
    size_t seen = console->Received().size();
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
      const size_t now = console->Received().size();
      if (now == seen) return;
      seen = now;
    }
  }

  static testsupport::JackServer* server;
  std::unique_ptr<StandInConsole> console;
  plat::QueuePump pump;
  testsupport::RecordingView view;
  RemoteLink* link = nullptr;
};
testsupport::JackServer* RemoteLinkTest::server = nullptr;

double GapMs(const JackMidiPeer::Event& a, const JackMidiPeer::Event& b) {
  return std::chrono::duration<double, std::milli>(b.arrived - a.arrived).count();
}

TEST_F(RemoteLinkTest, TheConsoleIsIdentifiedReportedOnceByEachThreadAndResynchronised) {
  ASSERT_TRUE(WaitFor([&] { return LinkUp(); }, kLinkUpMs));
  EXPECT_EQ(link->Model(), 2);
  EXPECT_FALSE(link->Offline());
  // REMOTE MACHINE "Not Assigned": the single rows of model 2's table only.
  ASSERT_TRUE(console->WaitReceived(30, kArriveMs));
  WaitQuiet(300);
  const auto got = console->Received();
  ASSERT_EQ(got.size(), 30u);
  EXPECT_EQ(got.front().bytes, (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x06, 0x03, 0x6B, 0, 0, 0, 0, 0, 0, 0xF7}));
  EXPECT_EQ(got[28].bytes, (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x06, 0x03, 0x4C, 0x02, 0, 0, 0, 0, 0, 0xF7}));
  EXPECT_EQ(got[29].bytes, (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x06, 0x03, 0x4C, 0x03, 0, 0, 0, 0, 0, 0xF7}));
  // Paced by model 2's 20 ms. A single arrival can come cycles late on a loaded machine, so
  // the pacing shows over the whole run, not gap by gap.
  EXPECT_GE(GapMs(got.front(), got.back()) / double(got.size() - 1), 19.0);
  EXPECT_GE(console->IdentityRequests(), 1);
  EXPECT_EQ(RemoteStates(), (std::vector<plat::WPARAM>{1, 1}));
}

TEST_F(RemoteLinkTest, TheRemoteKeyTakesTheLinkOfflineAndBackWithEverythingResent) {
  ASSERT_TRUE(WaitFor([&] { return LinkUp(); }, kLinkUpMs));
  ASSERT_TRUE(console->WaitReceived(30, kArriveMs));
  WaitQuiet(200);
  link->PressRemoteKey();
  EXPECT_TRUE(link->Offline());
  console->ClearReceived();
  RemoteAssign model2 = ReadRemoteAssign(*store);
  model2.machine = 2;
  link->Dirty().MarkAll(model2, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(console->Received().empty()) << "nothing goes out while offline";

  EXPECT_EQ(link->HoldOffMs(), 0u);
  link->PressRemoteKey();
  EXPECT_FALSE(link->Offline());
  EXPECT_EQ(store->m_nRemoteMachine, 2) << "the identified model";
  EXPECT_EQ(link->HoldOffMs(), 100u) << "model 2's hold-off after the key";
  // The re-synchronise sequence starts again, now with model 2's ranged rows.
  ASSERT_TRUE(console->WaitReceived(5, kArriveMs));
  const auto got = console->Received();
  EXPECT_EQ(got[0].bytes, (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x06, 0x03, 0x6B, 0, 0, 0, 0, 0, 0, 0xF7}));
  EXPECT_EQ(got[4].bytes, (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x06, 0x03, 0x2E, 0, 1, 0, 0, 0, 0, 0xF7}));
}

TEST_F(RemoteLinkTest, SilenceLosesTheLinkWhichComesBackIdentifiedButOffline) {
  ASSERT_TRUE(WaitFor([&] { return LinkUp(); }, kLinkUpMs));
  console->SetSilent(true);
  ASSERT_TRUE(WaitFor([&] { return !LinkUp(); }, kArriveMs));
  EXPECT_TRUE(link->Offline());
  ASSERT_TRUE(WaitFor([&] { return RemoteStates().size() >= 3; }, kArriveMs));
  EXPECT_EQ(RemoteStates()[2], 0u);
  console->SetSilent(false);
  ASSERT_TRUE(WaitFor([&] { return LinkUp(); }, kLinkUpMs));
  EXPECT_TRUE(link->Offline()) << "only the user brings the link online again";
  EXPECT_EQ(link->Model(), 2);
}

}  // namespace
}  // namespace remotetest

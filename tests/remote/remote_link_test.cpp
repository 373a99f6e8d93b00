#include "remote/remote_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "remote/remote_assign.h"
#include "tests/remote/remote_link_fixture.h"

namespace remotetest {
namespace {

constexpr uint32_t kLinkUpMs = 15000;
constexpr uint32_t kArriveMs = 3000;

using RemoteLinkTest = RemoteLinkOverJackTest;

// Positive when b arrived after a. From the first to the last of 30 messages it spans 29 gaps, so
// an average of 19 ms needs at least 551 ms in all.
double GapMs(const JackMidiPeer::Event& a, const JackMidiPeer::Event& b) {
  return std::chrono::duration<double, std::milli>(b.arrived - a.arrived).count();
}

TEST_F(RemoteLinkTest, TheConsoleIsIdentifiedReportedOnceByEachThreadAndResynchronised) {
  ASSERT_TRUE(WaitFor([&] { return LinkUp(); }, kLinkUpMs));
  EXPECT_EQ(link->Model(), 2);
  EXPECT_EQ(link->ModelName(), store->GetRemoteMachineName(2));
  EXPECT_FALSE(link->Offline());
  // REMOTE MACHINE "Not Assigned": the single rows of model 2's table only.
  ASSERT_TRUE(console->WaitReceived(30, kArriveMs));
  // The wait above is met as soon as 30 messages are in; the quiet spell gives a 31st the time to
  // show up in the exact count.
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
  // Two reports of state 1 for one link-up. The silence test relies on this count when it reads
  // the loss at index 2.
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
  // No machine is assigned in the store yet, and MarkAll marks nothing for machine 0, so without
  // this the silence below would prove nothing.
  model2.machine = 2;
  link->Dirty().MarkAll(model2, true);
  // At 20 ms a message this leaves time for about twenty, had the link been sending.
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
  // Index 4 is the first ranged row for remote channel 1. With no machine assigned, a single row
  // would follow the first three instead.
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

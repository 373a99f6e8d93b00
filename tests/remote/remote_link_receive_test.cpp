// The remote console's changes over real JACK MIDI ports, and the local changes that go back
// to it: the program's composition over the simulation, the link online with the stand-in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "data/accessors/channel_module_accessors.h"
#include "data/io/patch_lock.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "remote/remote_assign.h"
#include "remote/remote_levels.h"
#include "tests/remote/remote_link_fixture.h"

namespace remotetest {
namespace {

constexpr uint32_t kRxLinkUpMs = 15000;
constexpr uint32_t kRxArriveMs = 3000;
constexpr uint32_t kRxQuietMs = 300;

// The link up with the stand-in and re-synchronised, then model 2 mirrored: remote pair p on
// local pair p.
class RemoteLinkReceiveTest : public RemoteLinkOverJackTest {
 protected:
  void SetUp() override {
    RemoteLinkOverJackTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return LinkUp(); }, kRxLinkUpMs));
    WaitQuiet(kRxQuietMs);   // the re-synchronise sequence, short while no machine is assigned
    console->ClearReceived();
    store->m_nRemoteMachine = 2;
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
  }
  // The messages of `element`.`parameter` for remote channel `channel` that arrived.
  std::vector<Bytes> ArrivedFor(uint8_t element, uint8_t parameter, int channel) const {
    std::vector<Bytes> out;
    for (const auto& e : console->Received()) {
      if (e.bytes.size() == 14 && e.bytes[6] == element && e.bytes[7] == parameter && e.bytes[8] == channel) {
        out.push_back(e.bytes);
      }
    }
    return out;
  }
  bool WaitFor(const std::function<bool()>& condition, uint32_t ms = kRxArriveMs) {
    return RemoteLinkOverJackTest::WaitFor(condition, ms);
  }
};

TEST_F(RemoteLinkReceiveTest, ARemoteFaderMoveIsAppliedAndNotEchoedWhileALocalOneIsSent) {
  console->Send({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x06, 0x37, 0xF7});
  ASSERT_TRUE(WaitFor([&] { return store->m_abyScene[SC_INPUT_FADER] == 99; })) << "the simulation's echo";
  WaitQuiet(kRxQuietMs);
  EXPECT_TRUE(ArrivedFor(0x1C, 0x00, 0).empty()) << "the remote console's own change";

  SetInputFader(0, 50);   // as a screen edit
  ASSERT_TRUE(WaitFor([&] { return !ArrivedFor(0x1C, 0x00, 0).empty(); }));
  EXPECT_EQ(UnpackRemoteValue(ArrivedFor(0x1C, 0x00, 0).front().data() + 9), InputLevelToRemote(50));
}

TEST_F(RemoteLinkReceiveTest, ALockedOnIsRefusedShownAndSentBack) {
  const int lock = LOCK_ON | (1 << 5);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD] = static_cast<uint8_t>(lock >> 8);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD + 1] = static_cast<uint8_t>(lock);
  console->Send(RemoteChangeMessage(0x1A, 0x00, 0, 1));
  ASSERT_TRUE(WaitFor([&] { return !ArrivedFor(0x1A, 0x00, 0).empty(); })) << "the local ON goes back";
  EXPECT_EQ(UnpackRemoteValue(ArrivedFor(0x1A, 0x00, 0).front().data() + 9), 0);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_ON] & 0x01, 0);
  EXPECT_EQ(view.lastMessage.load(), PARAMETER_LOCKED_MESSAGE);
}

TEST_F(RemoteLinkReceiveTest, WithTheHpfOptionALowFrequencyPastTheFilterGoesBackAndTheLowGainDoesNothing) {
  store->m_nRemoteInEqAssign = 1;   // the remote LOW band is the input's HPF
  const uint8_t hpf = store->m_abyScene[NormalInputByteAddress(SC_INPUT_HPF_FREQ, 0)];
  const uint8_t lowGain = store->m_abyScene[InputEqParamAddress(0, 3, 2)];
  console->Send(RemoteChangeMessage(0x20, 0x03, 0, -60));
  console->Send(RemoteChangeMessage(0x20, 0x02, 0, 80));
  ASSERT_TRUE(WaitFor([&] { return !ArrivedFor(0x20, 0x02, 0).empty(); })) << "the refused frequency goes back";
  EXPECT_EQ(UnpackRemoteValue(ArrivedFor(0x20, 0x02, 0).front().data() + 9), hpf);
  EXPECT_EQ(store->m_abyScene[NormalInputByteAddress(SC_INPUT_HPF_FREQ, 0)], hpf);
  EXPECT_EQ(store->m_abyScene[InputEqParamAddress(0, 3, 2)], lowGain) << "the filter has no gain";
}

}  // namespace
}  // namespace remotetest

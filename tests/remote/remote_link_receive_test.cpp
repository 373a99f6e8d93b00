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
#include "data/store/system_data_view_requests.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/message.h"
#include "remote/remote_assign.h"
#include "remote/remote_levels.h"
#include "remote/remote_link.h"
#include "remote/remote_messages.h"
#include "tests/remote/remote_stand_in.h"
#include "tests/support/composition_fixture.h"
#include "tests/support/recording_view.h"

namespace remotetest {
namespace {

constexpr uint32_t kRxLinkUpMs = 15000;
constexpr uint32_t kRxArriveMs = 3000;
constexpr uint32_t kRxQuietMs = 300;

// Notes the console messages the view is asked to show, as the request lives only while sent.
class MessageNotingView : public testsupport::RecordingView {
 public:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == WMU_VIEW_REQUEST) {
      const auto* request = reinterpret_cast<const ViewRequest*>(lParam);
      if (request->op == ViewOp::ShowConsoleMessage) lastMessage = request->a;
    }
    return RecordingView::WindowProc(msg, wParam, lParam);
  }
  std::atomic<int> lastMessage{0};
};

class RemoteLinkReceiveTest : public ProgramCompositionTest {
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
    ASSERT_TRUE(pump.RunUntil([&] { return store->GetRemoteMode() == 1; }, kRxLinkUpMs));
    WaitQuiet();   // the re-synchronise sequence, short while no machine is assigned
    console->ClearReceived();
    // Then model 2 mirrored: remote pair p on local pair p.
    store->m_nRemoteMachine = 2;
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
  }
  void TearDown() override {
    store->SetView(nullptr, nullptr);
    ProgramCompositionTest::TearDown();
    console.reset();
  }
  void WaitQuiet() {
    size_t seen = console->Received().size();
    for (;;) {
      pump.RunUntil([] { return false; }, kRxQuietMs);
      const size_t now = console->Received().size();
      if (now == seen) return;
      seen = now;
    }
  }
  static Bytes Change(uint8_t element, uint8_t parameter, int channel, int32_t value) {
    Bytes m = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, element, parameter, uint8_t(channel), 0, 0, 0, 0, 0xF7};
    PackRemoteValue(m.data() + 9, value);
    return m;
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
  bool WaitFor(const std::function<bool()>& condition) { return pump.RunUntil(condition, kRxArriveMs); }

  static testsupport::JackServer* server;
  std::unique_ptr<StandInConsole> console;
  plat::QueuePump pump;
  MessageNotingView view;
  RemoteLink* link = nullptr;
};
testsupport::JackServer* RemoteLinkReceiveTest::server = nullptr;

TEST_F(RemoteLinkReceiveTest, ARemoteFaderMoveIsAppliedAndNotEchoedWhileALocalOneIsSent) {
  console->Send({0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x06, 0x37, 0xF7});
  ASSERT_TRUE(WaitFor([&] { return store->m_abyScene[SC_INPUT_FADER] == 99; })) << "the simulation's echo";
  WaitQuiet();
  EXPECT_TRUE(ArrivedFor(0x1C, 0x00, 0).empty()) << "the remote console's own change";

  SetInputFader(0, 50);   // as a screen edit
  ASSERT_TRUE(WaitFor([&] { return !ArrivedFor(0x1C, 0x00, 0).empty(); }));
  EXPECT_EQ(UnpackRemoteValue(ArrivedFor(0x1C, 0x00, 0).front().data() + 9), InputLevelToRemote(50));
}

TEST_F(RemoteLinkReceiveTest, ALockedOnIsRefusedShownAndSentBack) {
  const int lock = LOCK_ON | (1 << 5);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD] = static_cast<uint8_t>(lock >> 8);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD + 1] = static_cast<uint8_t>(lock);
  console->Send(Change(0x1A, 0x00, 0, 1));
  ASSERT_TRUE(WaitFor([&] { return !ArrivedFor(0x1A, 0x00, 0).empty(); })) << "the local ON goes back";
  EXPECT_EQ(UnpackRemoteValue(ArrivedFor(0x1A, 0x00, 0).front().data() + 9), 0);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_ON] & 0x01, 0);
  EXPECT_EQ(view.lastMessage.load(), PARAMETER_LOCKED_MESSAGE);
}

}  // namespace
}  // namespace remotetest

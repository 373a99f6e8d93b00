#pragma once
// The program's composition over an offline store whose remote link is configured for the
// stand-in console on a private JACK server (one per test suite); the view records what the
// link posts and notes the console messages it is asked to show.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "data/store/system_data_view_requests.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/message.h"
#include "platform/sys/program_messages.h"
#include "remote/remote_link.h"
#include "remote/remote_messages.h"
#include "tests/remote/remote_stand_in.h"
#include "tests/support/composition_fixture.h"
#include "tests/support/recording_view.h"

namespace remotetest {

// One parameter change as the remote console sends it.
inline Bytes RemoteChangeMessage(uint8_t element, uint8_t parameter, int channel, int32_t value,
                                 uint8_t device = REMOTE_COMMON_DEVICE, uint8_t command = REMOTE_CMD_PARAM) {
  Bytes m = {0xF0, 0x43, 0x10, 0x3E, device, command, element, parameter, static_cast<uint8_t>(channel), 0, 0, 0, 0, 0xF7};
  PackRemoteValue(m.data() + 9, value);
  return m;
}

// Keeps the code of the last console message shown, as the request lives only while sent.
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

class RemoteLinkOverJackTest : public ProgramCompositionTest {
 protected:
  static void SetUpTestSuite() { server = new testsupport::JackServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server->Ok()) << "these tests need a private jackd with the dummy driver: " << server->Error();
    console = std::make_unique<StandInConsole>();
    ASSERT_TRUE(console->Ok());
    if (nameDevices) {
      const auto ini = folder / "VX4E.ini";
      plat::IniWriteString(ini, "REMOTE", "DEVICEIN", kStandInOut);
      plat::IniWriteString(ini, "REMOTE", "DEVICEOUT", kStandInIn);
    }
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

  // Cleared by a fixture whose settings name no remote device.
  bool nameDevices = true;
  static inline testsupport::JackServer* server = nullptr;
  std::unique_ptr<StandInConsole> console;
  plat::QueuePump pump;
  MessageNotingView view;
  RemoteLink* link = nullptr;
};

}  // namespace remotetest

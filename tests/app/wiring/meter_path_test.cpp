// Meters through the real paths: the program's store host, the data store's meter requests,
// a scripted console answering them, the real dispatcher writing the meter image and waking
// the drawing thread, and only the meters whose bytes changed getting a new picture.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/wiring/store_skin_host.h"
#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/level_meter_thread.h"
#include "data/link/interface_entry_points.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/link/meter_frames.h"
#include "data/link/meter_wake_events.h"
#include "data/link/simulation_link.h"
#include "data/maps/meter_registry.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "tests/support/scripted_console.h"
#include "tests/support/temp_program_folder.h"

namespace {

using testsupport::Bytes;

// Bit 14 of a request's address marks a request for a range of meters, and the remaining bits give
// the first address: a range from 300 goes out as 0x4000 | 300 = 0x412C.
constexpr int kRangeRequestFlag = 0x4000;
constexpr int kFunctionWithoutBlock = 2;
constexpr uint32_t kStopMs = 2000;

// The tests work on levels_, the console's side of the meter image, and see the result in the
// meters' pictures. Entry points, slots and registries are global, so SetUp fills them anew for
// each test. The meters are locals of the test body and are therefore gone before TearDown stops
// the threads.
class MeterPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::EnsureForTesting();
    // The static initialiser runs InitShellState once per process, although SetUp runs for every
    // test.
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::gbScreenChanging = 0;
    gInterfaceEntryPoints = {};
    gInterfaceEntryPoints.MessageSend = &testsupport::ScriptedConsole::MessageSend;
    SetSimulationEntries({});
    LinkEndpointSlot::Set(&endpoint_);
    gLevelMeterRegistry.fill({});
    gGeqMeterRegistry.fill({});
    store_ = std::make_unique<CSystemData>();
    // No start-up or synchronisation runs here, so the fields of a connected, idle store are set
    // by hand.
    store_->m_bLineOpen = 1;
    store_->m_bOffline = 0;
    store_->m_nSyncState = SYNC_IDLE;
    store_->m_bMeterRequest = 1;
    store_->m_abyConsoleSetup[0][CS_FUNCTION] = kFunctionWithoutBlock;
    InstallStoreSkinHost();
    // The console answers a range request with a direct-form meter frame of its levels.
    console_.AddRule([this](const Bytes& m) {
      if (testsupport::AreaOf(m) != AREA_METER || testsupport::OperationOf(m) != LINK_OP_REQUEST) return;
      const int address = testsupport::AddressOf(m);
      if (!(address & kRangeRequestFlag)) return;
      const int first = address & ~kRangeRequestFlag;
      const Bytes d = testsupport::DataOf(m);
      // The length comes high byte first: {0, 21} gives 0 << 8 | 21 = 21 levels, which from 300
      // reaches up to and including 320.
      const int length = d[0] << 8 | d[1];
      Bytes frame(levels_.begin() + first, levels_.begin() + first + length);
      frame.insert(frame.end(), {0, 0});
      // The answer is only queued here; it reaches the store when Deliver runs the console.
      console_.QueueWrite(AREA_METER, METER_DIRECT_FORM_FIRST | first, frame);
    });
    page_.Create(nullptr, {0, 0, 400, 300}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  }
  void TearDown() override {
    // Both drawing threads stop while the skin host and the store still exist, since those are
    // taken away next.
    StopLevelMeterThread(kStopMs);
    StopGeqMeterThread(kStopMs);
    SkinHostSlot::Set(nullptr);
    store_.reset();
    LinkEndpointSlot::Set(nullptr);
    gInterfaceEntryPoints = {};
  }
  // The program's meter timer: send the requests, let the console answer through the
  // receive path, wait for the drawing pass and its pictures.
  void MeterTick() {
    // The pass count is read before anything is sent, so that a pass finishing early still counts
    // as a new one.
    const uint32_t before = LevelMeterPasses();
    store_->SendMeterRequests();
    Deliver(before);
  }
  // The console goes on sending the requested levels by itself.
  void ConsoleFrame(int first, int length) {
    const uint32_t before = LevelMeterPasses();
    // The range must lie within levels_. With the two zero bytes added below, 21 levels make a
    // frame of 23 bytes.
    Bytes frame(levels_.begin() + first, levels_.begin() + first + length);
    frame.insert(frame.end(), {0, 0});
    console_.QueueWrite(AREA_METER, METER_DIRECT_FORM_FIRST | first, frame);
    Deliver(before);
  }
  void Deliver(uint32_t before) {
    console_.Run([this](const uint8_t* m) { store_->DispatchReceivedMessage(m); }, nullptr);
    // The drawing pass runs on another thread, so this serves events until the count moves, for at
    // most 400 rounds. A failed assertion leaves only this helper; the test body goes on.
    for (int i = 0; i < 400 && LevelMeterPasses() == before; ++i) ui::Application::ProcessEvents(5);
    ASSERT_GT(LevelMeterPasses(), before);
    // The count shows that a pass was made, not that its pictures have arrived, so events are
    // served a little longer.
    ui::Application::ProcessEvents(20);
  }

  testsupport::TempProgramFolder folder_;
  testsupport::ScriptedConsole console_;
  LinkEndpointHooks endpoint_;
  std::unique_ptr<CSystemData> store_;
  std::array<uint8_t, METER_IMAGE_SIZE> levels_{};
  ui::Window page_;
};

TEST_F(MeterPathTest, TheConsolesAnswerReachesTheMetersWhoseBytesChanged) {
  CCLevelMeter a;
  CCLevelMeter b;
  a.Create({10, 10}, &page_, 300, METER_NO_SOURCE, 1, 1);
  b.Create({30, 10}, &page_, 320, METER_NO_SOURCE, 1, 1);
  ui::Application::ProcessEvents(20);
  EXPECT_EQ(gLevelMeterRegistry[static_cast<size_t>(a.Slot())].address, 300);
  EXPECT_TRUE(gLevelMeterRegistry[static_cast<size_t>(b.Slot())].live);
  ASSERT_NE(ghMeterWakeEvent.load(), nullptr) << "the drawing thread's event is the receive path's";

  levels_[300] = 127;
  MeterTick();
  const std::vector<Bytes>& sent = console_.Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(testsupport::AddressOf(sent.back()), kRangeRequestFlag | 300) << "one range from 300 to 320";
  // Addresses 300 to 320 inclusive make 320 - 300 + 1 = 21 levels, although only the two ends have
  // a meter.
  EXPECT_EQ(testsupport::DataOf(sent.back()), (Bytes{0, 21}));
  uint8_t image[METER_IMAGE_SIZE];
  store_->CopyMeterImage(image);
  EXPECT_EQ(image[300], 127);
  EXPECT_EQ(a.PresentedFrames(), 1);
  EXPECT_EQ(b.PresentedFrames(), 0) << "its byte did not change";
  EXPECT_EQ(a.Surface().GetPixel(6, 5), ui::RGB(255, 0, 0));

  levels_[320] = 60;
  ConsoleFrame(300, 21);
  // The frame carries 127 for address 300 again, so the first meter keeps its single picture while
  // the second gets its first one for the new 60.
  EXPECT_EQ(a.PresentedFrames(), 1);
  EXPECT_EQ(b.PresentedFrames(), 1);
}

}  // namespace

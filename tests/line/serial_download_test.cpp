// Downloads over the real line: the program's composition and data store, the serial
// interface library loaded from the program folder and opened on the device VX4E.ini names,
// the data-receive thread, and the console double on the far end of the pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/dialogs/option_dialog.h"
#include "app/wiring/program_composition.h"
#include "data/link/interface_entry_points.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/view_messages.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_tables.h"
#include "platform/sys/tick.h"
#include "platform/ui/application.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/message_box.h"
#include "tests/data/sync_fixture.h"
#include "tests/line/console_on_the_line.h"
#include "tests/support/console_double/serial_console_double.h"

namespace {

using testsupport::Bytes;
using testsupport::SceneRecord;
using testsupport::SerialConsoleDouble;

constexpr int kDownloads = 10;
constexpr int kWaitTimeMs = 26;   // the transmit pause after every non-event message
constexpr uint32_t kLineUpMs = 5000;
constexpr uint32_t kDownloadMs = 60000;
constexpr uint32_t kPortGoneToldMs = 2000;

// The main view's side of a connection that the store relies on: the line is alive from a
// status reply until a silence or a port that went is reported, and a link error ends the
// attempt.
class LineView : public synctest::FakeConsoleView {
 public:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == WMU_LINK_STATE) store->m_bLineAlive = wParam != 0 ? 1 : 0;
    return FakeConsoleView::WindowProc(msg, wParam, lParam);
  }
};

class SerialLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console = testsupport::ConsoleOnTheLine(folder, kWaitTimeMs);
    if (!console) GTEST_SKIP() << "no serial device link can be made in /dev";
    console->SetSceneRecords({SceneRecord(12, "SHOW A", 1)});
    ui::SetMessageBoxHookForTesting([this](const std::string& text, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      boxes.push_back(text);
      return ui::MessageResult::Ok;
    });
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    view.store = store.get();
    store->SetView(nullptr, &view);
  }
  void TearDown() override {
    if (composition) composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
  }

  // What the CONNECTION command does, up to the choice the view makes.
  void Connect() {
    view.progressOpen = false;
    store->m_byDestId = LINK_ID_CONNECTING;
    store->m_bConnecting = 1;
    store->m_nSyncState = SYNC_OFFLINE;
    store->SaveOwnModeSettings();
    store->RunInitialSync(0, 0, 0);
  }
  // What going offline does to the line and the store.
  void GoOffline() {
    gInterfaceEntryPoints.LoopBackModeChange(1);
    store->m_bOffline = 1;
    store->m_bConnecting = 0;
    store->m_byDestId = LINK_ID_SIMULATION;
    store->m_nSyncState = SYNC_OFFLINE;
  }
  bool LineUp() { return pump.RunUntil([&] { return store->m_bLineAlive.load() != 0; }, kLineUpMs); }
  bool Failed() const { return !view.MessagesOf(WMU_LINK_ERROR).empty() || !view.MessagesOf(WMU_LINK_REFUSED).empty(); }

  testsupport::TempProgramFolder folder;
  plat::QueuePump pump;
  std::unique_ptr<SerialConsoleDouble> console;
  LineView view;
  std::vector<std::string> boxes;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
};

TEST_F(SerialLineTest, TenDownloadsInARowCompleteWithTheConsolesImages) {
  ASSERT_EQ(store->m_szDevice, console->PortPath());
  ASSERT_EQ(store->m_nWaitTime, kWaitTimeMs);
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  ASSERT_TRUE(LineUp()) << "no status reply";

  int completed = 0;
  for (int round = 1; round <= kDownloads; ++round) {
    Connect();
    const bool done = pump.RunUntil([&] { return store->m_nSyncState == SYNC_IDLE || Failed(); }, kDownloadMs);
    EXPECT_TRUE(done && !Failed()) << "download " << round << " stopped in state " << store->m_nSyncState;
    if (!done || Failed()) break;
    ++completed;
    GoOffline();
  }
  EXPECT_EQ(completed, kDownloads);
  EXPECT_EQ(store->GetSceneStatus(12), 1);
  for (AreaCode area : {AREA_SCENE, AREA_MIDI, AREA_TC_EVENT, AREA_NAME}) {
    const Bytes image = console->Image(area);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), store->AreaImage(area))) << "area " << int{area};
  }
}

TEST_F(SerialLineTest, ARefusedConnectionIsToldWithTheConsolesReason) {
  constexpr uint8_t kBusy = 3;
  console->SetConnectAnswer(kBusy);
  ASSERT_TRUE(LineUp());
  Connect();
  ASSERT_TRUE(pump.RunUntil([&] { return Failed(); }, kDownloadMs));
  const auto refused = view.MessagesOf(WMU_LINK_REFUSED);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].wParam, kBusy + LINK_REFUSED_ANSWER_OFFSET);
  EXPECT_TRUE(view.MessagesOf(WMU_LINK_ERROR).empty());
}

TEST_F(SerialLineTest, AConsoleFallenSilentEndsTheAttemptWithATimeout) {
  ASSERT_TRUE(LineUp());
  console->SetSilent(true);
  Connect();
  ASSERT_TRUE(pump.RunUntil([&] { return Failed(); }, kDownloadMs));
  const auto errors = view.MessagesOf(WMU_LINK_ERROR);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].wParam, static_cast<plat::WPARAM>(LINK_ERROR_TIMEOUT));
  EXPECT_EQ(store->m_nSyncState, SYNC_CONSOLE_STATUS_1) << "nothing was answered";
}

// Noise on the console's side from the middle of a download on: it breaks the answers, while the
// line's short status replies (and now and then a frame the noise forms itself) still arrive.
// The download is told as timed out once its next answer is overdue, not after the whole
// download's limit of two minutes.
TEST_F(SerialLineTest, NoiseThatBreaksTheAnswersOfADownloadEndsItWithATimeout) {
  ASSERT_TRUE(LineUp());
  std::atomic<uint32_t> noiseFrom{0};
  console->AddRule([&](testsupport::ScriptedConsole&, const Bytes& m) {
    if (testsupport::OperationOf(m) != LINK_OP_REQUEST || testsupport::AreaOf(m) != AREA_TC_EVENT || noiseFrom != 0) return;
    noiseFrom = plat::TickCount();
    console->SetNoise(true);
  });
  Connect();
  ASSERT_TRUE(pump.RunUntil([&] { return Failed(); }, kDownloadMs)) << "no error in state " << store->m_nSyncState;
  const uint32_t toldAfterMs = plat::TickElapsed(plat::TickCount(), noiseFrom.load());
  ASSERT_NE(noiseFrom.load(), 0u) << "the download never reached the TC EVENT area";
  const auto errors = view.MessagesOf(WMU_LINK_ERROR);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].wParam, static_cast<plat::WPARAM>(LINK_ERROR_TIMEOUT));
  EXPECT_LT(toldAfterMs, DOWNLOAD_ANSWER_GAP_MS + kLineUpMs) << "told only after " << toldAfterMs << " ms";
  EXPECT_GE(toldAfterMs, DOWNLOAD_ANSWER_GAP_MS);
  EXPECT_NE(store->m_bLineAlive.load(), 0) << "the status replies kept the line alive";
}

// The console's port goes away (here the double's pseudo-terminal closes, on a desk a USB
// adapter is pulled): the message panel names the port. Once a console is behind that name
// again, OK in the Option dialog opens the line again on the same port, and a connection
// reaches the console.
TEST_F(SerialLineTest, APortThatWentAwayIsNamedAndOkInTheOptionDialogOpensItAgain) {
  // The dialog needs the toolkit, which takes this thread's pump: the fixture's pump goes on
  // serving the view.
  ui::Application::EnsureForTesting();
  plat::SetThreadPump(&pump);
  ASSERT_TRUE(LineUp());
  const std::string port = console->PortPath();
  console.reset();
  const auto named = [&] {
    return std::any_of(view.pane.begin(), view.pane.end(),
                       [&](const auto& shown) { return shown.second.find(port) != std::string::npos; });
  };
  EXPECT_TRUE(pump.RunUntil(named, kPortGoneToldMs)) << "the message panel does not name " << port;

  console = std::make_unique<SerialConsoleDouble>(SerialConsoleDouble::Options{
      .versionFile = std::filesystem::path(VX4E_BIN_DIR) / "VERSION.DAT", .link = port});
  ASSERT_EQ(console->PortPath(), port);
  ui::FormDialog::SetModalHookForTesting([](ui::FormDialog& dialog) { dialog.Click(OPTION_OK_ID); });
  const int changed = store->RunOptionDialog();
  ui::FormDialog::SetModalHookForTesting({});
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(store->m_szDevice, port);
  EXPECT_EQ(view.Count(ViewOp::ShowLinkError), 0) << "the port opened";
  ASSERT_TRUE(LineUp()) << "no status reply on the reopened line";
  Connect();
  const bool done = pump.RunUntil([&] { return store->m_nSyncState == SYNC_IDLE || Failed(); }, kDownloadMs);
  EXPECT_TRUE(done && !Failed()) << "the connection stopped in state " << store->m_nSyncState;
}

// The double reports the versions a "VERSION.DAT" text names, in the console's word form.
TEST(ConsoleDoubleVersionWords, TextsBecomeTheWordsTheyName) {
  struct Case {
    const char* text;
    uint16_t word;
  };
  const Case cases[] = {
      {" 1.23   ", 0x0017}, {"16.99   ", 0x0F63}, {" 2.05S1 ", 0x1105}, {" 2.05SE ", 0xE105},
      {" 3.00R  ", 0xF200}, {" 1.23  X", 0x0097}, {" 1.--   ", 0x0064}, {"        ", 0xFFFF}, {"1.0.0.1", 0xFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(testsupport::VersionWordOfText(c.text), c.word) << '"' << c.text << '"';
}

}  // namespace

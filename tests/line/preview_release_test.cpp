// The console releasing its engine to the PC while online over the real line: the real main
// view in its frame takes the program online through the function menu (DOWNLOAD), then the
// console double clears the preview bit of the selected engine. The PC reads the engine's
// setup again and every area after it, and comes back online without a time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/connection_popup.h"
#include "app/frame/main_frame.h"
#include "app/frame/main_menu.h"
#include "app/frame/marovin_doc.h"
#include "app/view/marovin_view.h"
#include "app/wiring/program_composition.h"
#include "controls/base/popup_stack.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/setup_addresses.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "data/sync/sync_states.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "tests/line/console_on_the_line.h"
#include "tests/support/console_double/serial_console_double.h"
#include "tests/support/temp_program_folder.h"

namespace {

using testsupport::Bytes;
using testsupport::SerialConsoleDouble;

constexpr int kTransmitPauseMs = 26;   // the transmit pause after every non-event message
constexpr int kOnlineMs = 60000;
constexpr int kReloadMs = 30000;   // the link gives up after 15 s without an answer
constexpr int kFunctionMenu = 24;

class PreviewReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::ResetShellFlags();
    ResetPopupStack();
    console = testsupport::ConsoleOnTheLine(folder, kTransmitPauseMs);
    if (!console) GTEST_SKIP() << "no serial device link can be made in /dev";
    ui::SetMessageBoxHookForTesting([this](const std::string& text, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      boxes.push_back(text);
      return ui::MessageResult::Ok;
    });
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    store->m_abyConsoleSetup[0][CS_FUNCTION] = 4;
    ASSERT_TRUE(frame.CreateForScreen({1024, 768}));
    ASSERT_TRUE(view.Create(&frame));
    frame.SetActiveView(&view);
    doc.SetView(&view);
    frame.ShowWindow(ui::Show::Normal);
    created = true;
  }
  void TearDown() override {
    if (created) {
      view.CloseAllPopups();
      ui::Application::ProcessEvents();
      view.Destroy();
      frame.Destroy();
    }
    if (composition) composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
    ui::ResetShellFlags();
    gbProgramStop = 0;
    gbProgramClosing = 0;
  }

  template <class Done>
  static bool ServeUntil(Done done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 10) ui::Application::ProcessEvents(10);
    return done();
  }
  // The function menu's CONNECTION, then DOWNLOAD in the CONNECTION popup.
  void GoOnline() {
    store->SetConsoleSetupByte(CS_FUNCTION, kFunctionMenu, 0);
    ASSERT_TRUE(ServeUntil([&] { return view.FunctionMenu() != nullptr; }, 3000));
    view.FunctionMenu()->SendMessage(WMU_CONTROL_CLICKED, MENU_CONNECTION_ID, 255);
    ASSERT_TRUE(ServeUntil([&] { return view.Popup(PopupSlot::Connection) != nullptr; }, 3000));
    view.Popup(PopupSlot::Connection)->SendMessage(WMU_CONTROL_CLICKED, CONNECTION_DOWNLOAD_ID, 255);
    ASSERT_TRUE(ServeUntil([&] { return store->m_bOffline.load() == 0 && store->m_nSyncState.load() == SYNC_IDLE; },
                           kOnlineMs))
        << "state " << store->m_nSyncState.load();
    // The setup's progress popup goes once the bar is full.
    ASSERT_TRUE(ServeUntil([&] { return view.SetupProgress() == nullptr; }, 3000));
  }
  // The areas the PC asked for since message `from`, each once, in the order first asked;
  // the meters, which it asks for all along, left out.
  std::vector<int> AreasRequestedSince(size_t from) const {
    std::vector<int> areas;
    const std::vector<Bytes> received = console->Received();
    for (size_t i = from; i < received.size(); ++i) {
      const Bytes& m = received[i];
      if (testsupport::OperationOf(m) != LINK_OP_REQUEST || testsupport::AreaOf(m) >= AREA_EVENT) continue;
      const int area = testsupport::AreaOf(m);
      if (area % AREA_SECOND_OFFSET == AREA_METER) continue;
      if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
    }
    return areas;
  }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<SerialConsoleDouble> console;
  std::vector<std::string> boxes;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
  CMarovinDoc doc;
  CMainFrame frame{&doc};
  CMarovinView view;
  bool created = false;
};

TEST_F(PreviewReleaseTest, TheReleasedEngineIsReadAgainAndTheLinkStaysUp) {
  GoOnline();
  // The console previews the selected engine, then gives it to the PC.
  const int engine = store->GetSelectedEngine();
  console->SendToPc(AREA_CONSOLE_SETUP, CS_PREVIEW, {MakeBitWriteCode(true, 0, engine)}, LINK_OP_BIT);
  ASSERT_TRUE(ServeUntil([&] { return store->IsPreviewOn(); }, 3000));
  const size_t before = console->Received().size();
  console->SendToPc(AREA_CONSOLE_SETUP, CS_PREVIEW, {MakeBitWriteCode(false, 0, engine)}, LINK_OP_BIT);
  ASSERT_TRUE(ServeUntil([&] { return store->m_nSyncState.load() == SYNC_RELOAD_SETUP; }, 3000));
  EXPECT_TRUE(ServeUntil([&] { return store->m_nSyncState.load() == SYNC_IDLE; }, kReloadMs))
      << "the reload stopped in state " << store->m_nSyncState.load();
  // Console link: both engines' setups, then what a setup reload reads after them.
  const std::vector<int> areas = {AREA_ENGINE_SETUP, AREA_ENGINE_SETUP + AREA_SECOND_OFFSET, AREA_TRACKING, AREA_PATCH,
                                  AREA_UNIT, AREA_NAME, AREA_SCENE};
  EXPECT_EQ(AreasRequestedSince(before), areas);
  EXPECT_EQ(view.Popup(PopupSlot::Message), nullptr) << "a link error was shown";
  EXPECT_EQ(boxes, std::vector<std::string>{});
  EXPECT_EQ(store->m_bOffline.load(), 0);
}

}  // namespace

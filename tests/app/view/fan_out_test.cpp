// Who gets a data change: the real view's fan-out with a popup open, the pair mode, an
// engine's status, and the view's own actions on a lost permission.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/wiring/program_composition.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data_view_requests.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "data/link/interface_entry_points.h"
#include "platform/sys/paths.h"
#include "platform/ui/message_box.h"
#include "tests/support/scripted_console.h"
#include "tests/support/test_interface.h"
#include "tests/app/view_fixture.h"

namespace {

// A message popup that notes the data changes it gets.
class RecordingPopup : public CPMessage {
 public:
  RecordingPopup(ui::Window* owner, std::vector<ui::UINT>& seen)
      : CPMessage({0, 0, 300, 150}, owner, "TEST", MESSAGE_CANCEL_OK), seen_(seen) {}
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= WMU_AREA_SCENE && msg <= WMU_AREA_CONSOLE_STATUS_2_BIT) seen_.push_back(msg);
    return CPMessage::WindowProc(msg, wParam, lParam);
  }

 private:
  std::vector<ui::UINT>& seen_;
};

class FanOutTest : public ViewTest {
 protected:
  void OpenRecordingPopup() {
    ASSERT_TRUE(view.OpenPopup(DLG_EXIT_CONFIRMATION, PopupSlot::Message, std::make_unique<RecordingPopup>(&view, seen)));
  }
  std::vector<ui::UINT> seen;
};

TEST_F(FanOutTest, SceneChangeReachesTheTopPopupAndTheMonitorLamps) {
  OpenRecordingPopup();
  // Solo on: the cue lamp shows SOLO once a monitor parameter of the Scene changes.
  store->m_abyConsoleSetup[0][178] = 1;
  view.SendMessage(WMU_AREA_SCENE, 0, 240);
  EXPECT_EQ(seen, std::vector<ui::UINT>{WMU_AREA_SCENE});
  // Console Setup B goes to the page alone.
  view.SendMessage(WMU_AREA_CONSOLE_SETUP_B, 0, 1);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(FanOutTest, PairModeChangeClosesPopups) {
  OpenRecordingPopup();
  ASSERT_EQ(view.PopupDepth(), 1);
  store->m_abyCommonSetup[45] = 1;
  view.SendMessage(WMU_AREA_COMMON_SETUP, 45, 1);
  EXPECT_EQ(view.PopupDepth(), 0);
  EXPECT_EQ(store->DialogFlag, DLG_NONE);
}

TEST_F(FanOutTest, EngineStatusOfTheOtherEngineReachesOnlyTheTopBar) {
  OpenRecordingPopup();
  ASSERT_EQ(store->GetSelectedEngine(), 0);
  view.SendMessage(WMU_AREA_ENGINE_STATUS_B, 0, 100);
  EXPECT_TRUE(seen.empty());
  view.SendMessage(WMU_AREA_ENGINE_STATUS_A, 0, 100);
  EXPECT_EQ(seen, std::vector<ui::UINT>{WMU_AREA_ENGINE_STATUS});
}

TEST_F(FanOutTest, WordSixtySixIsTheSameInBothEngines) {
  store->m_abyEngineStatus[1][66] = 0;
  store->m_abyEngineStatus[1][67] = 1;
  view.SendMessage(WMU_AREA_ENGINE_STATUS_B, 66, 2);
  EXPECT_EQ(store->GetEngineStatusWord(66, 0), 1);
}

TEST_F(FanOutTest, LostPermissionOnlineEndsTheConnection) {
  // Offline nothing happens unless a download was chosen.
  view.SendMessage(WMU_AREA_COMMON_SETUP, 104, 1);
  EXPECT_EQ(view.PopupDepth(), 0);

  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_CONSOLE;
  store->m_abyCommonSetup[104] = 0x03;   // the engines may, this console not
  view.SendMessage(WMU_AREA_COMMON_SETUP, 104, 1);
  ASSERT_EQ(view.PopupDepth(), 1);
  auto* popup = dynamic_cast<CPMessage*>(view.Popup(PopupSlot::Message));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetWindowText(), "CONNECTION ERROR");
  EXPECT_STREQ(popup->Line1().GetText(), "You lost permission to access!");
  EXPECT_STREQ(popup->Line2().GetText(), "Please re-connect later.");
  EXPECT_EQ(store->DialogFlag, DLG_PERMISSION_LOST);
  EXPECT_EQ(store->m_byDestId, LINK_ID_SIMULATION);
  EXPECT_EQ(store->m_nTransferResult, 0) << "the cause was used by going offline";
  EXPECT_EQ(view.Of(WMU_SET_OFFLINE).size(), 1u);
}

// The view over a store started with the program's composition (before the store, as in
// main) and the test interface library, so that its data files are the program's own.
class EngineLinkTest : public ViewTest {
 protected:
  void SetUp() override {
    ui::SetMessageBoxHookForTesting(
        [](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons) { return ui::MessageResult::Ok; });
    ViewTest::SetUp();
    // The first view test of a process makes its lock folder the program folder: the store
    // starts again in this test's folder, over the library.
    plat::SetProgramFolderForTesting(folder.Path().string());
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    store.reset();
    store = std::make_unique<CSystemData>();
    composition.AttachStore(*store);
    // Online on engine A with a console attached.
    store->m_bOffline = 0;
    store->m_byOwnId = LINK_ID_PC_ENGINE;
    store->m_byLinkFlags = LINK_FLAG_ENGINE | LINK_FLAG_CONSOLE_ATTACHED;
    SetConsoleAttached(1);
  }
  // Word 66 of both engines, as the engine reported it.
  void SetConsoleAttached(int word) {
    for (auto& image : store->m_abyEngineStatus) {
      image[EST_CONSOLE_ATTACHED] = static_cast<uint8_t>(word >> 8);
      image[EST_CONSOLE_ATTACHED + 1] = static_cast<uint8_t>(word);
    }
  }
  void TearDown() override {
    // A popup still open ends through the composition's host, which leaves with the store.
    view.CloseAllPopups();
    composition.DetachStore();
    ViewTest::TearDown();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
  }
  void ConsoleAttached(int word) {
    SetConsoleAttached(word);
    view.SendMessage(WMU_AREA_ENGINE_STATUS_A, EST_CONSOLE_ATTACHED, 2);
  }
  ProgramComposition composition;
  std::unique_ptr<testsupport::TestInterface> library;
};

TEST_F(EngineLinkTest, TheConsoleLeavingTheEngineGivesThePcItsOwnLibrariesAndSetupsBack) {
  uint8_t* memory = store->m_pLibMemory.get();
  const std::vector<uint8_t> own(memory, memory + LIBRARY_MEMORY_SIZE);
  // A download took the console's libraries and a direct-recall key naming an empty slot.
  std::memset(memory, 0xA5, LIBRARY_MEMORY_SIZE);
  store->m_bLibraryMemoryReplaced = 1;
  store->m_abyCommonSetup[0] = 0x01;
  store->m_abyCommonSetup[1] = 0xF4;   // scene 500

  ConsoleAttached(0);
  EXPECT_EQ(view.GetMaskReason(), MASK_NO_CONSOLE);
  EXPECT_EQ(store->m_bLibraryMemoryReplaced, 0);
  EXPECT_TRUE(std::equal(own.begin(), own.end(), memory)) << "the library memory was reloaded from the files";
  EXPECT_EQ(store->GetCommonSetupWord(0), 0xFFFF) << "the setup backups were restored";
  EXPECT_EQ(store->m_byLinkFlags & LINK_FLAG_CONSOLE_ATTACHED, 0);
  EXPECT_EQ(store->m_nTransferResult, 0);
  EXPECT_TRUE(store->IsVirtualCmuActive()) << "the PC serves the engine alone";
}

// The take-over holds the screen until its setup of the engine ends (the event that lifts
// its mask); from then on the PC serves the engine alone, and a function change from the
// console is shown, not written back as while a popup holds the screen.
TEST_F(EngineLinkTest, AfterTheTakeOverTheFunctionFollowsTheConsole) {
  ConsoleAttached(0);
  ASSERT_EQ(view.GetMaskReason(), MASK_NO_CONSOLE);
  const int shown = view.FunctionNo();
  const int other = shown == FUNCTION_SCENE ? FUNCTION_UTILITY : FUNCTION_SCENE;
  Write(CS_FUNCTION, other);
  EXPECT_EQ(view.FunctionNo(), shown) << "refused while the take-over runs";
  // The end of the engine's setup: the data store lifts the mask, as the end of its
  // event-399 dialogue does.
  ViewRequest lift{ViewOp::SetWindowMask, 1, 0};
  view.SendMessage(WMU_VIEW_REQUEST, 0, reinterpret_cast<ui::LPARAM>(&lift));
  ASSERT_EQ(view.GetMaskReason(), MASK_NONE);
  Write(CS_FUNCTION, other);
  // The switch is looked at once the event loop has served what it brings.
  EXPECT_TRUE(ServeUntil([&] { return view.FunctionNo() == other; })) << view.FunctionNo();
}

TEST_F(EngineLinkTest, WhileReconnectingTheTakeOverIsRefusedAndNothingIsReloaded) {
  store->m_bConnecting = 1;
  store->m_bLibraryMemoryReplaced = 1;
  ConsoleAttached(0);
  EXPECT_EQ(view.Of(WMU_LINK_REFUSED).size(), 1u);
  EXPECT_EQ(store->m_bLibraryMemoryReplaced, 1);
  EXPECT_EQ(store->m_nTransferResult, TRANSFER_CAUSE_NO_CONSOLE);
}

// One bit message over both engines' line bits: each engine whose line is up is asked for its
// status again.
TEST_F(EngineLinkTest, ABitMessageOverBothEngineLinesAsksEachEngineForItsStatus) {
  ASSERT_FALSE(store->IsVirtualCmuActive());
  store->m_abyConsoleStatus[0][CST_LINK_DOWN] &= static_cast<uint8_t>(~0x03);
  const size_t before = library->Sent().size();
  BitChangeInfo bits{0, 2};
  view.SendMessage(WMU_AREA_CONSOLE_STATUS_1_BIT, CST_LINK_DOWN, reinterpret_cast<ui::LPARAM>(&bits));
  std::vector<int> areas;
  const auto sent = library->Sent();
  for (size_t i = before; i < sent.size(); ++i) areas.push_back(testsupport::AreaOf(sent[i]));
  for (int engine = 0; engine < ENGINE_COUNT; ++engine) {
    const int area = store->EngineArea(AREA_ENGINE_STATUS, engine);
    EXPECT_NE(std::find(areas.begin(), areas.end(), area), areas.end()) << "engine " << engine;
  }
}

TEST_F(EngineLinkTest, AnEngineReleasedToThePcServedAloneIsReloadedWithItsUnitsChecked) {
  SetConsoleAttached(0);
  ASSERT_TRUE(store->IsVirtualCmuActive());
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
  BitChangeInfo info{0, 1};
  view.SendMessage(WMU_AREA_CONSOLE_SETUP_A_BIT, CS_PREVIEW, reinterpret_cast<ui::LPARAM>(&info));
  EXPECT_EQ(view.GetMaskReason(), MASK_ENGINE_RELEASED);
  EXPECT_EQ(store->m_nSyncState, SYNC_RELOAD_SETUP);
  EXPECT_EQ(store->m_bReloadUnitsCheck, 1);
}

}  // namespace

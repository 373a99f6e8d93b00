// Going online and offline through the real view: the function menu's CONNECTION, the
// CONNECTION popup, the setup progress, the link's errors and refusals, the version window
// and the automatic reconnection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs/version_check.h"
#include "controls/base/message_popup.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/data_file_hooks.h"
#include "data/store/dialog_flags.h"
#include "data/sync/sync_states.h"
#include "tests/app/view/connection_fixture.h"

namespace {

using testsupport::AreaPattern;

// The data files' restores, noted; the saves before a connection succeed.
struct BackupJournal : DataFileHooks {
  // Each entry is the hook's name, a space and its mode, such as "RestoreSetupBackups 3", so one
  // comparison of the list checks which restores ran, in what order and for which cause.
  std::vector<std::string> restores;
  void LoadBackupImages(CSystemData&, int mode) override { restores.push_back("LoadBackupImages " + std::to_string(mode)); }
  void RestoreSetupBackups(CSystemData&, int mode) override {
    restores.push_back("RestoreSetupBackups " + std::to_string(mode));
  }
  // Not noted in the list: a reload of the library memory leaves restores unchanged.
  void LoadLibraryMemory(CSystemData&) override {}
  bool SaveBackupImages(CSystemData&) override { return true; }
};

TEST_F(ConnectionViewTest, DownloadThroughTheMenuTakesTheConsolesImagesAndClosingAsksFirst) {
  OpenMenu();
  ClickMenu(MENU_CONNECTION_ID);
  CPConnection* popup = ConnectionPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_CONNECTION);
  EXPECT_STREQ(popup->SourceLabel().GetText(), "CONSOLE");
  // The console did not offer to take the PC's data.
  EXPECT_FALSE(popup->UploadButton().IsEnabled());

  // Click also delivers the console's answers until the exchange rests, so the lines below see the
  // finished download. The popup pointer is not used again after this.
  Click(popup, CONNECTION_DOWNLOAD_ID);
  EXPECT_EQ(store->m_bOffline.load(), 0);
  EXPECT_EQ(store->m_nSyncState.load(), SYNC_IDLE);
  EXPECT_EQ(view.SetupProgress(), nullptr) << "the setup popup closed at the end";
  EXPECT_EQ(PopupStack.depth, 0);
  // The bar followed the setup and never stepped back.
  std::vector<int> shown;
  for (const ViewNotice& n : view.Of(WMU_SETUP_PROGRESS)) shown.push_back(static_cast<int>(n.wParam));
  // back() on an empty vector is undefined, so the test has to stop here if no progress was noted.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 255);
  // The console fills each area with a known pattern. Equal bytes show that the Scene came over
  // the line and is not what the store started with.
  const testsupport::Bytes scene = AreaPattern(AREA_SCENE);
  EXPECT_EQ(std::memcmp(store->m_abyScene, scene.data(), scene.size()), 0);

  OpenMenu();   // the download brought the console's function
  ClickMenu(MENU_CONNECTION_ID);
  CPMessage* confirm = MessagePopup();
  ASSERT_NE(confirm, nullptr);
  EXPECT_STREQ(confirm->Line1().GetText(), "Will close the connection.");
  // Button 2 is the answer that agrees to close. Going offline also points the destination at the
  // simulation and marks the line as no longer alive.
  Click(confirm, MESSAGE_BUTTON2_ID);
  EXPECT_EQ(store->m_bOffline.load(), 1);
  EXPECT_EQ(store->m_byDestId.load(), LINK_ID_SIMULATION);
  EXPECT_EQ(store->m_bLineAlive.load(), 0);
}

// Nothing is delivered in this test, so the attempt stays unfinished and the second
// StartConnection has to return false.
TEST_F(ConnectionViewTest, ASecondConnectionPressWhileTheAttemptRunsStartsNothing) {
  OpenMenu();
  EXPECT_TRUE(view.StartConnection());
  EXPECT_FALSE(view.StartConnection());
  // Counted after both calls, so only the menu press below is measured. That press is sent
  // directly because ClickMenu would also deliver answers, and the running attempt could then send
  // messages of its own.
  const size_t sent = console.Sent().size();
  view.FunctionMenu()->SendMessage(WMU_CONTROL_CLICKED, MENU_CONNECTION_ID, 255);
  EXPECT_EQ(console.Sent().size(), sent);
}

TEST_F(ConnectionViewTest, CancelInTheConnectionPopupGoesBackOffline) {
  OpenMenu();
  ClickMenu(MENU_CONNECTION_ID);
  ASSERT_NE(ConnectionPopup(), nullptr);
  // The key goes to the popup itself and Deliver follows by hand, as Click can only send a
  // button's press.
  ConnectionPopup()->SendMessage(WMU_KEY, KEY_ESC, 0);
  Deliver();
  EXPECT_EQ(ConnectionPopup(), nullptr);
  EXPECT_EQ(store->m_bOffline.load(), 1);
  EXPECT_EQ(store->m_bConnecting.load(), 0);
}

TEST_F(ConnectionViewTest, AnEngineAloneMayBeUploadedTo) {
  store->m_byOwnId = LINK_ID_PC_ENGINE;
  // Word 66, high byte first, tells whether a console is attached to the engine. Zero leaves the
  // engine alone, which is what makes the source ENGINE and enables the upload.
  store->m_abyEngineStatus[0][66] = store->m_abyEngineStatus[0][67] = 0;
  // The connect message is sent straight to the view, so the popup opens without the menu or any
  // exchange with the console.
  view.SendMessage(WMU_LINK_CONNECT, 0, 0);
  ASSERT_NE(ConnectionPopup(), nullptr);
  EXPECT_STREQ(ConnectionPopup()->SourceLabel().GetText(), "ENGINE");
  EXPECT_TRUE(ConnectionPopup()->UploadButton().IsEnabled());
}

TEST_F(ConnectionViewTest, ErrorsAndRefusalsShowTheirMessageAndEndOffline) {
  struct Case {
    ui::UINT msg;
    int reason;
    int flag;
    const char* title;
    const char* line1;
    const char* line2;
  };
  const Case cases[] = {
      {WMU_LINK_ERROR, 1, DLG_LINK_ERROR, "CONNECTION ERROR", "Communication Timeout!", "Data may be destroyed. Please reload."},
      {WMU_LINK_ERROR, 2, DLG_LINK_ERROR, "CONNECTION", "There is too much operation being processed.",
       "It returned to [Offline]. Please re-connect later."},
      {WMU_LINK_ERROR, 9, DLG_LINK_ERROR, "CONNECTION", "It returned to [Offline]. Please re-connect later.", ""},
      {WMU_LINK_REFUSED, 3, DLG_CONNECTION_REFUSED, "CONNECTION ERROR", "Communication is busy!", "Please re-connect later."},
      {WMU_LINK_REFUSED, 4, DLG_CONNECTION_REFUSED, "CONNECTION ERROR", "You don't have permission to access!",
       "Connection denied."},
      {WMU_LINK_REFUSED, 0x107, DLG_CONNECTION_REFUSED, "CONNECTION ERROR", "It returned to [Offline]. Please re-connect later.",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    // The round before ended offline with no attempt running. Without setting both again, the last
    // two checks of the loop would hold even if the message changed nothing.
    store->m_bOffline = 0;
    store->m_bConnecting = 1;
    view.SendMessage(c.msg, static_cast<ui::WPARAM>(c.reason), 0);
    CPMessage* popup = MessagePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(store->DialogFlag.load(), c.flag);
    EXPECT_EQ(popup->GetWindowText(), c.title);
    EXPECT_STREQ(popup->Line1().GetText(), c.line1);
    EXPECT_STREQ(popup->Line2().GetText(), c.line2);
    // The popup is used again on the next line, so this key must not close it.
    popup->SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
    // Some of these messages have one button and some two. The popup is asked which it has, and
    // the second is pressed where it exists.
    popup->SendMessage(WMU_CONTROL_CLICKED, popup->Button2().IsCreated() ? MESSAGE_BUTTON2_ID : MESSAGE_BUTTON1_ID, 255);
    Deliver();
    EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
    EXPECT_EQ(store->m_bOffline.load(), 1);
    EXPECT_EQ(store->m_bConnecting.load(), 0);
  }
}

TEST_F(ConnectionViewTest, ATimeOutSwitchesTheAutomaticReconnectionOff) {
  // Must be on before the view goes offline, since going offline is what starts the reconnect
  // timer.
  view.SetAutoReconnect(true);
  view.SendMessage(WMU_SET_OFFLINE, 1, 0);
  EXPECT_EQ(view.TimerInterval(VIEW_RECONNECT_TIMER), 2000u) << "one attempt two seconds after going offline";
  // Stopped by hand, so that the interval of 0 at the end shows that the time-out did not start it
  // again. TimerInterval gives 0 for a timer that is not running.
  view.KillTimer(VIEW_RECONNECT_TIMER);
  store->m_bOffline = 0;
  // Reason 1 is the communication time-out.
  view.SendMessage(WMU_LINK_ERROR, 1, 0);
  EXPECT_FALSE(view.AutoReconnect());
  EXPECT_EQ(view.TimerInterval(VIEW_RECONNECT_TIMER), 0u);
}

TEST_F(ConnectionViewTest, CtrlShiftBreakTogglesTheReconnectionEvenDuringADrag) {
  const ui::WPARAM ctrlShift = ui::MK_CONTROL | ui::MK_SHIFT;
  // The interface type decides what the shortcut does: here, with the diagnostic flag set, it
  // toggles the reconnection; on the serial line it opens a dialog.
  store->m_nInterfaceType = INTERFACE_USB_MIDI;
  store->m_bDiagnostic = 1;
  ui::gbyDragState = ui::kDragStateDragging;
  EXPECT_TRUE(view.TranslateAccelerator(ui::VK_CANCEL, ctrlShift));
  EXPECT_TRUE(view.AutoReconnect());
  // The drag state is a global of the ui layer and not part of the view, so the test has to set it
  // back itself. This second press is made without a drag and switches the reconnection off again.
  ui::gbyDragState = ui::kDragStateNone;
  view.TranslateAccelerator(ui::VK_CANCEL, ctrlShift);
  EXPECT_FALSE(view.AutoReconnect());
  // The serial line's diagnostics dialog waits for the drag to end.
  store->m_nInterfaceType = INTERFACE_SERIAL;
  ui::gbyDragState = ui::kDragStateDragging;
  view.TranslateAccelerator(ui::VK_CANCEL, ctrlShift);
  EXPECT_EQ(view.InterfaceInfoDialog(), nullptr);
  ui::gbyDragState = ui::kDragStateNone;
  view.TranslateAccelerator(ui::VK_CANCEL, ctrlShift);
  ASSERT_NE(view.InterfaceInfoDialog(), nullptr);
  EXPECT_TRUE(view.InterfaceInfoDialog()->IsCreated());
  view.InterfaceInfoDialog()->EndDialog(0);
}

TEST_F(ConnectionViewTest, TheMeterRequestTickRunsOnlyWhileOnline) {
  // The timer's id, not its period. The period is m_nMeterInterval, 60 here.
  constexpr ui::UINT kMeterTick = 500;
  store->m_nMeterInterval = 60;
  OpenMenu();
  EXPECT_EQ(view.TimerInterval(kMeterTick), 0u);
  GoOnline();
  // An ASSERT inside GoOnline leaves only that helper, so the test checks for itself that it is
  // online before going on.
  ASSERT_EQ(store->m_bOffline.load(), 0);
  EXPECT_EQ(view.TimerInterval(kMeterTick), 60u);
  Write(92, 23);   // another function: the tick is started again with it
  EXPECT_EQ(view.TimerInterval(kMeterTick), 60u);
  // wParam 1 takes the view offline and 0 online again. The return to online below has to start
  // the tick by itself, with no change of function.
  view.SendMessage(WMU_SET_OFFLINE, 1, 0);
  EXPECT_EQ(view.TimerInterval(kMeterTick), 0u);
  Write(92, 24);   // a function opened offline starts no tick
  EXPECT_EQ(view.TimerInterval(kMeterTick), 0u);
  view.SendMessage(WMU_SET_OFFLINE, 0, 0);
  EXPECT_EQ(view.TimerInterval(kMeterTick), 60u);
}

TEST_F(ConnectionViewTest, TheReconnectionDownloadsWithoutAskingAndNeverBlocks) {
  view.SetAutoReconnect(true);
  OpenMenu();
  // The reconnect tick: offline, then a one-shot pause, then the connection.
  view.SendMessage(ui::WM_TIMER, VIEW_RECONNECT_TIMER, 0);
  // The timer stops once it has fired; the attempt itself waits for the settle timer's tick. The
  // ticks are sent by hand, so the test never waits for real time.
  EXPECT_EQ(view.TimerInterval(VIEW_RECONNECT_TIMER), 0u);
  EXPECT_EQ(view.TimerInterval(VIEW_RECONNECT_SETTLE_TIMER), 200u);
  EXPECT_EQ(store->m_bConnecting.load(), 0);
  view.SendMessage(ui::WM_TIMER, VIEW_RECONNECT_SETTLE_TIMER, 0);
  EXPECT_EQ(store->m_bConnecting.load(), 1);
  Deliver();
  EXPECT_EQ(ConnectionPopup(), nullptr) << "no question";
  // Where a pressed CONNECTION would open the popup, the reconnection starts this timer, and its
  // tick below makes the download request.
  EXPECT_EQ(view.TimerInterval(VIEW_CONNECT_REQUEST_TIMER), 200u);
  view.SendMessage(ui::WM_TIMER, VIEW_CONNECT_REQUEST_TIMER, 0);
  Deliver();
  EXPECT_EQ(store->m_bOffline.load(), 0);
  EXPECT_EQ(store->m_nSyncState.load(), SYNC_IDLE);
  EXPECT_EQ(view.TimerInterval(VIEW_RECONNECT_TIMER), 0u) << "online, no reconnection is due";
}

TEST_F(ConnectionViewTest, TheReconnectionKeepsTheOwnModeCopyOfTheLastPress) {
  OpenMenu();
  // The press of CONNECTION copies the own mode into m_OwnModeSave, so 0x12 has to be in place
  // before it.
  store->m_abyCommonSetup[CM_OWN_MODE] = 0x12;
  ClickMenu(MENU_CONNECTION_ID);
  ASSERT_NE(ConnectionPopup(), nullptr);
  ConnectionPopup()->SendMessage(WMU_KEY, KEY_ESC, 0);
  Deliver();
  ASSERT_EQ(store->m_bOffline.load(), 1);
  // A different value than at the press: had the reconnection saved again, mode[0] would be 0x34
  // and not 0x12.
  store->m_abyCommonSetup[CM_OWN_MODE] = 0x34;
  view.SetAutoReconnect(true);
  view.SendMessage(ui::WM_TIMER, VIEW_RECONNECT_TIMER, 0);
  view.SendMessage(ui::WM_TIMER, VIEW_RECONNECT_SETTLE_TIMER, 0);
  // Without a started attempt the unchanged copy would prove nothing.
  ASSERT_EQ(store->m_bConnecting.load(), 1);
  EXPECT_EQ(store->m_OwnModeSave.mode[0], 0x12) << "the reconnection saved nothing";
}

TEST_F(ConnectionViewTest, LostPermissionOnlineRestoresTheSetupBackupsOfThatCause) {
  GoOnline();
  ASSERT_EQ(store->m_bOffline.load(), 0);
  BackupJournal files;
  // The slot holds a plain pointer to an object on this stack. It is emptied before the checks,
  // and no ASSERT stands in between that could leave the test with the pointer still set.
  DataFileSlot::Set(&files);
  store->m_abyCommonSetup[CM_PERMISSION] = 0x03;   // the engines may, this console not
  view.SendMessage(WMU_AREA_COMMON_SETUP, CM_PERMISSION, 1);
  DataFileSlot::Set(nullptr);
  EXPECT_EQ(store->m_bOffline.load(), 1);
  // The whole list is compared: exactly one restore, with mode 3, and no call of LoadBackupImages.
  EXPECT_EQ(files.restores, std::vector<std::string>{"RestoreSetupBackups 3"});
  EXPECT_EQ(store->DialogFlag.load(), DLG_PERMISSION_LOST);
  EXPECT_EQ(store->m_nTransferResult, 0) << "the cause was used up";
}

TEST_F(ConnectionViewTest, AnEngineWithoutItsConsoleDuringAConnectionAttemptIsRefused) {
  OpenMenu();
  ClickMenu(MENU_CONNECTION_ID);
  ASSERT_NE(ConnectionPopup(), nullptr);
  ASSERT_EQ(store->m_bConnecting.load(), 1);
  // The word is cleared in both engines' images, high and low byte. The message below names its
  // offset and its length of 2 bytes.
  for (auto& image : store->m_abyEngineStatus) image[EST_CONSOLE_ATTACHED] = image[EST_CONSOLE_ATTACHED + 1] = 0;
  view.SendMessage(WMU_AREA_ENGINE_STATUS_A, EST_CONSOLE_ATTACHED, 2);
  const std::vector<ViewNotice> refused = view.Of(WMU_LINK_REFUSED);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].wParam, 6u);
  // With no attempt running, the same loss of the console makes the view take the engine over
  // under MASK_NO_CONSOLE.
  EXPECT_EQ(view.GetMaskReason(), MASK_NONE) << "the engine was not taken over";
  ASSERT_NE(MessagePopup(), nullptr);
  EXPECT_STREQ(MessagePopup()->Line1().GetText(), "Console(HR6N) has been disconnected!");
}

TEST_F(ConnectionViewTest, GoingOfflineLiftsTheMask) {
  // A first argument of 0 sets the mask, and the second gives its reason. The mask shows in three
  // places that have to agree afterwards: the store's flag, the view's reason and the window's
  // enabled state.
  view.SetWindowMask(0, MASK_SCENE_RECALL);
  ASSERT_TRUE(store->IsViewMasked());
  view.SendMessage(WMU_SET_OFFLINE, 1, 0);
  EXPECT_FALSE(store->IsViewMasked());
  EXPECT_EQ(view.GetMaskReason(), MASK_NONE);
  EXPECT_TRUE(view.IsWindowEnabled());
}

TEST_F(ConnectionViewTest, ALateConnectionRequestLeavesTheTimeOutMessage) {
  store->m_bOffline = 0;
  view.SendMessage(WMU_LINK_ERROR, 1, 0);
  CPMessage* shown = MessagePopup();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(store->DialogFlag.load(), DLG_LINK_ERROR);
  view.SendMessage(WMU_LINK_CONNECT, 0, LINK_CONNECT_FROM_CONSOLE);
  // The same pointer shows that the message was not replaced, and only then may shown be used
  // again.
  ASSERT_EQ(MessagePopup(), shown);
  EXPECT_TRUE(shown->IsCreated());
  EXPECT_EQ(ConnectionPopup(), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_LINK_ERROR);
}

TEST_F(ConnectionViewTest, ANewerConsoleBoardIsRefusedWithTheVersionWindow) {
  // Board 0 alone reports one more than the file expects; a single newer part is enough for the
  // refusal. It is set before the press because the check works on what the console reports during
  // the attempt.
  SetBoard(console.Image(AREA_CONSOLE_STATUS), 0, kVersion123 + 1);
  OpenMenu();
  ClickMenu(MENU_CONNECTION_ID);
  EXPECT_EQ(ConnectionPopup(), nullptr);
  CPVersion* window = view.VersionWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_VERSION_CHECK);
  EXPECT_STREQ(window->MessageLabel().GetText(), "Software version conflict! Connection denied.");
  EXPECT_STREQ(window->MarkLabelOf(window->ConsoleBoard(0))->GetText(), "NEW");
  Click(window, 1361);
  EXPECT_EQ(store->m_bOffline.load(), 1);
  EXPECT_EQ(store->m_bConnecting.load(), 0);
  // Closing leaves a window object in place, so whether the version window is open is told by
  // IsCreated and not by the pointer.
  ASSERT_NE(view.VersionWindow(), nullptr);
  EXPECT_FALSE(view.VersionWindow()->IsCreated()) << "a fresh window for the next check";
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
}

TEST_F(ConnectionViewTest, VersionShowsTheCheckOnlineAndOnlyOnce) {
  GoOnline();
  ASSERT_EQ(store->m_bOffline.load(), 0);
  OpenMenu();
  ClickMenu(MENU_VERSION_ID);
  CPVersion* window = view.VersionWindow();
  ASSERT_TRUE(window && window->IsCreated());
  EXPECT_STREQ(window->MessageLabel().GetText(), "Version Check ... OK");
  // The 31 characters reach through the three blanks after 1.23; what follows them on the line is
  // not checked.
  EXPECT_EQ(window->ProgramLine().substr(0, 31), "VX4E MANAGER   Version  1.23   ");
  // A second request while the window is open has to keep the same object and must not add a level
  // to the popup stack.
  view.SendMessage(WMU_SHOW_VERSION_CHECK, 3, 0);
  EXPECT_EQ(view.VersionWindow(), window);
  EXPECT_EQ(PopupStack.depth, 1);
}

}  // namespace

// The view's side of the link: the connection request and the CONNECTION popup, closing a
// connection, communication errors, refusals, the console's disconnection, the link state,
// the switch to offline or online, the version window, the port fall-back and the automatic
// reconnection. The data store posts these from its data-receive thread; all of it runs on
// the UI thread.
#include <algorithm>

#include "app/dialogs/connection_popup.h"
#include "app/view/marovin_view.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "data/assign/assignment_record.h"
#include "data/io/unit_reconcile.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/data_file_hooks.h"
#include "data/store/dialog_flags.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "screens/setup/user_keys/user_define_page.h"

namespace {

// Passed to SetClockHoldOff at the end of each OnSetOffline, in both directions.
constexpr int kClockHoldOffMs = 100;   // the clocks settle after a change of the link

constexpr int kMessageHeight = 150;

// Runs from going offline to OnReconnectTimer. Together with the 200 ms settle pause below,
// StartConnection is called about 2200 ms after the link ended.
constexpr ui::UINT kReconnectDelayMs = 2000;
// Used twice in an automatic reconnection: before StartConnection, and again between the
// connection request and the download that answers it.
constexpr ui::UINT kReconnectPauseMs = 200;

constexpr const char* kTitleConnection = "CONNECTION";
constexpr const char* kTitleConnectionError = "CONNECTION ERROR";
constexpr const char* kReturnedOffline = "It returned to [Offline]. Please re-connect later.";
constexpr const char* kReconnectLater = "Please re-connect later.";
constexpr const char* kConnectionDenied = "Connection denied.";

// One row per error kind. The style also picks the title: MESSAGE_ERROR_OK gives CONNECTION ERROR,
// anything else CONNECTION. OnLinkError may replace line2 and width before showing them.
struct LinkErrorText {
  int kind;
  const char* line1;
  const char* line2;
  int style;
  int width;
};
constexpr LinkErrorText kLinkErrors[] = {
    {1, "Communication Timeout!", "Data may be destroyed. Please reload.", MESSAGE_ERROR_OK, 500},
    {2, "There is too much operation being processed.", kReturnedOffline, MESSAGE_WARNING_OK, 500},
    {3, "Console(HR6N) has been connected!", kReturnedOffline, MESSAGE_WARNING_OK, 500},
};
constexpr LinkErrorText kLinkErrorOther{0, kReturnedOffline, "", MESSAGE_WARNING_OK, 530};
// Must stay equal to the kind of the table row that announces the console, since OnLinkError uses
// it to adjust that row's text.
constexpr int kConsoleConnected = 3;
constexpr int kReconnectingWidth = 400;

// There is no style column because OnLinkRefused shows every row as MESSAGE_ERROR_OK.
struct RefusalText {
  int reason;
  const char* line1;
  const char* line2;
  int width;
};
constexpr RefusalText kRefusals[] = {
    {1, "Communication with the non-selected engine cannot be performed.", kReturnedOffline, 570},
    {2, "Wrong software version!", kConnectionDenied, 400},
    {3, "Communication is busy!", kReconnectLater, 400},
    {4, "You don't have permission to access!", kConnectionDenied, 400},
    {5, "HR6N is under operation.", kReconnectLater, 400},
    {6, "Console(HR6N) has been disconnected!", kReconnectLater, 400},
};
constexpr RefusalText kRefusalOther{0, kReturnedOffline, "", 530};
// For these two reasons OnLinkRefused sends no PROGRESS_CLOSE; every other reason, including one
// the table lacks, does.
constexpr int kRefusedNoPermission = 4, kRefusedConsoleBusy = 5;

// Takes the value of m_nTransferResult. Causes 3, 4, 5, 7 and 8 bring back the setup backups.
// Cause 6 is not among them, so in GoOffline it falls through to the comparison with
// TRANSFER_COMPLETED.
constexpr bool RestoresSetupBackups(int cause) { return cause == 3 || cause == 4 || cause == 5 || cause == 7 || cause == 8; }

// WMU_SET_OFFLINE reasons 3-6 end a file-transfer connection.
constexpr int kReasonTransferFirst = 3, kReasonTransferLast = 6;
// Indexed by reason minus kReasonTransferFirst, like the texts below. Reason 5 gives index 2, so
// 64 is sent and "Transfer canceled." is shown; reason 6 gives 128 and "Transfer error!". Both
// tables must keep one entry for each reason from 3 to 6.
constexpr int kTransferNoticeValue[] = {0, 0, 64, 128};
constexpr const char* kTransferFirstLine[] = {"Transfer completed.", "Transfer completed.", "Transfer canceled.",
                                              "Transfer error!"};
constexpr int kReasonCompletedFirst = 3, kReasonCompletedLast = 4;

constexpr int kReloadOff = 0;
constexpr int kResetAfterLink = 5;
constexpr int kReloadAllBackups = 1;
constexpr int kModifiedKinds[] = {0, 1, 2, 3};   // Unit, Patch, Name, Scene
constexpr int kNotifyAnyMessage = 255;

constexpr const char* kConnectUnsavedText =
    "The backup files could not all be saved (is the disk full?), so the connection was not started: "
    "the console's data would replace the offline edits.";

// Can return null, so the message handlers test it before use.
CSystemData* Store() { return CSystemData::Instance(); }

// The entry point is optional: when it is not set, nothing is called.
void LoopBackOn() {
  if (LoopBackModeChangeFn loopBack = gInterfaceEntryPoints.LoopBackModeChange) loopBack(1);
}

}  // namespace

// Hands ownership of the new popup to OpenPopup, under the dialog flag that identifies it. Callers
// close older popups themselves, and switch offline first where they do so.
void CMarovinView::ShowLinkMessage(int flag, int width, const char* title, int style, const char* line1, const char* line2) {
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, kMessageHeight}, this, title, style, POPUP_DEFAULT_IDLE_SECONDS);
  popup->SetText(line1, line2);
  OpenPopup(flag, PopupSlot::Message, std::move(popup));
}

// Returns true once the initial sync has been started, not once the link stands. It needs the
// offline state and no attempt already under way. The backups are saved before any link field
// changes, so a failed save leaves the state as it was.
bool CMarovinView::StartConnection(ConnectionStart start) {
  CSystemData* sd = Store();
  if (!sd || sd->m_bOffline == 0 || sd->m_bConnecting) return false;
  // The console's data replaces the offline edits: they must be safe in the backups first.
  if (!DataFileSlot::Get().SaveBackupImages(*sd)) {
    ui::MessageBox(this, kConnectUnsavedText, {}, ui::MessageIcon::Warning);
    return false;
  }
  sd->m_byDestId = LINK_ID_CONNECTING;
  // The own-mode copy is the user's: a reconnection keeps the one the last press made.
  if (start == ConnectionStart::Button) sd->SaveOwnModeSettings();
  sd->m_nTransferResult = 0;
  // Blocks a second start and lets OnConnectRequestDelay go on. OnSetOffline clears it, whether
  // the attempt ends online or offline.
  sd->m_bConnecting = 1;
  sd->m_nSyncState = SYNC_OFFLINE;
  // A cancelled setup leaves this set, and while it is set OnSetupProgress ignores every position.
  // Without the reset the new connection would show no progress bar.
  m_bSetupAborted = false;
  sd->RunInitialSync(0, 0, 0);
  return true;
}

// With closing equal to 1 it asks whether to end the link. Otherwise it either opens the
// connection popup or, during an automatic reconnection, arms a timer that answers in the user's
// place.
void CMarovinView::OnConnectRequest(int closing) {
  CSystemData* sd = Store();
  if (!sd) return;
  // A communication error on screen wins over a late request: it stays, and nothing opens.
  if (closing != 1 && sd->DialogFlag == DLG_LINK_ERROR) return;
  CloseAllPopups();
  if (closing == 1) {
    auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, 350, kMessageHeight}, this, kTitleConnection, MESSAGE_CANCEL_OK,
                                             POPUP_DEFAULT_IDLE_SECONDS);
    popup->SetText("Will close the connection.", "Are you sure ?");
    OpenPopup(DLG_CLOSE_CONNECTION, PopupSlot::Message, std::move(popup));
    return;
  }
  // Forgets the direction of an earlier attempt; on the automatic path OnConnectRequestDelay then
  // sets the download.
  sd->m_bUpload = 0;
  sd->m_bDownload = 0;
  // The console mode holds only when this PC's own id is LINK_ID_PC_CONSOLE. For any other id the
  // engine's status word tells whether a console is attached to it.
  int mode = CONNECTION_MODE_CONSOLE;
  if (sd->m_byOwnId != LINK_ID_PC_CONSOLE)
    mode = sd->GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1) != 0 ? CONNECTION_MODE_ENGINE_WITH_CONSOLE : CONNECTION_MODE_ENGINE;
  if (m_bAutoReconnect) {
    // A reconnection downloads without asking, after a short pause for the line.
    SetTimer(VIEW_CONNECT_REQUEST_TIMER, kReconnectPauseMs);
    return;
  }
  // Set only when the popup really opens; the automatic path has returned by now and keeps its
  // sync state.
  sd->m_nSyncState = SYNC_CONNECT_POPUP;
  OpenPopup(DLG_CONNECTION, PopupSlot::Connection,
            std::make_unique<CPConnection>(this, mode, sd->GetConnectAnswerFlag() ? 1 : 0));
}

// The timer is killed first so that one request gives one answer. The state is tested again
// because the attempt may have ended, or the link come up, during the 200 ms pause.
void CMarovinView::OnConnectRequestDelay() {
  KillTimer(VIEW_CONNECT_REQUEST_TIMER);
  CSystemData* sd = Store();
  if (!sd || sd->m_bOffline == 0 || !sd->m_bConnecting) return;
  sd->m_bDownload = 1;
  sd->SendConnectRequest();
}

// Records the cause, ends whatever reload or bulk transfer was running, switches offline and only
// then shows the message. GoOffline reads the recorded cause to choose which backups to load, so
// the cause must be set before the switch.
void CMarovinView::OnLinkError(int kind) {
  CSystemData* sd = Store();
  if (!sd) return;
  const LinkErrorText* text = &kLinkErrorOther;
  for (const LinkErrorText& row : kLinkErrors)
    if (row.kind == kind) text = &row;
  // Local copies, because the table is constant and the text of one kind depends on the link
  // state.
  const char* line2 = text->line2;
  int width = text->width;
  switch (kind) {
    case 1:
      sd->m_bAbortFileOperation = 1;
      sd->m_nTransferResult = TRANSFER_CAUSE_TIMEOUT;
      break;
    case 2: sd->m_nTransferResult = TRANSFER_CAUSE_OVERLOAD; break;
    case kConsoleConnected:
      sd->m_bAbortFileOperation = 1;
      // Must be read before the offline switch, which clears it. Kind 3 during an attempt shows
      // "Please re-connect later." at width 400; on an established link it keeps the row's offline
      // text at width 500.
      if (sd->m_bConnecting) {
        line2 = kReconnectLater;
        width = kReconnectingWidth;
      }
      break;
    default: break;
  }
  // Taken before the offline switch, since GoOffline sets the sync state to SYNC_OFFLINE.
  const int state = sd->m_nSyncState;
  if (state == SYNC_RELOAD_SETUP || state == SYNC_RELOAD_CHANNEL) sd->SendEventByte(EVT_RELOAD, 0);
  // A bulk transfer replaces the cause chosen in the switch above, so a timeout during an upload
  // is recorded as TRANSFER_LINK_ERROR.
  if (sd->GetConnectAnswerFlag() && (state == SYNC_BULK_UPLOAD || state == SYNC_BULK_DOWNLOAD)) {
    sd->m_nTransferResult = TRANSFER_LINK_ERROR;
    sd->EndFileTransfer();
  }
  CloseAllPopups();
  sd->m_byDestId = LINK_ID_SIMULATION;
  // SendMessage returns only after OnSetOffline has finished. The message has to open after that,
  // because GoOffline lifts the window mask and would otherwise enable the view beneath it.
  if (IsCreated()) SendMessage(WMU_SET_OFFLINE, 1, LINK_MODE_REASON_NONE);
  ShowLinkMessage(DLG_LINK_ERROR, width, text->style == MESSAGE_ERROR_OK ? kTitleConnectionError : kTitleConnection,
                  text->style, text->line1, line2);
}

// Acts on kind 1 only. The link stays up: the waiting state is lifted and no offline switch is
// sent.
void CMarovinView::OnConsoleDisconnected(int kind) {
  if (kind != 1) return;
  CloseAllPopups();
  SendMessage(WMU_CONSOLE_WAITING, 0, 0);
  ShowLinkMessage(DLG_CONSOLE_DISCONNECTED, 450, kTitleConnection, MESSAGE_WARNING_OK, "Console(HR6N) has been disconnected!",
                  "This PC regains control and will stay online.");
}

// Shows why the other side refused, without switching offline itself. The refusal counts as the
// awaited answer, so the answer timeout is stopped first.
void CMarovinView::OnLinkRefused(int reason) {
  CSystemData* sd = Store();
  if (!sd) return;
  sd->SetAnswerTimeout(false, 0);
  const RefusalText* text = &kRefusalOther;
  for (const RefusalText& row : kRefusals)
    if (row.reason == reason) text = &row;
  if (reason != kRefusedNoPermission && reason != kRefusedConsoleBusy) ReportSetupProgress(PROGRESS_CLOSE);
  // Sent only if a direction had been chosen, that is, if a transfer had been asked for.
  if (sd->m_bUpload || sd->m_bDownload) sd->SendEventByte(EVT_TRANSFER_NOTICE, 0);
  LoopBackOn();
  CloseAllPopups();
  // The version window takes the place of the message. The flag keeps OnShowVersionCheck from
  // opening it again, and OnVersionWindowClosed later ends the attempt. If no window exists, the
  // message is shown instead.
  if (reason == LINK_REFUSED_VERSION && m_pVersionWnd) {
    m_bVersionCheckOpen = true;
    m_pVersionWnd->Open();
    return;
  }
  ShowLinkMessage(DLG_CONNECTION_REFUSED, text->width, kTitleConnectionError, MESSAGE_ERROR_OK, text->line1, text->line2);
}

// Both copies are stored before the top bar and the menu are refreshed.
void CMarovinView::OnLinkState(int state) {
  CSystemData* sd = Store();
  if (sd) sd->m_bLineAlive = state;
  m_nLinkStateCopy = state;
  m_TopBar.RefreshLinkState();
  if (m_pFunctionMenu && m_pFunctionMenu->IsCreated()) {
    m_pFunctionMenu->SetConnectionState(state);
    m_pFunctionMenu->RefreshPortLabel();
  }
}

// Ends an attempt in either direction: offline 0 means the link now stands, anything else that it
// is down. The common link fields are reset first, then GoOffline does the work needed only for a
// lost link, and the screens are refreshed last from the resulting data.
void CMarovinView::OnSetOffline(int offline, int reason) {
  CSystemData* sd = Store();
  if (!sd) return;
  const int engine = sd->GetSelectedEngine();
  // Read before GoOffline, which may load backups over the console setup. The answer decides
  // afterwards whether the scene numbers are copied to the engine.
  const bool consoleHeldEngine = sd->GetConsoleSetupBit(CS_PREVIEW, engine, 0) != 0;
  sd->m_bOffline = offline ? 1 : 0;
  FollowOfflineWithMeterRequestTimer(offline != 0);
  sd->m_bConnecting = 0;
  sd->m_bUpload = 0;
  sd->m_bDownload = 0;
  sd->m_byDestId = LINK_ID_SIMULATION;
  FinishSetupProgress();
  if (!offline) {
    sd->CopySceneNumbersToConsole();
    // A unit whose RS422 port the console uses otherwise keeps no RS422 key.
    if (sd->GetConsoleSetupByte(CS_REMOTE_TYPE, 0) == RS422_FORMAT_IN_USE) CFUserDefine::ClearKeysFor(ASSIGN_UNIT_CONSOLE);
    if (sd->GetEngineSetupByte(ES_REMOTE_TYPE, -1) == RS422_FORMAT_IN_USE) CFUserDefine::ClearKeysFor(ASSIGN_UNIT_ENGINE);
  }
  if (reason >= kReasonTransferFirst && reason <= kReasonTransferLast)
    sd->SendEventByte(EVT_TRANSFER_NOTICE, kTransferNoticeValue[reason - kReasonTransferFirst]);
  // Comes before GoOffline, so a message opened there is not closed again.
  if (reason == LINK_MODE_REASON_SEND_FAILED) CloseAllPopups();
  if (offline) {
    GoOffline(reason);
    if (consoleHeldEngine) sd->CopySceneNumbersToEngine();
    m_SceneKeys.OnOffline();
  }
  SnapshotUnitSlotStates();
  sd->RefreshAfterDataChange(1);
  if (offline) sd->NotifyViewLink(kNotifyAnyMessage);
  // A library item an interrupted transfer was writing is closed.
  sd->m_Transfer.downloadFile.reset();
  // While the simulation plays the console it watches the clocks from now on.
  m_ClockMonitor.StartClockTimer();
  m_ClockMonitor.SetClockHoldOff(kClockHoldOffMs);
  // The reconnection follows going offline only: started online it would end every link.
  if (offline && m_bAutoReconnect) SetTimer(VIEW_RECONNECT_TIMER, kReconnectDelayMs);
}

// Called from OnSetOffline, which has already checked the store. The order matters: the backups
// are chosen by m_nTransferResult, which is cleared only afterwards, and the mask is lifted before
// a message opens.
void CMarovinView::GoOffline(int reason) {
  CSystemData* sd = Store();
  SendMessage(WMU_CONSOLE_WAITING, 0, 0);
  sd->m_nSyncState = SYNC_OFFLINE;
  sd->SetAnswerTimeout(false, 0);
  // Copied now because the flags decide at the very end, after the backups are loaded and the
  // transient state is reset, whether the data is marked modified.
  const uint8_t flags = sd->m_byLinkFlags;
  // The PC's own role picks the status image that records the lost link. For an engine the last
  // argument is its index, 1 for engine B and 0 otherwise.
  if (sd->m_byOwnId == LINK_ID_PC_ENGINE) {
    sd->SetEngineStatusWord(EST_LINK_LOST, 1, (flags & LINK_FLAG_ENGINE_B) ? 1 : 0);
  } else {
    sd->SetConsoleStatusWord(CST_LINK_LOST, 1, 0);
  }
  LoopBackOn();
  // Clearing the flag after the load keeps a later offline switch from loading the library memory
  // again.
  if (sd->m_bLibraryMemoryReplaced) {
    DataFileSlot::Get().LoadLibraryMemory(*sd);
    sd->m_bLibraryMemoryReplaced = 0;
  }
  // Three outcomes: a setup cause restores the setup backups, a completed transfer keeps the data
  // it brought, and any other cause loads the backup images.
  const int cause = sd->m_nTransferResult;
  if (RestoresSetupBackups(cause)) {
    DataFileSlot::Get().RestoreSetupBackups(*sd, cause);
  } else if (cause != TRANSFER_COMPLETED) {
    DataFileSlot::Get().LoadBackupImages(*sd, kReloadAllBackups);
  }
  // A line that fell silent is not tried again by itself.
  if (cause == TRANSFER_CAUSE_TIMEOUT) m_bAutoReconnect = false;
  StoreStateSlot::Get().ResetTransientState(*sd, kResetAfterLink);
  // Cleared once used, so that the next offline switch does not act on an old cause.
  sd->m_nTransferResult = 0;
  sd->m_nConnectAnswer = 0;
  sd->m_Transfer.blockCount = 0;
  sd->m_Transfer.groupCount = 0;
  if (IsCreated()) OnLinkState(0);
  // Whatever the link was doing under a mask has ended with it; lifted before a message
  // opens, so that the message keeps the view below it disabled.
  SetWindowMask(1, MASK_NONE);
  // Reasons outside these two cases open nothing here; OnLinkError, for one, shows its own message
  // after the switch returns.
  if (reason == LINK_MODE_REASON_CONSOLE_LOADING) {
    ShowLinkMessage(DLG_DISCONNECT, 400, "DISCONNECT", MESSAGE_ERROR_OK, "Now HR6N is loading file.", "Disconnected.");
  } else if (reason >= kReasonTransferFirst && reason <= kReasonTransferLast) {
    ShowLinkMessage(DLG_FILE_TRANSFER_MODE, 300, "FILE TRANSFER MODE", MESSAGE_WARNING_OK,
                    kTransferFirstLine[reason - kReasonTransferFirst], "Connection disconnected.");
  }
  // Reasons 3 and 4 mark nothing. After a cancelled transfer, reason 5, all four kinds are marked
  // modified if the link was to a console or to an engine with a console attached; an engine alone
  // marks none.
  const bool completed = reason >= kReasonCompletedFirst && reason <= kReasonCompletedLast;
  const bool consoleData = !(flags & LINK_FLAG_ENGINE) || (flags & LINK_FLAG_CONSOLE_ATTACHED);
  if (!completed && consoleData) {
    for (int kind : kModifiedKinds) StoreStateSlot::Get().SetCurrentDataModified(*sd, kind);
  }
}

// Opens the window only while online, with no drag in progress, no popup open and no version
// window already shown.
void CMarovinView::OnShowVersionCheck(int mode) {
  CSystemData* sd = Store();
  if (!sd || ui::gbyDragState != ui::kDragStateNone || m_bVersionCheckOpen || sd->m_bOffline != 0 || !m_pVersionWnd ||
      PopupOpen())
    return;
  m_bVersionCheckOpen = true;
  m_pVersionWnd->RunVersionCheck(*sd, mode);
  m_pVersionWnd->Open();
}

// Destroys the closed window and builds a new one for the next use. Returns false if there was
// none to close.
bool CMarovinView::OnVersionWindowClosed() {
  if (!m_pVersionWnd) return false;
  m_bVersionCheckOpen = false;
  m_pVersionWnd.reset();
  ClearFlag();
  CSystemData* sd = Store();
  // A connection attempt ends with its version window.
  if (sd && sd->m_bConnecting && IsCreated()) SendMessage(WMU_SET_OFFLINE, 1, LINK_MODE_REASON_NONE);
  // Built after the offline switch, so the pointer is null while that switch runs; the openers
  // test it for this reason.
  m_pVersionWnd = std::make_unique<CPVersion>(this);
  if (m_pFunctionMenu && m_pFunctionMenu->IsCreated()) m_pFunctionMenu->SetIdleTimer(true);
  return true;
}

// If no output device can be enumerated, it steps back to the entry before the configured one. A
// known USB name there selects USB MIDI; otherwise the serial interface is chosen and selectedUsb
// becomes -1.
void CMarovinView::OnPortFallback() {
  CSystemData* sd = Store();
  if (!sd) return;
  // Read before EnumMidiOutDevices, which works on the same device list.
  const int configured = sd->m_DeviceList.selectedUsb;
  if (!sd->EnumMidiOutDevices()) {
    const auto& names = sd->m_DeviceList.names;
    // Never below 0: a configured index of 3 tries entry 2, while 0 or -1 tries entry 0. The size
    // test that follows covers an empty list.
    const int previous = std::max(configured - 1, 0);
    const bool usb = previous < static_cast<int>(names.size()) && CSystemData::IsKnownUsbOutName(names[static_cast<size_t>(previous)]);
    sd->m_nInterfaceType = usb ? INTERFACE_USB_MIDI : INTERFACE_SERIAL;
    sd->SelectDevice(previous);
    sd->m_DeviceList.selectedUsb = usb ? previous : -1;
  }
  OnRefreshTop();
}

void CMarovinView::OnRefreshTop() {
  m_TopBar.RefreshLinkState();
  if (m_pFunctionMenu && m_pFunctionMenu->IsCreated()) m_pFunctionMenu->RefreshPortLabel();
}

void CMarovinView::OnReconnectTimer() {
  // One attempt per going offline: what the offline switch starts again is stopped here.
  SendMessage(WMU_SET_OFFLINE, 1, LINK_MODE_REASON_NONE);
  // Must follow the message above: with m_bAutoReconnect set, OnSetOffline arms this same timer
  // again, and killing it earlier would leave it running.
  KillTimer(VIEW_RECONNECT_TIMER);
  SetTimer(VIEW_RECONNECT_SETTLE_TIMER, kReconnectPauseMs);
}

// The result is not needed: StartConnection does nothing if the link came up or another attempt
// began during the pause.
void CMarovinView::OnReconnectSettled() {
  KillTimer(VIEW_RECONNECT_SETTLE_TIMER);
  StartConnection(ConnectionStart::Reconnection);
}

// Errors and refusals use only the low byte of wParam, so 0x0102 is read as 2; the other messages
// that carry a value take it whole. An unknown message sets handled to false and leaves it to the
// caller.
ui::LRESULT CMarovinView::OnLinkMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, bool& handled) {
  handled = true;
  const int low = static_cast<int>(wParam & 0xFF);
  switch (msg) {
    case WMU_LINK_CONNECT: OnConnectRequest(static_cast<int>(wParam)); return 0;
    case WMU_LINK_ERROR: OnLinkError(low); return 0;
    case WMU_CONSOLE_DISCONNECTED: OnConsoleDisconnected(static_cast<int>(wParam)); return 0;
    case WMU_LINK_REFUSED: OnLinkRefused(low); return 0;
    case WMU_LINK_STATE: OnLinkState(static_cast<int>(wParam)); return 0;
    case WMU_SET_OFFLINE: OnSetOffline(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_SHOW_VERSION_CHECK: OnShowVersionCheck(static_cast<int>(wParam)); return 0;
    case WMU_PORT_FALLBACK: OnPortFallback(); return 0;
    case WMU_REFRESH_TOP: OnRefreshTop(); return 0;
    default: handled = false; return 0;
  }
}

// The data-change fan-out: every change of the console data reaches the view as one message
// per area; the view passes it on to the windows that show console data (page, top bar,
// lower-area bar, open popups) and acts itself on the few addresses that steer the screen,
// the link and the units.
#include <algorithm>
#include <array>
#include <mutex>

#include "app/dialogs/remote_setup_dialog.h"
#include "app/top_bar/engine_availability.h"
#include "app/view/effect_scene_notices.h"
#include "app/view/marovin_view.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_base.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "data/assign/assignment_record.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/link/link_message.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/maps/status_addresses.h"
#include "data/store/data_file_hooks.h"
#include "data/store/dialog_flags.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "data/store/unbuilt_owner.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "files/defaults/default_contents.h"
#include "platform/sys/program_messages.h"
#include "screens/page/function_captions.h"
#include "screens/setup/user_keys/user_define_page.h"
#include "sim/program_simulation.h"
#include "sim/rules/block_list_sender.h"
#include "sim/virtual_cmu.h"

namespace {

// Can be null. OnDataChange tests for that once and hands nothing on without a store, so the
// handlers it calls use the pointer untested.
CSystemData* Store() { return CSystemData::Instance(); }

// The write is the half-open range from first to first + length - 1. A write at 60 of 8 bytes
// covers 64 and 67 but not 68, and a length of 0 covers nothing. The casts keep the comparison
// signed.
bool Covers(ui::WPARAM first, ui::LPARAM length, int address) {
  return static_cast<ui::LPARAM>(first) <= address && address < static_cast<ui::LPARAM>(first) + length;
}
// Here low and high are both inside the range, while the write stays half-open. Against 912 to
// 2191, a write at 900 of 12 bytes ends at 911 and misses; with 13 bytes it reaches 912 and
// counts.
bool Touches(ui::WPARAM first, ui::LPARAM length, int low, int high) {
  return static_cast<ui::LPARAM>(first) <= high && static_cast<ui::LPARAM>(first) + length > low;
}

// Names bound to the port names: the input names as the patch and units give them.
constexpr uint16_t kPortBoundNames = TEXTSRC_LOW_GLYPHS | TEXTSRC_IN_LONG | TEXTSRC_IN_SHORT;
// The nine lowest kind bits set together, for a change that cannot be narrowed to certain kinds.
constexpr uint16_t kAllNames = 511;
// Sent in place of a channel index when the change may concern more than one name.
constexpr uint8_t kAnyIndex = 255;
// The last address before the insert part of the patch, because Touches takes an inclusive upper
// end.
constexpr int kPatchInputLast = PATCH_INPUT_INSERTS - 1;
constexpr int kUnitNamesFirst = 912, kUnitNamesLast = 2191;
constexpr int kUnitPortBitsLast = 527;
constexpr int kNameChangeAll = 9;   // bytes; a write this long may touch any name

// The name fields and the names bound to them.
struct NameField {
  // Compared for equality with the start that NameOffsetToIndex returns, not searched as a range.
  int start;
  uint16_t kinds;
};
// A start that is not in this table sends no name message; the windows then get just the raw
// WMU_AREA_NAME.
constexpr std::array<NameField, 6> kNameFields = {{
    {20, TEXTSRC_DCA_NAME},
    {116, TEXTSRC_DCA_NAME},
    {212, TEXTSRC_IN_SHORT | TEXTSRC_IN_SHORT_ONLY},
    {660, TEXTSRC_OUT_SHORT},
    {1024, TEXTSRC_IN_LONG | TEXTSRC_IN_LONG_ONLY},
    {1920, TEXTSRC_OUT_LONG},
}};

// Common Setup.
constexpr int kCommonClockLevel = 52;
// One bit per possible holder of the permission. With the byte at 5 (4 + 1) the console and engine
// B keep their access, while a PC standing for engine A finds 5 & 2 = 0 and loses it.
constexpr uint8_t kPermissionConsole = 4, kPermissionEngineB = 1, kPermissionEngineA = 2;
// Console Setup A.
constexpr std::array<int, 2> kCsWords = {CS_SELECTED_SCENE, CS_CURRENT_SCENE};
// Engine Setup.
constexpr int kEngineSetupSize = 688;
// Console and Engine Status.
constexpr int kEsCascadeLine = 64, kEsSlotLinksLast = STATUS_SLOT_LINK + 2 * UNIT_SLOTS - 1;
// The function whose page receives the status of both engines under their own message numbers; the
// other functions get the selected engine's alone.
constexpr int kSystemConnectionFunction = 5;
constexpr int kStatusHoldOffMs = 500;
constexpr int kLinkTimeOut = 1;
constexpr int kLinkConsoleConnected = 3;
constexpr int kRefusedNoConsole = 6;
constexpr int kBlockListMode = 2, kBlockListEngine = 3;
constexpr int kTakeOverEvent = 399, kTakeOverValue = 74;
constexpr int kEngineReleasedEvent = 412;
constexpr uint32_t kEngineSetupAnswerMs = 15000;
// The selected engine's unit blocks, 16 of 160 bytes.
constexpr int kUnitReportFirst = STATUS_SLOT_RECORD + STATUS_SLOT_HEADER;
// Spans all unit slots, so a reconciliation started with it looks at inputs and outputs in one
// pass.
constexpr int kUnitReportLength = UNIT_SLOTS * STATUS_SLOT_RECORD_SIZE;
constexpr int kReconcileAgain = 1;
constexpr int kTakeOverHoldOffMs = 100;
constexpr int kTakeOverResetMode = 6;
constexpr int kTakeOverBackupMode = TRANSFER_CAUSE_NO_CONSOLE;

// The scene popups that a change of the selected scene closes.
constexpr std::array<int, 4> kScenePopupFlags = {DLG_SCENE_RECALL, DLG_SCENE_STORE, DLG_SCENE_TITLE,
                                                 DLG_SCENE_PAGE_CONFIRM};

// The permission-loss message.
constexpr ui::Rect kErrorPopupRect{0, 0, 400, 150};

// The simulation is locked for the length of the send. A caller that needs a further step under
// the same lock, as OnSelectedEngineChange does, takes the lock itself instead.
void SendSimulationBlockList(int list) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  auto lock = cmu.Lock();
  VirtualCmuSendBlockList(cmu, list);
}

}  // namespace

void CMarovinView::SendNames(uint16_t kinds, uint8_t index) {
  SendToPageAndPopupDescendants(WMU_TEXT_SOURCE_CHANGED, kinds, index);
}

// Without a current page the message is dropped.
void CMarovinView::SendToPage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (ui::Window* page = m_PageTab.GetCurrentPage()) page->SendMessage(msg, wParam, lParam);
}

// For callers that have already served the page: with no popup open, nothing more is sent.
void CMarovinView::SendToTopPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (PopupOpen()) SendToTopWindow(msg, wParam, lParam);
}

// Returns true when the message was one of the data messages, false for other messages or without
// a store. In the area messages w is the first address and l the length in bytes; in the bit
// messages w is the address and l carries a pointer to a BitChangeInfo, so l must not be used as a
// length there.
bool CMarovinView::OnDataChange(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) {
  CSystemData* sd = Store();
  if (!sd) return false;
  // Stands before the switch, so the scene keys also see messages for which this method then
  // returns false.
  m_SceneKeys.OnAreaMessage(msg, w, l);
  switch (msg) {
    case WMU_AREA_SCENE:
      // This call and AfterEffectSceneNotice bracket the fan-out: one runs before any window below
      // has the scene change, the other once they all have it. Keep new receivers between the two.
      BeforeEffectSceneNotice(*sd, static_cast<int>(w));
      SendToPage(msg, w, l);
      m_TopBar.OnSceneData(w, l);
      m_MuteRecallBar.SendMessage(msg, w, l);
      SendToTopPopup(msg, w, l);
      AfterEffectSceneNotice(*sd, static_cast<int>(w));
      return true;
    case WMU_AREA_SCENE_BIT:
      SendToPage(msg, w, l);
      m_TopBar.OnSceneBit(w, l);
      m_MuteRecallBar.SendMessage(msg, w, l);
      SendToTopPopup(msg, w, l);
      return true;
    case WMU_AREA_PATCH:
      // A channel can show the name of the port patched to it, so a changed input source changes
      // names although no name byte was written. Which channels are concerned is not worked out;
      // all are told.
      if (Touches(w, l, PATCH_INPUT_SOURCES, kPatchInputLast)) SendNames(kPortBoundNames, kAnyIndex);
      SendToPage(msg, w, l);
      return true;
    case WMU_AREA_NAME: OnNameData(w, l); return true;
    case WMU_AREA_UNIT:
      if (Touches(w, l, kUnitNamesFirst, kUnitNamesLast)) SendNames(kPortBoundNames, kAnyIndex);
      SendToPage(msg, w, l);
      SendToTopPopup(msg, w, l);
      return true;
    case WMU_AREA_UNIT_BIT: {
      const int a = static_cast<int>(w);
      // Passes the first two bytes of each port settings block: the remainder is the offset in the
      // block, so 0 and 1 send the names and 2 and up do not.
      if (a >= UNIT_AB_SELECT_FIRST && a <= kUnitPortBitsLast && (a - UNIT_AB_SELECT_FIRST) % UNIT_PORT_SETTINGS_SIZE <= 1)
        SendNames(kPortBoundNames, kAnyIndex);
      SendToPage(msg, w, l);
      return true;
    }
    case WMU_AREA_COMMON_SETUP:
      // Decides by address which windows get the change, which is why this case has no SendToPage
      // of its own.
      OnCommonSetupData(w, l);
      m_TopBar.OnCommonSetupData(w, l);
      return true;
    case WMU_AREA_COMMON_SETUP_BIT:
      // Runs ahead of the fan-out because it can change the preview bits and the units that the
      // windows then read.
      if (w == CM_SYSTEM) OnCommonModeBit();
      SendToPage(msg, w, l);
      m_TopBar.OnCommonSetupBit(w, l);
      SendToTopPopup(msg, w, l);
      return true;
    case WMU_AREA_CONSOLE_SETUP_A:
      // Must come before SendToPage: it may build another function or select another page, and the
      // message then reaches the page that is current afterwards.
      OnConsoleSetupData(w, l);
      SendToPage(msg, w, l);
      m_TopBar.OnConsoleSetupData(w, l);
      m_MuteRecallBar.SendMessage(msg, w, l);
      return true;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      OnConsoleSetupBit(w, l, 0);
      SendToPage(msg, w, l);
      m_TopBar.OnConsoleSetupBit(w, l);
      m_MuteRecallBar.SendMessage(msg, w, l);
      return true;
    case WMU_AREA_CONSOLE_SETUP_B: SendToPage(msg, w, l); return true;
    case WMU_AREA_CONSOLE_SETUP_B_BIT:
      OnConsoleSetupBit(w, l, 1);
      SendToPage(msg, w, l);
      return true;
    case WMU_AREA_ENGINE_SETUP:
      // The current scene written by the simulation is the end of a key recall, so the mask set
      // for it is lifted here. Enable 1 lifts whatever the reason argument is.
      if (Covers(w, l, ES_CURRENT_SCENE) && m_nMaskReason == MASK_KEY_RECALL && sd->IsVirtualCmuActive())
        SetWindowMask(1, 0);
      // Once the engine's remote type is the RS422 format, the user-define keys assigned to the
      // engine are cleared, before the page and the top bar show the new type. CS_REMOTE_TYPE does
      // the same for the console's keys.
      if (Covers(w, l, ES_REMOTE_TYPE) && sd->GetEngineSetupByte(ES_REMOTE_TYPE, -1) == RS422_FORMAT_IN_USE)
        CFUserDefine::ClearKeysFor(ASSIGN_UNIT_ENGINE);
      SendToPage(msg, w, l);
      m_TopBar.OnEngineSetupData(w, l);
      SendToTopPopup(msg, w, l);
      return true;
    case WMU_AREA_ENGINE_SETUP_BIT:
      SendToPage(msg, w, l);
      m_TopBar.OnEngineSetupBit(w, l);
      return true;
    case WMU_AREA_CONSOLE_STATUS_1:
    case WMU_AREA_CONSOLE_STATUS_2:
      // Set before the page and the clock lines are refreshed, so the hold-off is already running
      // when they read the new status.
      m_ClockMonitor.SetStatusHoldOff(kStatusHoldOffMs);
      SendToPage(msg, w, l);
      m_ClockMonitor.RefreshClockLines();
      // Followed only while online as the console's PC, and only when the word is 1, so a status
      // block that merely passes over the address raises nothing. OnEngineStatusData holds the
      // counterpart for a PC linked to an engine.
      if (Covers(w, l, CST_LINK_LOST) && !sd->m_bOffline && sd->m_byOwnId == LINK_ID_PC_CONSOLE &&
          sd->GetConsoleStatusWord(CST_LINK_LOST, 0) == 1 && IsCreated())
        SendMessage(WMU_LINK_ERROR, kLinkTimeOut, 0);
      if (msg == WMU_AREA_CONSOLE_STATUS_1) m_TopBar.OnConsoleStatusData(w, l);
      return true;
    case WMU_AREA_CONSOLE_STATUS_1_BIT:
    case WMU_AREA_CONSOLE_STATUS_2_BIT:
      // Bits 0 and 1 are the lines of engines A and B: each named one is followed.
      if (w == CST_LINK_DOWN)
        ForEachChangedBit(reinterpret_cast<const BitChangeInfo*>(l), -1, [&](int b) { OnEngineLineBit(b); });
      SendToPage(msg, w, l);
      if (msg == WMU_AREA_CONSOLE_STATUS_1_BIT) m_TopBar.OnConsoleStatusBit(w, l);
      return true;
    case WMU_AREA_ENGINE_STATUS_A:
    case WMU_AREA_ENGINE_STATUS_B: OnEngineStatusData(msg == WMU_AREA_ENGINE_STATUS_B ? 1 : 0, w, l); return true;
    case WMU_AREA_ENGINE_STATUS_A_BIT:
    case WMU_AREA_ENGINE_STATUS_B_BIT: {
      const int engine = msg == WMU_AREA_ENGINE_STATUS_B_BIT ? 1 : 0;
      if (m_nFunctionNo == kSystemConnectionFunction) {
        SendToPage(msg, w, l);
      } else if (engine == sd->GetSelectedEngine()) {
        // The message number is exchanged for the one without an engine letter, so pages need not
        // know which engine is selected. Bits of the other engine are dropped.
        SendToPage(WMU_AREA_ENGINE_STATUS_BIT, w, l);
      }
      return true;
    }
    case WMU_AREA_MIDI:
    case WMU_AREA_MIDI_BIT: SendToPage(msg, w, l); return true;
    case WMU_AREA_TC_EVENT:
    case WMU_AREA_TC_EVENT_BIT:
      SendToPage(msg, w, l);
      // In the bit message l is a pointer, not a length, so the top bar is given a length of 1.
      // The tracking case below does the same.
      m_TopBar.OnTcEventData(w, msg == WMU_AREA_TC_EVENT ? l : 1);
      return true;
    case WMU_AREA_FADER:
      SendToPage(msg, w, l);
      m_TopBar.OnFaderData();
      return true;
    case WMU_AREA_TRACKING:
    case WMU_AREA_TRACKING_BIT:
      SendToPage(msg, w, l);
      m_TopBar.OnTrackingData(w, msg == WMU_AREA_TRACKING ? l : 1);
      return true;
    case WMU_PAIRING_CHANGED: SendToPageAndPopups(msg, w, l); return true;
    default: return false;
  }
}

void CMarovinView::OnNameData(ui::WPARAM first, ui::LPARAM length) {
  // From 9 bytes on, the write is not resolved to a single name and all kinds are refreshed. A
  // shorter one is looked up by its first address.
  if (length >= kNameChangeAll) {
    SendNames(kAllNames, kAnyIndex);
  } else {
    // If the lookup leaves the index at -1, the cast to uint8_t below makes it 255, which is
    // kAnyIndex.
    int index = -1;
    int size = 0;
    const int start = NameOffsetToIndex(static_cast<int>(first), &index, &size);
    for (const NameField& field : kNameFields)
      if (field.start == start) SendNames(field.kinds, static_cast<uint8_t>(index));
  }
  // Sent after the name messages in both branches, so windows that show the name bytes themselves
  // hear of each change too.
  SendToPageAndPopups(WMU_AREA_NAME, first, length);
}

// ---- Common Setup -----------------------------------------------------------------------

void CMarovinView::OnCommonSetupData(ui::WPARAM first, ui::LPARAM length) {
  CSystemData* sd = Store();
  // The case is chosen by the first address of the write, unlike OnConsoleSetupData, which walks
  // through all its addresses.
  switch (static_cast<int>(first)) {
    case CM_TIME_CODE:
      // Time code keeps arriving while the program ends; the page is left alone from then on.
      if (!gbProgramClosing) SendToPage(WMU_AREA_COMMON_SETUP, first, length);
      return;
    case CM_PAIR_MODE:
      // The captions change table with the pair mode: the function is built again.
      CloseAllPopups();
      // The function number has not changed, so without `force` the function shown would be kept
      // with its old captions.
      ChangeFunction(true);
      RefreshRemoteSetupDialog();
      return;
    case CM_SYSTEM: RefreshCurrentPage(); return;
    case CM_SAMPLING_MODE:
      // The simulation has no console to supply units for the new mode, so the defaults are
      // applied here, before the top window reads them.
      if (sd->IsVirtualCmuActive()) ApplyUnitDefaultsForMode();
      SendToTopWindow(WMU_AREA_COMMON_SETUP, first, length);
      return;
    case kCommonClockLevel: SendToPageAndPopups(WMU_AREA_COMMON_SETUP, first, length); return;
    case CM_PERMISSION: OnPermissionChange(); return;
    default: SendToTopWindow(WMU_AREA_COMMON_SETUP, first, length); return;
  }
}

void CMarovinView::OnPermissionChange() {
  CSystemData* sd = Store();
  // Offline the permission has no meaning, except during a download, when a connection is being
  // used although the offline flag is set.
  if (sd->m_bOffline && !sd->m_bDownload) return;
  const int permission = sd->GetCommonSetupByte(CM_PERMISSION);
  // The bit of the role this PC has: the console, or else the engine that is selected.
  const uint8_t own = sd->m_byOwnId == LINK_ID_PC_CONSOLE ? kPermissionConsole
                      : sd->GetConsoleSetupByte(CS_SELECTED_ENGINE, 0) != 0 ? kPermissionEngineB
                                                                    : kPermissionEngineA;
  // Stored before the test, so the cause is in place when going offline below.
  sd->m_nTransferResult = TRANSFER_CAUSE_PERMISSION;
  if (permission & own) return;
  CloseAllPopups();
  // The destination is turned to the simulation first, so anything sent while going offline no
  // longer addresses the console or engine.
  sd->m_byDestId = LINK_ID_SIMULATION;
  // SendMessage returns after the handler has finished, so the program is offline by the time the
  // popup is built. The popups were closed before that, which leaves the Message slot and the
  // dialog flag free for this one.
  if (IsCreated()) SendMessage(WMU_SET_OFFLINE, 1, 0);
  auto popup = std::make_unique<CPMessage>(kErrorPopupRect, this, "CONNECTION ERROR", MESSAGE_ERROR_OK, POPUP_DEFAULT_IDLE_SECONDS);
  popup->SetText("You lost permission to access!", "Please re-connect later.");
  OpenPopup(DLG_PERMISSION_LOST, PopupSlot::Message, std::move(popup));
}

void CMarovinView::OnCommonModeBit() {
  CSystemData* sd = Store();
  const bool mirror = sd->GetCommonSetupBit(CM_SYSTEM, 0) != 0;
  const bool both = mirror && sd->IsPreviewOn();
  // In mirror mode the preview holds for both engines, so a preview that is on for one is extended
  // to both. OnPreviewBit keeps the same rule when the preview changes while mirroring is on.
  if (both) sd->SetConsoleSetupByte(CS_PREVIEW, CS_PREVIEW_BOTH, 0);
  m_ClockMonitor.RefreshClockLines();
  // With the simulation answering, the units are reconciled here. Otherwise its block list is sent
  // when mirror and preview are both on; with either off, the clock lines and the page are all
  // that change.
  if (sd->IsVirtualCmuActive()) {
    ReevaluateUnits(sd->GetSelectedEngine());
  } else if (both) {
    SendSimulationBlockList(kBlockListMode);
  }
  RefreshCurrentPage();
}

// ---- Console Setup ----------------------------------------------------------------------

void CMarovinView::OnConsoleSetupData(ui::WPARAM first, ui::LPARAM length) {
  CSystemData* sd = Store();
  const int end = static_cast<int>(first) + static_cast<int>(length);
  // One write can span several of these addresses, so each is handled in rising order, as if it
  // had been written alone.
  for (int a = static_cast<int>(first); a < end; ++a) {
    switch (a) {
      case CS_SELECTED_SCENE:
        for (int flag : kScenePopupFlags) {
          // One dialog flag holds at a time, so the loop ends at the first match. The flag is
          // cleared after the close because the popup's owner handles the result during
          // CloseTopPopup and may still need it.
          if (sd->DialogFlag == flag) {
            CloseTopPopup(0);
            sd->DialogFlag = DLG_NONE;
            break;
          }
        }
        break;
      case CS_CURRENT_SCENE:
        // Lifts the mask of a recall that has now arrived: a scene recall when the simulation
        // answers or in preview, a recall from the scene page while offline. In other states the
        // mask stays for another event to end.
        if ((m_nMaskReason == MASK_SCENE_RECALL && (sd->IsVirtualCmuActive() || sd->IsPreviewOn())) ||
            (m_nMaskReason == MASK_SCENE_PAGE && sd->m_bOffline))
          SetWindowMask(1, 0);
        break;
      case CS_CONSOLE_NUMBER: sd->RefreshAfterDataChange(0); break;
      // Without force, writing the number of the function already shown does not rebuild it.
      case CS_FUNCTION: ChangeFunction(false); break;
      case CS_SELECTED_ENGINE: OnSelectedEngineChange(); break;
      case CS_SELECTED_INPUT:
        // The slot counts only while DialogFlag names it, so both are tested. The page is told as
        // well, since it stays visible under the popup.
        if (sd->DialogFlag == DLG_SELECT && Popup(PopupSlot::Select))
          Popup(PopupSlot::Select)->SendMessage(WMU_SEL_INPUT_CHANNEL, static_cast<ui::WPARAM>(sd->GetConsoleSetupByte(a, 0)), 0);
        SendToPage(WMU_SEL_INPUT_CHANNEL, static_cast<ui::WPARAM>(sd->GetConsoleSetupByte(a, 0)), 0);
        break;
      case CS_SELECTED_OUTPUT:
        if (sd->DialogFlag == DLG_SELECT && Popup(PopupSlot::Select))
          Popup(PopupSlot::Select)->SendMessage(WMU_SEL_OUTPUT_CHANNEL, static_cast<ui::WPARAM>(sd->GetConsoleSetupByte(a, 0)), 0);
        SendToPage(WMU_SEL_OUTPUT_CHANNEL, static_cast<ui::WPARAM>(sd->GetConsoleSetupByte(a, 0)), 0);
        break;
      case CS_REMOTE_TYPE:
        if (sd->GetConsoleSetupByte(CS_REMOTE_TYPE, 0) == RS422_FORMAT_IN_USE) CFUserDefine::ClearKeysFor(ASSIGN_UNIT_CONSOLE);
        break;
      default:
        // Each function has its own page byte; with function 5 shown, only CS_FUNCTION_PAGE + 5
        // turns a page. The range test also keeps the -1 of a view without a function from
        // matching the byte before the block.
        if (m_nFunctionNo >= 0 && m_nFunctionNo < FUNCTION_COUNT && a == CS_FUNCTION_PAGE + m_nFunctionNo)
          m_PageTab.SelectPage(sd->GetConsoleSetupByte(a, 0));
        break;
    }
    // These two are words: the extra step passes over the second byte, so it is not taken for an
    // address of its own.
    for (int word : kCsWords)
      if (a == word) ++a;
  }
}

void CMarovinView::ReevaluateUnits(int engine) {
  // The first slot whose unit no longer agrees is asked about at once.
  const int slot = ReconcileEngineUnits(engine, kUnitReportFirst, kUnitReportLength, kReconcileAgain);
  // The slot number counts inputs first, then outputs. The division gives the side (0 input, 1
  // output) and the remainder the unit on that side, so slot INPUT_UNIT_SLOTS becomes side 1, unit
  // 0. A negative slot means that no question is open.
  if (slot >= 0) OnUnitState(static_cast<ui::WPARAM>(slot / INPUT_UNIT_SLOTS), slot % INPUT_UNIT_SLOTS);
}

void CMarovinView::OnSelectedEngineChange() {
  CSystemData* sd = Store();
  const int e = sd->GetSelectedEngine();
  // Offline, or linked other than as the console's PC, nothing has to be fetched: the units are
  // compared with what is already held. The rest of the method is for the console's PC online.
  if (sd->m_bOffline || sd->m_byOwnId != LINK_ID_PC_CONSOLE) {
    ReevaluateUnits(e);
    if (sd->m_bOffline) m_ClockMonitor.RestoreClockMaster();
    return;
  }
  if (sd->IsPreviewOn()) {
    VirtualCmu& cmu = ProgramVirtualCmu();
    // One lock spans both calls: the simulation must have taken over the new engine index before
    // the block list goes out, with nothing between them.
    auto lock = cmu.Lock();
    VirtualCmuSyncEngineIndex(cmu);
    VirtualCmuSendBlockList(cmu, kBlockListEngine);
  }
  // Set before the request, so the state is in place when the answer arrives.
  sd->m_nSyncState = SYNC_ENGINE_SETUP_READ;
  sd->RequestAreaData(sd->EngineArea(AREA_ENGINE_SETUP, e), 0, kEngineSetupSize, LINK_ID_DEFAULT, false);
}

void CMarovinView::OnConsoleSetupBit(ui::WPARAM address, ui::LPARAM info, int console) {
  CSystemData* sd = Store();
  const int a = static_cast<int>(address);
  const auto* bits = reinterpret_cast<const BitChangeInfo*>(info);
  // The preview is followed from console A's setup alone, and just for the selected engine's bit.
  // The name mode below is followed for either console.
  if (console == 0 && a == CS_PREVIEW && ChangeNamesBit(bits, sd->GetSelectedEngine())) OnPreviewBit();
  // Either way the name mode goes, every bound channel name shows the other text.
  if (a == CS_NAME_MODE && ChangeNamesBit(bits, CS_NAME_MODE_BIT)) SendNames(kPortBoundNames, kAnyIndex);
  if (a == CS_TWO_TRACK_IN || a == CS_TWO_TRACK_IN + 1 || a == CS_DIGITAL_TWO_TRACK_IN)
    m_ClockMonitor.SetStatusHoldOff(kStatusHoldOffMs);
  if (a == CS_DIGITAL_TWO_TRACK_IN) m_ClockMonitor.RefreshClockLines();
}

// The console released the engine to the PC: the PC reads the engine's setup again.
void CMarovinView::OnPreviewBit() {
  CSystemData* sd = Store();
  const bool preview = sd->IsPreviewOn();
  const bool mirror = sd->GetCommonSetupBit(CM_SYSTEM, 0) != 0;
  if (!preview && !sd->m_bOffline) {
    // Enable 0 sets the mask. It covers the reload started below, during which the engine's data
    // on the screen is not yet complete.
    SetWindowMask(0, MASK_ENGINE_RELEASED);
    // The reload this starts reconciles the units and checks the libraries at its end.
    if (sd->IsVirtualCmuActive()) sd->m_bReloadUnitsCheck = 1;
    SendMessage(WMU_SETUP_PHASE, 1, 1);
    sd->m_nSyncState = SYNC_RELOAD_SETUP;
    sd->SendEventByte(kEngineReleasedEvent, 1);
    const uint8_t flags = sd->m_byLinkFlags;
    // Engine B is read only when the link goes to an engine and B is selected; in all other cases
    // the index is 0, also when B is selected without LINK_FLAG_ENGINE.
    const int engine = (flags & LINK_FLAG_ENGINE) && sd->GetSelectedEngine() == 1 ? 1 : 0;
    // The 15 second limit is armed before the first area is requested, so it also covers that
    // request.
    sd->SetAnswerTimeout(true, kEngineSetupAnswerMs);
    StartReloadArea(*sd, sd->EngineArea(AREA_ENGINE_SETUP, engine));
  }
  if (preview && mirror && !sd->IsVirtualCmuActive()) sd->SetConsoleSetupByte(CS_PREVIEW, CS_PREVIEW_BOTH, 0);
}

// ---- Console and Engine Status ----------------------------------------------------------

void CMarovinView::OnEngineLineBit(int engine) {
  CSystemData* sd = Store();
  if (engine != 0 && engine != 1) return;
  const int down = sd->GetConsoleStatusBit(CST_LINK_DOWN, engine, 0);
  // A line that has come up brings no data by itself, so the engine's whole status image is
  // requested. A line that has gone down resets the image instead; with the simulation active that
  // happens only while connecting.
  if (!sd->IsVirtualCmuActive() && !down) {
    sd->m_nSyncState = SYNC_ENGINE_STATUS_READ;
    sd->RequestAreaData(sd->EngineArea(AREA_ENGINE_STATUS, engine), 0, int(ENGINE_STATUS_IMAGE_SIZE), LINK_ID_DEFAULT,
                        false);
  } else if (down && (!sd->IsVirtualCmuActive() || sd->m_bConnecting)) {
    // Held just for the write to the image, which other threads may read.
    std::lock_guard lock(sd->m_csImages);
    InitEngineStatusImage(sd->m_abyEngineStatus[engine]);
  }
}

void CMarovinView::OnEngineStatusData(int engine, ui::WPARAM w, ui::LPARAM l) {
  CSystemData* sd = Store();
  const ui::UINT raw = engine ? WMU_AREA_ENGINE_STATUS_B : WMU_AREA_ENGINE_STATUS_A;
  if (m_nFunctionNo == kSystemConnectionFunction && m_PageTab.GetCurrentPage()) {
    SendToPage(raw, w, l);
  } else if (engine == sd->GetSelectedEngine()) {
    // The top window gets the selected engine's data under the neutral message number; data of the
    // other engine goes to no page here, though the clock and the top bar below still take it.
    SendToTopWindow(WMU_AREA_ENGINE_STATUS, w, l);
  }
  if (m_PageTab.GetCurrentPage()) {
    m_ClockMonitor.RefreshClockLines();
    m_ClockMonitor.OnClockDataChanged();
  }
  if (Covers(w, l, EST_LINK_LOST) && !sd->m_bOffline && sd->m_byOwnId == LINK_ID_PC_ENGINE &&
      sd->GetEngineStatusWord(EST_LINK_LOST, engine) == 1 && IsCreated())
    SendMessage(WMU_LINK_ERROR, kLinkTimeOut, 0);
  if (engine == 0 && Covers(w, l, kEsCascadeLine)) OnCascadeLine();
  if (Covers(w, l, EST_CONSOLE_ATTACHED)) {
    {
      // Both images hold the same word: the other engine's copy follows under the store's lock.
      std::lock_guard lock(sd->m_csImages);
      sd->m_abyEngineStatus[1 - engine][EST_CONSOLE_ATTACHED] = sd->m_abyEngineStatus[engine][EST_CONSOLE_ATTACHED];
      sd->m_abyEngineStatus[1 - engine][EST_CONSOLE_ATTACHED + 1] = sd->m_abyEngineStatus[engine][EST_CONSOLE_ATTACHED + 1];
    }
    // Outside the lock, since it sends messages and loads libraries. It reads the attached word
    // without naming an engine, which works because both copies agree by now.
    CheckEngineTakeOver();
  }
  if (engine == 0 && sd->IsVirtualCmuActive() && Touches(w, l, STATUS_SLOT_LINK, kEsSlotLinksLast)) {
    // The inclusive end of the part of the write that lies in the slot links; the loop's start is
    // clipped in the same way.
    const int last = std::min(static_cast<int>(w + static_cast<ui::WPARAM>(l)) - 1, kEsSlotLinksLast);
    for (int a = std::max(static_cast<int>(w), STATUS_SLOT_LINK); a <= last; ++a) {
      // Two bytes belong to a slot, so offsets 4 and 5 both give slot 2.
      const int slot = (a - STATUS_SLOT_LINK) / 2;
      const int reported = sd->GetEngineStatusWord(STATUS_SLOT_LINK + 2 * slot, 0) & 0xFF;
      const bool output = slot >= INPUT_UNIT_SLOTS;
      const int unit = output ? slot - INPUT_UNIT_SLOTS : slot;
      const int configured = MarkUnitTypeUsable(output ? GetOutputUnitType(unit) : GetInputUnitType(unit), slot,
                                                sd->GetSelectedEngine());
      // A value below UNIT_TYPE_NONE means a unit is reported in the slot. If it differs from the
      // type set up, the setup's type is written again, so the setup wins over the simulation's
      // report.
      if (reported < UNIT_TYPE_NONE && configured != reported) {
        if (output) {
          SetOutputUnitType(unit, configured);
        } else {
          SetInputUnitType(slot, configured);
        }
      }
    }
  }
  m_TopBar.OnEngineStatusData(engine, w, l);
}

void CMarovinView::OnCascadeLine() {
  CSystemData* sd = Store();
  // A word of 0 means the cascade line is gone. The message appears only with the simulation
  // active, engine A selected and no dialog open that outranks it.
  if (!sd->IsVirtualCmuActive() || sd->GetEngineStatusWord(kEsCascadeLine, 0) != 0 || sd->GetSelectedEngine() != 0 ||
      !MayOpenOver(sd->DialogFlag, DLG_CASCADE_LINE_LOST))
    return;
  CloseAllPopups();
  auto popup = std::make_unique<CPMessage>(kErrorPopupRect, this, "ERROR", MESSAGE_WARNING_OK, POPUP_DEFAULT_IDLE_SECONDS);
  popup->SetText("CASCADE I/O LINE DISCONNECTED!", "");
  OpenPopup(DLG_CASCADE_LINE_LOST, PopupSlot::Message, std::move(popup));
}

void CMarovinView::CheckEngineTakeOver() {
  CSystemData* sd = Store();
  const int w = sd->GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1);
  const uint8_t flags = sd->m_byLinkFlags;
  // A console is attached. For a PC linked to an engine that did not know of one, this ends the
  // link with an error; if the flag was already set, nothing is new.
  if (w != 0) {
    if ((flags & LINK_FLAG_ENGINE) && !(flags & LINK_FLAG_CONSOLE_ATTACHED)) {
      sd->m_nTransferResult = TRANSFER_CAUSE_CONSOLE_ATTACHED;
      SendMessage(WMU_LINK_ERROR, kLinkConsoleConnected, 0);
    }
    return;
  }
  GetSkinHost().m_bOperationBusy = 1;
  // Stored before the branch, so the refusal during a connection attempt carries the cause too.
  sd->m_nTransferResult = TRANSFER_CAUSE_NO_CONSOLE;
  if (sd->m_bConnecting) {
    SendMessage(WMU_LINK_REFUSED, kRefusedNoConsole, 0);
    return;
  }
  // The screen stays busy while the take-over masks it: lifting that mask ends both.
  m_bTakeOverBusy = true;
  SetWindowMask(0, MASK_NO_CONSOLE);
  // The PC serves the engine alone from here: its images go to the simulation with the reset.
  sd->ResetTransientState(kTakeOverResetMode);
  // A download that replaced the library memory left it half the console's: the PC's own
  // libraries and setups come back, as on going offline.
  if (sd->m_bLibraryMemoryReplaced) {
    // The libraries are loaded first and the setup backups restored after the flag is cleared, so
    // a later take-over does not replace the memory again.
    DataFileSlot::Get().LoadLibraryMemory(*sd);
    sd->m_bLibraryMemoryReplaced = 0;
    DataFileSlot::Get().RestoreSetupBackups(*sd, kTakeOverBackupMode);
  }
  // Skipped when the link was already to an engine without a console. With both flags set it runs:
  // the four memories are marked modified, the console flag is dropped and the clock timer starts.
  // `flags` is the copy read at the top, before the reset.
  if (!((flags & LINK_FLAG_ENGINE) && !(flags & LINK_FLAG_CONSOLE_ATTACHED))) {
    for (int memory : {MEMORY_SCENE, MEMORY_UNIT, MEMORY_PATCH, MEMORY_NAME}) SetCurrentDataModified(memory, 1);
    sd->m_byLinkFlags = static_cast<uint8_t>(flags & ~LINK_FLAG_CONSOLE_ATTACHED);
    m_ClockMonitor.StartClockTimer();
    m_ClockMonitor.SetClockHoldOff(kTakeOverHoldOffMs);
  }
  // The cause is cleared once the reset and the restoring are done.
  sd->m_nTransferResult = 0;
  sd->SendEventByte(kTakeOverEvent, kTakeOverValue);
}

// The console's events (area 48): what each event number does. Events that need a data
// exchange of their own are queued in the pending-event ring; everything the view must do
// is asked for by message.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/io/port_lists.h"
#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/store/dialog_flags.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/view_messages.h"
#include "data/sync/console_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/sync_tables.h"
#include "platform/sys/tick.h"

// Carries out the numbered events that arrive over the console link. EventProc switches on the
// event number, checks the operation, length and connection state the case depends on, then acts
// at once, posts a message to the view or queues the event. Queued events go through
// InsertPendingEvent with the sync state of the data exchange they need. The case for setup
// progress starts the next one when the progress display closes. Many cases split on whether the
// simulation (IsVirtualCmuActive) or a real link is in use, because the simulation has already
// applied a change that otherwise must be reloaded.
uint8_t gabyCueRecords[CUE_RECORDS_SIZE] = {};
// Non-zero jog bytes seen since the last one was forwarded. It keeps its value between calls, so
// the four that make up a forward may come from widely spaced events.
int32_t gnJogCount = 0;

namespace {

// Scene key (event 0): bit 6 pressed, bits 0-2 the key.
constexpr uint8_t kKeyPressed = 0x40;
constexpr int kKeyMask = 0x07;
constexpr int kKeyStore = 1;
constexpr int kKeyRecallNext = 2;
constexpr int kMessageCannotStore = 32;
constexpr int kMessageTimeCodeActive = 38;

// Console Setup A, TC Event and Engine Setup addresses.
constexpr int kPairLockInputs = 133;
constexpr int kPairLockOutputs = 139;
constexpr int kPairLockBit = 2;
constexpr int kTcRunningBit = 7;
constexpr int kTcArmedBit = 5;

// Masks of the view (SetWindowMask reasons).
constexpr int kMaskChecksum = 4;

// Event 284.
constexpr uint8_t kStepUp = 0x01;
constexpr uint8_t kStepDown = 0x02;
constexpr uint8_t kKeyBits = 0x7F;
constexpr int kShiftShift = 7;
constexpr int kJogForwardEvery = 4;

// Event 298: error kinds 1-4 are the MIDI messages 13-16.
constexpr int kIoErrorMask = 0x0F;
constexpr int kIoErrorMidiLast = 4;
constexpr int kIoErrorMessageOffset = 12;
constexpr int kIoLedError = 2;
constexpr int kIoLedActivity = 0;

// Console messages.
constexpr uint8_t kWithdrawAll = 0xFF;
// Set on top of a message code to withdraw it. 0xFF carries this bit too, so the whole byte has to
// be compared with kWithdrawAll before the low seven bits are taken as a code.
constexpr uint8_t kWithdrawBit = 0x80;
constexpr int kCodeMask = 0x7F;
constexpr int kTextMax = 63;
constexpr int kCodesUnmasking[] = {4, 5, 33};
constexpr int kTimeCodeFirst = 17, kTimeCodeLast = 18;
constexpr int kSyncFirst = 25, kSyncLast = 28;
constexpr const char* kIllegalCodeText = "!!! ILLEGAL ERROR CODE [%d] !!!";

// Event 288.
constexpr int kRecallMidi = 0;
constexpr int kRecallCascade = 2;
constexpr int kRecallUndo = 3;
constexpr int kRecallEffect = 1;
constexpr int kRecallUndoWord = 0xFFFF;

// Channel-block events: kinds of event 413.
constexpr int kBlockScene = 5;
constexpr int kBlockEngine = 4;
constexpr int kBlockNameFirst = 11;
constexpr int kBlockNameLast = 12;
constexpr int kSideBit = 0x80;
constexpr int kChannelMask = 0x7F;
constexpr int kPopupsClosedByPairing[] = {2, 3, 5, 25};
constexpr int kUserKeyKinds[] = {2, 3};
constexpr int kUserKeyCount = 8;

constexpr uint32_t kEngineStatusReloadWaitMs = 1000;

}  // namespace

// Null or empty data is dropped here, which is why the cases below read data[0] without a check. A
// case that reads further bytes must test the length itself.
void CSystemData::EventProc(int operation, int event, const uint8_t* data, int length) {
  if (!data || length <= 0) return;
  const bool preview = IsPreviewOn();
  const bool view = m_pView.load() != nullptr;
  // The ring keeps the first two data bytes of a queued event.
  const uint8_t firstTwo[2] = {data[0], length > 1 ? data[1] : uint8_t{0}};

  switch (event) {
    case EVT_SCENE_KEY: {
      // Only a bit write with the pressed bit set counts, and only with a view attached. For
      // example 0x41 is key 1 going down, while 0x01 is its release and is ignored.
      if (operation != LINK_OP_BIT || !(data[0] & kKeyPressed) || !view) return;
      const int key = data[0] & kKeyMask;
      // A refused store only shows its message. The other keys also send EVT_SCENE_KEY_REFUSED
      // back.
      if (SceneRequestRefused()) {
        ShowViewMessage(key == kKeyStore ? kMessageCannotStore : MESSAGE_CANNOT_RECALL);
        if (key != kKeyStore) SendEventByte(EVT_SCENE_KEY_REFUSED, 0);
        return;
      }
      // Keys 0 and 2 recall, key 1 stores, and 3 to 7 fall through without effect.
      if (key == 0 || key == kKeyRecallNext) {
        // In preview on a real link with the confirm bit set, the recall goes out as a transfer:
        // the two bytes of the selected scene number are sent and the sync state records that a
        // recall is under way. In the other cases the view decides, with the key number telling it
        // which recall was asked for.
        if (!IsVirtualCmuActive() && preview && GetConsoleSetupBit(CS_RECALL_CONFIRM, 1, 0)) {
          m_nSyncState = SYNC_SCENE_RECALL;
          SendAreaData(GetTransferArea(), TRANSFER_SCENE_RECALL_ADDRESS, m_abyConsoleSetup[0] + CS_SELECTED_SCENE, 2,
                       LINK_OP_DATA, TRANSFER_SOURCE_ID);
        } else {
          SendToView(WMU_SCENE_RECALL, static_cast<plat::WPARAM>(key), 0);
        }
      } else if (key == kKeyStore) {
        if (!GetTcEventBit(0, kTcRunningBit) && !GetTcEventBit(0, kTcArmedBit)) {
          SendToView(WMU_SCENE_STORE, 0, 0);
        } else {
          ShowMessage(kMessageTimeCodeActive);
        }
      }
      return;
    }
    case EVT_SUM_ERR:
      if (m_bOffline || length < 2) return;
      RequestView({ViewOp::SetWindowMask, 0, kMaskChecksum});
      // The received word is echoed back, then the state and the answer timeout are set together
      // so that a missing reply does not leave the dialogue waiting for ever.
      SendEventWord(EVT_SUM_ERR, BigEndianWord(data));
      m_nSyncState = SYNC_UPLOAD_DIALOGUE;
      SetAnswerTimeout(true, SyncTimeoutTable[TIMEOUT_RELOAD].milliseconds);
      return;
    case EVT_POPUPS_CLOSED:
      // DialogFlag is cleared together with the busy flags, since later events compare it to
      // decide whether a popup has to be closed.
      m_bPopupOpen = 0;
      m_bSceneBusy = 0;
      DialogFlag = 0;
      RequestView({ViewOp::ClearOperationBusy});
      return;
    case EVT_SCENE_KEY_REFUSED:
      m_nSyncState = SYNC_IDLE;
      PostLinkMode(1, 0);
      // The reconciliation stands first in the condition so that it runs even with no view
      // attached; only the message depends on the view.
      if (ReconcileEngineUnits(GetSelectedEngine(), STATUS_SLOT_RECORD, 0, 0) != -1 && view) {
        SendToView(WMU_UNIT_STATE, 0, 0);
      }
      return;
    case EVT_INIT_REQ: OnInitReqEvent(data, length); return;
    case EVT_ACCEPTED_8:
    case EVT_ACCEPTED_10:
    case EVT_ACCEPTED_26:
    case EVT_TRANSFER_NOTICE: return;   // accepted, nothing to do
    case EVT_PAIR_QUERY:
      if (length >= 2) AnswerPairQuery(data[0], data[1]);
      return;
    case EVT_PING: SendEventByte(EVT_PING_ANSWER, 0); return;
    case EVT_UPLOAD_STEP: {
      // Steps 0 and 4 are the only ones acted on.
      if (data[0] != 0 && data[0] != 4) return;
      for (int kind = 0; kind < 3; ++kind) {
        // The view is asked about three link kinds for the selected scene; an answer of 2 for one
        // of them is enough to mark the current scene as modified.
        if (RequestView({ViewOp::GetSceneLinkState, GetConsoleSetupWord(CS_SELECTED_SCENE, 0), kind}) == 2) {
          StoreStateSlot::Get().SetCurrentDataModified(*this, MEMORY_SCENE);
        }
      }
      if (preview) {
        OnEvent19Preview();
      } else {
        RequestView({ViewOp::RefreshSceneIndicators});
      }
      RecomputeEffectTapSums(*this);
      RefreshAfterDataChange(0);
      return;
    }
    case EVT_ENGINE_STATUS_RELOAD:
      // This blocks the calling thread for a full second before the status image is requested, so
      // nothing else is handled on that thread meanwhile.
      plat::SleepMs(kEngineStatusReloadWaitMs);
      RequestAreaData(AREA_ENGINE_STATUS, 0, static_cast<int>(ENGINE_STATUS_IMAGE_SIZE), LINK_ID_DEFAULT, false);
      return;
    case EVT_SETUP_CHANGED:
      // With the engine alone, or with the simulation in its offline state, no reload is queued
      // and only the window mask is changed.
      if (IsEngineOnly(*this) || (IsVirtualCmuActive() && m_nSyncState == SYNC_OFFLINE)) {
        RequestView({ViewOp::SetWindowMask, 1, 0});
      } else {
        InsertPendingEvent(EVT_SETUP_CHANGED, SYNC_RELOAD_SETUP, firstTwo);
      }
      return;
    case EVT_SCENE_RECALLED:
      if (view) SendToView(WMU_SCENE_RECALL, 1, 0);
      return;
    case EVT_CONNECT_ENDED:
      if (DialogFlag == DLG_CONNECTION) RequestView({ViewOp::CloseTopPopup});
      return;
    case EVT_CHECKSUM:
      // The word in the request is the number of bytes wanted in the answer, not a checksum to
      // compare.
      if (operation == LINK_OP_REQUEST && length >= 2) SendChecksumAnswer(EVT_CHECKSUM, BigEndianWord(data));
      return;
    case EVT_PANEL_KEYS: {
      if (data[0] & (kStepUp | kStepDown)) {
        // Up wins when both step bits are set. The values 1 and 0 are the up and down directions
        // of StepSceneNumber.
        const int direction = (data[0] & kStepUp) ? 1 : 0;
        SetConsoleSetupWord(CS_SELECTED_SCENE, StepSceneNumber(GetConsoleSetupWord(CS_SELECTED_SCENE, 0), direction), 0);
      }
      if (length >= 2 && (data[1] & kKeyBits)) {
        // The lowest set bit names the key, and the test above guarantees that the loop finds one.
        // Example: 0x84 gives key 2 with shift 1, because bit 7 is the shift and is left out of
        // the search.
        int key = 0;
        while (!((data[1] >> key) & 1)) ++key;
        SendToView(WMU_KEY, static_cast<plat::WPARAM>(key), data[1] >> kShiftShift);
      }
      // The count goes up only for a non-zero jog byte, since the tests before it short-circuit.
      // Every fourth such byte is forwarded with its own value, not the sum of the four. It is
      // signed, so 0xFF is sent as -1.
      if (length >= 3 && data[2] != 0 && ++gnJogCount >= kJogForwardEvery) {
        const auto steps = static_cast<intptr_t>(static_cast<int8_t>(data[2]));
        SendToView(WMU_JOG, static_cast<plat::WPARAM>(steps), data[1] >> kShiftShift);
        gnJogCount = 0;
      }
      return;
    }
    case EVT_PGMEFF_RCL: {
      // Remote recalls are obeyed only when the engine is used without a console and no connection
      // is being made. Four bytes are needed because both the rack and entry pair and the scene
      // word lie in bytes 2 and 3.
      if (m_bConnecting || !IsEngineOnly(*this) || length < 4) return;
      if (data[0] == kRecallMidi) {
        if (m_bMidiBusy) return;
        if (data[1] == kRecallEffect) {
          RecallEffectLibraryToRack(data[2], data[3]);
        } else if (data[1] == 0) {
          OnRemoteSceneRecall(data, length);
        }
      } else if (data[0] == kRecallCascade || data[0] == kRecallUndo) {
        // While MIDI is busy a cascade or undo recall is answered with a refusal, except when its
        // word is 0xFFFF, which is dropped silently.
        if (!m_bMidiBusy) {
          OnRemoteSceneRecall(data, length);
        } else if (BigEndianWord(data + 2) != kRecallUndoWord) {
          SendEventByte(EVT_CASCADE_REFUSED, 0);
        }
      }
      return;
    }
    case EVT_IO_ERROR: {
      if (m_bConnecting || !IsEngineOnly(*this)) return;
      const int kind = data[0] & kIoErrorMask;
      // Kind 0 only lights the error LED, kinds 1 to 4 show a message, and 5 to 15 are ignored.
      if (kind == 0) {
        RequestView({ViewOp::SetIoLedTimer, kIoLedError, 1});
      } else if (kind <= kIoErrorMidiLast) {
        ShowMessage(kind + kIoErrorMessageOffset);
      }
      return;
    }
    case EVT_TAP_TEMPO:
      if (length >= 2) RequestView({ViewOp::ApplyTapTempo, BigEndianWord(data) & TAP_INTERVAL_MASK});
      return;
    case EVT_IO_ACTIVITY:
      if (!m_bConnecting && IsEngineOnly(*this)) RequestView({ViewOp::SetIoLedTimer, kIoLedActivity, 1});
      return;
    case EVT_WRAPPED_WRITE: OnWrappedWrite(data, length); return;
    case EVT_PAIR_CHANGED:
    case EVT_PAIR_RELEASED:
    case EVT_CHANNEL_BLOCK:
    case EVT_CHANNEL_CHANGED:
    case EVT_PATCH_CHANGED: {
      if (length < 2) {
        // The simulation's answer to a bulk change (a surround mode, a send operation) names
        // no channel: no pairing changed, but the page shows data the answer replaced.
        if (event == EVT_CHANNEL_BLOCK && view && IsVirtualCmuActive() && !m_bConnecting &&
            RequestView({ViewOp::PopupDepth}) == 0)
          RequestView({ViewOp::RefreshCurrentPage});
        return;
      }
      const int kind = data[0];
      if (event == EVT_PATCH_CHANGED) RecountOutputPatchUse();
      // A block of kind 12 changes names without touching the scene, so it marks only the name
      // memory below. Kind 11 marks both.
      if (event != EVT_CHANNEL_BLOCK || kind != kBlockNameLast) StoreStateSlot::Get().SetCurrentDataModified(*this, MEMORY_SCENE);
      if (event == EVT_CHANNEL_BLOCK && (kind == kBlockNameFirst || kind == kBlockNameLast)) {
        StoreStateSlot::Get().SetCurrentDataModified(*this, MEMORY_NAME);
      }
      if (event == EVT_PATCH_CHANGED) {
        StoreStateSlot::Get().SetCurrentDataModified(*this, MEMORY_PATCH);
        StoreStateSlot::Get().SetCurrentDataModified(*this, MEMORY_NAME);
      }
      // With a real link, or while connecting, the changed data still has to be fetched, so the
      // event is queued with the state that reloads the matching part. Block kinds other than 4,
      // 5, 11 and 12 queue nothing, though the scene has been marked as modified by then.
      if (!IsVirtualCmuActive() || m_bConnecting) {
        int state = SYNC_RELOAD_CHANNEL;
        if (event == EVT_PATCH_CHANGED) state = SYNC_RELOAD_COMMON;
        if (event == EVT_CHANNEL_BLOCK) {
          if (kind == kBlockEngine) state = SYNC_RELOAD_BLOCK;
          else if (kind == kBlockScene) state = SYNC_RELOAD_SCENE;
          else if (kind == kBlockNameFirst || kind == kBlockNameLast) state = SYNC_RELOAD_NAME;
          else return;
        }
        InsertPendingEvent(event, state, firstTwo);
        return;
      }
      // The simulation has applied the change already: bring the view up to date.
      const int outputSide = (data[1] & kSideBit) ? 1 : 0;
      // Bit 7 of the second byte is the side and the rest the channel: 0x85 is channel 5 on the
      // output side.
      const int channel = data[1] & kChannelMask;
      SyncServiceSlot::Get().RemoteNotePairing(*this, outputSide, channel);
      RequestView({ViewOp::RefreshPairLamp});
      for (int keyKind : kUserKeyKinds) RequestView({ViewOp::RefreshUserKeyStates, keyKind, 0, kUserKeyCount});
      if (!preview) RequestView({ViewOp::RefreshSceneIndicators});
      // A popup listed as depending on pairing is closed rather than refreshed. With some other
      // popup open the page beneath is left alone, and it is redrawn only when no popup is open.
      if (OneOf(kPopupsClosedByPairing, DialogFlag)) {
        RequestView({ViewOp::CloseTopPopup});
      } else if (RequestView({ViewOp::PopupDepth}) == 0) {
        RequestView({ViewOp::RefreshCurrentPage});
      }
      if (event != EVT_CHANNEL_BLOCK) NotifyPairingChanged(static_cast<plat::WPARAM>(outputSide), channel);
      if (event == EVT_PAIR_RELEASED) {
        SetConsoleSetupBit(outputSide ? kPairLockOutputs : kPairLockInputs, kPairLockBit, 1, 0);
      }
      return;
    }
    case EVENT_MEMORY_BLOCK_FIRST:
    case EVENT_MEMORY_BLOCK_FIRST + 1:
    case EVENT_MEMORY_BLOCK_FIRST + 2:
    case EVENT_MEMORY_BLOCK_LAST: OnConsoleMemoryBlock(event, data, length); return;
    case EVT_CONSOLE_MESSAGE:
    case EVT_CONSOLE_TEXT: {
      if (m_bConnecting) return;
      const int code = data[0] & kCodeMask;
      const bool legal = code < CONSOLE_MESSAGE_COUNT;
      char illegal[48];
      // Formatted up front because both the log and the view branch may need it. The code is at
      // most 127, so the text fits the buffer.
      std::snprintf(illegal, sizeof illegal, kIllegalCodeText, code);
      std::string text;
      if (event == EVT_CONSOLE_TEXT) {
        // The text on the link has no terminator, so its length comes from the event, less the
        // code byte and limited to 63. An event of one byte gives an empty text.
        text.assign(reinterpret_cast<const char*>(data + 1), static_cast<size_t>(std::min(length - 1, kTextMax)));
      }
      // 0xFF withdraws everything. Otherwise the top bit withdraws a legal code only, so 0x85
      // withdraws message 5, while an illegal code with that bit set is still reported as illegal.
      const bool withdraw = data[0] == kWithdrawAll || (legal && (data[0] & kWithdrawBit));
      // Without a view, messages go to the error log instead, and a withdrawal has nothing to act
      // on.
      if (!view) {
        if (withdraw) return;
        const char* line = !legal ? illegal : event == EVT_CONSOLE_TEXT ? text.c_str() : ConsoleMessageText(code);
        if (line[0] != '\0') m_ErrorLog.LogOut("%s", line);
        return;
      }
      if (withdraw) {
        NotifyViewLink(data[0] == kWithdrawAll ? kWithdrawAll : code);
      } else if (!legal) {
        ShowViewMessage(0, illegal);
      } else if (event == EVT_CONSOLE_MESSAGE) {
        const bool filtered =
            code >= kTimeCodeFirst && code <= kTimeCodeLast && !GetConsoleSetupBit(CS_MESSAGE_FILTER, 0, 0);
        if (!filtered) ShowViewMessage(code);
        // These codes lift the window mask whether or not their message was shown.
        if (OneOf(kCodesUnmasking, code)) RequestView({ViewOp::SetWindowMask, 1, 0});
      } else {
        const bool filtered = code >= kSyncFirst && code <= kSyncLast && !GetConsoleSetupBit(CS_MESSAGE_FILTER, 1, 0);
        if (!filtered) ShowViewMessage(code, text.c_str());
      }
      return;
    }
    case EVT_MIDI_TABLES:
      SyncServiceSlot::Get().BuildDefaultMidiTables(*this);
      RefreshAfterDataChange(0);
      return;
    case EVT_ENGINE_CONNECT_ANSWER: OnConnectAnswer(data[0]); return;
    case EVT_SETUP_PROGRESS_ALT:
    case EVT_SETUP_PROGRESS: {
      // While offline, progress matters only during an upload or a download.
      if (m_bOffline && !m_bUpload && !m_bDownload) return;
      if (!view) return;
      SendToView(WMU_SETUP_PROGRESS, data[0], 0);
      bool pending = false;
      {
        // The lock covers just the read of the count and is released before the view is asked or
        // StartPendingEvent runs.
        std::lock_guard lock(m_csEvent);
        pending = m_PendingEvents.count > 0;
      }
      if (data[0] == PROGRESS_CLOSE && !RequestView({ViewOp::ProgressSuppressed}) && pending) StartPendingEvent();
      return;
    }
    case EVT_TRANSFER_CONTROL: OnTransferControlEvent(*this, data[0]); return;
    case EVT_LOADING_FILE: OnConsoleLoadingFile(data, length); return;
    case EVT_LIBRARY_CHANGED:
      if (!m_bOffline) InsertPendingEvent(EVT_LIBRARY_CHANGED, SYNC_LIBRARY_UPDATE, firstTwo);
      return;
    case EVT_DIRECTORY_CHANGED:
      if (!m_bOffline) InsertPendingEvent(EVT_DIRECTORY_CHANGED, SYNC_DIRECTORY_UPDATE, firstTwo);
      return;
    case EVT_CONSOLE_WAITING:
      if (!m_bOffline && view) SendToView(WMU_CONSOLE_WAITING, data[0], 0);
      return;
    case EVT_USB_CONNECTED: m_bUsbConnecting = 0; return;
    case EVT_CONSOLE_LOADING: m_byConsoleLoading = data[0]; return;
    case EVT_UNIT_SLOT: OnUnitSlotChanged(data, length); return;
    case EVT_FORWARD: {
      // A complete header must be present before its length field can be read.
      if (m_bMidiBusy || length < static_cast<int>(LINK_HEADER_SIZE)) return;
      const int inner = LinkDataLength(data);
      // The inner message must fit in the bytes received; otherwise the send below would read past
      // the end of the event data.
      if (inner <= 0 || static_cast<int>(LINK_HEADER_SIZE) + inner > length) {
        m_ErrorLog.LogOut("Forward event dropped: count %d, length %d", data[0], length);
        return;
      }
      // Area, address, operation and destination are kept, but the source becomes the default link
      // ID.
      SendAreaData(LinkArea(data), LinkAddress(data), LinkData(data), inner, LinkOperation(data), LINK_ID_DEFAULT,
                   LinkDestId(data));
      return;
    }
    case EVT_CASCADE_WRITE: {
      if (IsVirtualCmuActive()) {
        SendEventStr(EVT_CASCADE_WRITE, data, length);
        return;
      }
      WrappedMessage m;
      if (!ParseWrappedMessage(data, length, &m)) {
        m_ErrorLog.LogOut("Cascade event dropped: length %d", length);
        return;
      }
      const AreaCode base = m.area % AREA_SECOND_OFFSET;
      // Areas repeat at AREA_SECOND_OFFSET, so the remainder gives the same base area for either
      // copy. In preview, writes to areas up to AREA_NAME are ignored in both copies, and event
      // areas are not accepted from a wrapped message at all.
      if (m.area >= AREA_EVENT || (preview && m.area < 2 * AREA_SECOND_OFFSET && base <= AREA_NAME)) return;
      if (m.operation == LINK_OP_DATA) OnAreaDataReceived(m.area, m.address, m.data, m.length);
      if (m.operation == LINK_OP_BIT) OnAreaBitReceived(m.area, m.address, m.data, m.length);
      return;
    }
    case EVT_UNIT_PORT_NAMES: OnUnitPortNames(data, length); return;
    case EVT_CUE_RECORDS:
      // A short block is dropped whole so that the table is never half replaced; bytes beyond the
      // table size are ignored.
      if (length >= CUE_RECORDS_SIZE) {
        std::lock_guard lock(m_csEvent);   // the simulation's cue rules change them too
        std::memcpy(gabyCueRecords, data, CUE_RECORDS_SIZE);
      } else {
        m_ErrorLog.LogOut("Cue records dropped: length %d", length);
      }
      return;
    default:
      // Unknown events only concern the debugger trace, which this build leaves out.
      return;
  }
}

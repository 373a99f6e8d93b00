// The pending-event ring: admission, start and removal of the console events that need a
// data exchange of their own. The ring's fields change only under m_csEvent; the lock is left
// before anything is sent, so the view may call back into the store.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/sync_tables.h"

namespace {

constexpr int kReloadEvents[] = {EVT_SETUP_CHANGED, EVT_PAIR_CHANGED, EVT_PAIR_RELEASED, EVT_CHANNEL_BLOCK,
                                 EVT_CHANNEL_CHANGED, EVT_PATCH_CHANGED};
// The reload events without EVT_SETUP_CHANGED; InsertPendingEvent relies on that difference.
constexpr int kChannelEvents[] = {EVT_PAIR_CHANGED, EVT_PAIR_RELEASED, EVT_CHANNEL_BLOCK, EVT_CHANNEL_CHANGED,
                                  EVT_PATCH_CHANGED};

// Event 404: bit 7 changed on the console, bits 0-6 the library kind - 1.
constexpr uint8_t kLibraryChanged = 0x80;
constexpr int kLibraryKindMask = 0x7F;
constexpr int kLibraryKindLast = 12;
constexpr int kLibraryCopyKindLast = 3;   // kinds whose change copies the scene flags

// Event 406: mode in bits 4-7, scene number in bits 0-1 of byte 0 and byte 1.
constexpr int kDirectoryModeShift = 4;
// Bytes 0x21 0x2C give mode 2 and number 1 * 256 + 44 = 300.
constexpr int kDirectoryHighMask = 0x03;
constexpr int kDirectoryModeLast = 6;

// Engine Setup addresses.
constexpr int kSceneFlagsEngine = 160;

// In these modes the entries from the given number to the last scene are cleared before the
// directory is requested again.
bool IsDirectoryBlankingMode(int mode) { return mode == 2 || mode == 4 || mode == 5 || mode == 6; }

// Display functions that show a unit or patch library, and for the functions with pages the
// pages that do.
constexpr int kPagesPerMask = 8;
struct LibraryPageRule {
  int function;
  bool everyPage;
  uint8_t pageMask;   // bit p: page p shows a library
};
// Function 7 shows a library on pages 0, 1, 4 and 5, function 8 on pages 0, 1 and 3, function 16
// on pages 0, 1, 2 and 4.
constexpr LibraryPageRule kLibraryPages[] = {
    {5, true, 0}, {9, true, 0}, {15, true, 0}, {17, true, 0}, {23, true, 0},
    {7, false, 0b0110011}, {8, false, 0b01011}, {16, false, 0b010111},
};

bool ShowsLibraryPage(const CSystemData& sd) {
  const int function = sd.GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  for (const LibraryPageRule& rule : kLibraryPages) {
    if (rule.function != function) continue;
    if (rule.everyPage) return true;
    const int page = sd.GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0);
    // The bound keeps the shift within the 8 bits of the mask; higher pages count as showing no
    // library.
    return page < kPagesPerMask && ((rule.pageMask >> page) & 1);
  }
  return false;
}

void CopyEngineSceneFlags(CSystemData& sd) {
  sd.SetConsoleSetupByte(CS_CHANGED_FLAGS, sd.GetEngineSetupByte(kSceneFlagsEngine, -1), 0);
}

}  // namespace

// A setup change is refused while another one waits, and a channel event while any reload event
// waits, since that reload is still to run. A setup change behind a waiting channel event is
// admitted. Refused and unknown events are dropped silently; a full ring is reported to the view.
void CSystemData::InsertPendingEvent(int event, int state, const uint8_t* data) {
  bool overload = false;
  {
    std::lock_guard lock(m_csEvent);
    PendingEventRing& ring = m_PendingEvents;
    if (ring.count == PENDING_EVENT_SLOTS) {
      overload = true;
    } else {
      // A started event no longer counts: a newer one of its group may follow it.
      bool refused = false;
      for (int i = 0, pos = ring.write; i < ring.count; ++i) {
        // Walks from the newest entry to the oldest. Adding PENDING_EVENT_SLOTS before the modulo
        // keeps the index from going negative, so slot 0 is followed by the last slot.
        pos = (pos + PENDING_EVENT_SLOTS - 1) % PENDING_EVENT_SLOTS;
        if (pos == ring.read) continue;
        const int queued = ring.slots[pos].event;
        if (event == EVT_SETUP_CHANGED && queued == EVT_SETUP_CHANGED) refused = true;
        if (OneOf(kChannelEvents, event) && OneOf(kReloadEvents, queued)) refused = true;
      }
      const bool known = OneOf(kReloadEvents, event) || event == EVT_LIBRARY_CHANGED ||
                         event == EVT_DIRECTORY_CHANGED;
      if (known && !refused) {
        PendingEvent& slot = ring.slots[ring.write];
        slot.event = event;
        slot.state = state;
        // Copies the full slot size, so the caller's buffer must be at least that long. Null
        // leaves the slot's bytes as they were.
        if (data) std::memcpy(slot.data, data, sizeof slot.data);
        slot.status = PENDING_WAITING;
        ++ring.count;
        ring.write = (ring.write + 1) % PENDING_EVENT_SLOTS;
      }
    }
  }
  if (overload) {
    SendToView(WMU_LINK_ERROR, LINK_ERROR_OVERLOAD, 0);
  } else if (m_nSyncState == SYNC_IDLE) {
    // In any other state the event stays queued, and RemovePendingEvent starts it when its turn
    // comes.
    StartPendingEvent();
  }
}

bool CSystemData::PeekPendingEvent(PendingEvent* out) {
  std::lock_guard lock(m_csEvent);
  if (!out || m_PendingEvents.count == 0) return false;
  *out = m_PendingEvents.slots[m_PendingEvents.read];
  return true;
}

// Drops the oldest event only if it was started, so a waiting one is not lost by an extra call.
// Either way it then tries to start the next.
void CSystemData::RemovePendingEvent() {
  {
    std::lock_guard lock(m_csEvent);
    PendingEventRing& ring = m_PendingEvents;
    if (ring.count > 0 && ring.slots[ring.read].status == PENDING_STARTED) {
      ring.slots[ring.read] = PendingEvent{};
      --ring.count;
      ring.read = (ring.read + 1) % PENDING_EVENT_SLOTS;
    }
  }
  StartPendingEvent();
}

// Starts the oldest waiting event. Events that need no exchange are removed here, which calls this
// function again for the next one, so several can finish within one call.
void CSystemData::StartPendingEvent() {
  const bool preview = IsPreviewOn();
  PendingEvent started;
  {
    std::lock_guard lock(m_csEvent);
    PendingEventRing& ring = m_PendingEvents;
    // The status changes under the same lock as the test, so one event cannot be started twice.
    // The work below uses a copy of the slot.
    if (ring.count == 0 || ring.slots[ring.read].status != PENDING_WAITING) return;
    ring.slots[ring.read].status = PENDING_STARTED;
    started = ring.slots[ring.read];
  }
  const bool view = m_pView.load() != nullptr;
  const uint32_t reloadMs = SyncTimeoutTable[TIMEOUT_RELOAD].milliseconds;

  if (OneOf(kReloadEvents, started.event)) {
    if (view && started.event == EVT_SETUP_CHANGED) {
      if (ViewPopupsYieldToConsole()) RequestView({ViewOp::CloseTopPopup});
      SendToView(WMU_SETUP_PHASE, 1, SETUP_PHASE_SETUP_RELOAD);
    } else if (view) {
      SendToView(WMU_SETUP_PHASE, 1, SETUP_PHASE_CHANNEL_RELOAD);
    }
    m_nSyncState = started.state;
    SendEventByte(EVT_RELOAD, 1);
    SetAnswerTimeout(true, reloadMs);
    // Whatever the session's first reload or an interrupted one left, the bar fills to 100.
    m_Transfer.reloadCounter = ReloadCounterAtRest(*this);
    switch (started.state) {
      case SYNC_RELOAD_SCENE:
      case SYNC_RELOAD_NAME:
        if (preview) {
          PostToView(WMU_LINK_PROGRESS, PROGRESS_DONE, 0);
          // In preview the scene and name data are not requested. A zero-length call at the skip
          // address drives the reload sequence instead.
          RunReloadSequence(AREA_SCENE, RELOAD_PREVIEW_SKIP_ADDRESS, 0);
          return;
        }
        StartReloadArea(*this, started.state == SYNC_RELOAD_SCENE ? AREA_SCENE : AREA_NAME);
        return;
      case SYNC_RELOAD_COMMON: StartReloadArea(*this, AREA_COMMON_SETUP); return;
      default: StartReloadArea(*this, LinkedEngineSetupArea(*this)); return;
    }
  }

  if (started.event == EVT_LIBRARY_CHANGED) {
    const bool changed = (started.data[0] & kLibraryChanged) != 0;
    // 0x02 and 0x82 both mean kind 3, the second with the changed bit. 0x0C gives kind 13, which
    // is above the last kind and is dropped.
    const int kind = (started.data[0] & kLibraryKindMask) + 1;
    if (!changed && kind > kLibraryKindLast) {
      m_ErrorLog.LogOut("Library event dropped: kind %d", kind);
      RemovePendingEvent();
      return;
    }
    if (!preview && (changed || kind <= kLibraryCopyKindLast)) CopyEngineSceneFlags(*this);
    if (changed) {
      // A changed notice needs no data, so at most the page is redrawn, and the event is removed
      // at once.
      if (kind <= 2 && ShowsLibraryPage(*this)) RefreshAfterDataChange(0);
      RemovePendingEvent();
      return;
    }
    m_nSyncState = started.state;
    if (view) SendToView(WMU_SETUP_PHASE, 1, SETUP_PHASE_LIBRARY);
    // The library kind itself serves as the request address.
    SendRequest(GetTransferArea(), kind, 0, TRANSFER_SOURCE_ID);
    SetAnswerTimeout(true, SyncTimeoutTable[TIMEOUT_LIBRARY].milliseconds);
    return;
  }

  if (started.event == EVT_DIRECTORY_CHANGED) {
    const int mode = started.data[0] >> kDirectoryModeShift;
    const int number = (started.data[0] & kDirectoryHighMask) << 8 | started.data[1];
    if (mode > kDirectoryModeLast) {
      m_ErrorLog.LogOut("Directory event dropped: mode %d", mode);
      RemovePendingEvent();
      return;
    }
    if (!preview) {
      // Mode 0 copies all three scene values; the other modes copy just the flags byte at engine
      // address 160.
      if (mode == 0) {
        CopySceneNumbersToConsole();
      } else {
        CopyEngineSceneFlags(*this);
      }
    }
    int length = 2;
    if (IsDirectoryBlankingMode(mode)) {
      ClearSceneEntries(number, LAST_SCENE);
      length = 0;
    }
    m_byDirectoryUpdateMode = static_cast<uint8_t>(mode);
    m_wTransferScene = m_wTransferSceneFirst = static_cast<uint16_t>(number);
    m_nSyncState = started.state;
    if (view) SendToView(WMU_SETUP_PHASE, 1, SETUP_PHASE_DIRECTORY);
    SendRequest(GetTransferArea(), LINK_ITEM_REQUEST_ADDRESS, length, TRANSFER_SOURCE_ID);
    SetAnswerTimeout(true, SyncTimeoutTable[TIMEOUT_DOWNLOAD].milliseconds);
    return;
  }
  // InsertPendingEvent admits no event that reaches this line, but an unhandled one left as
  // started would block the ring.
  RemovePendingEvent();
}

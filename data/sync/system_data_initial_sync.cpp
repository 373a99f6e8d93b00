// The connection state machine: the status phase, the version check and the area download,
// advanced by every received data write while a connection or a transfer runs.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/data_file_hooks.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/sync_tables.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "platform/sys/tick.h"

// Index of the engine an engine link is connected to. Every start from SYNC_OFFLINE puts it back
// to 0, and it becomes 1 when the engine reports number 1; RunVersionCheck then writes it as the
// selected engine.
uint8_t gbyLinkedEngine = 0;

namespace {

// A second-bank area is its base area plus AREA_SECOND_OFFSET, the same relation that
// MatchesEither tests.
constexpr AreaCode kEngineSetupB = AREA_ENGINE_SETUP + AREA_SECOND_OFFSET;
constexpr AreaCode kConsoleSetupB = AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET;
constexpr AreaCode kEngineStatusB = AREA_ENGINE_STATUS + AREA_SECOND_OFFSET;
constexpr AreaCode kConsoleStatus2 = AREA_CONSOLE_STATUS + AREA_SECOND_OFFSET;

// Status phase addresses.
constexpr int kEngineNumber = 174;      // Engine Setup, 2 bytes read

// Bits of the Console Status byte CST_LINK_DOWN. On a console link a set bit makes the status
// phase skip that engine's Engine Status.
constexpr uint8_t kGateEngineA = 0x01, kGateEngineB = 0x02;
constexpr int kEngineAvailable = 73;       // Engine Status: 0xFF not available
constexpr int kEngineMaskByte = 264;       // Console Setup A

// Download.
constexpr int kSceneProgressBlock = 10800;
constexpr int kSceneProgressSplit = 45, kSceneProgressAlone = 90;
constexpr int kReadConsoleByte = 129;
constexpr int kReadConsoleWord = 184;
constexpr int kDirectRecallBytes = 24;   // Common Setup 0-23

// States of the download that an engine link skips to.
constexpr int32_t kReadEngineSetupA = 13;
constexpr int32_t kReadEngineSetupB = 14;
constexpr int32_t kReadConsoleSetupA = 15;

// One step of the area download: the area a state waits for, its progress, and the next.
struct DownloadStep {
  int32_t state;
  AreaCode area;
  // Used when m_bSplitProgress is set. The value is half of progressAlone, rounded down: 25 gives
  // 12 and 55 gives 27.
  uint8_t progressSplit;
  uint8_t progressAlone;
  int32_t next;
  AreaCode nextArea;
};
// Each row's next and nextArea repeat the state and area of the row below, so inserting or moving
// a row means changing its neighbour too. The kRead constants above must keep matching rows 13 to
// 15. The scene row ends in zeros because RunInitialSync hands over to EndAreaDownload before it
// would read them.
constexpr DownloadStep kDownloadSteps[] = {
    {12, AREA_COMMON_SETUP, 5, 10, 13, AREA_ENGINE_SETUP},
    {13, AREA_ENGINE_SETUP, 10, 20, 14, kEngineSetupB},
    {14, kEngineSetupB, 10, 20, 15, AREA_CONSOLE_SETUP},
    {15, AREA_CONSOLE_SETUP, 12, 25, 16, kConsoleSetupB},
    {16, kConsoleSetupB, 15, 30, 17, AREA_MIDI},
    {17, AREA_MIDI, 20, 40, 18, AREA_TC_EVENT},
    {18, AREA_TC_EVENT, 25, 50, 19, AREA_TRACKING},
    {19, AREA_TRACKING, 27, 55, 20, AREA_PATCH},
    {20, AREA_PATCH, 30, 60, 21, AREA_UNIT},
    {21, AREA_UNIT, 35, 70, 22, AREA_NAME},
    {22, AREA_NAME, 40, 80, 23, AREA_SCENE},
    {23, AREA_SCENE, 0, 0, 0, 0},
};

// A null result means that the state is no download state; RunInitialSync and
// DownloadAnswerOverdue both use it as that test.
const DownloadStep* FindDownloadStep(int state) {
  for (const DownloadStep& step : kDownloadSteps) {
    if (step.state == state) return &step;
  }
  return nullptr;
}

// Areas of the single-area re-reads: complete when one write reaches the end.
struct SingleRead {
  int32_t state;
  AreaCode area;
};
constexpr SingleRead kSingleReads[] = {
    {SYNC_PATCH_ECHO, AREA_PATCH},
    {SYNC_UNIT_ECHO, AREA_UNIT},
    {SYNC_NAME_ECHO, AREA_NAME},
    {SYNC_ENGINE_STATUS_READ, AREA_ENGINE_STATUS},
    {SYNC_ENGINE_SETUP_READ, AREA_ENGINE_SETUP},
};

bool MatchesEither(AreaCode expected, AreaCode area) {
  return area == expected || area == expected + AREA_SECOND_OFFSET;
}

// The range test relies on the state numbers from SYNC_RELOAD_SCENE to SYNC_RELOAD_COMMON being
// reload states without a gap, so a new state must not be numbered in between unless it is one.
bool IsReloadState(int state) {
  return state == SYNC_RELOAD_SETUP || state == SYNC_RELOAD_CHANNEL ||
         (state >= SYNC_RELOAD_SCENE && state <= SYNC_RELOAD_COMMON);
}

// The state is set before the request goes out, so the answer finds the state that waits for it.
void EnterState(CSystemData& sd, int32_t state, AreaCode area) {
  sd.m_nSyncState = state;
  RequestWholeArea(sd, area);
}

// Reads the stored Engine Status, so it belongs after the read of that area has completed. Any
// nonzero word counts as attached.
void SetConsoleAttachedFlag(CSystemData& sd) {
  uint8_t flags = sd.m_byLinkFlags;
  if (sd.GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1) != 0) {
    flags |= LINK_FLAG_CONSOLE_ATTACHED;
  } else {
    flags &= static_cast<uint8_t>(~LINK_FLAG_CONSOLE_ATTACHED);
  }
  sd.m_byLinkFlags = flags;
}

void SetLinkFlag(CSystemData& sd, uint8_t flag, bool on) {
  const uint8_t flags = sd.m_byLinkFlags;
  sd.m_byLinkFlags = on ? static_cast<uint8_t>(flags | flag) : static_cast<uint8_t>(flags & ~flag);
}

// Version check, then the connection information or (engine alone) the CONNECTION popup.
void RunVersionCheck(CSystemData& sd) {
  // The status phase has ended, so its timeout must not fire while the view runs the version
  // check.
  sd.SetAnswerTimeout(false, 0);
  // Any nonzero result refuses the link: the view is told the reason and nothing more is sent or
  // started here.
  if (sd.RequestView({ViewOp::RunVersionCheck, 0}) != 0) {
    sd.PostToView(WMU_LINK_REFUSED, LINK_REFUSED_VERSION, 0);
    return;
  }
  // With a console present the sequence stops here under a new answer timeout. The rest of the
  // function serves an engine alone.
  if (!IsEngineWithoutConsole(sd)) {
    sd.StartAnswerTimeout();
    return;
  }
  sd.SendEngineVersionWord();
  // Bit e is set when engine e's byte differs from 0xFF. Engine 0 reading 0xFF and engine 1
  // reading 0 give mask 2.
  int mask = 0;
  for (int e = 0; e < ENGINE_COUNT; ++e) {
    if (sd.GetEngineStatusByte(kEngineAvailable, e) != 0xFF) mask |= 1 << e;
  }
  sd.SetConsoleSetupByte(kEngineMaskByte, mask, 0);
  sd.SetConsoleSetupByte(CS_SELECTED_ENGINE, gbyLinkedEngine, 0);
  sd.PostToView(WMU_LINK_CONNECT, 0, LINK_CONNECT_FROM_ENGINE);
}

}  // namespace

// Dispatches one received write on m_nSyncState. A write that does not match what the state waits
// for leaves the state alone; a match stores the next state and sends its request. A length of 0
// is a kick without data, which the chosen states need to begin. States outside the switch are
// looked up in the download table, then among the single reads, and last among the reloads.
void CSystemData::RunInitialSync(AreaCode area, int address, int length) {
  // The decisions below use this copy, because EnterState changes m_nSyncState along the way.
  const int state = m_nSyncState;
  const bool kick = length == 0;

  // Any call in the offline state starts a connection, whatever its arguments. Leftovers of an
  // earlier session are cleared first, including queued console events.
  if (state == SYNC_OFFLINE) {
    m_bLibraryMemoryReplaced = 0;
    if (gInterfaceEntryPoints.LoopBackModeChange) gInterfaceEntryPoints.LoopBackModeChange(0);
    gbyLinkedEngine = 0;
    gnExpectedAdr = 0;
    {
      std::lock_guard lock(m_csEvent);
      m_PendingEvents.Clear();
    }
    std::memset(m_abyEndSetupBytes, 0, sizeof m_abyEndSetupBytes);
    SendManagerVersion(1);
    SendRequest(AREA_EVENT, EVT_CUE_RECORDS, CUE_RECORDS_SIZE, m_byOwnId);
    // An engine link first reads mode, ids and engine number to learn which engine it is on. A
    // console link goes straight to Console Status.
    if (m_byOwnId == LINK_ID_PC_ENGINE) {
      SetAnswerTimeout(true, SyncTimeoutTable[TIMEOUT_STATUS_ENGINE].milliseconds);
      m_nSyncState = SYNC_ENGINE_MODE;
      SendRequest(AREA_COMMON_SETUP, CM_OWN_MODE, 2, m_byOwnId);
      SetLinkFlag(*this, LINK_FLAG_ENGINE, true);
    } else {
      SetAnswerTimeout(true, SyncTimeoutTable[TIMEOUT_STATUS_CONSOLE].milliseconds);
      SetLinkFlag(*this, LINK_FLAG_ENGINE, false);
      EnterState(*this, SYNC_CONSOLE_STATUS_1, AREA_CONSOLE_STATUS);
    }
    return;
  }

  switch (state) {
    case SYNC_ENGINE_MODE:
      if (area != AREA_COMMON_SETUP || address != CM_OWN_MODE) return;
      m_nSyncState = SYNC_ENGINE_IDS;
      SendRequest(AREA_COMMON_SETUP, CM_ENGINE_IDS, 2, m_byOwnId);
      return;
    case SYNC_ENGINE_IDS:
      if (area != AREA_COMMON_SETUP || address != CM_ENGINE_IDS) return;
      // No state waits for the answers to these two reads. SYNC_ENGINE_NUMBER accepts address 174
      // alone, so they cannot advance the sequence.
      SendRequest(AREA_ENGINE_SETUP, ES_CUE_LAST, 1, m_byOwnId);
      SendRequest(AREA_ENGINE_SETUP, ES_CUE_LAST + ES_CUE_BANK_STRIDE, 1, m_byOwnId);
      m_nSyncState = SYNC_ENGINE_NUMBER;
      SendRequest(AREA_ENGINE_SETUP, kEngineNumber, 2, m_byOwnId);
      return;
    case SYNC_ENGINE_NUMBER: {
      if (!MatchesEither(AREA_ENGINE_SETUP, area) || address != kEngineNumber) return;
      // The area of the answer tells which bank holds the number. 1 means engine B, 0 means engine
      // A, and another value is corrected to 0 below.
      const int number = m_abyEngineSetup[area == kEngineSetupB ? 1 : 0][kEngineNumber];
      if (number == 1) {
        SetLinkFlag(*this, LINK_FLAG_ENGINE_B, true);
        gbyLinkedEngine = 1;
      } else {
        if (number != 0) {
          // An engine that does not know its number is told to be engine A in mode 0.
          SetEngineSetupByte(kEngineNumber, 0, -1);
          SetCommonSetupWord(CM_OWN_MODE, 0);
        }
        SetLinkFlag(*this, LINK_FLAG_ENGINE_B, false);
      }
      EnterState(*this, SYNC_CONSOLE_STATUS_1, AREA_CONSOLE_STATUS);
      return;
    }
    case SYNC_CONSOLE_STATUS_1:
      if (StepAreaRead(*this, AREA_CONSOLE_STATUS, area, address, length) == AreaRead::Complete) {
        EnterState(*this, SYNC_CONSOLE_STATUS_2, kConsoleStatus2);
      }
      return;
    case SYNC_CONSOLE_STATUS_2: {
      if (StepAreaRead(*this, kConsoleStatus2, area, address, length) != AreaRead::Complete) return;
      // On a console link the two gate bits choose the reads: 0 reads A and then B, 1 reads B, 2
      // reads A, and 3 goes straight to the version check unless the engine B flag is set. An
      // engine link ignores the gate and reads its own engine's status.
      const uint8_t gate = m_abyConsoleStatus[0][CST_LINK_DOWN];
      const bool engineB = (m_byLinkFlags & LINK_FLAG_ENGINE_B) != 0;
      if (IsEngineLink(*this)) {
        EnterState(*this, engineB ? SYNC_ENGINE_STATUS_B : SYNC_ENGINE_STATUS_A, engineB ? kEngineStatusB : AREA_ENGINE_STATUS);
      } else if (!(gate & kGateEngineA)) {
        EnterState(*this, SYNC_ENGINE_STATUS_A, AREA_ENGINE_STATUS);
      } else if (!(gate & kGateEngineB) || engineB) {
        EnterState(*this, SYNC_ENGINE_STATUS_B, kEngineStatusB);
      } else {
        RunVersionCheck(*this);
      }
      return;
    }
    case SYNC_ENGINE_STATUS_A:
      if (StepAreaRead(*this, AREA_ENGINE_STATUS, area, address, length) != AreaRead::Complete) return;
      if (IsEngineLink(*this)) {
        SetConsoleAttachedFlag(*this);
      } else if (!(m_abyConsoleStatus[0][CST_LINK_DOWN] & kGateEngineB)) {
        EnterState(*this, SYNC_ENGINE_STATUS_B, kEngineStatusB);
        return;
      }
      RunVersionCheck(*this);
      return;
    case SYNC_ENGINE_STATUS_B:
      if (StepAreaRead(*this, kEngineStatusB, area, address, length) != AreaRead::Complete) return;
      SetConsoleAttachedFlag(*this);
      RunVersionCheck(*this);
      return;
    case SYNC_DOWNLOAD_CHOSEN: {
      // Data arriving in this state must not start the download; that takes a zero-length call.
      if (!kick) return;
      if (!GetConnectAnswerFlag()) {
        // Both ends of a range are inclusive, so 10 to 12 sends 3 bytes. The stored values go out
        // before the first area request, because the download reads Console Setup again later.
        for (const AddressSpan* r = ConsoleSetupKeepRanges; r->first != KEEP_RANGES_END; ++r) {
          SendConsoleSetupStr(r->first, m_abyConsoleSetup[0] + r->first, r->last - r->first + 1, 0);
        }
        if (IsEngineWithoutConsole(*this)) {
          SetCommonSetupStr(0, m_abyCommonSetup, kDirectRecallBytes);
        } else {
          SendConsoleSetupByte(kReadConsoleByte, m_abyConsoleSetup[0][kReadConsoleByte], 0);
          SendConsoleSetupStr(kReadConsoleWord, m_abyConsoleSetup[0] + kReadConsoleWord, 2, 0);
        }
        const int entry = IsEngineWithoutConsole(*this) ? TIMEOUT_DOWNLOAD_ENGINE : TIMEOUT_DOWNLOAD;
        SetAnswerTimeout(true, SyncTimeoutTable[entry].milliseconds);
      }
      // Stamped before the state changes. Otherwise DownloadAnswerOverdue could see a download
      // state together with an old tick and report a gap at once.
      m_dwDownloadHeard = plat::TickCount();
      EnterState(*this, SYNC_DOWNLOAD_FIRST, AREA_COMMON_SETUP);
      return;
    }
    case SYNC_UPLOAD_CHOSEN:
    case SYNC_FILE_UPLOAD_CHOSEN:
      if (kick) StartUpload(*this);
      return;
    default: break;
  }

  if (const DownloadStep* step = FindDownloadStep(state)) {
    // The scene's progress goes out before the request of its next block.
    if (state == SYNC_DOWNLOAD_SCENE && address > 0 && address % kSceneProgressBlock == 0 &&
        ClassifyAreaRead(step->area, area, address, length) == AreaRead::NextRequested) {
      // Address 0 also divides evenly by the block size, hence the separate test for it. Blocks at
      // 10800, 21600 and so on each report the same value, 45 or 90.
      ReportSetupProgress(*this, m_bSplitProgress ? kSceneProgressSplit : kSceneProgressAlone);
    }
    const AreaRead read = StepAreaRead(*this, step->area, area, address, length);
    // Every accepted block renews the stamp, not just the last one of an area, so a long area does
    // not count as silence.
    if (read != AreaRead::Ignored) m_dwDownloadHeard = plat::TickCount();
    if (read != AreaRead::Complete) return;
    // Decided once, when Common Setup is complete and before the first progress report. All later
    // reports of this download use the same scale.
    if (state == SYNC_DOWNLOAD_FIRST) m_bSplitProgress = SplitProgressOf(*this);
    if (state == SYNC_DOWNLOAD_SCENE) {
      EndAreaDownload();
      return;
    }
    ReportSetupProgress(*this, m_bSplitProgress ? step->progressSplit : step->progressAlone);
    int32_t next = step->next;
    AreaCode nextArea = step->nextArea;
    // An engine link reads only the linked engine's Engine Setup.
    if (IsEngineLink(*this) && state == SYNC_DOWNLOAD_FIRST && (m_byLinkFlags & LINK_FLAG_ENGINE_B)) {
      next = kReadEngineSetupB;
      nextArea = kEngineSetupB;
    } else if (IsEngineLink(*this) && state == kReadEngineSetupA) {
      // Engine A thus reads state 13 and then 15, engine B state 14 and then 15. State 14 needs no
      // exception, as its row already leads to 15.
      next = kReadConsoleSetupA;
      nextArea = AREA_CONSOLE_SETUP;
    }
    EnterState(*this, next, nextArea);
    return;
  }

  // Either bank is accepted. For an area of 1000 bytes a write of 100 bytes at 900 completes the
  // read, while 99 bytes there leave the state waiting.
  for (const SingleRead& read : kSingleReads) {
    if (read.state != state) continue;
    if (!MatchesEither(read.area, area) ||
        address + length < static_cast<int>(AreaSize(read.area))) return;
    m_nSyncState = SYNC_IDLE;
    RefreshAfterDataChange(0);
    if (state == SYNC_ENGINE_SETUP_READ) RequestView({ViewOp::RefreshCurrentPage});
    return;
  }

  if (IsReloadState(state)) RunReloadSequence(area, address, length);
}

// Measures the gap since the last accepted answer, not the length of the whole download. Outside
// the download states it reports false.
bool CSystemData::DownloadAnswerOverdue() const {
  // The state first: a download stamps its start before it enters its first state.
  if (FindDownloadStep(m_nSyncState) == nullptr) return false;
  return plat::TickElapsed(plat::TickCount(), m_dwDownloadHeard.load()) > DOWNLOAD_ANSWER_GAP_MS;
}

// Has three endings. An engine alone is finished and goes idle, a connection with the connect
// answer flag goes on to the bulk transfer, and any other one empties the library memory and
// starts reading the scene directory.
void CSystemData::EndAreaDownload() {
  SyncServiceHooks& services = SyncServiceSlot::Get();
  if (IsEngineWithoutConsole(*this)) {
    SetAnswerTimeout(false, 0);
    ReconcileDetectedUnits();
    ResetTransientState(3);
    ReportSetupProgress(*this, PROGRESS_DONE);
    SendManagerVersion(0);
    ResendPcSettings();
    SendEventByte(EVT_TRANSFER_NOTICE, 0);
    // These bytes were zeroed when the connection started, so the engine gets zeros unless
    // something has filled them since.
    SetEngineSetupStr(ES_END_SETUP, m_abyEndSetupBytes, sizeof m_abyEndSetupBytes, -1);
    m_nSyncState = SYNC_IDLE;
    PostLinkMode(1, 0);
    StartRemoteAfterConnect(*this);
    gnExpectedAdr = 0;
    // The reconciliation after a download runs only while a built-in scene is recalled.
    if (GetEngineSetupWord(ES_RECALLED_SCENE, -1) < int(kBuiltInSceneCount) &&
        ReconcileEngineUnits(GetSelectedEngine(), STATUS_SLOT_RECORD, 0, 0) != -1) {
      // The && makes the reconciliation itself conditional, not just this message. A result of -1
      // leaves the view without a notice.
      SendToView(WMU_UNIT_STATE, 0, 0);
    }
    return;
  }
  if (GetConnectAnswerFlag()) {
    // The bulk transfer of a file-transfer connection takes over from here.
    ApplyConnectInfo();
    m_nSyncState = SYNC_BULK_DOWNLOAD;
    StartSampleNameDownload(*this, GetTransferArea());
    return;
  }
  services.ResetLibraryMemory(*this);
  DataFileSlot::Get().RebuildSceneFileMap(*this);
  m_Transfer.ClearSceneDirectory();
  // Stays set until the next start from SYNC_OFFLINE clears it.
  m_bLibraryMemoryReplaced = 1;
  // The state and the first scene number are in place before the request, as the answer is handled
  // according to them.
  m_nSyncState = SYNC_DIRECTORY_DOWNLOAD;
  m_wTransferScene = 0;
  SendRequest(GetTransferArea(), LINK_ITEM_REQUEST_ADDRESS, 0, TRANSFER_SOURCE_ID);
  gnExpectedAdr = 0;
}


// The connection handshake around the state machine: answer time-outs, the connection
// information, the request and the console's answer, and the values the PC sends or keeps
// around a connection.
#include <cstring>

#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/sync_tables.h"
#include "platform/sys/tick.h"

namespace {

// Bits of m_byStatusFlags. ChangeStatusFlag sets or clears them with atomic fetch_or and
// fetch_and, so a change to one bit leaves the other as it was.
constexpr uint8_t kStatusAnswerAwaited = 0x01;
constexpr uint8_t kStatusMasked = 0x02;
constexpr int kConnectInfoAddress = 18;
constexpr int kConnectRequestAddress = 256;
constexpr int kConnectRequestConsole = 2;
constexpr int kEngineConnectSource = 16;
constexpr int kConsoleAttachedOne = 1;

constexpr AreaCode kTransferEngineA = AREA_TRANSFER_ENGINE_A;
constexpr AreaCode kTransferEngineB = AREA_TRANSFER_ENGINE_B;

// Transfer notices of event 401.
constexpr int kNoticeDownload = 1;
constexpr int kNoticeFileDownload = 2;
constexpr int kNoticeFileUpload = 3;

// Own mode kept over a connection.
constexpr int kEngineIds = 102;

// Version words.
constexpr int kManagerVersionConsole = 74;   // Console Status 1
constexpr int kManagerVersionEngine = 36;    // Engine Status
constexpr int kEngineVersionAddress = 60;    // Engine Status
constexpr uint8_t kVersionTail[] = {0, 2};

// PC settings sent again at the end of a connection to an engine alone.
constexpr int kTcEventState = 0;
constexpr int kCommonMidiState = 25;
constexpr int kCommonTimeCode = 34;
constexpr int kCommonTimeCodeLength = 4;
constexpr int kCommonLocks = 118;
constexpr int kCommonLocksLength = 2;
constexpr int kMidiState = 1;

}  // namespace

// The wait is edited in a copy and stored whole, so a reader gets start, limit and flag from the
// same call. Switching off keeps the old start tick, and the status flag follows the wait in both
// directions.
void CSystemData::SetAnswerTimeout(bool on, uint32_t milliseconds) {
  AnswerWait wait = m_AnswerWait.load();
  if (on) wait.m_dwAnswerStart = plat::TickCount();
  wait.m_dwAnswerLimit = milliseconds;
  wait.m_bAnswerAwaited = on ? 1 : 0;
  m_AnswerWait.store(wait);
  ChangeStatusFlag(on ? STATUS_OP_SET_WAITING : STATUS_OP_CLEAR_WAITING);
}

void CSystemData::ChangeStatusFlag(int op) {
  switch (op) {
    case STATUS_OP_SET_WAITING: m_byStatusFlags.fetch_or(kStatusAnswerAwaited); return;
    case STATUS_OP_CLEAR_WAITING: m_byStatusFlags.fetch_and(static_cast<uint8_t>(~kStatusAnswerAwaited)); return;
    case STATUS_OP_SET_MASKED: m_byStatusFlags.fetch_or(kStatusMasked); return;
    case STATUS_OP_CLEAR_MASKED: m_byStatusFlags.fetch_and(static_cast<uint8_t>(~kStatusMasked)); return;
    default: return;
  }
}

// The plain transfer area applies unless the PC runs under the engine id. With that id, being
// offline also selects it, except while a connection is being made, when the engine's own area is
// already needed.
AreaCode CSystemData::GetTransferArea() const {
  if (m_byOwnId != LINK_ID_PC_ENGINE || (m_bOffline && !m_bConnecting)) return AREA_TRANSFER;
  return GetSelectedEngine() == 1 ? kTransferEngineB : kTransferEngineA;
}

// First step of the handshake. The wait is armed before the request goes out, so a quick answer
// cannot clear it first and then have it armed again. The answer is taken by
// OnConnectInfoReceived, which accepts this same address.
void CSystemData::StartAnswerTimeout() {
  SetAnswerTimeout(true, SyncTimeoutTable[TIMEOUT_STATUS_ENGINE].milliseconds);
  SendRequest(GetTransferArea(), kConnectInfoAddress, 0, TRANSFER_SOURCE_ID);
  m_nSyncState = SYNC_CONNECT_INFO;
}

// A message at another address is ignored and leaves the wait running. Byte 0 becomes the connect
// answer, with 0 for an empty message; the later bytes are kept for ApplyConnectInfo.
void CSystemData::OnConnectInfoReceived(int address, const uint8_t* data, int length) {
  if (address != kConnectInfoAddress) return;
  SetAnswerTimeout(false, 0);
  m_nConnectAnswer = length > 0 ? data[0] : 0;
  KeepConnectInfo(data, length);
  PostToView(WMU_LINK_CONNECT, 0, LINK_CONNECT_FROM_CONSOLE);
}

// Holds the two values back until ApplyConnectInfo writes them to the setup areas. Bytes missing
// from a short message become 0: with length 2, data[1] is kept and the second value is 0.
void CSystemData::KeepConnectInfo(const uint8_t* data, int length) {
  m_abyConnectInfo[0] = length >= 2 ? data[1] : 0;
  m_abyConnectInfo[1] = length >= 3 ? data[2] : 0;
}

// Connection information: byte 1 to Common Setup, byte 2 to Console Setup A.
void CSystemData::ApplyConnectInfo() {
  m_abyCommonSetup[CM_SYSTEM] = m_abyConnectInfo[0];
  m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = m_abyConnectInfo[1];
}

void CSystemData::SendConnectRequest() {
  SetAnswerTimeout(true, SyncTimeoutTable[TIMEOUT_STATUS_ENGINE].milliseconds);
  const bool console = !IsEngineLink(*this);
  // The request byte is 2 on a console link; on an engine link it is 1 when the engine B flag is
  // set, else 0.
  const uint8_t request = console ? kConnectRequestConsole : (m_byLinkFlags & LINK_FLAG_ENGINE_B) ? 1 : 0;
  // An engine link uses the transfer area only when the engine status reports an attached console
  // with the value 1; otherwise the same byte goes out as an event.
  if (console || GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1) == kConsoleAttachedOne) {
    SendAreaData(GetTransferArea(), kConnectRequestAddress, &request, 1, LINK_OP_DATA, TRANSFER_SOURCE_ID);
  } else {
    SendEventByte(EVT_ENGINE_CONNECT, request, kEngineConnectSource);
  }
  m_nSyncState = SYNC_CONNECT_REQUESTED;
}

void CSystemData::OnConnectAnswer(int answer) {
  SetAnswerTimeout(false, 0);
  if (answer != 0) {
    // A nonzero answer is a refusal: the view gets the answer shifted by the offset, and the sync
    // state is left as it was.
    PostToView(WMU_LINK_REFUSED, static_cast<plat::WPARAM>(answer + LINK_REFUSED_ANSWER_OFFSET), 0);
    return;
  }
  const bool fileTransfer = GetConnectAnswerFlag();
  // Without file transfer the notice is 1 even for an upload; with it, the notice is 2 for a
  // download and 3 otherwise.
  SendEventByte(EVT_TRANSFER_NOTICE, !fileTransfer ? kNoticeDownload : m_bDownload ? kNoticeFileDownload : kNoticeFileUpload);
  if (m_pView.load()) {
    DialogFlag = DLG_SETUP_PROGRESS;
    RequestView({ViewOp::ClearProgressSuppression});
    ReportSetupProgress(*this, 0);
  }
  // Upload is tested first and wins if both flags are set. It has a separate state for file
  // transfers, while a download uses one state for both kinds. With neither flag the state stays
  // unchanged.
  if (m_bUpload) {
    m_nSyncState = fileTransfer ? SYNC_FILE_UPLOAD_CHOSEN : SYNC_UPLOAD_CHOSEN;
  } else if (m_bDownload) {
    m_nSyncState = SYNC_DOWNLOAD_CHOSEN;
  }
}

// Also clears the connect answer. RestoreOwnModeSettings reads what is stored here, so this has to
// run before it.
void CSystemData::SaveOwnModeSettings() {
  m_nConnectAnswer = 0;
  std::memcpy(m_OwnModeSave.mode, m_abyCommonSetup + CM_OWN_MODE, 2);
  std::memcpy(m_OwnModeSave.engineIds, m_abyCommonSetup + kEngineIds, 2);
  // The two engine bytes come from the engine selected now, and the restore writes to the engine
  // selected then, so the selection must not change in between.
  const uint8_t* engine = m_abyEngineSetup[GetSelectedEngine()];
  m_OwnModeSave.engineSetup229 = engine[ES_CUE_LAST];
  m_OwnModeSave.engineSetup293 = engine[ES_CUE_LAST + ES_CUE_BANK_STRIDE];
}

void CSystemData::RestoreOwnModeSettings() {
  std::memcpy(m_abyCommonSetup + CM_OWN_MODE, m_OwnModeSave.mode, 2);
  std::memcpy(m_abyCommonSetup + kEngineIds, m_OwnModeSave.engineIds, 2);
  uint8_t* engine = m_abyEngineSetup[GetSelectedEngine()];
  engine[ES_CUE_LAST] = m_OwnModeSave.engineSetup229;
  engine[ES_CUE_LAST + ES_CUE_BANK_STRIDE] = m_OwnModeSave.engineSetup293;
}

void CSystemData::SendManagerVersion(int shortForm) {
  const int word = static_cast<int>(RequestView({ViewOp::ManagerVersionWord}));
  const uint8_t bytes[] = {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF), kVersionTail[0],
                           kVersionTail[1]};
  // The word goes high byte first, followed by the fixed tail: 0x0123 gives 01 23 00 02, and the
  // short form stops after 01 23.
  const int length = shortForm ? 2 : static_cast<int>(sizeof bytes);
  // By the own id: the first request of an engine link goes out before its link flag is set.
  if (m_byOwnId == LINK_ID_PC_ENGINE) {
    SetEngineStatusStr(kManagerVersionEngine, bytes, length);
  } else {
    SetConsoleStatusStr(kManagerVersionConsole, bytes, length, 0);
  }
}

void CSystemData::SendEngineVersionWord() {
  const int word = static_cast<int>(RequestView({ViewOp::EngineVersionWord}));
  // High byte first, as in SendManagerVersion: 0x0105 is sent as 01 05.
  const uint8_t bytes[] = {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)};
  SetEngineStatusStr(kEngineVersionAddress, bytes, sizeof bytes);
}

// Each setter is given the value already stored, so the PC's data keeps its content and the call
// serves to send it again.
void CSystemData::ResendPcSettings() {
  SetTcEventByte(kTcEventState, m_abyTcEvent[kTcEventState]);
  SetCommonSetupByte(kCommonMidiState, m_abyCommonSetup[kCommonMidiState]);
  SetCommonSetupStr(kCommonTimeCode, m_abyCommonSetup + kCommonTimeCode, kCommonTimeCodeLength);
  SetCommonSetupStr(kCommonLocks, m_abyCommonSetup + kCommonLocks, kCommonLocksLength);
  SetMidiByte(kMidiState, m_abyMidi[kMidiState]);
}

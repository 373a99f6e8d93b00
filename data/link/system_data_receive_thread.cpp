// The data-receive thread and its line supervision: everything that arrives from the
// console, an engine or the simulation's loop-back enters the program here.
#include "data/link/system_data_receive_thread.h"

#include <cstdio>

#include "data/link/interface_entry_points.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/link/link_message.h"
#include "data/store/dialog_flags.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "platform/sys/message.h"
#include "platform/sys/tick.h"

namespace {

constexpr uint32_t kSilenceReportMs = 1000;
// The view shows a refused connection in this popup state: no answer time-out then.
constexpr int kMonitorReceived = 0;
constexpr const char* kPortGoneFormat = "Port %s went away: the line is closed.";
constexpr size_t kPortGoneTextSize = 128;

}  // namespace

CReceiveThread::~CReceiveThread() { Stop(plat::kInfinite); }

bool CReceiveThread::Start(CSystemData& owner) {
  if (Running()) return false;
  thread_.Join(plat::kInfinite);
  owner_ = &owner;
  owner.m_bStopReceive = 0;   // a new thread must not see the last one's stop request
  return thread_.Start([&owner] {
    uint8_t buffer[VX4E_RECEIVE_BUFFER_MIN];
    while (owner.ReceivePass(buffer)) {
    }
    if (owner.m_hReceiveEnded) owner.m_hReceiveEnded->Set();
  });
}

void CReceiveThread::Wake() {
  MessageSendFn send = gInterfaceEntryPoints.MessageSend;
  if (!Running() || !send) return;
  // From the partner id, which every library loops back.
  uint8_t wake[LINK_HEADER_SIZE] = {};
  SetLinkHeader(wake, 0, AREA_SCENE | LINK_OP_DATA, LINK_ID_PC_CONSOLE, LINK_ID_CONNECTING, 0);
  send(wake, static_cast<int>(sizeof wake));
}

void CReceiveThread::BeginCalls() {
  {
    std::lock_guard lock(callsLock_);
    ++callers_;
  }
  Wake();
}

void CReceiveThread::EndCalls() {
  {
    std::lock_guard lock(callsLock_);
    --callers_;
  }
  callsDone_.notify_all();
}

void CReceiveThread::WaitForCalls() {
  std::unique_lock lock(callsLock_);
  callsDone_.wait(lock, [this] { return callers_ == 0; });
}

InterfaceCallsLock::InterfaceCallsLock(std::mutex& calls, CReceiveThread& receive) : receive_(receive) {
  receive_.BeginCalls();
  lock_ = std::unique_lock(calls);
}

InterfaceCallsLock::~InterfaceCallsLock() {
  lock_.unlock();
  receive_.EndCalls();
}

bool CReceiveThread::Stop(uint32_t timeoutMs) {
  if (!owner_) return true;
  owner_->m_bStopReceive = 1;
  Wake();
  // The thread may be waiting for this thread to serve a data-change message.
  plat::WaitServingSends([this] { return !thread_.Running(); }, timeoutMs);
  if (!thread_.Join(0)) return false;
  owner_ = nullptr;
  return true;
}

bool CSystemData::ReceivePass(uint8_t* buffer) {
  int n = 0;
  std::string gonePort;
  {
    m_ReceiveThread.WaitForCalls();
    std::lock_guard lock(m_csInterfaceCalls);
    MessageReceiveFn receive = gInterfaceEntryPoints.MessageReceive;
    // Without a library there is nothing to wait in; pause as a receive would.
    if (receive) {
      n = receive(buffer);
    } else {
      plat::SleepMs(static_cast<uint32_t>(m_nRecvInterval > 0 ? m_nRecvInterval : 1));
    }
    // A failed receive on an open port: the library has closed a port that went away.
    if (n < 0 && m_bPortOpen.exchange(0)) gonePort = m_szLinePort;
  }
  if (gbProgramStop || m_bStopReceive) return false;
  if (!gonePort.empty()) ReportPortGone(gonePort);
  if (m_bSendOnly) return true;

  if (n > 0) {
    MonitorMessage(buffer, kMonitorReceived);
    m_bSilence = 0;
    // The count byte must not claim more than was received.
    const bool whole = static_cast<size_t>(n) >= LinkTotalLength(buffer) && n <= VX4E_RECEIVE_BUFFER_MIN;
    if (!whole) {
      m_ErrorLog.LogOut("Receive dropped: count %d, %d bytes", LinkCount(buffer), n);
    } else {
      if (m_bOffline) OnLinkStatusMessage(buffer);
      DispatchReceivedMessage(buffer);   // ignores what carries no data
    }
    if (AnswerOverdue() && !m_bReceiveOnly && m_bLineAlive && DialogFlag != DLG_CONNECTION_REFUSED) {
      PostToView(WMU_LINK_ERROR, LINK_ERROR_TIMEOUT, 0);
    }
    return true;
  }

  const uint32_t now = plat::TickCount();
  if (m_bLineAlive && !m_bSilence) {
    m_bSilence = 1;
    m_dwLastHeard = now;
  }
  if (m_bSilence && !m_bReceiveOnly) {
    m_dwSilence = plat::TickElapsed(now, m_dwLastHeard);
    if (m_pView.load() && m_dwSilence > kSilenceReportMs) {
      if (!m_bOffline || m_bConnecting) PostToView(WMU_LINK_ERROR, LINK_ERROR_TIMEOUT, 0);
      if (m_nInterfaceType == INTERFACE_USB_MIDI && !m_bUsbConnecting) {
        if (ActiveSenseOnOffFn sense = gInterfaceEntryPoints.ActiveSenseOnOff) sense(0);
        PostToView(WMU_PORT_FALLBACK, 0, 0);
      }
      PostToView(WMU_LINK_STATE, 0, 0);
    }
  }
  if (m_bUsbConnecting) LinkEndpointSlot::Get().CheckUsbConnection(*this);
  return true;
}

void CSystemData::ReportPortGone(const std::string& port) {
  char text[kPortGoneTextSize];
  std::snprintf(text, sizeof text, kPortGoneFormat, port.c_str());
  // The view logs what its message panel shows.
  if (m_pView.load()) {
    ShowMessage(0, text);
  } else {
    m_ErrorLog.LogOut("%s", text);
  }
  // CONNECTION greys at once: nothing can come over this line any more.
  PostToView(WMU_LINK_STATE, 0, 0);
}

// The tick is taken after the wait is read: a wait armed during the dispatch is never older
// than now.
bool CSystemData::AnswerOverdue() const {
  const AnswerWait wait = m_AnswerWait.load();
  return (wait.m_bAnswerAwaited && plat::TickElapsed(plat::TickCount(), wait.m_dwAnswerStart) > wait.m_dwAnswerLimit) ||
         DownloadAnswerOverdue();
}

void CSystemData::OnLinkStatusMessage(const uint8_t* message) {
  if (LinkCount(message) != LINK_STATUS_COUNT) return;
  uint8_t ownId = 0;
  switch (message[LINK_OFS_TYPE]) {
    case LINK_STATUS_CONSOLE: ownId = LINK_ID_PC_CONSOLE; break;
    case LINK_STATUS_ENGINE: ownId = LINK_ID_PC_ENGINE; break;
    default: return;
  }
  if (m_byOwnId != ownId) {
    m_byOwnId = ownId;
    PostToView(WMU_REFRESH_TOP, 0, 0);
  }
  m_dwLastHeard = plat::TickCount();
  if (!m_bLineAlive) PostToView(WMU_LINK_STATE, 1, 0);
}

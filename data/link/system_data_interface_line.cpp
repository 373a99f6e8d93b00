// Opening, reopening and closing the line through the interface library, and switching
// between devices.
#include <cstring>

#include <mutex>

#include "data/link/interface_entry_points.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"

namespace {

constexpr size_t kPortTextSize = 64;
constexpr uint32_t kSwitchWaitMs = 2000;
constexpr int kSequenceNumbersOn = 1;
constexpr const char* kSerialOpenError = "Serial Port Setup Error Has Occured.";
constexpr const char* kUsbOpenError = "USB OUT Device Open Error Has Occured.";
constexpr const char* kReceiveStopFailed = "Ending the DataReceive thread failed.";
constexpr const char* kPreviousLibraryError = "Previous DLL Open Error!";
constexpr const char* kProgramTitle = "VX4E Manager";

// Does nothing while no library is bound, since the table entry is then null.
void LoopBackOn() {
  if (LoopBackModeChangeFn loopBack = gInterfaceEntryPoints.LoopBackModeChange) loopBack(1);
}

}  // namespace

// Returns 1 with `text` left empty when the port opens, or 0 with the error in `text`.
// ReopenInterface calls this with the interface calls' lock held.
int CSystemData::InitInterfacePort(char* text, size_t size) {
  if (!text || size == 0) return 0;
  std::memset(text, 0, size);
  InitInterfaceFn init = gInterfaceEntryPoints.InitInterface;
  // Set before the result is known, so a failed init still gets its CloseInterface call from
  // ClosePort.
  m_bPortInitialised = init != nullptr;
  const bool ok = init && init(m_szDevice.c_str(), m_nRecvInterval, m_nBaudRate, m_nDebugLevel,
                               kSequenceNumbersOn, m_nWaitTime) == VX4E_INIT_OK;
  LoopBackOn();
  m_bPortOpen = ok ? 1 : 0;
  if (ok) {
    m_szLinePort = m_szDevice;
    // Copied, changed and stored whole: the receive thread never sees a half-cleared wait, and the
    // answer limit is kept.
    AnswerWait wait = m_AnswerWait.load();
    wait.m_bAnswerAwaited = 0;
    wait.m_dwAnswerStart = 0;
    m_AnswerWait.store(wait);
    m_dwLastHeard = 0;
    if (m_nInterfaceType == INTERFACE_SERIAL) {
      m_bUsbConnecting = 0;
      if (ActiveSenseOnOffFn sense = gInterfaceEntryPoints.ActiveSenseOnOff) sense(1);
    }
  } else {
    std::snprintf(text, size, "%s", m_nInterfaceType == INTERFACE_SERIAL ? kSerialOpenError : kUsbOpenError);
    m_ErrorLog.LogOut("%s", text);
    // Once the screen is up the user is told; at start-up the port label shows the port.
    RequestView({ViewOp::ShowLinkError, 0, 0, 0, text});
  }
  PostToView(WMU_LINK_STATE, 0, 0);
  return ok ? 1 : 0;
}

int CSystemData::OpenInterface() {
  if (!m_hInterfaceLib) return 0;
  m_bLineOpen = 1;
  m_bReceiveOnly = 0;
  m_bSendOnly = 0;
  char text[kPortTextSize];
  const int ok = InitInterfacePort(text, sizeof text);
  if (ok) {
    // ReceivePass starts timing silence only on a live line, so a fresh port reports no time-out
    // until the line has come alive.
    m_bLineAlive = 0;
    m_bSilence = 0;
  }
  // The thread runs either way: a line that did not open still loops back.
  m_ReceiveThread.Start(*this);
  if (ok && m_nInterfaceType == INTERFACE_USB_MIDI) LinkEndpointSlot::Get().CheckUsbConnection(*this);
  return ok;
}

int CSystemData::ReopenInterface() {
  if (!m_hInterfaceLib) return 0;
  int ok = 0;
  {
    // The receive thread keeps running; it waits outside the library meanwhile.
    const InterfaceCallsLock lock(m_csInterfaceCalls, m_ReceiveThread);
    LoopBackOn();
    ClosePort();
    char text[kPortTextSize];
    ok = InitInterfacePort(text, sizeof text);
  }
  if (ok && m_nInterfaceType == INTERFACE_USB_MIDI) LinkEndpointSlot::Get().CheckUsbConnection(*this);
  return ok;
}

// Loop-back goes on first so that the message Stop sends through Wake comes back and ends a
// blocked receive. On false the thread still runs and the port stays open.
bool CSystemData::CloseInterfacePort(uint32_t waitMs) {
  LoopBackOn();
  if (!m_ReceiveThread.Stop(waitMs)) return false;
  ClosePort();
  return true;
}

void CSystemData::CloseLineAfterStopTimeout() {
  // The receive thread may still be running here, so the lock keeps it out of the library during
  // the close.
  const InterfaceCallsLock lock(m_csInterfaceCalls, m_ReceiveThread);
  ClosePort();
}

void CSystemData::ClosePort() {
  if (!m_bPortInitialised) return;
  // Clearing the flag first makes a repeated close harmless, as when FreeInterfaceLibrary follows
  // CloseInterfacePort.
  m_bPortInitialised = false;
  m_bPortOpen = 0;
  if (CloseInterfaceFn close = gInterfaceEntryPoints.CloseInterface) close();
}

void CSystemData::SelectDevice(int n) {
  if (n < 0 || n >= static_cast<int>(m_DeviceList.names.size())) return;
  // Read now because LoadInterfaceLibrary overwrites m_nLoadedType. The caller has already set
  // m_nInterfaceType: going from serial to USB-MIDI compares 2 with 1 and swaps libraries, while 1
  // with 1 only reopens the port.
  const int32_t previousType = m_nLoadedType;
  m_szDevice = m_DeviceList.names[static_cast<size_t>(n)];
  m_bUsbConnecting = 0;

  // Library index and interface kind number alike: 1 serial, 2 USB-MIDI.
  if (m_nInterfaceType == previousType) {
    ReopenInterface();
  } else {
    LinkEndpointHooks& hooks = LinkEndpointSlot::Get();
    if (!CloseInterfacePort(kSwitchWaitMs)) {
      // The old library stays: it cannot be unloaded under a running receive thread.
      ShowMessage(0, kReceiveStopFailed);
      m_szDevice = m_szPrevDevice;
      return;
    }
    FreeInterfaceLibrary();
    if (!LoadInterfaceLibrary()) {
      // Type and name both go back before the retry: the name picks the file, the type picks the
      // exports and expected version.
      m_nInterfaceType = previousType;
      m_szDevice = m_szPrevDevice;
      if (!LoadInterfaceLibrary()) {
        hooks.ShowMessageBox(*this, kPreviousLibraryError, kProgramTitle, LinkBoxIcon::Exclamation);
      }
    }
    m_bStopReceive = 0;
    // Returns at once if neither library loaded.
    OpenInterface();
  }
  // Recorded even when the port did not open; RunOptionDialog keeps its own copy of the earlier
  // device to go back to.
  m_szPrevDevice = m_szDevice;
}

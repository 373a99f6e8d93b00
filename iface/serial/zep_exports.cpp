// The exports of the serial interface library, forwarding to its one instance.
#include "iface/common/interface_contract.h"
#include "iface/common/library_info.h"
#include "iface/serial/zep_library.h"

namespace {
// Built when the library is loaded and destroyed when it is unloaded.
iface::ZepLibrary gZep;
using T = iface::ZepLibrary::Thread;
}  // namespace

extern "C" {

// The contract's plain C names all lead to one object, so callers anywhere in the process share
// its queues, switches and counters.
int InitInterface(const char* port, int waitMs, int baud, int logMode, int sequenceNumbers,
                  int txPauseMs) {
  return gZep.InitInterface(port, waitMs, baud, logMode, sequenceNumbers, txPauseMs);
}
void CloseInterface(void) { gZep.CloseInterface(); }
int MessageSend(unsigned char* msg, int len) { return gZep.MessageSend(msg, len); }
int MessageReceive(unsigned char* buf) { return gZep.MessageReceive(buf); }
int ActiveSenseOnOff(int flag) { return gZep.ActiveSenseOnOff(flag); }
int LoopBackModeChange(int flag) { return gZep.LoopBackModeChange(flag); }
// The null test must come first, because CopyProductVersion writes to the buffer even when the
// version is unknown.
int GetZEPProductVer(char* buf) { return buf != nullptr && iface::CopyProductVersion(buf) ? 1 : 0; }
int GetDLLFullPathName(char* buf, int size) {
  // A null buffer or a size of 0 or less leaves nothing written, yet the result is still 1, so it
  // does not tell the caller whether a path arrived.
  iface::CopyLibraryFolder(buf, size);
  return 1;
}
int SetCommSignal(int fn) { return gZep.SetCommSignal(fn); }

// Despite the name, this resets a byte counter; messages waiting in the send queue are not
// touched. The receive counterpart works the same way.
void ClearTxSendBufLen(void) { gZep.counters().txBytes = 0; }
void ClearRxRecvBufLen(void) { gZep.counters().rxBytes = 0; }
void ClearTxThreadLoopCnt(void) { gZep.counters().txLoops = 0; }
void ClearRxThreadLoopCnt(void) { gZep.counters().rxLoops = 0; }
void ClearMessageSendCallCnt(void) { gZep.counters().messageSendCalls = 0; }
// Positions are slot indexes that wrap to 0 after the last slot. Equal read and write positions
// can mean an empty or a full ring, and two separate calls may see different moments while the
// threads run.
uint32_t GetTxQueRdPos(void) { return gZep.sendQueue().readIndex; }
uint32_t GetTxQueWrPos(void) { return gZep.sendQueue().writeIndex; }
uint32_t GetRxQueRdPos(void) { return gZep.receiveQueue().readIndex; }
uint32_t GetRxQueWrPos(void) { return gZep.receiveQueue().writeIndex; }
uint32_t GetActiveSenseOn(void) { return gZep.activeSense() ? 1 : 0; }
uint32_t GetLoopBackModeOn(void) { return gZep.loopBack() ? 1 : 0; }
uint32_t GetTxSendBufLen(void) { return gZep.counters().txBytes; }
uint32_t GetRxRecvBufLen(void) { return gZep.counters().rxBytes; }
// Size and count are class constants describing capacity, so they do not show how many messages
// are waiting.
uint32_t GetTxQueSize(void) { return iface::ZepLibrary::kSlotSize; }
uint32_t GetTxQueCnt(void) { return iface::ZepLibrary::kSlotCount; }
// The receive queue reports the same constants as the send queue.
uint32_t GetRxQueSize(void) { return GetTxQueSize(); }
uint32_t GetRxQueCnt(void) { return GetTxQueCnt(); }
uint32_t GetActiveSenseSendFlag(void) { return gZep.counters().activeSenseSent; }
uint32_t GetTxThreadPassageFlag(void) { return gZep.step(T::kTx); }
uint32_t GetRxThreadPassageFlag(void) { return gZep.step(T::kRx); }
uint32_t GetTxThreadLoopCnt(void) { return gZep.counters().txLoops; }
uint32_t GetRxThreadLoopCnt(void) { return gZep.counters().rxLoops; }
uint32_t GetMessageSendCallCnt(void) { return gZep.counters().messageSendCalls; }
ZepThreadInfo* GetTxThreadInfo(ZepThreadInfo* info) { return gZep.ThreadInfo(T::kTx, info); }
ZepThreadInfo* GetRxThreadInfo(ZepThreadInfo* info) { return gZep.ThreadInfo(T::kRx, info); }
ZepThreadInfo* GetLogThreadInfo(ZepThreadInfo* info) { return gZep.ThreadInfo(T::kLog, info); }
// The count is the one the semaphore had just before its latest release: publishing into an empty
// queue leaves 0, into one with two messages waiting 2.
uint32_t GetRXRdSemaLastCount(void) { return static_cast<uint32_t>(gZep.receiveQueue().filledPreviousCount); }
// Changes when a slot is given back: in a ring of 8 with one slot taken, returning it leaves 7.
uint32_t GetRXWtSemaLastCount(void) { return static_cast<uint32_t>(gZep.receiveQueue().freePreviousCount); }
uint32_t GetTXRdSemaLastCount(void) { return static_cast<uint32_t>(gZep.sendQueue().filledPreviousCount); }
uint32_t GetTXWtSemaLastCount(void) { return static_cast<uint32_t>(gZep.sendQueue().freePreviousCount); }

}  // extern "C"

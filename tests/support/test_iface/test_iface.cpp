// A small interface library for the tests: the contract over an in-memory queue. What the
// program sends is recorded and, while loop-back is on, returned by MessageReceive; a test
// feeds further messages through TestIfaceFeed. Build variants leave out UsbConnectOnOff
// or report another version.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "iface/common/interface_contract.h"
#include "tests/support/test_iface/test_iface_control.h"

// C linkage keeps the names unmangled and default visibility exports them, so that they can be
// looked up by name in the loaded library.
#define TEST_IFACE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Short waits keep the tests quick; the program's own wait time does not matter here.
constexpr auto kReceiveWait = std::chrono::milliseconds(10);

// Everything the exports share, guarded by m. `receiving` counts the calls now inside
// MessageReceive's wait and is mirrored into the status; `sent` only grows, also across a close
// and a new init.
struct State {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::vector<unsigned char>> received;
  std::vector<std::vector<unsigned char>> sent;
  TestIfaceStatus status{};
  int receiving = 0;
  int initResult = VX4E_INIT_OK;
  bool receiveWithoutLimit = false;
};

// Built on first use, which the language makes thread-safe, and kept from then on.
State& S() {
  static State state;
  return state;
}

// Takes the mutex itself, so a caller must not hold it: std::mutex is not recursive.
void Queue(const unsigned char* message, int length) {
  State& s = S();
  {
    std::lock_guard lock(s.m);
    s.received.emplace_back(message, message + length);
    s.status.queued = static_cast<int>(s.received.size());
  }
  // Notifying after the unlock spares the woken receiver from blocking on the mutex again.
  s.cv.notify_all();
}

void CopyText(char* to, int size, const char* text) {
  if (!to || size <= 0) return;
  std::strncpy(to, text, static_cast<size_t>(size) - 1);
  // strncpy adds no terminator when the text fills the space: size 4 and "12345" copy "123", and
  // this line ends it.
  to[size - 1] = '\0';
}

}  // namespace

TEST_IFACE_EXPORT int InitInterface(const char* port, int waitMs, int baud, int /*logMode*/,
                                    int sequenceNumbers, int /*txPauseMs*/) {
  State& s = S();
  std::lock_guard lock(s.m);
  // The call is counted and its arguments are kept whatever result a test has set.
  ++s.status.initCalls;
  s.status.open = 1;
  s.status.initWaitMs = waitMs;
  s.status.initBaud = baud;
  s.status.initSequenceNumbers = sequenceNumbers;
  CopyText(s.status.initPort, sizeof s.status.initPort, port ? port : "");
  return s.initResult;
}

TEST_IFACE_EXPORT void CloseInterface(void) {
  State& s = S();
  std::lock_guard lock(s.m);
  ++s.status.closeCalls;
  // The count is read under the same lock that MessageReceive changes it under, so a close that
  // overlaps a waiting receive is noticed.
  if (s.receiving > 0) ++s.status.closedDuringReceive;
  s.status.open = 0;
  // Messages not yet received are dropped, while the sent record stays. Nothing is notified: a
  // receive waiting without limit goes on until a message is queued.
  s.received.clear();
  s.status.queued = 0;
}

TEST_IFACE_EXPORT int MessageSend(unsigned char* msg, int len) {
  State& s = S();
  // Without a message, len is a command instead of a length; a value other than the two loop-back
  // commands changes nothing and still returns 1.
  if (!msg) {
    std::lock_guard lock(s.m);
    if (len == VX4E_SEND_LOOPBACK_ON) s.status.loopBack = 1;
    if (len == VX4E_SEND_LOOPBACK_OFF) s.status.loopBack = 0;
    return 1;
  }
  bool loopBack = false;
  {
    std::lock_guard lock(s.m);
    s.sent.emplace_back(msg, msg + len);
    loopBack = s.status.loopBack != 0;
  }
  // Queue locks the mutex again, so the flag is copied inside the block above and used only after
  // its lock is released.
  if (loopBack) Queue(msg, len);
  return 1;
}

// Returns the number of bytes copied, or 0 when the short wait ends with nothing queued.
TEST_IFACE_EXPORT int MessageReceive(unsigned char* buf) {
  State& s = S();
  std::unique_lock lock(s.m);
  // Raised before the wait, which releases the mutex, so a test reading the status can see that a
  // receiver is waiting.
  s.status.receiving = ++s.receiving;
  const auto arrived = [&s] { return !s.received.empty(); };
  if (s.receiveWithoutLimit) {
    s.cv.wait(lock, arrived);
  } else {
    s.cv.wait_for(lock, kReceiveWait, arrived);
  }
  s.status.receiving = --s.receiving;
  if (s.received.empty()) return 0;
  const std::vector<unsigned char> message = std::move(s.received.front());
  s.received.pop_front();
  s.status.queued = static_cast<int>(s.received.size());
  // A message longer than the buffer minimum is cut; it has already left the queue, so its rest is
  // lost.
  const size_t n = std::min<size_t>(message.size(), VX4E_RECEIVE_BUFFER_MIN);
  std::memcpy(buf, message.data(), n);
  return static_cast<int>(n);
}

TEST_IFACE_EXPORT int ActiveSenseOnOff(int flag) {
  std::lock_guard lock(S().m);
  S().status.activeSense = flag;
  return 1;
}

TEST_IFACE_EXPORT int LoopBackModeChange(int flag) {
  std::lock_guard lock(S().m);
  // The same field that MessageSend's commands set; any value but zero counts as on.
  S().status.loopBack = flag;
  return 1;
}

TEST_IFACE_EXPORT int GetDLLFullPathName(char* buf, int size) {
  CopyText(buf, size, "");
  return 1;
}

TEST_IFACE_EXPORT int GetDLLProductVer(char* buf) {
  // The call carries no size, so the caller's buffer must hold at least VX4E_VERSION_BUFFER_MIN
  // bytes.
  CopyText(buf, VX4E_VERSION_BUFFER_MIN, TEST_IFACE_VERSION);
  return 1;
}

TEST_IFACE_EXPORT int GetZEPProductVer(char* buf) { return GetDLLProductVer(buf); }

#ifndef TEST_IFACE_NO_USB_CONNECT
TEST_IFACE_EXPORT int UsbConnectOnOff(int flag) {
  std::lock_guard lock(S().m);
  S().status.usbConnect = flag;
  return 1;
}
#endif

TEST_IFACE_EXPORT uint32_t GetCallBackCount(void) { return 0; }
TEST_IFACE_EXPORT int SetCommSignal(int /*fn*/) { return 0; }

// The serial library's diagnostics: present, all zero.
#define TEST_IFACE_VALUE(name) \
  TEST_IFACE_EXPORT uint32_t name(void) { return 0; }
#define TEST_IFACE_CLEAR(name) \
  TEST_IFACE_EXPORT void name(void) {}
// Hands back the caller's pointer and leaves the structure as the caller filled it.
#define TEST_IFACE_INFO(name) \
  TEST_IFACE_EXPORT ZepThreadInfo* name(ZepThreadInfo* info) { return info; }
TEST_IFACE_VALUE(GetActiveSenseOn)
TEST_IFACE_VALUE(GetLoopBackModeOn)
TEST_IFACE_VALUE(GetTxQueRdPos)
TEST_IFACE_VALUE(GetTxQueWrPos)
TEST_IFACE_VALUE(GetRxQueRdPos)
TEST_IFACE_VALUE(GetRxQueWrPos)
TEST_IFACE_VALUE(GetTxSendBufLen)
TEST_IFACE_VALUE(GetRxRecvBufLen)
TEST_IFACE_VALUE(GetTxQueSize)
TEST_IFACE_VALUE(GetTxQueCnt)
TEST_IFACE_VALUE(GetRxQueSize)
TEST_IFACE_VALUE(GetRxQueCnt)
TEST_IFACE_CLEAR(ClearTxSendBufLen)
TEST_IFACE_CLEAR(ClearRxRecvBufLen)
TEST_IFACE_VALUE(GetActiveSenseSendFlag)
TEST_IFACE_VALUE(GetTxThreadPassageFlag)
TEST_IFACE_VALUE(GetRxThreadPassageFlag)
TEST_IFACE_VALUE(GetTxThreadLoopCnt)
TEST_IFACE_VALUE(GetRxThreadLoopCnt)
TEST_IFACE_CLEAR(ClearTxThreadLoopCnt)
TEST_IFACE_CLEAR(ClearRxThreadLoopCnt)
TEST_IFACE_VALUE(GetMessageSendCallCnt)
TEST_IFACE_CLEAR(ClearMessageSendCallCnt)
TEST_IFACE_INFO(GetTxThreadInfo)
TEST_IFACE_INFO(GetRxThreadInfo)
TEST_IFACE_INFO(GetLogThreadInfo)
TEST_IFACE_VALUE(GetRXRdSemaLastCount)
TEST_IFACE_VALUE(GetRXWtSemaLastCount)
TEST_IFACE_VALUE(GetTXRdSemaLastCount)
TEST_IFACE_VALUE(GetTXWtSemaLastCount)

// ---- Test controls ----

TEST_IFACE_EXPORT void TestIfaceFeed(const unsigned char* message, int length) { Queue(message, length); }

TEST_IFACE_EXPORT int TestIfaceSentCount(void) {
  std::lock_guard lock(S().m);
  return static_cast<int>(S().sent.size());
}

// Copies at most size bytes and returns how many: 8 sent bytes with size 5 give 5. A negative size
// counts as 0, and an index out of range returns 0 without touching out.
TEST_IFACE_EXPORT int TestIfaceGetSent(int i, unsigned char* out, int size) {
  State& s = S();
  std::lock_guard lock(s.m);
  if (i < 0 || i >= static_cast<int>(s.sent.size())) return 0;
  const std::vector<unsigned char>& m = s.sent[static_cast<size_t>(i)];
  const size_t n = std::min(m.size(), static_cast<size_t>(std::max(size, 0)));
  std::memcpy(out, m.data(), n);
  return static_cast<int>(n);
}

// Copies the whole structure under the lock, so its fields belong to one moment.
TEST_IFACE_EXPORT void TestIfaceGetStatus(TestIfaceStatus* status) {
  std::lock_guard lock(S().m);
  *status = S().status;
}

TEST_IFACE_EXPORT void TestIfaceSetInitResult(int result) {
  std::lock_guard lock(S().m);
  S().initResult = result;
}

// MessageReceive reads this once, before it waits: a call already waiting keeps the mode it began
// with.
TEST_IFACE_EXPORT void TestIfaceSetReceiveWithoutLimit(int on) {
  std::lock_guard lock(S().m);
  S().receiveWithoutLimit = on != 0;
}

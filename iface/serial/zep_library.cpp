#include "iface/serial/zep_library.h"

#include <cstdio>
#include <cstring>

#include "iface/common/debug_output.h"
#include "iface/common/frame_compression.h"
#include "iface/common/library_info.h"
#include "iface/common/loop_back.h"
#include "platform/sys/local_time.h"
#include "platform/sys/tick.h"

namespace iface {
namespace {

constexpr CommLogNames kLogNames = {"COMMU.LOG", "COMMU_%02d%02d%02d%02d%02d%02d.LOG", "ZEP.DLL"};
constexpr const char* kBoxTitle = "ZEP.DLL";

constexpr uint32_t kSendSlotWaitMs = 1000;
constexpr uint32_t kReceiveSlotWaitMs = 1000;
constexpr uint32_t kReceiveSlotRetryMs = 1;
constexpr uint32_t kWriteTimeoutMs = 1000;
constexpr uint8_t kEventArea = 48;
constexpr uint8_t kAreaMask = 0x3F;
constexpr int kMaxSendLength = 256;
constexpr int kLoopBackOn = 1;

// The link-status message 01 00 as a serial frame.
constexpr uint8_t kActiveSenseFrame[] = {0xD0, 0x00, 0x01, 0x00, 0xD1};
constexpr size_t kActiveSenseReplyBytes = 3;   // 00 01 s between D0 and D1

enum TxStep : uint32_t {
  kTxWaited = 1,
  kTxWriteDone = 2,
  kTxWriteFailed = 3,
  kTxSenseBuilt = 4,
  kTxSenseWritten = 5,
  kTxSenseLogged = 6,
  kTxCompressed = 7,
  kTxLogged = 8,
  kTxWriteStarted = 11,
  kTxSlotReturned = 12,
};
enum RxStep : uint32_t { kRxTop = 1, kRxRead = 2, kRxCounted = 3, kRxPassEnd = 5 };

// Counters restart at 0 where they would reach their largest value.
void Count(std::atomic<uint32_t>& counter, uint32_t add = 1) {
  const uint64_t next = static_cast<uint64_t>(counter.load()) + add;
  counter.store(next >= UINT32_MAX ? 0 : static_cast<uint32_t>(next));
}

ZepLibrary* gInstanceForLogSteps = nullptr;

}  // namespace

ZepLibrary::ZepLibrary() : log_(kLogNames), loadTime_(plat::Now()) {
  gInstanceForLogSteps = this;
  log_.SetStepHook([](uint32_t step) {
    if (gInstanceForLogSteps) gInstanceForLogSteps->Step(kLog, step);
  });
}

ZepLibrary::~ZepLibrary() {
  CloseInterface();
  if (log_.IsOpen()) {
    log_.Error(0, "ZEP.DLL - DLL UNLOAD.");
    log_.Flush();
    DebugOutput("ZEP.DLL - Call Stop Log Write Thread.\n");
    log_.Close("**********Log Close**********");
    DebugOutput("ZEP.DLL - Log Write Thread Destroy Success.\n");
  }
  gInstanceForLogSteps = nullptr;
}

void ZepLibrary::Step(Thread thread, uint32_t step) {
  steps_[thread].store(step);
  std::lock_guard lock(snapshotLock_);
  snapshots_[thread] = {steps_[kTx].load(), steps_[kRx].load(), steps_[kLog].load()};
}

ZepThreadInfo* ZepLibrary::ThreadInfo(Thread thread, ZepThreadInfo* info) {
  std::lock_guard lock(snapshotLock_);
  if (info == nullptr) return &snapshots_[thread];
  *info = snapshots_[thread];
  return info;
}

void ZepLibrary::ReportBox(const char* text) {
  // A library must not open windows from its threads: the text goes to the log instead.
  char line[128];
  std::snprintf(line, sizeof line, "[%s] %s", kBoxTitle, text);
  log_.Text(line);
  DebugOutput(line);
}

void ZepLibrary::ReportSystemError(const char* operation, int error) {
  char text[CommLog::kMaxTextBytes];
  std::snprintf(text, sizeof text, "(GetLastError = %06d) %s %s", error, operation,
                plat::SerialErrorText(error).c_str());
  log_.Error(2, text);
}

void ZepLibrary::ResetState() {
  for (auto& s : steps_) s.store(0);
  {
    std::lock_guard lock(snapshotLock_);
    for (auto& s : snapshots_) s = {};
  }
  counters_.messageSendCalls = 0;
  counters_.txLoops = 0;
  counters_.rxLoops = 0;
  counters_.txBytes = 0;
  counters_.rxBytes = 0;
  counters_.activeSenseSent = 0;
  txCounter_ = 0;
  portGone_ = false;
  portGoneTold_ = false;
  std::lock_guard lock(sequenceLock_);
  rxSequence_ = ReceiveSequenceCheck{};
}

int ZepLibrary::InitInterface(const char* port, int waitMs, int baud, int logMode,
                              int sequenceNumbers, int txPauseMs) {
  CloseInterface();   // a second init without a close must not leave threads behind
  ResetState();
  initialised_ = true;
  if (logMode != kLogModeOff && !log_.IsOpen()) log_.Open(logMode, LibraryFolder(), loadTime_);
  DebugOutput("ZEP.DLL - Call InitInterFace Function.\n");
  stop_ = false;
  txPauseMs_ = txPauseMs > 0 ? static_cast<uint32_t>(txPauseMs) : 0;
  SlotQueueCreate(&sendQueue_, kSlotSize, kSlotCount);
  SlotQueueCreate(&receiveQueue_, kSlotSize, kSlotCount);
  sequenceNumbers_ = sequenceNumbers != 0;
  waitMs_ = waitMs > 0 ? static_cast<uint32_t>(waitMs) : 0;
  deliverAll_ = false;
  scanner_.Reset();
  int result = VX4E_INIT_FAILED;
  if (port != nullptr && baud > 0 && OpenSerialPort(port, static_cast<uint32_t>(baud))) {
    tx_.Start([this] { TxThread(); });
    rx_.Start([this] { RxThread(); });
    portThreads_ = true;
    result = VX4E_INIT_OK;
  }
  activeSense_ = false;
  loopBack_ = false;
  log_.Error(0, "ZEP.DLL - End of InitInterFace Function.");
  return result;
}

bool ZepLibrary::OpenSerialPort(const char* name, uint32_t baud) {
  std::lock_guard lock(portLock_);
  if (port_.Open(name, baud) != plat::SerialResult::Ok) {
    ReportSystemError("CreateFile", plat::SerialLastError());
    return false;
  }
  port_.Flush(plat::SerialFlush::Both);
  // Devices without modem lines (a pseudo-terminal) are fine; a line that refuses is not.
  for (auto set : {&plat::SerialPort::SetDtr, &plat::SerialPort::SetRts}) {
    const plat::SerialResult r = (port_.*set)(true);
    if (r != plat::SerialResult::Ok && r != plat::SerialResult::ErrNotSupported) {
      ReportSystemError(set == &plat::SerialPort::SetDtr ? "SetDtr" : "SetRts", plat::SerialLastError());
      port_.Close();
      return false;
    }
  }
  return true;
}

void ZepLibrary::JoinThread(plat::Thread& thread, const char* name) {
  char text[64];
  const bool ended = thread.Join(kThreadCloseWaitMs);
  std::snprintf(text, sizeof text, "ZEP.DLL - %s Thread Destroy %s.", name, ended ? "Success" : "Failed");
  log_.Error(0, text);
  DebugOutput((std::string(text) + "\n").c_str());
  // Threads stop cooperatively; one that is late still ends within its current slice.
  if (!ended) thread.Join(plat::kInfinite);
}

void ZepLibrary::CloseInterface() {
  if (!initialised_) return;
  initialised_ = false;
  DebugOutput("ZEP.DLL - Call CloseInterFace Function,");
  log_.Error(0, "ZEP.DLL - Call CloseInterFace Function.");
  stop_ = true;
  // The transmit thread would otherwise sit out its idle wait, the receive thread its wait for
  // input, before they see the stop.
  SlotQueueClose(&sendQueue_);
  port_.WakeReader();
  {
    std::lock_guard lock(portLock_);
    if (port_.IsOpen()) port_.Flush(plat::SerialFlush::Both);
  }
  // Outside the port lock: the transmit thread takes it to close a port that has gone.
  if (portThreads_) {
    JoinThread(tx_, "Tx");
    JoinThread(rx_, "Rx");
    portThreads_ = false;
  }
  {
    std::lock_guard lock(portLock_);
    if (port_.IsOpen()) {
      port_.Flush(plat::SerialFlush::Both);
      port_.Close();
    }
  }
  SlotQueueDestroy(&receiveQueue_);
  SlotQueueDestroy(&sendQueue_);
  log_.Error(0, "ZEP.DLL - End of CloseInterFace Function.");
}

// ---- transmit side ----

void ZepLibrary::WriteFrame(const uint8_t* frame, size_t n) {
  const int written = port_.Write(frame, n, kWriteTimeoutMs);
  if (written < 0 || static_cast<size_t>(written) != n) {
    Step(kTx, kTxWriteFailed);
    log_.Error(0, "ZEP.DLL - Tx Fail");
    if (written < 0) ReportSystemError("ZepWrite", plat::SerialLastError());
    return;
  }
  Step(kTx, kTxWriteDone);
}

void ZepLibrary::TransmitMessage(uint8_t* slot) {
  counters_.activeSenseSent = 0;
  const bool isEvent = (slot[kTypeByte] & kAreaMask) == kEventArea && slot[kCountByte] >= 1;
  const uint32_t pause = isEvent ? 0 : txPauseMs_;
  if (sequenceNumbers_ && TakesSequenceNumber(slot)) AppendSequenceNumber(slot, txCounter_);
  uint8_t frame[kMaxFrameBytes];
  const size_t n = PackFrame(frame, slot, FrameHead::Serial);
  Step(kTx, kTxCompressed);
  log_.Data(LogKind::Sent, slot, slot[kCountByte] + 1);
  Step(kTx, kTxLogged);
  if (!stop_) {
    Count(counters_.txBytes, static_cast<uint32_t>(n));
    Step(kTx, kTxWriteStarted);
    WriteFrame(frame, n);
  }
  if (pause != 0) plat::SleepMs(pause);
}

void ZepLibrary::TransmitActiveSense() {
  Step(kTx, kTxSenseBuilt);
  if (stop_ || !activeSense_) return;
  counters_.activeSenseSent = 1;
  Count(counters_.txBytes, sizeof kActiveSenseFrame);
  WriteFrame(kActiveSenseFrame, sizeof kActiveSenseFrame);
  Step(kTx, kTxSenseWritten);
  log_.Data(LogKind::Sent, kActiveSenseFrame, sizeof kActiveSenseFrame);
  Step(kTx, kTxSenseLogged);
}

void ZepLibrary::TxThread() {
  while (!stop_ && !portGone_) {
    uint32_t result = 0;
    uint8_t* slot = SlotQueueBeginRead(&sendQueue_, waitMs_, &result);
    Step(kTx, kTxWaited);
    if (slot != nullptr) {
      if (!stop_) TransmitMessage(slot);
      SlotQueueEndRead(&sendQueue_);
      Step(kTx, kTxSlotReturned);
    } else {
      TransmitActiveSense();
    }
    Count(counters_.txLoops);
  }
  if (portGone_) {
    // The receive thread has ended: this thread is the port's last user. The descriptor goes
    // now, so that the device (a USB adapter plugged in again) can be opened anew.
    std::lock_guard lock(portLock_);
    port_.Close();
    log_.Error(0, "ZEP.DLL - Port Closed.");
  }
  DebugOutput("ZEP.DLL - Tx Thread End\n");
}

// ---- receive side ----

void ZepLibrary::RxThread() {
  while (!stop_) {
    Step(kRx, kRxTop);
    // The wait ends on input or on the stop's wake: an idle line wakes nothing.
    const int n = port_.Read(scanner_.FreeArea(), scanner_.FreeSpace(), plat::kSerialWaitForever);
    Step(kRx, kRxRead);
    if (n < 0) {
      log_.Error(1, "ZepReadError");
      if (stop_) break;
      ReportSystemError("ZepRead", plat::SerialLastError());
      // A port that hangs up or fails to read has gone (an adapter pulled, the far end
      // closed): the line ends here and MessageReceive tells the caller.
      portGone_ = true;
      break;
    } else {
      Count(counters_.rxBytes, static_cast<uint32_t>(n));
    }
    if (stop_) break;
    Step(kRx, kRxCounted);
    if (n > 0) scanner_.Scan(static_cast<size_t>(n), *this);
    Step(kRx, kRxPassEnd);
    Count(counters_.rxLoops);
  }
  DebugOutput("ZEP.DLL - Rx Thread End\n");
}

void ZepLibrary::OnFrame(const uint8_t* afterStart, size_t n) {
  const bool activeSenseReply = n == kActiveSenseReplyBytes && afterStart[1] == 1 &&
                                (afterStart[2] == LINK_STATUS_CONSOLE || afterStart[2] == LINK_STATUS_ENGINE);
  if (deliverAll_ || activeSenseReply) {
    DeliverReceivedFrame(afterStart, n, true);
  } else if (n > kDestinationByte + 1) {
    // Offline the program only learns which kind of peer is on the line.
    ConvertActiveSense(static_cast<uint8_t>(afterStart[kDestinationByte + 1] & ~kSequenceFlag));
  }
}

// A frame without its end is never taken for a peer's sign of life: its length decides.
void ZepLibrary::OnCutOffFrame(const uint8_t* afterStart, size_t n) { DeliverReceivedFrame(afterStart, n, true); }

void ZepLibrary::OnOverflow(size_t n) {
  char text[96];
  std::snprintf(text, sizeof text, "Unfinished frame of %zu bytes dropped\r\n", n);
  log_.Error(1, text);
}

void ZepLibrary::ConvertActiveSense(uint8_t destination) {
  const auto status = LinkStatusFor(destination);
  if (!status) return;
  const uint8_t message[2] = {1, *status};
  DeliverReceivedFrame(message, sizeof message, false);
}

bool ZepLibrary::DeliverReceivedFrame(const uint8_t* bytes, size_t n, bool compressed) {
  uint8_t message[kMaxMessageBytes];
  size_t length = 0;
  if (compressed) {
    const size_t expected = ReadFrameLength(bytes);
    length = n == expected ? UnpackFrame(message, bytes, n, FrameHead::Serial) : 0;
    if (length == 0) {
      log_.Data(LogKind::Received, bytes, static_cast<int>(std::min<size_t>(n, CommLog::kMaxDataBytes)));
      char text[96];
      if (n != expected) {
        std::snprintf(text, sizeof text, "Uncompress size error %zu != %zu\r\n ", n, expected);
      } else {
        std::snprintf(text, sizeof text, "Frame expands beyond %zu bytes\r\n ", kMaxMessageBytes);
      }
      log_.Error(1, text);
      return false;
    }
  } else {
    if (n > kMaxMessageBytes) return false;
    std::memcpy(message, bytes, n);
    length = n;
  }
  // Without a receive queue (closed, or never opened) there is nobody to deliver to.
  if (receiveQueue_.slotCount == 0) return false;
  // Wait for a free slot in short steps; the 1000 ms limit keeps a stuck reader from
  // stalling the line forever.
  const uint32_t begin = plat::TickCount();
  uint8_t* slot = nullptr;
  for (;;) {
    uint32_t result = 0;
    slot = SlotQueueBeginWrite(&receiveQueue_, 0, &result);
    if (slot != nullptr) break;
    if (plat::TickElapsed(plat::TickCount(), begin) >= kReceiveSlotWaitMs) break;
    plat::SleepMs(kReceiveSlotRetryMs);
  }
  if (slot == nullptr) {
    ReportBox("Receive Que Overflow");
    return false;
  }
  std::memcpy(slot, message, length);
  if (compressed) {
    std::lock_guard lock(sequenceLock_);
    rxSequence_.Check(slot, &log_);
  }
  log_.Data(compressed ? LogKind::Received : LogKind::Local, slot, static_cast<int>(length));
  SlotQueueSetLength(&receiveQueue_, static_cast<uint32_t>(length));
  SlotQueueEndWrite(&receiveQueue_);
  return true;
}

// ---- caller side ----

int ZepLibrary::MessageSend(uint8_t* msg, int len) {
  Count(counters_.messageSendCalls);
  // Without a message the length is the loop-back switch, not a length to check.
  if (msg == nullptr) {
    ApplyLoopBackSwitch(len, loopBack_);
    return 1;
  }
  if (len > kMaxSendLength) return 0;
  // The count byte must agree with the length, or stale bytes would go on the line.
  const int length = msg[kCountByte] + 1;
  if (len < length) return 0;
  if (TakeLoopBack(msg, loopBack_)) return DeliverReceivedFrame(msg, static_cast<size_t>(length), false) ? 1 : 0;
  // The sequence number needs two bytes of room behind the message.
  if (sequenceNumbers_ && TakesSequenceNumber(msg) && length + kSequenceBytes > kMaxSendLength) return 0;
  uint32_t result = 0;
  uint8_t* slot = SlotQueueBeginWrite(&sendQueue_, kSendSlotWaitMs, &result);
  if (slot == nullptr) {
    ReportBox("Send Que Overflow");
    return 0;
  }
  std::memcpy(slot, msg, static_cast<size_t>(length));
  SlotQueueSetLength(&sendQueue_, static_cast<uint32_t>(length));
  SlotQueueEndWrite(&sendQueue_);
  return 1;
}

int ZepLibrary::MessageReceive(uint8_t* buf) {
  if (receiveQueue_.slotCount == 0) return -1;
  if (buf == nullptr) return 0;
  // A port that has gone is told once; the queues stay, so loop-back goes on.
  if (portGone_ && !portGoneTold_.exchange(true)) return -1;
  uint32_t result = 0;
  uint8_t* slot = SlotQueueBeginRead(&receiveQueue_, waitMs_, &result);
  if (slot == nullptr) return result == plat::kWaitTimeout ? 0 : -1;
  const uint32_t length = SlotQueueReadLength(&receiveQueue_);
  std::memcpy(buf, slot, length);
  SlotQueueEndRead(&receiveQueue_);
  return static_cast<int>(length);
}

int ZepLibrary::ActiveSenseOnOff(int flag) {
  activeSense_ = flag != 0;
  return flag;
}

int ZepLibrary::LoopBackModeChange(int flag) {
  if (flag == kLoopBackOn) {
    MessageSend(nullptr, VX4E_SEND_LOOPBACK_ON);
    deliverAll_ = false;
    std::lock_guard lock(sequenceLock_);
    rxSequence_.Reset();
  } else {
    MessageSend(nullptr, VX4E_SEND_LOOPBACK_OFF);
    deliverAll_ = true;
  }
  return 1;
}

int ZepLibrary::SetCommSignal(int fn) {
  std::lock_guard lock(portLock_);
  if (!port_.IsOpen()) return 0;
  plat::SerialResult r;
  switch (fn) {
    case VX4E_SIGNAL_SET_RTS: r = port_.SetRts(true); break;
    case VX4E_SIGNAL_CLEAR_RTS: r = port_.SetRts(false); break;
    case VX4E_SIGNAL_SET_DTR: r = port_.SetDtr(true); break;
    case VX4E_SIGNAL_CLEAR_DTR: r = port_.SetDtr(false); break;
    default: return 0;
  }
  return r == plat::SerialResult::Ok ? 1 : 0;
}

}  // namespace iface

#pragma once
// The serial interface library: link messages over a serial port, each compressed into a
// 0xD0 ... 0xD1 frame. A transmit thread empties the send queue onto the line (and sends
// the active sense when idle), a receive thread scans the line for frames and fills the
// receive queue, and the communication log has its own thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "iface/common/comm_log.h"
#include "iface/common/interface_contract.h"
#include "iface/common/sequence_number.h"
#include "iface/common/slot_queue.h"
#include "iface/serial/serial_frame_scanner.h"
#include "platform/sys/serial_port.h"
#include "platform/sys/thread.h"

namespace iface {

class ZepLibrary : private SerialFrameScanner::Sink {
 public:
  static constexpr uint32_t kSlotSize = 256;
  static constexpr uint32_t kSlotCount = 512;
  static constexpr uint32_t kThreadCloseWaitMs = 5000;

  ZepLibrary();    // at load: the log name takes this moment
  ~ZepLibrary();   // at unload: closes the log

  int InitInterface(const char* port, int waitMs, int baud, int logMode, int sequenceNumbers,
                    int txPauseMs);
  void CloseInterface();
  int MessageSend(uint8_t* msg, int len);
  int MessageReceive(uint8_t* buf);
  int ActiveSenseOnOff(int flag);
  int LoopBackModeChange(int flag);
  int SetCommSignal(int fn);

  // Diagnostics.
  enum Thread { kTx = 0, kRx = 1, kLog = 2 };
  struct Counters {
    std::atomic<uint32_t> messageSendCalls{0};
    std::atomic<uint32_t> txLoops{0};
    std::atomic<uint32_t> rxLoops{0};
    std::atomic<uint32_t> txBytes{0};
    std::atomic<uint32_t> rxBytes{0};
    std::atomic<uint32_t> activeSenseSent{0};
  };
  Counters& counters() { return counters_; }
  const SlotQueue& sendQueue() const { return sendQueue_; }
  const SlotQueue& receiveQueue() const { return receiveQueue_; }
  bool activeSense() const { return activeSense_.load(); }
  bool loopBack() const { return loopBack_.load(); }
  uint32_t step(Thread thread) const { return steps_[thread].load(); }
  ZepThreadInfo* ThreadInfo(Thread thread, ZepThreadInfo* info);
  void Step(Thread thread, uint32_t step);

 private:
  bool OpenSerialPort(const char* name, uint32_t baud);
  void TxThread();
  void RxThread();
  void TransmitMessage(uint8_t* slot);
  void TransmitActiveSense();
  void WriteFrame(const uint8_t* frame, size_t n);
  bool DeliverReceivedFrame(const uint8_t* bytes, size_t n, bool compressed);
  void ConvertActiveSense(uint8_t destination);
  void OnFrame(const uint8_t* afterStart, size_t n) override;
  void OnCutOffFrame(const uint8_t* afterStart, size_t n) override;
  void OnOverflow(size_t n) override;
  void ReportSystemError(const char* operation, int error);
  void ReportBox(const char* text);
  void ResetState();
  void JoinThread(plat::Thread& thread, const char* name);

  CommLog log_;
  plat::LocalTime loadTime_;
  std::mutex portLock_;
  plat::SerialPort port_;
  SlotQueue sendQueue_;
  SlotQueue receiveQueue_;
  plat::Thread tx_;
  plat::Thread rx_;
  SerialFrameScanner scanner_;

  std::atomic<bool> stop_{false};
  std::atomic<bool> loopBack_{false};
  // The port hung up or failed to read: both threads end and the port is closed; the next
  // MessageReceive returns -1 once (portGoneTold_).
  std::atomic<bool> portGone_{false};
  std::atomic<bool> portGoneTold_{false};
  bool portThreads_ = false;   // the transmit and receive threads were started
  std::atomic<bool> deliverAll_{false};
  std::atomic<bool> activeSense_{false};
  bool sequenceNumbers_ = false;
  uint32_t waitMs_ = 0;
  uint32_t txPauseMs_ = 0;
  uint16_t txCounter_ = 0;
  std::mutex sequenceLock_;   // the receive thread checks, the caller's thread resets
  ReceiveSequenceCheck rxSequence_;
  bool initialised_ = false;

  Counters counters_;
  std::atomic<uint32_t> steps_[3] = {0, 0, 0};
  ZepThreadInfo snapshots_[3] = {};
  std::mutex snapshotLock_;
};

}  // namespace iface

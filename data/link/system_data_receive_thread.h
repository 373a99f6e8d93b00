#pragma once
// The data-receive thread: polls MessageReceive, runs the dispatcher and supervises the line
// (CSystemData::ReceivePass). This object owns the thread; destroying it ends the thread.
#include <cstdint>

#include "platform/sys/thread.h"

class CSystemData;

class CReceiveThread {
 public:
  CReceiveThread() = default;
  ~CReceiveThread();
  CReceiveThread(const CReceiveThread&) = delete;
  CReceiveThread& operator=(const CReceiveThread&) = delete;

  // Starts a new thread for `owner` (a thread that has ended is joined first). False when
  // one is still running.
  bool Start(CSystemData& owner);
  // Asks the thread to end (m_bStopReceive) and waits up to `timeoutMs`, serving messages
  // sent to the calling thread meanwhile. True when no thread runs any more.
  bool Stop(uint32_t timeoutMs);
  bool Running() const { return owner_ != nullptr && thread_.Running(); }

 private:
  plat::Thread thread_;
  CSystemData* owner_ = nullptr;
};

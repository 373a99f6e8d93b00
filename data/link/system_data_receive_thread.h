#pragma once
// The data-receive thread: waits in MessageReceive, runs the dispatcher and supervises the line
// (CSystemData::ReceivePass). This object owns the thread; destroying it ends the thread.
#include <condition_variable>
#include <cstdint>
#include <mutex>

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
  // Ends a wait of the thread inside the interface library's receive at once, so that a stop
  // or another thread's calls need not sit out the library's wait time. The thread takes a
  // looped-back message without data, which the dispatcher ignores.
  void Wake();
  bool Running() const { return owner_ != nullptr && thread_.Running(); }

  // Another thread's calls into the library under the interface calls' lock: the receive
  // thread is woken out of its wait and takes the lock again only once they are done.
  void BeginCalls();
  void EndCalls();
  // On the receive thread, before it takes the lock.
  void WaitForCalls();

 private:
  plat::Thread thread_;
  CSystemData* owner_ = nullptr;
  std::mutex callsLock_;
  std::condition_variable callsDone_;
  int callers_ = 0;
};

// The interface calls' lock for a thread other than the receive thread.
class InterfaceCallsLock {
 public:
  InterfaceCallsLock(std::mutex& calls, CReceiveThread& receive);
  ~InterfaceCallsLock();
  InterfaceCallsLock(const InterfaceCallsLock&) = delete;
  InterfaceCallsLock& operator=(const InterfaceCallsLock&) = delete;

 private:
  CReceiveThread& receive_;
  std::unique_lock<std::mutex> lock_;
};

/*
 * Runs posted closures in order on whichever thread calls ProcessPending or RunUntil, and stands
 * in as the creating thread's message pump while the object lives. The queue and the condition
 * variable that announces new tasks share one mutex, so Post may come from another thread.
 */
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/sys/message.h"
#include "platform/sys/poll_until.h"

namespace plat {

struct QueuePump::Impl {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void()>> tasks;
  MessagePump* previous = nullptr;   // the thread's pump before this one

  bool RunOne() {
    std::function<void()> task;
    {
      std::lock_guard lock(m);
      if (tasks.empty()) return false;
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    // The lock is released by now, so a task may itself call Post; holding the mutex here would
    // deadlock.
    task();
    return true;
  }
};

QueuePump::QueuePump() : impl_(new Impl) {
  impl_->previous = ThreadPump();
  SetThreadPump(this);
}

// The pump it stood in for (the event loop's, say) takes the thread's messages again.
QueuePump::~QueuePump() {
  if (ThreadPump() == this) SetThreadPump(impl_->previous);
  delete impl_;
}

void QueuePump::Post(std::function<void()> task) {
  std::lock_guard lock(impl_->m);
  impl_->tasks.push_back(std::move(task));
  impl_->cv.notify_all();
}

int QueuePump::ProcessPending() {
  int ran = 0;
  while (impl_->RunOne()) ++ran;
  return ran;
}

bool QueuePump::RunUntil(const std::function<bool()>& condition, uint32_t timeoutMs) {
  return PollUntil(condition, timeoutMs, [this] { ProcessPending(); }, [this](WaitDuration most) {
    std::unique_lock lock(impl_->m);
    // Checking under the lock catches a task posted since ProcessPending returned, whose
    // notification has already passed.
    if (impl_->tasks.empty()) impl_->cv.wait_for(lock, most);
  });
}

}  // namespace plat

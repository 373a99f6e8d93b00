#include "platform/sys/sync.h"

#include <chrono>
#include <condition_variable>
#include <vector>

namespace plat {

namespace {

// One lock and one condition for every waitable object: a wait on several objects must see
// their states together, and the objects are few and rarely contended.
struct WaitState {
  std::mutex m;
  std::condition_variable cv;
};

WaitState& Waits() {
  static WaitState* state = new WaitState;   // never destroyed: waits may run during exit
  return *state;
}

}  // namespace

void Waitable::NotifyWaiters() { Waits().cv.notify_all(); }

Event::Event(Reset reset, bool initiallySet) : reset_(reset), set_(initiallySet) {}

void Event::Set() {
  std::lock_guard lock(Waits().m);
  set_ = true;
  NotifyWaiters();
}

void Event::ResetEvent() {
  std::lock_guard lock(Waits().m);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(Waits().m);
  return set_;
}

bool Event::IsSignalled() const { return set_; }

void Event::Consume() {
  if (reset_ == Reset::Auto) set_ = false;
}

Semaphore::Semaphore(int32_t initial, int32_t maximum)
    : count_(initial < 0 ? 0 : (initial > maximum ? maximum : initial)), max_(maximum) {}

bool Semaphore::Release(int32_t count, int32_t* previous) {
  std::lock_guard lock(Waits().m);
  if (count <= 0 || count > max_ - count_) return false;
  if (previous) *previous = count_;
  count_ += count;
  NotifyWaiters();
  return true;
}

int32_t Semaphore::Count() const {
  std::lock_guard lock(Waits().m);
  return count_;
}

bool Semaphore::IsSignalled() const { return count_ > 0; }

void Semaphore::Consume() { --count_; }

uint32_t WaitForObjects(std::initializer_list<Waitable*> objects, bool waitAll, uint32_t timeoutMs) {
  return WaitForObjects(objects.begin(), objects.size(), waitAll, timeoutMs);
}

uint32_t WaitForObjects(Waitable* const* objects, size_t count, bool waitAll, uint32_t timeoutMs) {
  if (objects == nullptr || count == 0) return kWaitFailed;
  for (size_t i = 0; i < count; ++i) {
    if (objects[i] == nullptr) return kWaitFailed;
    // One object twice would be consumed twice by a satisfied wait-all.
    for (size_t j = 0; j < i; ++j)
      if (objects[j] == objects[i]) return kWaitFailed;
  }

  // Returns the result when the wait is satisfied now, consuming what it takes.
  auto trySatisfy = [&]() -> uint32_t {
    if (waitAll) {
      for (size_t i = 0; i < count; ++i)
        if (!objects[i]->IsSignalled()) return kWaitTimeout;
      for (size_t i = 0; i < count; ++i) objects[i]->Consume();
      return kWaitObject0;
    }
    for (size_t i = 0; i < count; ++i) {
      if (objects[i]->IsSignalled()) {
        objects[i]->Consume();
        return kWaitObject0 + static_cast<uint32_t>(i);
      }
    }
    return kWaitTimeout;
  };

  WaitState& w = Waits();
  std::unique_lock lock(w.m);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const uint32_t result = trySatisfy();
    if (result != kWaitTimeout) return result;
    if (timeoutMs == kInfinite) {
      w.cv.wait(lock);
    } else if (w.cv.wait_until(lock, deadline) == std::cv_status::timeout) {
      return trySatisfy();
    }
  }
}

}  // namespace plat

#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// A worker thread with a cooperative stop flag. The body polls StopRequested().
class Thread {
 public:
  Thread() = default;
  ~Thread();   // requests a stop and joins
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool Start(std::function<void()> body);
  void RequestStop() { stop_.store(true); }
  bool StopRequested() const { return stop_.load(); }
  // Waits up to `timeoutMs` for the body to return; true when it has (the thread is joined).
  bool Join(uint32_t timeoutMs);
  bool Running() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::atomic<bool> stop_{false};
};

// Lowers the calling thread below the others, for long background work.
void LowerThreadPriority();

}  // namespace plat

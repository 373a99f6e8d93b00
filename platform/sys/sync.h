#pragma once
// Kernel-style synchronisation objects: critical sections, events, semaphores and waits on
// one or several of them with a time-out.
#include <cstdint>
#include <initializer_list>
#include <mutex>

namespace plat {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr uint32_t kWaitTimeout = 0x102;   // result of a wait that timed out
constexpr uint32_t kWaitObject0 = 0;       // result base: kWaitObject0 + index of the signalled object
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;   // no objects, a null one, or one listed twice

// Recursive lock, as a critical section is: the owning thread may enter again.
class CriticalSection {
 public:
  void Enter() { m_.lock(); }
  void Leave() { m_.unlock(); }
  bool TryEnter() { return m_.try_lock(); }
  // BasicLockable, so std::lock_guard works.
  void lock() { Enter(); }
  void unlock() { Leave(); }

 private:
  std::recursive_mutex m_;
};

// Something a thread can wait for. Signalled state and its consumption are per kind.
class Waitable {
 public:
  virtual ~Waitable() = default;
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

 protected:
  Waitable() = default;
  friend uint32_t WaitForObjects(std::initializer_list<Waitable*>, bool, uint32_t);
  friend uint32_t WaitForObjects(Waitable* const*, size_t, bool, uint32_t);
  // Called with the global wait lock held.
  virtual bool IsSignalled() const = 0;
  virtual void Consume() = 0;   // a satisfied wait takes one unit (auto-reset, semaphore)
  void NotifyWaiters();
};

class Event : public Waitable {
 public:
  enum class Reset { Auto, Manual };
  explicit Event(Reset reset = Reset::Auto, bool initiallySet = false);
  void Set();
  void ResetEvent();
  bool IsSet() const;

 protected:
  bool IsSignalled() const override;
  void Consume() override;

 private:
  Reset reset_;
  bool set_;
};

class Semaphore : public Waitable {
 public:
  Semaphore(int32_t initial, int32_t maximum);
  // Adds `count`; fails (returns false, count unchanged) when it would pass the maximum.
  // `previous` receives the count before the release.
  bool Release(int32_t count = 1, int32_t* previous = nullptr);
  int32_t Count() const;

 protected:
  bool IsSignalled() const override;
  void Consume() override;

 private:
  int32_t count_;
  int32_t max_;
};

// Waits until one (waitAll = false) or all (waitAll = true) objects are signalled, or the
// time-out passes. Returns kWaitObject0 + index of the first signalled object (0 when all),
// or kWaitTimeout (kWaitFailed for an empty list, a null object or an object listed twice).
uint32_t WaitForObjects(std::initializer_list<Waitable*> objects, bool waitAll, uint32_t timeoutMs);
uint32_t WaitForObjects(Waitable* const* objects, size_t count, bool waitAll, uint32_t timeoutMs);
inline uint32_t WaitFor(Waitable& object, uint32_t timeoutMs) {
  return WaitForObjects({&object}, false, timeoutMs);
}

}  // namespace plat

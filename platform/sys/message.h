#pragma once
// The window-message core: targets that live on one thread, SendMessage that runs the
// handler on that thread and waits for the result, PostMessage that queues.
#include <cstdint>
#include <functional>

namespace plat {

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_CLOSE = 0x0010;

// A thread's message pump. Each thread that owns message targets has one. The UI layer
// installs a pump over Qt's event loop; tests use QueuePump.
class MessagePump {
 public:
  virtual ~MessagePump() = default;
  // Called from any thread: run `task` on the pump's thread soon.
  virtual void Post(std::function<void()> task) = 0;
};

// Anything that receives messages. It belongs to the thread that created it, which alone may
// destroy it; its messages run on that thread.
class MessageTarget {
 public:
  MessageTarget();   // binds to the calling thread (and notes that thread's pump)
  virtual ~MessageTarget();
  MessageTarget(const MessageTarget&) = delete;
  MessageTarget& operator=(const MessageTarget&) = delete;

  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  MessagePump* Pump() const { return pump_; }

 private:
  MessagePump* pump_;
  friend struct TargetRegistry;
};

using HWND = MessageTarget*;

// Install or remove the calling thread's pump (nullptr removes). A pump is removed by its own
// thread before it is destroyed.
void SetThreadPump(MessagePump* pump);
MessagePump* ThreadPump();

// Runs the handler on the target's thread and returns its result. From another thread the
// caller blocks, but keeps serving messages sent to its own thread, so two threads sending
// to each other cannot deadlock. Returns 0 when the target is null or destroyed, or its thread
// has ended.
LRESULT SendMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the target's thread; false when the target is null or gone, or its
// thread has no pump. A post whose target is destroyed before it runs is dropped.
bool PostMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
bool IsTargetAlive(HWND target);
// True while the calling thread runs a handler for a sent message (from this thread or another),
// false while it runs a posted one or none.
bool InSendMessage();

// Runs the messages that other threads have sent to the calling thread (not posted ones).
void ServeSentMessages();
// Waits up to `timeoutMs` for `condition`, serving sent messages meanwhile; true when met.
bool WaitServingSends(const std::function<bool()>& condition, uint32_t timeoutMs);

// A plain queue pump for threads without Qt (tests, workers).
class QueuePump : public MessagePump {
 public:
  QueuePump();   // installs itself for the calling thread
  ~QueuePump() override;
  void Post(std::function<void()> task) override;
  // Runs everything queued so far (and what those tasks queue); returns how many ran.
  int ProcessPending();
  // Processes tasks until `condition` holds or the time-out passes.
  bool RunUntil(const std::function<bool()>& condition, uint32_t timeoutMs);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace plat

#include "platform/sys/message.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/sys/poll_until.h"

namespace plat {

namespace {

struct ThreadContext;

// One SendMessage from another thread, waiting in the target thread's queue.
struct SentMessage {
  HWND target;
  uint64_t serial;   // tells the target from a later one built at the same address
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  std::shared_ptr<ThreadContext> sender;   // woken when `done` is set
  LRESULT result = 0;
  bool done = false;                       // guarded by sender->m
};

// What every thread has: the messages sent to it and its pump. It outlives the thread for as
// long as a target or a waiting sender refers to it.
struct ThreadContext {
  std::mutex m;
  std::condition_variable cv;               // a sent message arrived, or a send of ours finished
  std::deque<std::shared_ptr<SentMessage>> incoming;
  MessagePump* pump = nullptr;
  bool alive = true;
};

void Complete(SentMessage& sent, LRESULT result) {
  std::lock_guard lock(sent.sender->m);
  sent.result = result;
  sent.done = true;
  sent.sender->cv.notify_all();
}

// Marks the context dead when its thread ends and answers whatever is still queued, so no
// sender waits forever on a thread that is gone.
struct ContextHolder {
  std::shared_ptr<ThreadContext> context = std::make_shared<ThreadContext>();
  ~ContextHolder() {
    std::deque<std::shared_ptr<SentMessage>> orphans;
    {
      std::lock_guard lock(context->m);
      context->alive = false;
      context->pump = nullptr;
      orphans.swap(context->incoming);
    }
    for (auto& sent : orphans) Complete(*sent, 0);
  }
};

const std::shared_ptr<ThreadContext>& CurrentContext() {
  thread_local ContextHolder holder;
  return holder.context;
}

// What the calling thread is dispatching right now: a sent or a posted message. Nested
// dispatches stack, and InSendMessage answers for the innermost one.
thread_local std::vector<bool> t_dispatchIsSend;

LRESULT Dispatch(HWND target, UINT msg, WPARAM wParam, LPARAM lParam, bool sent) {
  struct Mark {
    explicit Mark(bool sent) { t_dispatchIsSend.push_back(sent); }
    ~Mark() { t_dispatchIsSend.pop_back(); }
  } mark(sent);
  return target->WindowProc(msg, wParam, lParam);
}

}  // namespace

// Live targets and the thread each belongs to. A handle is only dereferenced after it has been
// found here, on its own thread, so a destroyed target is never touched.
struct TargetRegistry {
  struct Entry {
    std::shared_ptr<ThreadContext> owner;
    uint64_t serial = 0;
  };
  std::mutex m;
  std::unordered_map<const MessageTarget*, Entry> targets;
  uint64_t nextSerial = 1;

  static TargetRegistry& Get() {
    static TargetRegistry* registry = new TargetRegistry;   // targets may die during exit
    return *registry;
  }
  Entry Find(const MessageTarget* target) {
    std::lock_guard lock(m);
    auto it = targets.find(target);
    return it == targets.end() ? Entry{} : it->second;
  }
  // Still the very target a message was addressed to.
  bool IsSame(const MessageTarget* target, uint64_t serial) { return Find(target).serial == serial; }
};

MessageTarget::MessageTarget() : pump_(ThreadPump()) {
  auto& registry = TargetRegistry::Get();
  std::lock_guard lock(registry.m);
  registry.targets[this] = TargetRegistry::Entry{CurrentContext(), registry.nextSerial++};
}

MessageTarget::~MessageTarget() {
  auto& registry = TargetRegistry::Get();
  std::lock_guard lock(registry.m);
  registry.targets.erase(this);
}

void SetThreadPump(MessagePump* pump) {
  const auto& context = CurrentContext();
  std::lock_guard lock(context->m);
  context->pump = pump;
  // Sends that arrived while the thread had no pump are served once it runs one.
  if (pump && !context->incoming.empty()) pump->Post([] { ServeSentMessages(); });
}

MessagePump* ThreadPump() {
  const auto& context = CurrentContext();
  std::lock_guard lock(context->m);
  return context->pump;
}

bool IsTargetAlive(HWND target) {
  return target != nullptr && TargetRegistry::Get().Find(target).owner != nullptr;
}

bool InSendMessage() { return !t_dispatchIsSend.empty() && t_dispatchIsSend.back(); }

void ServeSentMessages() {
  const auto& context = CurrentContext();
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(context->m);
      if (context->incoming.empty()) return;
      sent = std::move(context->incoming.front());
      context->incoming.pop_front();
    }
    // Only this thread destroys its targets, so a target alive now stays alive until the
    // handler runs.
    LRESULT result = 0;
    try {
      if (TargetRegistry::Get().IsSame(sent->target, sent->serial))
        result = Dispatch(sent->target, sent->msg, sent->wParam, sent->lParam, true);
    } catch (...) {
      Complete(*sent, 0);   // the sender must not wait for an answer that never comes
      throw;
    }
    Complete(*sent, result);
  }
}

LRESULT SendMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (target == nullptr) return 0;
  const auto [owner, serial] = TargetRegistry::Get().Find(target);
  if (!owner) return 0;
  const auto& self = CurrentContext();
  if (owner == self) return Dispatch(target, msg, wParam, lParam, true);

  auto sent = std::make_shared<SentMessage>(SentMessage{target, serial, msg, wParam, lParam, self});
  {
    std::lock_guard lock(owner->m);
    if (!owner->alive) return 0;
    owner->incoming.push_back(sent);
    owner->cv.notify_all();   // wakes the owner if it waits in a send of its own
    // An owner idling in its pump serves the message from there. The pump is removed under
    // this lock, so it cannot go away while we post to it.
    if (owner->pump) owner->pump->Post([] { ServeSentMessages(); });
  }

  std::unique_lock lock(self->m);
  for (;;) {
    if (sent->done) return sent->result;
    if (!self->incoming.empty()) {
      lock.unlock();
      ServeSentMessages();
      lock.lock();
      continue;
    }
    self->cv.wait(lock);
  }
}

bool PostMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (target == nullptr) return false;
  const auto [owner, serial] = TargetRegistry::Get().Find(target);
  if (!owner) return false;
  std::lock_guard lock(owner->m);
  if (!owner->alive || owner->pump == nullptr) return false;
  owner->pump->Post([target, targetSerial = serial, msg, wParam, lParam] {
    if (TargetRegistry::Get().IsSame(target, targetSerial)) Dispatch(target, msg, wParam, lParam, false);
  });
  return true;
}

bool WaitServingSends(const std::function<bool()>& condition, uint32_t timeoutMs) {
  const auto& self = CurrentContext();
  return PollUntil(condition, timeoutMs, ServeSentMessages, [&self](WaitDuration most) {
    std::unique_lock lock(self->m);
    if (self->incoming.empty()) self->cv.wait_for(lock, most);
  });
}

}  // namespace plat

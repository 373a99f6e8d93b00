#include "platform/sys/thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sys/sync.h"

namespace plat {

namespace {
constexpr int kBackgroundNice = 5;
}  // namespace

struct Thread::State {
  std::thread thread;
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
};

Thread::~Thread() {
  RequestStop();
  // A body that destroys its own Thread object cannot join itself: it runs on, detached.
  if (state_ && state_->thread.get_id() == std::this_thread::get_id()) {
    state_->thread.detach();
    return;
  }
  Join(kInfinite);
}

bool Thread::Start(std::function<void()> body) {
  if (!body || Running()) return false;
  Join(kInfinite);   // reaps a previous body that has already returned
  stop_.store(false);
  auto state = std::make_shared<State>();
  // Published before the body runs: the body may ask about its Thread or even destroy it.
  state_ = state;
  std::lock_guard published(state->m);
  // The body keeps its own reference, so the state outlives a Join that timed out.
  state->thread = std::thread([state, body = std::move(body)] {
    { std::lock_guard wait(state->m); }   // until Start has stored the thread handle
    body();
    std::lock_guard lock(state->m);
    state->finished = true;
    state->cv.notify_all();
  });
  return true;
}

bool Thread::Join(uint32_t timeoutMs) {
  if (!state_) return true;
  if (state_->thread.get_id() == std::this_thread::get_id()) return false;
  {
    std::unique_lock lock(state_->m);
    auto finished = [this] { return state_->finished; };
    if (timeoutMs == kInfinite) {
      state_->cv.wait(lock, finished);
    } else if (!state_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished)) {
      return false;
    }
  }
  state_->thread.join();
  state_.reset();
  return true;
}

bool Thread::Running() const {
  if (!state_) return false;
  std::lock_guard lock(state_->m);
  return !state_->finished;
}

void LowerThreadPriority() {
  // Linux takes a thread id for PRIO_PROCESS: this thread alone gets the lower priority. A
  // refusal leaves it as it was.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);
}

}  // namespace plat

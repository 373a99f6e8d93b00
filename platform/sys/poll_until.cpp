/*
 * Waits for a condition while serving work, in rounds measured against one fixed deadline.
 */
#include "platform/sys/poll_until.h"

#include <algorithm>

namespace plat {

namespace {
constexpr WaitDuration kConditionPoll = std::chrono::milliseconds(1);
}  // namespace

bool PollUntil(const std::function<bool()>& condition, uint32_t timeoutMs, const std::function<void()>& serve,
               const std::function<void(WaitDuration)>& idle) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    serve();
    if (condition()) return true;
    const auto now = std::chrono::steady_clock::now();
    // Tested after the condition, so a timeout of 0 still serves and checks once, and idle gets a
    // positive time.
    if (now >= deadline) return false;
    idle(std::min<WaitDuration>(kConditionPoll, deadline - now));
  }
}

}  // namespace plat

#pragma once
// The loop under every wait that serves work while it waits for a condition.
#include <chrono>
#include <cstdint>
#include <functional>

namespace plat {

using WaitDuration = std::chrono::steady_clock::duration;

// Runs `serve`, then checks `condition`, until the condition holds (true) or `timeoutMs` has
// passed (false). Between rounds `idle` blocks for at most the time it is given and should
// return early when new work arrives; the condition itself is re-checked at least every
// millisecond, since another thread may change it without waking us.
bool PollUntil(const std::function<bool()>& condition, uint32_t timeoutMs, const std::function<void()>& serve,
               const std::function<void(WaitDuration)>& idle);

}  // namespace plat

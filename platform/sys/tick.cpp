#include "platform/sys/tick.h"

#include <chrono>
#include <thread>

namespace plat {

uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // Truncation to 32 bits is the wrap the callers expect.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace plat

#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the console's own tick.
uint32_t TickCount();

// Elapsed milliseconds from `earlier` to `later`, correct across one wrap of the counter.
inline uint32_t TickElapsed(uint32_t later, uint32_t earlier) { return later - earlier; }

void SleepMs(uint32_t ms);

}  // namespace plat

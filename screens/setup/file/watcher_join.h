#pragma once
// Joining a watcher thread that stops on its run flag: it waits at most a short step per
// pass, so the join is short; one that takes longer than `limitMs` is noted in the error log
// and still waited for, never killed.
#include <cstdint>

namespace plat {
class Thread;
}

void JoinWatcherThread(plat::Thread& thread, uint32_t limitMs, const char* what);

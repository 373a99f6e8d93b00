/*
 * Joins a thread in repeated timed waits, with no way out until the thread has ended.
 */
#include "screens/setup/file/watcher_join.h"

#include "data/store/system_data.h"
#include "platform/sys/thread.h"

namespace {
constexpr uint32_t kWatcherJoinStepMs = 200;
}

void JoinWatcherThread(plat::Thread& thread, uint32_t limitMs, const char* what) {
  uint32_t waited = 0;
  bool noted = false;
  while (!thread.Join(kWatcherJoinStepMs)) {
    waited += kWatcherJoinStepMs;
    // With a limit of 500 the note comes at 600, after the third failed step.
    if (!noted && waited >= limitMs) {
      noted = true;
      if (CSystemData* sd = CSystemData::Instance()) sd->m_ErrorLog.LogOut("%s still running after %u ms", what, limitMs);
    }
  }
}

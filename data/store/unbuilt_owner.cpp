/*
 * Keeps one line per distinct hook and owner pair in a list guarded by a mutex, and announces a
 * pair only when it is first added.
 */
#include "data/store/unbuilt_owner.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "data/store/system_data.h"

namespace {

std::mutex gLock;
std::vector<std::string> gReports;

}  // namespace

void ReportUnbuiltOwner(const char* hook, const char* owner) {
  std::string line = std::string(hook) + ": " + owner;
  {
    std::lock_guard lock(gLock);
    if (std::find(gReports.begin(), gReports.end(), line) != gReports.end()) return;
    gReports.push_back(line);
  }
  // The lock is already released here, so neither output runs while it is held.
  std::fprintf(stderr, "VX4E Manager: %s does nothing yet: it waits for %s\n", hook, owner);
  if (CSystemData* sd = CSystemData::Instance()) sd->m_ErrorLog.LogOut("[Not built] %s waits for %s", hook, owner);
}

std::vector<std::string> UnbuiltOwnerReports() {
  std::lock_guard lock(gLock);
  return gReports;
}

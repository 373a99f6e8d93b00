/*
 * Asks statvfs for the space and leaves the caller's count untouched when that fails.
 */
#include "platform/sys/disk_space.h"

#include <sys/statvfs.h>

namespace plat {

bool FreeDiskBytes(const std::string& path, uint64_t& bytes) {
  struct statvfs st {};
  if (path.empty() || statvfs(path.c_str(), &st) != 0) return false;
  bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  return true;
}

}  // namespace plat

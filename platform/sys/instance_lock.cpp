#include "platform/sys/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace plat {

namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr char kFallbackFolder[] = "/tmp";
constexpr char kLockSuffix[] = ".lock";

bool IsFileNameSafe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

std::string SafeFileName(const std::string& name) {
  std::string safe;
  for (char c : name) safe += IsFileNameSafe(c) ? c : '_';
  // A leading dot would hide the file and "." or ".." would not be a file at all.
  if (safe.empty() || safe.front() == '.') safe.insert(safe.begin(), '_');
  return safe;
}

int OpenLockFile(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode);
}

// The lock file in the user's runtime folder, or in the shared folder when there is none or it
// cannot be written; -1 when neither can be opened.
int OpenLockFileFor(const std::string& name) {
  const std::string safe = SafeFileName(name);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  if (runtime && *runtime && std::filesystem::is_directory(runtime, error)) {
    const int fd = OpenLockFile(std::filesystem::path(runtime) / (safe + kLockSuffix));
    if (fd >= 0) return fd;
  }
  // The shared folder is per machine; the user id keeps users from locking each other out.
  return OpenLockFile(std::filesystem::path(kFallbackFolder) /
                      (safe + "-" + std::to_string(::getuid()) + kLockSuffix));
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name) {
  const int fd = OpenLockFileFor(name);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace plat

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/sys/paths.h"

namespace plat {

namespace {

constexpr mode_t kNewFileMode = 0666;   // narrowed by the umask, as any new file
constexpr mode_t kPermissionBits = 07777;

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A name in the target's folder that no other writer, in this process or another, uses.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                     std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, const void* data, size_t size) {
  return WriteFileAtomicallyTelling(target, data, size) == AtomicWrite::Written;
}

AtomicWrite WriteFileAtomicallyTelling(const std::filesystem::path& target, const void* data, size_t size) {
  if (target.filename().empty() || (data == nullptr && size > 0)) return AtomicWrite::NotCreated;
  const std::filesystem::path temp = TempPathFor(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return AtomicWrite::NotCreated;

  // A replaced file keeps its permissions.
  struct stat old {};
  bool ok = true;
  if (::stat(target.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & kPermissionBits) == 0;
  ok = ok && WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return AtomicWrite::NotWritten;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return AtomicWrite::NotCreated;
  }
  // Makes the rename itself durable.
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return AtomicWrite::Written;
}

}  // namespace plat

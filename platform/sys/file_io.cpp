#include "platform/sys/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

namespace plat {

namespace {

// Reads up to `size` bytes from the start of the open file `fd` and closes it.
long long ReadAndClose(int fd, void* buffer, size_t size) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return static_cast<long long>(done);
}

}  // namespace

long long ReadRegularFile(const std::filesystem::path& path, void* buffer, size_t size) {
  // Non-blocking, so that opening a FIFO returns at once; a plain file reads as always.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return ReadAndClose(fd, buffer, size);
}

FolderFileReader::FolderFileReader(const std::filesystem::path& folder) {
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return;
  // The listing reads through a second descriptor of its own, which closedir takes.
  const int listed = ::dup(folder_);
  DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!entries) {
    if (listed >= 0) ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(entries))
    if (entry->d_type == DT_REG) plainFiles_.insert(entry->d_name);
  ::closedir(entries);
}

FolderFileReader::~FolderFileReader() {
  if (folder_ >= 0) ::close(folder_);
}

long long FolderFileReader::Read(const std::string& name, void* buffer, size_t size) const {
  if (plainFiles_.count(name) == 0) return -1;
  // Replaced since the listing by anything but a plain file: a FIFO does not block, a link
  // is not opened.
  const int fd = ::openat(folder_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  return ReadAndClose(fd, buffer, size);
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

namespace {

std::mutex gListingFailureLock;
std::function<bool(const std::filesystem::path&)> gListingFailure;   // guarded by gListingFailureLock

}  // namespace

bool CanListFolder(const std::filesystem::path& path) {
  {
    std::lock_guard lock(gListingFailureLock);
    if (gListingFailure && gListingFailure(path)) return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void SetListingFailureForTesting(std::function<bool(const std::filesystem::path& folder)> fails) {
  std::lock_guard lock(gListingFailureLock);
  gListingFailure = std::move(fails);
}

}  // namespace plat

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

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
  return WriteFilesAtomically({{target, data, size}}).front();
}

std::vector<AtomicWrite> WriteFilesAtomically(const std::vector<FileWrite>& files) {
  std::vector<AtomicWrite> results(files.size(), AtomicWrite::NotCreated);
  std::vector<std::filesystem::path> temps(files.size());
  std::vector<int> fds(files.size(), -1);
  const auto discard = [&](size_t i, AtomicWrite result) {
    if (fds[i] >= 0) ::close(fds[i]);
    fds[i] = -1;
    ::unlink(temps[i].c_str());
    results[i] = result;
  };

  // Every new content into a temporary file beside its target, and its way to the disk begun,
  // so that the syncs below wait for all of them together rather than one after another.
  for (size_t i = 0; i < files.size(); ++i) {
    const FileWrite& file = files[i];
    if (file.target.filename().empty() || (file.data == nullptr && file.size > 0)) continue;
    temps[i] = TempPathFor(file.target);
    fds[i] = ::open(temps[i].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fds[i] < 0) continue;
    // A replaced file keeps its permissions.
    struct stat old {};
    bool ok = true;
    if (::stat(file.target.c_str(), &old) == 0) ok = ::fchmod(fds[i], old.st_mode & kPermissionBits) == 0;
    if (!ok || !WriteAll(fds[i], static_cast<const char*>(file.data), file.size)) {
      discard(i, AtomicWrite::NotWritten);
      continue;
    }
    ::sync_file_range(fds[i], 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  // Each file is on the disk before it takes its name: a crash leaves the old file or the new
  // one, never half of one.
  std::set<std::filesystem::path> folders;
  for (size_t i = 0; i < files.size(); ++i) {
    if (fds[i] < 0) continue;
    const bool synced = ::fsync(fds[i]) == 0;
    const bool closed = ::close(fds[i]) == 0;
    fds[i] = -1;
    if (!synced || !closed) {
      discard(i, AtomicWrite::NotWritten);
      continue;
    }
    if (::rename(temps[i].c_str(), files[i].target.c_str()) != 0) {
      discard(i, AtomicWrite::NotCreated);
      continue;
    }
    results[i] = AtomicWrite::Written;
    folders.insert(files[i].target.parent_path().empty() ? "." : files[i].target.parent_path());
  }

  // Makes the renames themselves durable, one sync per folder.
  for (const std::filesystem::path& folder : folders) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) continue;
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return results;
}

}  // namespace plat

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/sys/file_io.h"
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

// A temporary file is ".<target name>.tmp<pid>_<n>": hidden, and naming its writer.
constexpr char kTempLead = '.';
constexpr const char* kTempInfix = ".tmp";
constexpr char kTempCounterMark = '_';

// A name in the target's folder that no other writer, in this process or another, uses.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = kTempLead + target.filename().string() + kTempInfix + std::to_string(::getpid()) +
                     kTempCounterMark + std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The writer's process id of a temporary file's name, or 0 when the name is not one.
pid_t WriterOf(const std::string& name) {
  const size_t infix = name.rfind(kTempInfix);
  if (name.size() < 2 || name[0] != kTempLead || infix == std::string::npos || infix < 2) return 0;
  const std::string tail = name.substr(infix + std::char_traits<char>::length(kTempInfix));
  const size_t mark = tail.find(kTempCounterMark);
  if (mark == std::string::npos) return 0;
  const std::string pid = tail.substr(0, mark);
  if (!AllDigits(pid) || !AllDigits(tail.substr(mark + 1)) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(pid));
}

bool ProcessRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

std::mutex gFailureLock;
std::function<bool(const std::filesystem::path&)> gFailure;   // guarded by gFailureLock

bool FailureInjected(const std::filesystem::path& target) {
  std::lock_guard lock(gFailureLock);
  return gFailure && gFailure(target);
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
  ok = ok && !FailureInjected(target) && WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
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

std::vector<std::string> RemoveStaleWriteTemporaries(const std::filesystem::path& folder) {
  std::vector<std::string> removed;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const pid_t writer = WriterOf(name);
    if (writer <= 0 || ProcessRuns(writer) || !it->is_regular_file(error)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) removed.push_back(name);
  }
  return removed;
}

void SetWriteFailureForTesting(std::function<bool(const std::filesystem::path& target)> fails) {
  std::lock_guard lock(gFailureLock);
  gFailure = std::move(fails);
}

}  // namespace plat

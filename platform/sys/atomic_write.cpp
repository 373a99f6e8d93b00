#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/sys/file_io.h"
#include "platform/sys/held_folders.h"
#include "platform/sys/paths.h"
#include "platform/sys/staged_writes.h"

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
// A name can be taken by what a killed earlier process of the same id left: the next one is tried.
constexpr int kTempNameAttempts = 16;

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

int CreateWriteTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    temporary = TempPathFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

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
  HeldFolders folders;
  bool allHeld = true;
  size_t written = 0;
  const auto discard = [&](size_t i, AtomicWrite result) {
    if (fds[i] >= 0) ::close(fds[i]);
    fds[i] = -1;
    ::unlink(temps[i].c_str());
    results[i] = result;
  };

  // Every new content into a temporary file beside its target.
  for (size_t i = 0; i < files.size(); ++i) {
    const FileWrite& file = files[i];
    if (file.target.filename().empty() || (file.data == nullptr && file.size > 0)) continue;
    const bool held = folders.Hold(HeldFolders::FolderOf(file.target));
    fds[i] = CreateWriteTemporary(file.target, temps[i]);
    if (fds[i] < 0) continue;
    // A replaced file keeps its permissions.
    struct stat old {};
    bool ok = true;
    if (::stat(file.target.c_str(), &old) == 0) ok = ::fchmod(fds[i], old.st_mode & kPermissionBits) == 0;
    if (!ok || FailureInjected(file.target) || !WriteAll(fds[i], static_cast<const char*>(file.data), file.size)) {
      discard(i, AtomicWrite::NotWritten);
      continue;
    }
    allHeld = allHeld && held;
    ++written;
  }

  // Each file is on the disk before any takes its name: a crash leaves the old file or the
  // new one, never half of one. Several files take one sync of each file system, one journal
  // commit rather than one per file; a single file, or a batch whose sync failed, is synced
  // on its own, which also tells which file did not reach the disk.
  const bool batchSynced = written > 1 && allHeld && folders.SyncFileSystems();
  std::set<std::filesystem::path> touched;
  for (size_t i = 0; i < files.size(); ++i) {
    if (fds[i] < 0) continue;
    const bool synced = batchSynced || ::fsync(fds[i]) == 0;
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
    touched.insert(HeldFolders::FolderOf(files[i].target));
  }

  // Makes the renames themselves durable, one sync per folder.
  folders.SyncFolders(touched);
  return results;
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

bool StagedWrites::Stage(const std::filesystem::path& staging, const std::filesystem::path& target,
                         const void* data, size_t size) {
  if (staging.filename().empty() || target.filename().empty() || (data == nullptr && size > 0)) return false;
  if (!m_Folders.Hold(HeldFolders::FolderOf(target))) return false;
  // Whatever a cut-off batch left under the staging name goes; a folder there stays and fails.
  ::unlink(staging.c_str());
  const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return false;
  struct stat old {};
  bool ok = true;
  if (::stat(target.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & kPermissionBits) == 0;
  // No write-back is asked for here: the one sync of the file system in Commit takes every
  // staged file to the disk before any takes its name.
  ok = ok && !FailureInjected(target) && WriteAll(fd, static_cast<const char*>(data), size);
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(staging.c_str());
    return false;
  }
  m_Entries.push_back({staging, target});
  return true;
}

bool StagedWrites::Commit() {
  // Every staged file on the disk before any takes its name.
  if (!m_Folders.SyncFileSystems()) return false;
  size_t renamed = 0;
  while (renamed < m_Entries.size() &&
         ::rename(m_Entries[renamed].staging.c_str(), m_Entries[renamed].target.c_str()) == 0) {
    ++renamed;
  }
  // The renames themselves made durable, one sync per folder.
  std::set<std::filesystem::path> touched;
  for (size_t i = 0; i < renamed; ++i) {
    touched.insert(HeldFolders::FolderOf(m_Entries[i].target));
  }
  m_Folders.SyncFolders(touched);
  m_Entries.erase(m_Entries.begin(), m_Entries.begin() + std::ptrdiff_t(renamed));
  if (m_Entries.empty()) m_Folders.Close();
  return m_Entries.empty();
}

void StagedWrites::Discard() {
  for (const Entry& entry : m_Entries) ::unlink(entry.staging.c_str());
  m_Entries.clear();
  m_Folders.Close();
}

void SetWriteFailureForTesting(std::function<bool(const std::filesystem::path& target)> fails) {
  std::lock_guard lock(gFailureLock);
  gFailure = std::move(fails);
}

}  // namespace plat

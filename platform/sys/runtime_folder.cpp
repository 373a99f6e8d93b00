#include "platform/sys/runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace plat {

namespace {

constexpr char kRuntimeVariable[] = "XDG_RUNTIME_DIR";
constexpr char kFolderPrefix[] = "vx4e-runtime-";
constexpr char kLastResortParent[] = "/tmp";
constexpr mode_t kPrivateMode = 0700;
constexpr mode_t kModeBits = 07777;

// The folder is opened without following a link and checked through that handle, so what is
// checked is what is used: a link or a folder put there by another user is refused.
bool IsPrivateFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                    ((st.st_mode & kModeBits) == kPrivateMode || ::fchmod(fd, kPrivateMode) == 0);
  ::close(fd);
  return ours;
}

}  // namespace

std::filesystem::path EnsureRuntimeFolder(const std::filesystem::path& parent) {
  if (const char* set = std::getenv(kRuntimeVariable); set && *set) return set;
  std::error_code error;
  std::filesystem::path base = parent.empty() ? std::filesystem::temp_directory_path(error) : parent;
  if (error) base = kLastResortParent;   // TMPDIR names no folder
  const std::filesystem::path folder = base / (kFolderPrefix + std::to_string(::getuid()));
  if (::mkdir(folder.c_str(), kPrivateMode) != 0 && errno != EEXIST) return {};
  if (!IsPrivateFolder(folder)) return {};
  ::setenv(kRuntimeVariable, folder.c_str(), 1);
  return folder;
}

}  // namespace plat

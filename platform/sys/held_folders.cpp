/*
 * Keeps one open descriptor per folder path and syncs through it, either whole file systems or
 * single folders. Folders must be held before a sync can reach them.
 */
#include "platform/sys/held_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::filesystem::path HeldFolders::FolderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? "." : target.parent_path();
}

bool HeldFolders::Hold(const std::filesystem::path& folder) {
  for (const Folder& held : folders_)
    if (held.path == folder) return true;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  folders_.push_back({folder, fd});
  return true;
}

bool HeldFolders::SyncFileSystems() const {
  std::set<dev_t> synced;
  for (const Folder& folder : folders_) {
    struct stat st {};
    if (::fstat(folder.fd, &st) != 0) return false;
    // Only the first folder on a device syncs it: three folders on two devices make two syncfs
    // calls.
    if (synced.insert(st.st_dev).second && ::syncfs(folder.fd) != 0) return false;
  }
  return true;
}

void HeldFolders::SyncFolders(const std::set<std::filesystem::path>& touched) const {
  for (const Folder& folder : folders_)
    if (touched.count(folder.path)) ::fsync(folder.fd);
}

void HeldFolders::Close() {
  for (const Folder& folder : folders_) ::close(folder.fd);
  // Emptying the list keeps the destructor's Close from closing the descriptors twice.
  folders_.clear();
}

}  // namespace plat

#pragma once
// Change notices for a set of folders (inotify): one thread waits for them while another may
// add and remove folders. A folder is watched by itself, not with the folders below it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/wake_fd.h"

namespace plat {

// What counts as a change of a watched folder.
constexpr uint32_t FOLDER_CHANGE_FILE_NAMES = 1;     // files made, removed or renamed
constexpr uint32_t FOLDER_CHANGE_FOLDER_NAMES = 2;   // folders made, removed or renamed
constexpr uint32_t FOLDER_CHANGE_SIZES = 4;          // files written

constexpr int kFolderWaitForever = -1;   // a Wait without a time limit

class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // False when the system gives no notices at all.
  bool IsOpen() const { return fd_ >= 0; }
  // Starts watching a folder for `changes`; false when it cannot be watched. Watching it again
  // keeps one watch.
  bool Watch(const std::filesystem::path& folder, uint32_t changes);
  void Unwatch(const std::filesystem::path& folder);
  void UnwatchAll();
  bool IsWatching(const std::filesystem::path& folder) const;
  // Also ends a Wait when the system's list of mounts changes (a drive comes or goes).
  bool WatchMounts();
  // Ends the Wait under way, or the next one, at once; safe on any thread.
  void Wake();
  // Waits up to `timeoutMs` (or kFolderWaitForever) for notices and answers the folders they
  // were about (each once; empty after the time-out, a change of the mounts or Wake). A
  // folder removed or unmounted answers once and is then no longer watched.
  std::vector<std::filesystem::path> Wait(int timeoutMs);
  // Sleeps up to `timeoutMs`, ended early only by Wake, and leaves the notices queued: a
  // folder written to without a pause sends a notice for every write, which the system merges
  // while they wait, so one Wait after the pause takes them all.
  void Pause(int timeoutMs);

 private:
  int fd_ = -1;
  WakeFd wake_;
  int mounts_ = -1;   // the mount list, which polls as changed after each change
  mutable std::mutex lock_;
  std::map<int, std::filesystem::path> folders_;   // by watch descriptor
  std::map<int, uint32_t> changes_;
};

}  // namespace plat

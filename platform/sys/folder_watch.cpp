/*
 * Turns inotify notices into a list of changed folders. Two maps under one lock, both keyed by
 * watch descriptor, hold each folder's path and the changes wanted; adding and removing folders
 * edits them while the waiting thread looks notices up in them. The wait polls the notices, the
 * wake and the mount list together, and only the notices put folders into its answer.
 */
#include "platform/sys/folder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace plat {

namespace {

constexpr int kWaitWithoutWakeMs = 200;

uint32_t InotifyMask(uint32_t changes) {
  // The folder's own removal or move is reported whatever was asked for, and IN_ONLYDIR makes a
  // path that is not a folder fail.
  uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  if (changes & (FOLDER_CHANGE_FILE_NAMES | FOLDER_CHANGE_FOLDER_NAMES)) mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (changes & FOLDER_CHANGE_SIZES) mask |= IN_MODIFY | IN_CLOSE_WRITE;
  return mask;
}

// Only folder names count when files are not asked for.
bool CountsForWatch(const inotify_event& event, uint32_t changes) {
  if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW)) return true;
  if (event.mask & (IN_MODIFY | IN_CLOSE_WRITE)) return (changes & FOLDER_CHANGE_SIZES) != 0;
  // The mask cannot tell files from folders: with only file names asked for (1), a new subfolder
  // still sends IN_CREATE, and IN_ISDIR drops it here.
  const bool folder = (event.mask & IN_ISDIR) != 0;
  return (folder && (changes & FOLDER_CHANGE_FOLDER_NAMES)) || (!folder && (changes & FOLDER_CHANGE_FILE_NAMES));
}

}  // namespace

FolderWatch::FolderWatch()
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
  for (const int fd : {fd_, mounts_}) {
    if (fd >= 0) close(fd);
  }
}

bool FolderWatch::WatchMounts() {
  if (mounts_ < 0) mounts_ = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  return mounts_ >= 0;
}

void FolderWatch::Wake() { wake_.Wake(); }

bool FolderWatch::Watch(const std::filesystem::path& folder, uint32_t changes) {
  if (fd_ < 0) return false;
  std::lock_guard<std::mutex> hold(lock_);
  // For a folder already watched the kernel returns the same descriptor with the new mask, so the
  // entries below are overwritten, not doubled.
  const int wd = inotify_add_watch(fd_, folder.c_str(), InotifyMask(changes));
  if (wd < 0) return false;
  folders_[wd] = folder;
  changes_[wd] = changes;
  return true;
}

void FolderWatch::Unwatch(const std::filesystem::path& folder) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = folders_.begin(); it != folders_.end();) {
    if (it->second == folder) {
      // Notices still queued for this descriptor find no entry in Wait and are skipped.
      inotify_rm_watch(fd_, it->first);
      changes_.erase(it->first);
      it = folders_.erase(it);
    } else {
      ++it;
    }
  }
}

void FolderWatch::UnwatchAll() {
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& [wd, folder] : folders_) inotify_rm_watch(fd_, wd);
  folders_.clear();
  changes_.clear();
}

bool FolderWatch::IsWatching(const std::filesystem::path& folder) const {
  std::lock_guard<std::mutex> hold(lock_);
  return std::any_of(folders_.begin(), folders_.end(), [&](const auto& entry) { return entry.second == folder; });
}

void FolderWatch::Pause(int timeoutMs) {
  pollfd waiting{wake_.Fd(), POLLIN, 0};
  // A Wake taken here is used up and does not end the next Wait as well.
  if (poll(&waiting, 1, timeoutMs) > 0 && (waiting.revents & POLLIN)) wake_.Drain();
}

std::vector<std::filesystem::path> FolderWatch::Wait(int timeoutMs) {
  std::vector<std::filesystem::path> changed;
  // Without its wake a wait without a limit could never be ended: it becomes a short one.
  if (wake_.Fd() < 0 && timeoutMs < 0) timeoutMs = kWaitWithoutWakeMs;
  // A descriptor that did not open (-1) is left out of the poll.
  std::array<pollfd, 3> waiting{{{fd_, POLLIN, 0}, {wake_.Fd(), POLLIN, 0}, {mounts_, POLLPRI, 0}}};
  // A signal also ends the poll with an empty answer, so empty does not prove that the time ran
  // out.
  if (poll(waiting.data(), waiting.size(), timeoutMs) <= 0) return changed;
  if (waiting[1].revents & POLLIN) wake_.Drain();
  if (fd_ < 0 || !(waiting[0].revents & POLLIN)) return changed;
  alignas(inotify_event) std::array<char, 8192> buffer;
  ssize_t got;
  // The descriptor is non-blocking, so the loop ends once the queue is empty. The lock is taken
  // per buffer, not during the poll, so other threads can add and remove folders meanwhile.
  while ((got = read(fd_, buffer.data(), buffer.size())) > 0) {
    std::lock_guard<std::mutex> hold(lock_);
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // A record is its header plus `len` bytes of name; stepping before the checks lets
      // `continue` move on to the next one.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto folder = folders_.find(event->wd);
      if (folder == folders_.end() || !CountsForWatch(*event, changes_[event->wd])) continue;
      if (std::find(changed.begin(), changed.end(), folder->second) == changed.end()) changed.push_back(folder->second);
      // The kernel has dropped a watch whose folder went away.
      if (event->mask & IN_IGNORED) {
        changes_.erase(event->wd);
        folders_.erase(folder);
      }
    }
  }
  return changed;
}

}  // namespace plat

#include "platform/sys/folder_listings.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <unordered_map>

#include "platform/sys/text_case.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

// Folders kept listed at once: the program resolves into a dozen, tests into a few each.
constexpr size_t kMaxListings = 64;
constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr size_t kNoticeBuffer = 16 * 1024;

using Names = std::map<std::string, std::set<std::string>>;   // folded name -> spellings, in name order

Names ListFolder(const fs::path& folder) {
  Names names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    names[FoldCase(entry)].insert(std::move(entry));
  }
  return names;
}

std::optional<std::string> MatchOf(const Names& names, const std::string& name) {
  const auto found = names.find(FoldCase(name));
  if (found == names.end() || found->second.empty()) return std::nullopt;
  if (found->second.count(name) != 0) return name;
  return *found->second.begin();
}

// Set in a child of fork, whose first lookup then starts over.
std::atomic<bool> gForked{false};

class FolderListings {
 public:
  FolderListings() { ::pthread_atfork(nullptr, nullptr, [] { gForked.store(true); }); }

  // One owner check and one pass over the change notices for a whole path, however many
  // folders it goes through.
  std::vector<std::string> Match(fs::path folder, const std::vector<std::string>& names) {
    std::lock_guard lock(lock_);
    const bool ready = Ready();
    if (ready) TakeNotices();
    std::vector<std::string> matches;
    for (const std::string& name : names) {
      std::optional<std::string> match = MatchOne(folder, name, ready);
      if (!match) break;
      folder /= *match;
      matches.push_back(std::move(*match));
    }
    return matches;
  }

 private:
  struct Listing {
    dev_t device;
    ino_t inode;
    Names names;
    uint64_t lastUse;
  };

  std::optional<std::string> MatchOne(const fs::path& folder, const std::string& name, bool ready) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    if (name == "." || name == "..") return name;   // in every folder, in no listing
    if (!ready) return MatchOf(ListFolder(folder), name);
    Listing* listing = Find(folder.string(), info);
    if (!listing) listing = Add(folder, info);
    if (!listing) return MatchOf(ListFolder(folder), name);
    listing->lastUse = ++uses_;
    return MatchOf(listing->names, name);
  }

  // A child of fork shares the parent's notice queue: reading it would take the parent's
  // notices away, so the child starts over with a queue of its own.
  bool Ready() {
    if (!started_ || gForked.exchange(false)) {
      if (notices_ >= 0) ::close(notices_);
      listings_.clear();
      watchOf_.clear();
      notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      started_ = true;
    }
    return notices_ >= 0;
  }

  // The listing `path` stood for, while it still names that folder.
  Listing* Find(const std::string& path, const struct stat& info) {
    const auto watch = watchOf_.find(path);
    if (watch == watchOf_.end()) return nullptr;
    const auto listing = listings_.find(watch->second);
    if (listing != listings_.end() && listing->second.device == info.st_dev && listing->second.inode == info.st_ino)
      return &listing->second;
    watchOf_.erase(watch);
    return nullptr;
  }

  // The watch is set before the listing is taken, so no change between the two is missed.
  Listing* Add(const fs::path& folder, const struct stat& info) {
    if (listings_.size() >= kMaxListings) Drop(LeastRecentlyUsed(), true);
    const int watch = ::inotify_add_watch(notices_, folder.c_str(), kEntryChanges | kFolderGone | IN_ONLYDIR);
    if (watch < 0) return nullptr;
    watchOf_[folder.string()] = watch;
    // Another spelling of a folder already listed shares its listing.
    auto [it, added] = listings_.try_emplace(watch, Listing{info.st_dev, info.st_ino, {}, 0});
    if (added) it->second.names = ListFolder(folder);
    return &it->second;
  }

  int LeastRecentlyUsed() const {
    auto oldest = listings_.begin();
    for (auto it = listings_.begin(); it != listings_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    return oldest->first;
  }

  void Drop(int watch, bool removeWatch) {
    if (removeWatch) ::inotify_rm_watch(notices_, watch);
    listings_.erase(watch);
    std::erase_if(watchOf_, [watch](const auto& entry) { return entry.second == watch; });
  }

  void DropAll() {
    while (!listings_.empty()) Drop(listings_.begin()->first, true);
  }

  // Applies every notice queued so far. The kernel queues a notice before the call that made
  // the change returns, so a change made before this lookup is in the queue now.
  void TakeNotices() {
    alignas(inotify_event) char buffer[kNoticeBuffer];
    for (;;) {
      const ssize_t got = ::read(notices_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      for (ssize_t at = 0; at < got;) {
        const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
        Apply(*notice);
      }
    }
  }

  void Apply(const inotify_event& notice) {
    if (notice.mask & IN_Q_OVERFLOW) {   // notices were lost: nothing listed can be trusted
      DropAll();
      return;
    }
    const auto listing = listings_.find(notice.wd);
    if (listing == listings_.end()) return;
    if (notice.mask & kFolderGone) {
      Drop(notice.wd, !(notice.mask & IN_IGNORED));
      return;
    }
    if (notice.len == 0) return;
    const std::string name = notice.name;
    Names& names = listing->second.names;
    if (notice.mask & (IN_CREATE | IN_MOVED_TO)) names[FoldCase(name)].insert(name);
    if (!(notice.mask & (IN_DELETE | IN_MOVED_FROM))) return;
    // A name that is gone leaves nothing behind: temporary files come and go by the thousand.
    const auto folded = names.find(FoldCase(name));
    if (folded == names.end()) return;
    folded->second.erase(name);
    if (folded->second.empty()) names.erase(folded);
  }

  std::mutex lock_;
  bool started_ = false;
  int notices_ = -1;
  std::unordered_map<int, Listing> listings_;           // by watch
  std::unordered_map<std::string, int> watchOf_;        // folder path as given -> watch
  uint64_t uses_ = 0;
};

FolderListings& Listings() {
  // Never destroyed: a thread may still resolve a path while the process ends.
  static auto* listings = new FolderListings;
  return *listings;
}

}  // namespace

std::optional<std::string> MatchInFolder(const fs::path& folder, const std::string& name) {
  std::vector<std::string> match = Listings().Match(folder, {name});
  if (match.empty()) return std::nullopt;
  return std::move(match.front());
}

std::vector<std::string> MatchInFolders(const fs::path& folder, const std::vector<std::string>& names) {
  return Listings().Match(folder, names);
}

}  // namespace plat

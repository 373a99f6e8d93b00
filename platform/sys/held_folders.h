#pragma once
// The folders a batch of replaced files goes into, each held open from the batch's first file
// in it on: one sync of each file system they lie on then takes every file written there to
// the disk and reports a write error of any of them, however early it happened; and each
// folder is synced once, so that the renames into it last.
#include <filesystem>
#include <set>
#include <vector>

namespace plat {

class HeldFolders {
 public:
  HeldFolders() = default;
  ~HeldFolders() { Close(); }
  HeldFolders(const HeldFolders&) = delete;
  HeldFolders& operator=(const HeldFolders&) = delete;

  // The folder `target` lies in ("." for a bare name).
  static std::filesystem::path FolderOf(const std::filesystem::path& target);
  // Holds `folder` open (once, however often it is named). False when it cannot be opened.
  bool Hold(const std::filesystem::path& folder);
  // One sync of each file system the held folders lie on; false when one of them failed.
  bool SyncFileSystems() const;
  // Syncs each held folder that is in `touched`.
  void SyncFolders(const std::set<std::filesystem::path>& touched) const;
  void Close();

 private:
  struct Folder {
    std::filesystem::path path;
    int fd;
  };
  std::vector<Folder> folders_;
};

}  // namespace plat

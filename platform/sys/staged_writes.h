#pragma once
// Many files replaced as one step, at the cost of about one disk wait rather than one per file.
// Each file is first written whole under a staging name beside its target; Commit then makes
// all of them durable together (one sync of each file system they lie on), renames them onto
// their targets in the order they were staged, and syncs each folder once. A crash leaves each
// target old or new, never half written. What is not committed is removed when the batch goes.
#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/sys/held_folders.h"

namespace plat {

class StagedWrites {
 public:
  StagedWrites() = default;
  ~StagedWrites() { Discard(); }
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // Writes `size` bytes to `staging` (in the target's folder; anything there is replaced), to
  // take `target`'s place at Commit. A replaced target's permissions go with it. False when
  // the staging file could not be created or written; nothing of it is left then.
  bool Stage(const std::filesystem::path& staging, const std::filesystem::path& target, const void* data,
             size_t size);
  // True when every staged file is in place. False when the syncs failed (nothing renamed) or a
  // rename did (the files before it are in place; the rest stay staged until Discard).
  bool Commit();
  // Removes the staging files not yet renamed.
  void Discard();
  size_t Count() const { return m_Entries.size(); }

 private:
  struct Entry {
    std::filesystem::path staging;
    std::filesystem::path target;
  };
  std::vector<Entry> m_Entries;
  HeldFolders m_Folders;
};

}  // namespace plat

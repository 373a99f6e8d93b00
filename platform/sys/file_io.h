#pragma once
// Whole-file reads that never block on what is not a plain file, the leftovers of atomic
// writes that were cut off, and a test's way to make those writes fail as a full disk does.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace plat {

// Reads up to `size` bytes from the start of a regular file (a symbolic link to one counts).
// The number of bytes read, or -1 when the path is missing, is not a regular file (a folder,
// a FIFO, a device) or cannot be opened. A FIFO is never waited on.
long long ReadRegularFile(const std::filesystem::path& path, void* buffer, size_t size);

// The plain files of one folder, listed once when made, each then read by its name from the
// folder held open: many small files read so cost neither the folder path's resolution nor a
// check of each file's kind, which the listing told. Symbolic links are not followed.
class FolderFileReader {
 public:
  explicit FolderFileReader(const std::filesystem::path& folder);
  ~FolderFileReader();
  FolderFileReader(const FolderFileReader&) = delete;
  FolderFileReader& operator=(const FolderFileReader&) = delete;

  // As ReadRegularFile for the entry `name` (that exact spelling) of the folder; -1 also when
  // the listing did not show it as a plain file.
  long long Read(const std::string& name, void* buffer, size_t size) const;

 private:
  int folder_ = -1;
  std::unordered_set<std::string> plainFiles_;
};

// True when `path` exists and is a folder (a link to one counts).
bool IsFolder(const std::filesystem::path& path);
// True when the names in folder `path` can be read. A folder its user may not read lists as
// empty to every lookup, which must not be taken for a folder that holds nothing.
bool CanListFolder(const std::filesystem::path& path);

// Creates, for writing, a new temporary file beside `target` under a name that no other
// writer uses and that names this process as its writer; the descriptor, or -1 (errno set).
// Every writer that puts a file in place by a rename takes its temporary from here, so that
// one sweep knows the leftovers of all of them.
int CreateWriteTemporary(const std::filesystem::path& target, std::filesystem::path& temporary);

// Removes the temporary files in `folder` that writers no longer running left behind (those
// of a writer that still runs stay: it may be writing); returns the names removed.
std::vector<std::string> RemoveStaleWriteTemporaries(const std::filesystem::path& folder);

// Tests: while set, an atomic write whose target `fails` accepts ends as its data could not
// be written (as on a full disk), the old file left as it was. An empty function removes it.
void SetWriteFailureForTesting(std::function<bool(const std::filesystem::path& target)> fails);
// Tests: while set, CanListFolder fails for every folder `fails` accepts, as for a folder its
// user may not read (which root always may). An empty function removes it.
void SetListingFailureForTesting(std::function<bool(const std::filesystem::path& folder)> fails);

}  // namespace plat

#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// Folder of the running executable, with a trailing '/'.
std::string ProgramFolder();
// Tests point the program folder elsewhere; an empty text restores the real one.
void SetProgramFolderForTesting(const std::string& folder);

// Resolves a Windows-style relative path ("Data\Scene\Scene.001", "DATA/LOG/ERROR.LOG")
// under `base` (the program folder when empty). '\' and '/' both separate; each component
// is matched case-insensitively against what exists, and a component that does not exist
// keeps its spelling. With `createFolders` the missing parent folders are created; a trailing
// separator ("Data\\Backup\\") makes the last component a folder, created too. A path that
// starts with '/' is taken from the root instead of `base`.
std::filesystem::path ResolvePath(const std::string& relative, bool createFolders = false,
                                  const std::filesystem::path& base = {});

// True when a file can be created in `folder` (a probe file is made and removed).
bool IsFolderWritable(const std::filesystem::path& folder);

// Writes `data` to `target` through a temporary file in the same folder and a rename, so a
// crash leaves the old file or the new one, never half of one.
bool WriteFileAtomically(const std::filesystem::path& target, const void* data, size_t size);
// The same, telling a file that could not be created (or take its name) from one whose bytes
// could not all be written.
enum class AtomicWrite { Written, NotCreated, NotWritten };
AtomicWrite WriteFileAtomicallyTelling(const std::filesystem::path& target, const void* data, size_t size);
// Several files written so, each on its own (one may fail while the others are written), with
// the waits for the disk shared: all of them go to the disk in one sync of the file system
// before any takes its name. Every file is held
// open until all are written, so keep the list to tens of files. The results in list order.
struct FileWrite {
  std::filesystem::path target;
  const void* data;
  size_t size;
};
std::vector<AtomicWrite> WriteFilesAtomically(const std::vector<FileWrite>& files);

}  // namespace plat

#pragma once
// Whole-file reads that never block on what is not a plain file, the leftovers of atomic
// writes that were cut off, and a test's way to make those writes fail as a full disk does.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Reads up to `size` bytes from the start of a regular file (a symbolic link to one counts).
// The number of bytes read, or -1 when the path is missing, is not a regular file (a folder,
// a FIFO, a device) or cannot be opened. A FIFO is never waited on.
long long ReadRegularFile(const std::filesystem::path& path, void* buffer, size_t size);

// True when `path` exists and is a folder (a link to one counts).
bool IsFolder(const std::filesystem::path& path);

// Removes the temporary files in `folder` that atomic writes of processes no longer
// running left behind; returns the names removed.
std::vector<std::string> RemoveStaleWriteTemporaries(const std::filesystem::path& folder);

// Tests: while set, an atomic write whose target `fails` accepts ends as its data could not
// be written (as on a full disk), the old file left as it was. An empty function removes it.
void SetWriteFailureForTesting(std::function<bool(const std::filesystem::path& target)> fails);

}  // namespace plat

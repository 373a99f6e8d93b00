/*
 * Finds the program's folder and turns Windows-style relative paths into paths on a case-sensitive
 * file system. ResolvePath splits the text into components, starts from the root, the given base
 * or ProgramFolder, and walks down, taking the names MatchInFolders finds and otherwise the
 * spelling given. The program folder's test override is read and written under one mutex.
 */
#include "platform/sys/paths.h"

#include <unistd.h>

#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/sys/folder_listings.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

std::mutex g_folderLock;
std::string g_folderOverride;

std::string ExecutableFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(const std::string& relative) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : relative) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has unspecified contents, so it is cleared before reuse. Empty parts
      // are dropped: "A//B/" gives A and B.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

}  // namespace

std::string ProgramFolder() {
  std::lock_guard lock(g_folderLock);
  if (!g_folderOverride.empty()) return g_folderOverride;
  // Read once, on the first call without an override, and kept for later calls.
  static const std::string folder = ExecutableFolder();
  return folder;
}

void SetProgramFolderForTesting(const std::string& folder) {
  std::lock_guard lock(g_folderLock);
  g_folderOverride = folder;
  if (!g_folderOverride.empty() && g_folderOverride.back() != '/') g_folderOverride += '/';
}

fs::path ResolvePath(const std::string& relative, bool createFolders, const fs::path& base) {
  fs::path resolved = !relative.empty() && relative.front() == '/' ? fs::path("/")
                      : base.empty()                               ? fs::path(ProgramFolder())
                                                                   : base;
  const std::vector<std::string> parts = SplitComponents(relative);
  // A trailing separator names a folder: then every component is one to create.
  const bool endsInFolder = !relative.empty() && IsSeparator(relative.back());
  // The last component counts as a file unless a separator follows: "Data/Log" creates at most
  // Data, "Data/Log/" both.
  const size_t folderCount = endsInFolder || parts.empty() ? parts.size() : parts.size() - 1;

  // The existing components in one pass; once one is missing, nothing below it can exist
  // unless it is created here.
  size_t i = 0;
  while (i < parts.size()) {
    const std::vector<std::string> matches =
        MatchInFolders(resolved, std::vector<std::string>(parts.begin() + std::ptrdiff_t(i), parts.end()));
    for (const std::string& match : matches) resolved /= match;
    i += matches.size();
    bool created = false;
    for (; i < parts.size() && !created; ++i) {
      resolved /= parts[i];
      if (!createFolders || i >= folderCount) continue;
      std::error_code error;
      fs::create_directory(resolved, error);
      // A folder already there gives no error either, so matching resumes below it; after an error
      // the loop goes on with the spelling given.
      created = !error;
    }
  }
  return resolved;
}

bool IsFolderWritable(const fs::path& folder) {
  std::string probe = (folder / ".vx4e-write-XXXXXX").string();
  // mkstemp writes the name it chose into probe, which unlink then needs.
  const int fd = mkstemp(probe.data());
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

}  // namespace plat

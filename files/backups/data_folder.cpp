#include "files/backups/data_folder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/sys/file_io.h"
#include "platform/sys/paths.h"

namespace fs = std::filesystem;

namespace {

// The root first; the others lie inside it.
constexpr const char* kDataRoot = "DATA";
constexpr std::array<const char*, 7> kAlwaysCreated{"SCENE", "UNIT", "PATCH", "NAME", "BACKUP", "LIB", "UNDO"};
constexpr const char* kLogFolder = "LOG";
constexpr const char* kAsideSuffix = ".bad";
constexpr int kAsideNameLimit = 999;

// A folder that must exist: a file in its place is the user's, moved out of the way (read-only
// or not) and named in the findings, as is a folder there whose names cannot be read.
void EnsureFolder(const std::string& programFolder, const std::string& relative, DataFolderFindings* findings) {
  const fs::path path = DataFilePath(programFolder, relative);
  std::error_code error;
  // A link to a folder is the folder (the tree may be kept on another disk); a link to
  // nothing or to a file stands in the folder's place like a file.
  if (fs::is_directory(fs::status(path, error))) {
    if (findings && !plat::CanListFolder(path)) findings->unreadable.push_back(relative);
    return;
  }
  if (fs::exists(fs::symlink_status(path, error))) {
    const std::string aside = KeepDataFileAside(programFolder, relative);
    if (findings) findings->keptAside.push_back(KeptAsideLine(relative, aside));
  }
  fs::create_directory(path, error);
}

}  // namespace

fs::path DataFilePath(const std::string& programFolder, const std::string& relative) {
  return plat::ResolvePath(relative, false, programFolder);
}

int EnsureDataFolders(const std::string& programFolder, int debugLevel, DataFolderFindings* findings) {
  EnsureFolder(programFolder, kDataRoot, findings);
  const std::string prefix = std::string(kDataRoot) + "\\";
  for (const char* name : kAlwaysCreated) EnsureFolder(programFolder, prefix + name, findings);
  if (debugLevel != 0) EnsureFolder(programFolder, prefix + kLogFolder, findings);
  return 1;
}

int WriteDataFile(const std::string& programFolder, const void* data, size_t size,
                  const std::string& relative) {
  return plat::WriteFileAtomically(DataFilePath(programFolder, relative), data, size) ? 1 : 0;
}

int ReadDataFile(const std::string& programFolder, void* buffer, size_t size,
                 const std::string& relative) {
  return plat::ReadRegularFile(DataFilePath(programFolder, relative), buffer, size) == static_cast<long long>(size) ? 1 : 0;
}

long long DataFileSize(const std::string& programFolder, const std::string& relative) {
  std::error_code error;
  const fs::path path = DataFilePath(programFolder, relative);
  if (!fs::is_regular_file(path, error)) return -1;
  const auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<long long>(size);
}

bool DataFileExists(const std::string& programFolder, const std::string& relative) {
  std::error_code error;
  return fs::exists(DataFilePath(programFolder, relative), error);
}

bool DeleteDataFile(const std::string& programFolder, const std::string& relative) {
  return DeleteDataFile(DataFilePath(programFolder, relative));
}

bool DeleteDataFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error)) && !fs::is_symlink(path)) return false;
  return fs::remove(path, error) && !error;
}

namespace {

// The first free name of "<name>.bad", "<name>.bad2", ... beside the file; empty when none is.
fs::path FreeAsideName(const fs::path& path) {
  std::error_code error;
  for (int n = 1; n <= kAsideNameLimit; ++n) {
    fs::path aside = path;
    aside += n == 1 ? std::string(kAsideSuffix) : kAsideSuffix + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, error))) return aside;
  }
  return {};
}

}  // namespace

std::string KeepDataFileAside(const std::string& programFolder, const std::string& relative) {
  const fs::path path = DataFilePath(programFolder, relative);
  const fs::path aside = FreeAsideName(path);
  std::error_code error;
  if (aside.empty()) return {};
  fs::rename(path, aside, error);
  return error ? std::string() : aside.filename().string();
}

std::string CopyDataFileAside(const std::string& programFolder, const std::string& relative) {
  const fs::path path = DataFilePath(programFolder, relative);
  const fs::path aside = FreeAsideName(path);
  std::error_code error;
  if (aside.empty() || !fs::copy_file(path, aside, error) || error) return {};
  return aside.filename().string();
}

std::string KeptAsideLine(const std::string& relative, const std::string& aside) {
  return relative + (aside.empty() ? " (could not be kept)" : " -> " + aside);
}

size_t GetProgramFolder(std::string& folder) {
  folder = plat::ProgramFolder();
  return folder.size();
}

int GetDocumentsFolder(std::string& folder) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return 0;
  std::error_code error;
  fs::path documents = fs::path(home) / "Documents";
  if (!fs::is_directory(documents, error)) documents = home;
  folder = documents.string();
  if (folder.back() != '/') folder += '/';
  return 1;
}


#include "files/backups/data_folder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/sys/paths.h"

namespace fs = std::filesystem;

namespace {

// The root first; the others lie inside it.
constexpr const char* kDataRoot = "DATA";
constexpr std::array<const char*, 7> kAlwaysCreated{"SCENE", "UNIT", "PATCH", "NAME", "BACKUP", "LIB", "UNDO"};
constexpr const char* kLogFolder = "LOG";
constexpr const char* kAsideSuffix = ".bad";
constexpr int kAsideNameLimit = 999;

// A folder that must exist: a file in its place goes, even when read-only.
void EnsureFolder(const std::string& programFolder, const std::string& relative) {
  const fs::path path = DataFilePath(programFolder, relative);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (fs::is_directory(status)) return;
  if (fs::exists(status)) {
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(path, error);
  }
  fs::create_directory(path, error);
}

}  // namespace

fs::path DataFilePath(const std::string& programFolder, const std::string& relative) {
  return plat::ResolvePath(relative, false, programFolder);
}

int EnsureDataFolders(const std::string& programFolder, int debugLevel) {
  EnsureFolder(programFolder, kDataRoot);
  const std::string prefix = std::string(kDataRoot) + "\\";
  for (const char* name : kAlwaysCreated) EnsureFolder(programFolder, prefix + name);
  if (debugLevel != 0) EnsureFolder(programFolder, prefix + kLogFolder);
  return 1;
}

int WriteDataFile(const std::string& programFolder, const void* data, size_t size,
                  const std::string& relative) {
  return plat::WriteFileAtomically(DataFilePath(programFolder, relative), data, size) ? 1 : 0;
}

int ReadDataFile(const std::string& programFolder, void* buffer, size_t size,
                 const std::string& relative) {
  std::ifstream in(DataFilePath(programFolder, relative), std::ios::binary);
  if (!in) return 0;
  in.read(static_cast<char*>(buffer), std::streamsize(size));
  return size_t(in.gcount()) == size ? 1 : 0;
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
  std::error_code error;
  const fs::path path = DataFilePath(programFolder, relative);
  if (!fs::is_regular_file(fs::symlink_status(path, error)) && !fs::is_symlink(path)) return false;
  return fs::remove(path, error) && !error;
}

std::string KeepDataFileAside(const std::string& programFolder, const std::string& relative) {
  const fs::path path = DataFilePath(programFolder, relative);
  std::error_code error;
  for (int n = 1; n <= kAsideNameLimit; ++n) {
    fs::path aside = path;
    aside += n == 1 ? std::string(kAsideSuffix) : kAsideSuffix + std::to_string(n);
    if (fs::exists(fs::symlink_status(aside, error))) continue;
    fs::rename(path, aside, error);
    return error ? std::string() : aside.filename().string();
  }
  return {};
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


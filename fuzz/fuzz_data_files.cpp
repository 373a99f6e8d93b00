// The files the start-up reads: a run of files, each a selector byte (a backup image, the
// scene directory, a library or index file, or an entry file of the unit, patch and name
// libraries), an entry number, a 16-bit length and the content, written into the Data
// folder; then the backups (all of them) and the library memory are loaded as at start-up.
// The guards between the store's images must stay untouched; the files are removed again,
// with any copy a load kept aside.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/records/library_layout.h"
#include "data/store/data_file_hooks.h"
#include "files/backups/backup_image_table.h"
#include "files/backups/data_folder.h"
#include "fuzz/fuzz_store.h"

namespace {

constexpr size_t kHeaderBytes = 4;   // selector, entry number, length (big-endian)

// The relative paths the selector picks from.
std::vector<std::string> StartUpFiles() {
  std::vector<std::string> files;
  for (const BackupImageRow* row : BackupLoadOrder()) files.push_back(row->file);
  for (size_t id = 0; id < kLibraryFileCount; ++id) files.push_back(LibraryFileRowOf(static_cast<LibraryFileId>(id)).name);
  return files;
}

std::string EntryFile(int kind, int number) {
  char name[64];
  std::snprintf(name, sizeof name, LibraryDataFileFormat(kind), number);
  return name;
}

void RemoveWithCopiesAside(const std::filesystem::path& file) {
  std::error_code error;
  const std::string prefix = file.filename().string() + ".bad";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), error);
  }
  std::filesystem::remove(file, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> files = StartUpFiles();
  FuzzStore& f = FuzzStore::Get();
  f.Reset();
  CSystemData& sd = f.Store();
  const size_t choices = files.size() + kIndexedLibraryKinds;

  std::vector<std::filesystem::path> written;
  size_t at = 0;
  while (at + kHeaderBytes <= size) {
    const size_t pick = data[at] % choices;
    const int number = data[at + 1] % int(kIndexedLibraryEntries);
    const size_t length = std::min<size_t>(size_t{data[at + 2]} << 8 | data[at + 3], size - at - kHeaderBytes);
    at += kHeaderBytes;
    const std::string relative =
        pick < files.size() ? files[pick] : EntryFile(static_cast<int>(pick - files.size()), number);
    const std::filesystem::path path = DataFilePath(sd.m_szAppDir, relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
    written.push_back(path);
    at += length;
  }
  DataFileSlot::Get().LoadBackupImages(sd, 1);
  DataFileSlot::Get().LoadLibraryMemory(sd);
  f.Pump();
  f.CheckGuards();
  for (const auto& path : written) RemoveWithCopiesAside(path);
  return 0;
}

// The files the start-up reads: a run of up to eight files, each a selector byte (a backup image, the
// scene directory, a library or index file, or an entry file of the unit, patch and name
// libraries), an entry number, a 16-bit length and the content, written into the Data
// folder; then each image and library those files belong to is loaded by the start-up's own
// loader of it (an entry file with the index of its library, a name entry also into the
// vertical name records). The images and the library memory start each input as the
// start-up left them, so what is not written needs no loading. The guards between the
// store's images must stay untouched; the files are put back as the start-up left them,
// and any copy a load kept aside is removed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/records/library_layout.h"
#include "files/backups/backup_image_table.h"
#include "files/backups/data_folder.h"
#include "files/backups/system_data_files.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_store.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kHeaderBytes = 4;   // selector, entry number, length (big-endian)
// Files taken from one input; the loaders of different files do not meet, so more files
// in one input find nothing new and only make every input slower.
constexpr size_t kMaxFiles = 8;
constexpr const char* kDataFolder = "Data";

std::string EntryFile(int kind, int number) {
  char name[64];
  std::snprintf(name, sizeof name, LibraryDataFileFormat(kind), number);
  return name;
}

LibraryFileId IndexFileOf(int kind) {
  for (size_t id = 0; id < kLibraryFileCount; ++id) {
    if (LibraryFileRowOf(LibraryFileId(id)).region == &IndexRegionOf(kind)) return LibraryFileId(id);
  }
  abort();
}

// The file and the copies a load kept aside: "<name>.bad", "<name>.bad2", ... up to the
// first that is not there.
void RemoveWithCopiesAside(const fs::path& file) {
  ::unlink(file.c_str());
  const std::string aside = file.string() + ".bad";
  if (::unlink(aside.c_str()) != 0) return;
  for (int n = 2; ::unlink((aside + std::to_string(n)).c_str()) == 0; ++n) {
  }
}

// What the selector picks from and the state every input starts from.
struct StartUp {
  std::vector<const BackupImageRow*> backups;   // in load order
  std::vector<uint8_t> libraryMemory;
  std::map<fs::path, std::string> files;        // the data files the start-up wrote

  explicit StartUp(CSystemData& sd) {
    for (const BackupImageRow* row : BackupLoadOrder()) backups.push_back(row);
    libraryMemory.assign(sd.m_pLibMemory.get(), sd.m_pLibMemory.get() + kLibraryMemorySize);
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(DataFilePath(sd.m_szAppDir, kDataFolder), error)) {
      if (entry.is_regular_file()) files[entry.path()] = ReadWholeFile(entry.path());
    }
  }
  size_t Choices() const { return backups.size() + kLibraryFileCount + kIndexedLibraryKinds; }
  // The file a relative name resolves to, resolved once.
  const fs::path& PathOf(CSystemData& sd, const std::string& relative) const {
    auto [at, added] = paths.try_emplace(relative);
    if (added) at->second = DataFilePath(sd.m_szAppDir, relative);
    return at->second;
  }
  mutable std::map<std::string, fs::path> paths;
};

// What an input wrote, by the loader that reads it.
struct Written {
  std::set<size_t> backups;           // by load order
  std::set<LibraryFileId> libraries;
  std::set<int> entryKinds;
  std::set<fs::path> paths;
  size_t files = 0;
};

void Load(CDataFiles& files, const StartUp& start, const Written& written) {
  for (size_t order : written.backups) files.LoadBackupImage(*start.backups[order]);
  if (written.libraries.count(LibraryFileId::SceneDirectory)) files.LoadSceneDirectory();
  for (LibraryFileId id : written.libraries) {
    if (id != LibraryFileId::SceneDirectory) files.LoadLibrary(id, 0);
  }
  for (int kind = 0; kind < kIndexedLibraryKinds; ++kind) {
    if (!written.entryKinds.count(kind) && !written.libraries.count(IndexFileOf(kind))) continue;
    // The records come up from a zero-filled block, as in the whole load.
    std::memset(DataRegionOf(kind).Record(files.LibraryMemory(), 0), 0, DataRegionOf(kind).Bytes());
    files.LoadIndexedLibraryRecords(kind);
    if (kind == kLibraryKindName) files.RebuildVerticalNameRecords();
  }
  if (written.libraries.count(LibraryFileId::SceneDirectory)) files.RebuildSceneFileMap();
  files.ShowNotices();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore& f = FuzzStore::Get();
  CSystemData& sd = f.Store();
  static const StartUp start(sd);
  // The loaders write the images and the library memory only: the rest of the store and
  // the simulation stay as the start-up left them.
  f.RestoreImages();
  CDataFiles* files = CurrentDataFiles();
  if (!files) abort();

  Written written;
  size_t at = 0;
  while (at + kHeaderBytes <= size && written.files < kMaxFiles) {
    const size_t pick = data[at] % start.Choices();
    const int number = data[at + 1] % int(kIndexedLibraryEntries);
    const size_t length = std::min<size_t>(size_t{data[at + 2]} << 8 | data[at + 3], size - at - kHeaderBytes);
    at += kHeaderBytes;
    std::string relative;
    if (pick < start.backups.size()) {
      relative = start.backups[pick]->file;
      written.backups.insert(pick);
    } else if (pick < start.backups.size() + kLibraryFileCount) {
      const LibraryFileId id = LibraryFileId(pick - start.backups.size());
      relative = LibraryFileRowOf(id).name;
      written.libraries.insert(id);
    } else {
      const int kind = int(pick - start.backups.size() - kLibraryFileCount);
      relative = EntryFile(kind, number);
      written.entryKinds.insert(kind);
    }
    const fs::path& path = start.PathOf(sd, relative);
    WriteWholeFile(path, data + at, length);
    written.paths.insert(path);
    ++written.files;
    at += length;
  }
  Load(*files, start, written);
  f.Pump();
  f.CheckGuards();
  for (const fs::path& path : written.paths) {
    RemoveWithCopiesAside(path);
    const auto kept = start.files.find(path);
    if (kept != start.files.end()) WriteWholeFile(path, kept->second.data(), kept->second.size());
  }
  // One more lookup lets the program's folder listings take in the removals now: an input
  // that leaves them to the next one looks to libFuzzer like a leak and is run twice.
  if (!written.paths.empty()) DataFilePath(sd.m_szAppDir, kDataFolder);
  if (!written.libraries.empty() || !written.entryKinds.empty()) {
    std::memcpy(sd.m_pLibMemory.get(), start.libraryMemory.data(), kLibraryMemorySize);
  }
  if (written.libraries.count(LibraryFileId::SceneDirectory)) files->RebuildSceneFileMap();
  return 0;
}

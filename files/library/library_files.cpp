// The library files: load, save-all and save-one of every library's file of fixed-size
// records, and the library loaders that put the built-in records over whatever a file holds.
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "platform/sys/file_io.h"
#include "platform/sys/paths.h"

namespace {

// Moves library records between their files on disk and the memory block behind LibraryMemory(). A
// load blanks the entries of a region, reads the file over them and lays the built-in records on
// top, and that order decides what survives. A library file that is missing, or was moved aside as
// damaged, is then written afresh from memory. Saves go the other way, either as a whole file
// built from memory or as one record patched into a copy of the existing file. Loading or saving a
// single file gives 0 or a kLib code that names the failed step.
constexpr int kFromLibraryFile = 0;
constexpr int kFromDownload = 1;

// The library loaders of LoadLibraries by library file number 1..12.
constexpr LibraryFileId kLoadOrder[] = {
    LibraryFileId::UnitIndex, LibraryFileId::PatchIndex, LibraryFileId::NameIndex,
    LibraryFileId::InputEq,   LibraryFileId::OutputEq,   LibraryFileId::Gate,
    LibraryFileId::InputComp, LibraryFileId::OutputComp, LibraryFileId::InputView,
    LibraryFileId::OutputView, LibraryFileId::Effect,    LibraryFileId::Geq,
};

// Every file other than the unit and patch index comes out as the name kind, so callers ask
// IsIndexFile first, as LoadLibrary does.
int IndexKindOf(LibraryFileId file) {
  switch (file) {
    case LibraryFileId::UnitIndex: return kLibraryKindUnit;
    case LibraryFileId::PatchIndex: return kLibraryKindPatch;
    default: return kLibraryKindName;
  }
}

// The kind is used as an array index unchecked, so the public save functions test its range before
// they call this.
LibraryFileId IndexFileOf(int kind) {
  constexpr LibraryFileId files[kIndexedLibraryKinds] = {LibraryFileId::UnitIndex, LibraryFileId::PatchIndex,
                                                         LibraryFileId::NameIndex};
  return files[kind];
}

bool IsIndexFile(LibraryFileId file) {
  return file == LibraryFileId::UnitIndex || file == LibraryFileId::PatchIndex || file == LibraryFileId::NameIndex;
}

}  // namespace

// Takes over as many whole records as the file delivers, even when the result is an error. With
// 100 records of 40 bytes expected and 130 bytes read, 3 records are copied, the last 10 bytes are
// dropped and kLibShortRead is returned. Entries the file does not reach keep what the caller put
// there.
int CDataFiles::LoadLibraryFile(LibraryFileId file, int fromDownload) {
  const LibraryFileRow& row = LibraryFileRowOf(file);
  if (fromDownload != kFromLibraryFile && fromDownload != kFromDownload) return kLibBadArgument;
  if (file == LibraryFileId::SceneDirectory && fromDownload != kFromLibraryFile) return kLibBadArgument;
  const std::string name = fromDownload == kFromDownload ? kDownloadFileName : row.name;
  // A download is packed at the in-memory record size, while the library's own file may space its
  // records wider. The copy below takes recordSize bytes from either, so any padding is left
  // behind.
  const size_t length = fromDownload == kFromDownload ? row.region->recordSize : row.fileRecordSize;

  const size_t count = row.last - row.first + 1;
  std::vector<uint8_t> contents(length * count);
  const long long read = plat::ReadRegularFile(DataFilePath(m_szAppDir, name), contents.data(), contents.size());
  const size_t whole = read < 0 ? 0 : size_t(read) / length;
  const size_t statusAt = file == LibraryFileId::SceneDirectory ? kSceneDirStatusAt : kLibraryStatusAt;
  for (size_t i = 0; i < whole; ++i) {
    uint8_t* entry = row.region->Record(LibraryMemory(), row.first + i);
    std::memcpy(entry, contents.data() + i * length, row.region->recordSize);
    // The check gets the entry's number in the region, not its position in the file. If the row
    // starts at entry 1, the first record read is checked as 1.
    if (IsStoredStatus(entry[statusAt])) m_Env.CheckRecord(row.loadCheck, entry, int(row.first + i));
  }
  if (whole == count) return 0;
  if (fromDownload == kFromLibraryFile) {
    // Without a complete directory, scene files on disk may have no slot that names them. Their
    // numbers are marked here so that AllocSceneFileNumber does not hand them out and a new scene
    // overwrite them.
    if (file == LibraryFileId::SceneDirectory) MarkExistingSceneFiles();
    KeepDamagedLibraryFile(name);
  }
  return read < 0 ? kLibCannotOpen : kLibShortRead;
}

void CDataFiles::KeepDamagedLibraryFile(const std::string& name) {
  // A missing file is an ordinary first start; one that is there is the user's, moved out of
  // the way before a fresh one is written under its name.
  std::error_code error;
  // symlink_status looks at the name itself, so a link whose target is gone also counts as
  // present.
  if (!std::filesystem::exists(std::filesystem::symlink_status(DataFilePath(m_szAppDir, name), error))) return;
  Tell(DataFileNotice::LibraryDamaged, KeptAsideLine(name, KeepDataFileAside(m_szAppDir, name)));
}

// Entry n lands at (n - first) * fileRecordSize: with first 1 and 48-byte file records, entry 3
// starts at byte 96. The buffer starts zeroed, so padding after each record is written as zeros.
std::vector<uint8_t> CDataFiles::LibraryFileContents(LibraryFileId file) const {
  const LibraryFileRow& row = LibraryFileRowOf(file);
  std::vector<uint8_t> contents(row.FileSize(), 0);
  for (size_t n = row.first; n <= row.last; ++n) {
    std::memcpy(contents.data() + (n - row.first) * row.fileRecordSize, row.region->Record(LibraryMemory(), n),
                row.region->recordSize);
  }
  return contents;
}

int CDataFiles::SaveLibraryFile(LibraryFileId file) {
  const std::vector<uint8_t> contents = LibraryFileContents(file);
  switch (plat::WriteFileAtomicallyTelling(DataFilePath(m_szAppDir, LibraryFileRowOf(file).name), contents.data(),
                                           contents.size())) {
    case plat::AtomicWrite::Written: return 0;
    case plat::AtomicWrite::NotCreated: return kLibCannotOpen;
    case plat::AtomicWrite::NotWritten: break;
  }
  return kLibWriteFailed;
}

// The record is checked in place, so memory and file end up with the same bytes. Changes to other
// entries in memory are not written.
int CDataFiles::SaveLibraryEntry(LibraryFileId file, int entry) {
  const LibraryFileRow& row = LibraryFileRowOf(file);
  if (entry < int(row.first) || entry > int(row.last)) return kLibBadArgument;
  uint8_t* record = row.region->Record(LibraryMemory(), size_t(entry));
  m_Env.CheckRecord(row.saveCheck, record, entry);

  // The record goes into a copy of the whole file, which then replaces the file, so a
  // failure leaves the old file whole.
  const long long size = DataFileSize(m_szAppDir, row.name);
  if (size < 0) return kLibCannotOpen;
  // The offset below holds only for a file of the exact layout, so any other size is refused
  // rather than patched.
  if (size_t(size) != row.FileSize()) return kLibWrongFileSize;
  std::vector<uint8_t> contents(row.FileSize());
  if (!ReadDataFile(contents.data(), contents.size(), row.name)) return kLibCannotOpen;
  std::memcpy(contents.data() + (size_t(entry) - row.first) * row.fileRecordSize, record, row.region->recordSize);
  return WriteDataFile(contents.data(), contents.size(), row.name) ? 0 : kLibWriteFailed;
}

int CDataFiles::SaveLibraryIndexFile(int kind) {
  if (kind < 0 || kind >= kIndexedLibraryKinds) return kLibBadArgument;
  return SaveLibraryFile(IndexFileOf(kind));
}

int CDataFiles::SaveLibraryIndexEntry(int entry, int kind) {
  if (kind < 0 || kind >= kIndexedLibraryKinds) return kLibBadArgument;
  return SaveLibraryEntry(IndexFileOf(kind), entry);
}

// The load's result is not passed on: after a failure the blanked entries and the presets stand in
// for the file.
void CDataFiles::LoadLibraryIndex(int kind, int fromDownload) {
  const LibraryRegion& index = IndexRegionOf(kind);
  for (size_t n = 0; n < index.count; ++n) m_LibraryInit.BlankLibraryIndexEntry(index.Record(LibraryMemory(), n));
  LoadLibraryFile(IndexFileOf(kind), fromDownload);
  m_LibraryInit.SetPresetIndexEntries(index.Record(LibraryMemory(), 0));
}

void CDataFiles::LoadBuiltInLibrary(BuiltInLibrary library, int fromDownload) {
  const LibraryFileId file = LibraryFileOf(library);
  const LibraryRegion& region = *LibraryFileRowOf(file).region;
  for (size_t n = 0; n < region.count; ++n) CLibraryInit::BlankEntry(library, region.Record(LibraryMemory(), n));
  LoadLibraryFile(file, fromDownload);
  CLibraryInit::SetPresets(library, region.Record(LibraryMemory(), 0));
}

// Numbers count from 1, so 4 picks kLoadOrder[3], the input EQ file. A number out of range loads
// nothing and still returns 0.
int CDataFiles::LoadLibraries(int libraryFileNumber, int fromDownload) {
  if (libraryFileNumber < kLoadAllLibraries || libraryFileNumber > int(std::size(kLoadOrder))) return 0;
  for (size_t i = 0; i < std::size(kLoadOrder); ++i) {
    if (libraryFileNumber == kLoadAllLibraries || size_t(libraryFileNumber) == i + 1) {
      LoadLibrary(kLoadOrder[i], fromDownload);
    }
  }
  ShowNotices();
  return 0;
}

void CDataFiles::LoadLibrary(LibraryFileId file, int fromDownload) {
  if (IsIndexFile(file)) {
    LoadLibraryIndex(IndexKindOf(file), fromDownload);
  } else {
    for (size_t b = 0; b < kBuiltInLibraryCount; ++b) {
      if (LibraryFileOf(BuiltInLibrary(b)) == file) LoadBuiltInLibrary(BuiltInLibrary(b), fromDownload);
    }
  }
  // This comes after the presets are set, so the new file already contains them. A download does
  // not create the library's own file.
  if (fromDownload == kFromLibraryFile && !DataFileExists(m_szAppDir, LibraryFileRowOf(file).name)) {
    SaveLibraryFile(file);
  }
}

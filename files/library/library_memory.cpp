// The library memory block as a whole: its rebuild at start-up from the data files and the
// built-in records, the items the console sends during a bulk transfer, and the unit, patch
// and name entries written with a stored scene.
#include <algorithm>
#include <array>
#include <cstring>

#include "data/maps/name_layout.h"
#include "data/records/block_trailer.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/defaults/default_contents.h"

namespace {

// Builds the library memory block and keeps it in step with the data files. LoadLibraryMemory runs
// the start-up chain: zero the block, load the scene directory and the library files, then the
// data records, since the status in an index entry decides where its record comes from.
// StoreReceivedItem and StoreLinkedLibraryEntries check incoming records and write them to their
// files. The Set functions near the end change memory alone and leave saving to their caller.
constexpr const char* kDeletedOnReset[] = {
    "Data\\Scene\\Scene.dat",   "Data\\Unit\\Unit.dat",    "Data\\Patch\\Patch.dat",    "Data\\Name\\Name.dat",
    "Data\\Lib\\IEq.dat",       "Data\\Lib\\OEq.dat",      "Data\\Lib\\IGate.dat",      "Data\\Lib\\IComp.dat",
    "Data\\Lib\\OComp.dat",     "Data\\Lib\\Effect.dat",   "Data\\Lib\\IView.dat",      "Data\\Lib\\OView.dat",
    "Data\\Backup\\SampleL.dat", "Data\\Backup\\SampleS.dat", "Data\\Lib\\GEQ.dat",
};


// Received whole libraries: item kind, the file they replace, and the failure code.
struct ReceivedLibrary {
  int kind;
  LibraryFileId file;
  int failureCode;
};
constexpr ReceivedLibrary kReceivedLibraries[] = {
    {17, LibraryFileId::UnitIndex, 1},  {18, LibraryFileId::PatchIndex, 2}, {19, LibraryFileId::NameIndex, 3},
    {20, LibraryFileId::InputEq, 4},    {21, LibraryFileId::OutputEq, 5},   {22, LibraryFileId::Gate, 8},
    {23, LibraryFileId::InputComp, 6},  {24, LibraryFileId::OutputComp, 7}, {25, LibraryFileId::InputView, 9},
    {26, LibraryFileId::OutputView, 10}, {27, LibraryFileId::Effect, 12},   {28, LibraryFileId::Geq, 11},
};
// Received unit, patch and name entries (kinds 14-16) and their failure codes.
constexpr int kEntryFailureCodes[kIndexedLibraryKinds] = {129, 130, 131};
constexpr int kSceneWriteFailed = 141;
constexpr int kSceneDirectoryFailed = 13;
constexpr int kSceneBadSlot = -1;
constexpr int kTransferIndicator = 3;

// Linked entries of a scene store: the status written back in place of the number.
constexpr uint8_t kLinkSkip = 255;
constexpr uint8_t kLinkOk = 0;
constexpr uint8_t kLinkBadNumber = 1;
constexpr uint8_t kLinkWriteFailed = 2;
constexpr uint8_t kLinkIndexFailed = 3;

// Offset in the common setup image of the byte by which GetNameLibraryRecord picks the plain or
// the vertical name records.
constexpr size_t kPairModeNumberingAt = 45;
constexpr uint8_t kVerticalNumbering = 1;

// This table and the ones below it are indexed by library kind, so their rows must stay in the
// order unit, patch, name.
constexpr TrailerKind kRecordTrailers[kIndexedLibraryKinds] = {TrailerKind::UnitRecord, TrailerKind::PatchRecord,
                                                               TrailerKind::NameRecord};
constexpr CheckedRecord kRecordChecks[kIndexedLibraryKinds] = {CheckedRecord::Unit, CheckedRecord::Patch,
                                                               CheckedRecord::Name};
// The unit library store writes its checksums high byte first, the patch and name stores
// low byte first.
constexpr ChecksumOrder kStoreOrders[kIndexedLibraryKinds] = {ChecksumOrder::HighFirst, ChecksumOrder::LowFirst,
                                                              ChecksumOrder::LowFirst};
constexpr size_t kRecordSizes[kIndexedLibraryKinds] = {UNIT_IMAGE_SIZE, PATCH_IMAGE_SIZE, NAME_IMAGE_SIZE};

void BuildRecordOfKind(int kind, uint8_t* record, unsigned preset) {
  if (kind == kLibraryKindUnit) {
    BuildDefaultUnitRecord(record, preset);
  } else if (kind == kLibraryKindPatch) {
    BuildDefaultPatchRecord(record, preset);
  } else {
    BuildDefaultNameRecord(record, preset);
  }
}

// A library load fills hundreds of entries with default records, and building one costs far
// more than copying it. What the builders give a zero-filled entry is kept, per kind and
// preset (the last row for "no preset"); an entry holding anything else is built in place,
// since the name builder keeps some of the bytes it finds.
class DefaultRecords {
 public:
  // The rows are zeroed before this body runs, so each builder works on the same zero-filled
  // record that Fill tests for. The preset loop includes kPresetCount itself, which fills the
  // extra row.
  DefaultRecords() {
    for (int kind = 0; kind < kIndexedLibraryKinds; ++kind) {
      for (unsigned preset = 0; preset <= kPresetCount; ++preset) {
        BuildRecordOfKind(kind, Row(kind, preset), preset);
      }
    }
  }
  void Fill(int kind, uint8_t* record, unsigned preset) const {
    const size_t size = kRecordSizes[kind];
    // All zero: the first byte is 0 and every byte equals the one before it.
    if (record[0] != 0 || std::memcmp(record, record + 1, size - 1) != 0) {
      BuildRecordOfKind(kind, record, preset);
      return;
    }
    // Rows are as long as the largest kind, so the copy is limited to the size of this kind; a
    // full row would run into the next entry.
    std::memcpy(record, Row(kind, preset), size);
  }

 private:
  static constexpr size_t kLargestRecord = std::max({UNIT_IMAGE_SIZE, PATCH_IMAGE_SIZE, NAME_IMAGE_SIZE});
  // Preset numbers from kPresetCount upward all share the last row.
  uint8_t* Row(int kind, unsigned preset) { return rows_[size_t(kind)][std::min(preset, kPresetCount)].data(); }
  const uint8_t* Row(int kind, unsigned preset) const {
    return rows_[size_t(kind)][std::min(preset, kPresetCount)].data();
  }
  std::array<std::array<std::array<uint8_t, kLargestRecord>, kPresetCount + 1>, kIndexedLibraryKinds> rows_{};
};

void FillDefaultRecord(int kind, uint8_t* record, unsigned preset) {
  // Built once, on the first call, and shared by all later ones.
  static const DefaultRecords records;
  records.Fill(kind, record, preset);
}

// Any unknown kind becomes the name kind, so the region lookups below get one of the three valid
// kinds whatever the caller passes.
int ClampKind(int kind) { return kind == kLibraryKindUnit || kind == kLibraryKindPatch ? kind : kLibraryKindName; }

}  // namespace

// Needs the index of this kind to be loaded already, because each entry's status picks the source:
// the entry's own file if stored, otherwise a default record.
int CDataFiles::LoadIndexedLibraryRecords(int kind) {
  const LibraryRegion& index = IndexRegionOf(kind);
  const LibraryRegion& data = DataRegionOf(kind);
  for (size_t n = 0; n < index.count; ++n) {
    uint8_t* record = data.Record(LibraryMemory(), n);
    const uint8_t status = index.Record(LibraryMemory(), n)[kLibraryStatusAt];
    if (IsStoredStatus(status)) {
      const std::string name = NumberedName(LibraryDataFileFormat(kind), int(n));
      // The trailers are not checked: the range checks repair what a damaged record holds.
      if (ReadDataFile(record, data.recordSize, name)) continue;
      // A stored entry never comes up as a zero-filled record: it gets the default contents.
      m_Env.LogDataFileProblem(name + " is missing or short; default contents used");
      // If the failed read left bytes in the record, Fill sees that it is not all zero and builds
      // in place instead of copying.
      FillDefaultRecord(kind, record, 0);
    } else {
      // A built-in entry is built with its own number as the preset, any other with preset 0.
      // Entry 2 therefore gets preset 2 when its status is kStatusBuiltIn and preset 0 when it is
      // empty.
      FillDefaultRecord(kind, record, status == kStatusBuiltIn ? unsigned(n) : 0);
    }
  }
  return 0;
}

// The vertical records are derived from the plain name records with the same number, so this has
// to run after those are loaded.
void CDataFiles::RebuildVerticalNameRecords() {
  for (size_t n = 0; n < kVerticalNameRegion.count; ++n) {
    BuildReorderedNameRecord(kVerticalNameRegion.Record(LibraryMemory(), n), kNameDataRegion.Record(LibraryMemory(), n));
  }
}

int CDataFiles::LoadLibraryMemory() {
  // The undo refers to a slot of the directory that is about to be replaced, so it is dropped
  // first.
  ClearSceneUndo();
  EnsureDataFolders();
  std::memset(LibraryMemory(), 0, kLibraryMemorySize);
  // Every slot is blanked before the load, so slots that a short or missing directory file does
  // not deliver read as blank entries and not as zeros.
  for (size_t slot = 0; slot < kSceneSlotCount; ++slot) m_LibraryInit.BlankSceneEntry(SceneDirectoryRecord(int(slot)));
  LoadSceneDirectory();
  m_LibraryInit.SetPresetSceneEntries(LibraryMemory());
  // The file is absent on a first start or after a damaged one was moved aside. The new one is
  // written after the presets are in, so it includes them.
  if (!DataFileExists(m_szAppDir, LibraryFileRowOf(LibraryFileId::SceneDirectory).name)) SaveSceneDirectory();
  LoadLibraries(kLoadAllLibraries, 0);
  for (int kind = 0; kind < kIndexedLibraryKinds; ++kind) LoadIndexedLibraryRecords(kind);
  RebuildVerticalNameRecords();
  // Needs the directory in memory, and also the marks that MarkExistingSceneFiles may have left
  // while the directory was loading.
  RebuildSceneFileMap();
  ShowNotices();
  return 0;
}

// A failed deletion does not stop the loop; it turns the result to 1. With keepMemory 0 the block
// is then reloaded, and since the index and library files are gone, their defaults are rebuilt and
// written out again. Any other value leaves memory as it was.
int CDataFiles::DeleteLibraryFiles(int keepMemory) {
  int result = 0;
  for (const char* name : kDeletedOnReset) {
    if (!DeleteDataFile(m_szAppDir, name)) result = 1;
  }
  if (keepMemory == 0) LoadLibraryMemory();
  return result;
}

// Handles three groups of kinds: single unit, patch or name entries, whole libraries, and scenes.
// The result is 0 or the failure code of the item, and a kind outside these groups is accepted
// with 0 and no effect. The data must be as long as the item's full record or region, since no
// length is passed in.
int CDataFiles::StoreReceivedItem(int kind, int number, const uint8_t* data, int fileNumber, const uint8_t* record) {
  m_Env.LightTransferIndicator(kTransferIndicator);
  if (kind >= kItemUnitEntry && kind < kItemUnitEntry + kIndexedLibraryKinds) {
    const int libraryKind = kind - kItemUnitEntry;
    const LibraryRegion& region = DataRegionOf(libraryKind);
    if (number < 0 || size_t(number) >= region.count) return kEntryFailureCodes[libraryKind];
    // What comes from the line is range-checked before it is kept.
    std::memcpy(m_abyRecordWork, data, region.recordSize);
    m_Env.CheckRecord(kRecordChecks[libraryKind], m_abyRecordWork, number);
    // The file is written before the memory record is replaced, so a failed write leaves the old
    // record in memory.
    if (!WriteDataFile(m_abyRecordWork, region.recordSize, NumberedName(LibraryDataFileFormat(libraryKind), number))) {
      return kEntryFailureCodes[libraryKind];
    }
    std::memcpy(region.Record(LibraryMemory(), size_t(number)), m_abyRecordWork, region.recordSize);
    return 0;
  }
  for (const ReceivedLibrary& lib : kReceivedLibraries) {
    if (lib.kind != kind) continue;
    const LibraryFileRow& row = LibraryFileRowOf(lib.file);
    const LibraryRegion& region = *row.region;
    std::memcpy(region.Record(LibraryMemory(), 0), data, region.Bytes());
    for (size_t n = 0; n < region.count; ++n) {
      uint8_t* entry = region.Record(LibraryMemory(), n);
      // The received bytes overwrite the whole region, so each stored entry is checked here before
      // the region is saved.
      if (IsStoredStatus(entry[kLibraryStatusAt])) m_Env.CheckRecord(row.loadCheck, entry, int(n));
    }
    return SaveLibraryFile(lib.file) == 0 ? 0 : lib.failureCode;
  }
  if (kind != kItemScene) return 0;

  if (number < 0 || size_t(number) >= kSceneSlotCount) return kSceneBadSlot;
  // An empty directory record has no scene file, so data and fileNumber are not used for it.
  if (record[kSceneDirStatusAt] != kStatusEmpty) {
    if (fileNumber < 0 || unsigned(fileNumber) >= kSceneFileNumberLimit ||
        !WriteDataFile(data, SCENE_IMAGE_SIZE, SceneFileName(fileNumber))) {
      return kSceneWriteFailed;
    }
  } else if (GetSceneStatus(number) != kStatusEmpty) {
    // The number has to be given back before the copy below, which overwrites the directory record
    // that holds it.
    FreeSceneFileNumber(SceneFileNumberOf(number));
  }
  std::memcpy(SceneDirectoryRecord(number), record, kSceneDirRecordSize);
  return SaveSceneDirectoryEntry(number) == 0 ? 0 : kSceneDirectoryFailed;
}

// The numbers are both input and output: each one used is replaced by its status, while 255 means
// skip and stays. With {5, 255, 7} and a failed write of the name record, the array becomes {0,
// 255, 2} and the result is 2. A failure does not stop the later kinds, and the result is the last
// failure. The fourth number is not touched.
int CDataFiles::StoreLinkedLibraryEntries(uint8_t numbers[4], const uint8_t* const records[kIndexedLibraryKinds]) {
  int lastFailure = 0;
  for (int kind = 0; kind < kIndexedLibraryKinds; ++kind) {
    const uint8_t n = numbers[kind];
    if (n == kLinkSkip) continue;
    if (kind != kLibraryKindPatch) m_Env.ResetGlobalPasteUndo();
    uint8_t status = kLinkOk;
    if (n >= kIndexedLibraryEntries) {
      status = kLinkBadNumber;
    } else {
      // The work is done on a copy, so the caller's record stays unchanged.
      std::memcpy(m_abyRecordWork, records[kind], kRecordSizes[kind]);
      if (kind == kLibraryKindUnit) ResetFlaggedPortLabels(m_abyRecordWork);
      m_Env.CheckRecord(kRecordChecks[kind], m_abyRecordWork, n);
      // The checksums come last because the label reset and the range check may both change bytes
      // they cover.
      RefreshTrailerChecksums(m_abyRecordWork, kRecordTrailers[kind], kStoreOrders[kind]);
      if (!WriteDataFile(m_abyRecordWork, kRecordSizes[kind], NumberedName(LibraryDataFileFormat(kind), n))) {
        // The index entry is saved only once the record file is written, so the index file is not
        // updated for a record that failed to reach the disk.
        status = kLinkWriteFailed;
      } else if (SaveLibraryIndexEntry(n, kind) != 0) {
        status = kLinkIndexFailed;
      }
    }
    numbers[kind] = status;
    if (status != kLinkOk) lastFailure = status;
  }
  return lastFailure;
}

// Entries outside the vertical region fall back to the plain records, where the number is not
// tested again, so callers must pass an entry that lies within the name region.
uint8_t* CDataFiles::GetNameLibraryRecord(int entry) const {
  const bool vertical = m_Images.commonSetup[kPairModeNumberingAt] == kVerticalNumbering;
  if (vertical && entry >= 0 && size_t(entry) < kVerticalNameRegion.count) {
    return kVerticalNameRegion.Record(LibraryMemory(), size_t(entry));
  }
  return kNameDataRegion.Record(LibraryMemory(), size_t(entry));
}

void CDataFiles::BackupLibraryMemory() { std::memcpy(m_Images.libMemorySpare, LibraryMemory(), kLibraryMemorySize); }
// Copies back whatever the spare holds, so BackupLibraryMemory must have run before. The files are
// not touched by either.
void CDataFiles::RestoreLibraryMemory() { std::memcpy(LibraryMemory(), m_Images.libMemorySpare, kLibraryMemorySize); }

// Works on memory alone and reads or writes no file. Just the first entry of each index and
// library is blanked; the others keep the zeros of the memset unless the preset functions fill
// them.
void CDataFiles::ResetLibraryMemory() {
  uint8_t* block = LibraryMemory();
  std::memset(block, 0, kLibraryMemorySize);
  m_LibraryInit.BlankSceneEntry(SceneDirectoryRecord(0));
  m_LibraryInit.SetPresetSceneEntries(block);
  for (int kind = 0; kind < kIndexedLibraryKinds; ++kind) {
    m_LibraryInit.BlankLibraryIndexEntry(IndexRegionOf(kind).Record(block, 0));
    m_LibraryInit.SetPresetIndexEntries(IndexRegionOf(kind).Record(block, 0));
  }
  for (size_t b = 0; b < kBuiltInLibraryCount; ++b) {
    uint8_t* first = LibraryFileRowOf(LibraryFileOf(BuiltInLibrary(b))).region->Record(block, 0);
    CLibraryInit::BlankEntry(BuiltInLibrary(b), first);
    CLibraryInit::SetPresets(BuiltInLibrary(b), first);
  }
  for (int kind = 0; kind < kIndexedLibraryKinds; ++kind) {
    for (size_t n = 0; n < kIndexedLibraryEntries; ++n) {
      m_LibraryInit.BuildDefaultLibraryRecord(DataRegionOf(kind).Record(block, n), kind);
    }
  }
}

// Returns 1 when the entry was copied. For a number out of range it returns 0 and leaves out
// untouched, so callers must test the result before they use it.
int CDataFiles::GetLibraryIndexEntry(uint8_t* out, int kind, int entry) const {
  if (entry < 0 || size_t(entry) >= kIndexedLibraryEntries) return 0;
  std::memcpy(out, IndexRegionOf(ClampKind(kind)).Record(LibraryMemory(), size_t(entry)), kLibraryHeaderSize);
  return 1;
}

// Changes the index in memory; SaveLibraryIndexEntry is what carries the entry to its file.
int CDataFiles::SetLibraryIndexEntry(const uint8_t* entry, int kind, int number) {
  if (number < 0 || size_t(number) >= kIndexedLibraryEntries) return 0;
  std::memcpy(IndexRegionOf(ClampKind(kind)).Record(LibraryMemory(), size_t(number)), entry, kLibraryHeaderSize);
  return 1;
}

int CDataFiles::SetSceneDirectoryEntry(const uint8_t* record, int slot) {
  if (slot < 0 || size_t(slot) >= kSceneSlotCount) return 0;
  std::memcpy(SceneDirectoryRecord(slot), record, kSceneDirRecordSize);
  return 1;
}

// Copies the full record size of the clamped kind, so the caller's buffer must be at least that
// long.
int CDataFiles::SetLibraryDataRecord(const uint8_t* record, int kind, int entry) {
  if (entry < 0 || size_t(entry) >= kIndexedLibraryEntries) return 0;
  const LibraryRegion& region = DataRegionOf(ClampKind(kind));
  std::memcpy(region.Record(LibraryMemory(), size_t(entry)), record, region.recordSize);
  return 1;
}

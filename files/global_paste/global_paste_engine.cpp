/*
 * Copies selected parts of the console's scene, unit or name image into stored scenes and library
 * entries, and can undo the last such paste. GlobalPaste snapshots the images, checks the
 * selection, collects the targets into the shared undo state, then rewrites one file at a time.
 * Unless too many scenes are involved, the old file is first renamed to a work copy, so a failed
 * paste or a later UndoGlobalPaste can rename it back. The counts in the undo state tell the
 * restore methods how many work copies to use, so they must be right before a restore runs.
 */
#include "files/global_paste/global_paste_engine.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "data/maps/setup_addresses.h"
#include "data/records/data_file_names.h"
#include "data/records/library_layout.h"
#include "data/store/log_file.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/global_paste/global_paste_undo.h"
#include "files/global_paste/paste_groups.h"
#include "files/global_paste/paste_image_access.h"
#include "files/global_paste/paste_selection.h"
#include "platform/sys/sync.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstPastedEntry = 10;   // library entries 0-9 are presets
constexpr int kLibraryEntries = 100;
constexpr int kFirstUndoSlot = 10;
constexpr int kSumCount = 3;
constexpr const char* kSceneWorkFormat = "Data\\Scene\\SceneGP.%03d";
constexpr const char* kUnitWorkFormat = "Data\\Unit\\UnitGP.%03d";
constexpr const char* kNameWorkFormat = "Data\\Name\\NameGP.%03d";
// Where each section's stored checksum sits in a scene image.
constexpr int kSceneSumAt[kSumCount] = {2686, 10046, 20478};

uint16_t ReadLe(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void WriteLe(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

size_t RecordSize(int libraryKind) { return DataRegionOf(libraryKind).recordSize; }
const char* WorkFormat(int libraryKind) { return libraryKind == kLibraryKindUnit ? kUnitWorkFormat : kNameWorkFormat; }

// A missing file counts as deleted.
bool RemoveIfPresent(const fs::path& path) {
  // fs::remove reports no error for a path that does not exist, so a missing file gives true.
  std::error_code error;
  fs::remove(path, error);
  return !error;
}
bool Rename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
}

// The file's last-write time as the directory shows it; the seconds are even because the
// stored form keeps two-second steps.
void FormatFileTime(const fs::path& path, char* text) {
  std::error_code error;
  const auto written = fs::last_write_time(path, error);
  // The current time stands in when the file's time cannot be read. The caller's text needs
  // kTimeTextSize + 1 bytes for the closing 0. Seconds lose their lowest bit, so 37 shows as 36.
  std::time_t t = std::time(nullptr);
  if (!error) t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec & ~1);
  std::copy_n(buffer, kTimeTextSize, text);
  text[kTimeTextSize] = 0;
}

}  // namespace

CGlobalPaste::CGlobalPaste(CDataFiles& files, CLogFile& log, plat::CriticalSection* imagesLock)
    : m_Files(files), m_GlobalPasteLog(log), m_pImagesLock(imagesLock) {}

std::string CGlobalPaste::Path(const std::string& relative) const { return DataFilePath(m_Files.ProgramFolder(), relative).string(); }

void CGlobalPaste::OpenLog() {
  const fs::path path = fs::path(m_Files.ProgramFolder()) / GLOBAL_PASTE_LOG_NAME;
  RemoveIfPresent(path);
  m_GlobalPasteLog.SetEnabled(m_Files.Environment().DebugLevel() > 0);
  m_GlobalPasteLog.Open(path);
}

// Returns PASTE_DONE or the code of the step that failed. first and last are scene slots, both
// included; library entries are reached through the links of those scenes.
int CGlobalPaste::GlobalPaste(int kind, int first, int last) {
  {
    const DataStoreImages& images = m_Files.Images();
    // The lock covers just the three copies and is released at the closing brace, so the slow file
    // work runs on a stable snapshot without holding it. With a null lock pointer the images are
    // copied without one.
    std::unique_lock<plat::CriticalSection> lock;
    if (m_pImagesLock) lock = std::unique_lock<plat::CriticalSection>(*m_pImagesLock);
    std::copy_n(images.scene, SCENE_IMAGE_SIZE, m_PasteSourceScene.begin());
    std::copy_n(images.name, NAME_IMAGE_SIZE, m_PasteSourceName.begin());
    std::copy_n(images.unit, UNIT_IMAGE_SIZE, m_PasteSourceUnit.begin());
  }
  ResetPasteResultAndUndo();
  GlobalPasteUndoState& undo = GlobalPasteUndo();
  if (CheckPasteSelection(kind)) {
    ResetGlobalPasteUndo();
    return PASTE_SELECTION_REFUSED;
  }
  if (kind == PASTE_UNIT) {
    OpenLog();
    int count = 0;
    const int r = PasteToLibrary(kLibraryKindUnit, kind, first, last, count);
    m_GlobalPasteLog.Close();
    if (r != PASTE_DONE) {
      // Collecting set libraryCount to the number of entries found; it is cut to those whose old
      // file sits in a work copy, so the restore leaves entries not yet reached alone. If 12 were
      // found and the third write failed, count is 3 and, within the undo limit, three files go
      // back.
      undo.libraryCount = uint16_t(count <= GLOBAL_PASTE_UNDO_LIMIT ? count : 0);
      if (count <= GLOBAL_PASTE_UNDO_LIMIT) RestoreLibrariesFromPasteBackup(kLibraryKindUnit);
      ResetGlobalPasteUndo();
    } else if (count >= 1 && count <= GLOBAL_PASTE_UNDO_LIMIT) {
      undo.lastKind = uint8_t(kind);
    } else {
      ResetGlobalPasteUndo();
    }
    return r;
  }
  if (kind > PASTE_MISC || kind < 0) return PASTE_DONE;

  OpenLog();
  int scenes = 0;
  bool backedUp = false;
  int r = PasteToScenes(kind, first, last, scenes, backedUp);
  m_GlobalPasteLog.Close();
  if (r != PASTE_DONE) {
    // Without work copies (more stored scenes than an undo takes) there is nothing to put back:
    // a put-back would delete the rewritten files or bring an earlier paste's copies back.
    undo.sceneCount = uint16_t(backedUp ? scenes : 0);
    if (backedUp) RestoreScenesFromPasteBackup();
  }
  // Saved after a failure as well, because both pasted and put-back scenes have had times and
  // checksums rewritten in their directory records.
  m_Files.SaveSceneDirectory();
  int names = 0;
  if (r == PASTE_DONE) {
    r = PasteToLibrary(kLibraryKindName, kind, first, last, names);
    if (r != PASTE_DONE) {
      undo.libraryCount = uint16_t(names <= GLOBAL_PASTE_UNDO_LIMIT ? names : 0);
      if (names <= GLOBAL_PASTE_UNDO_LIMIT) RestoreLibrariesFromPasteBackup(kLibraryKindName);
    }
  }
  const auto inLimit = [](int n) { return n >= 1 && n <= GLOBAL_PASTE_UNDO_LIMIT; };
  // The undo is kept when the scene count is within the limit, or when no scene was pasted and the
  // name count is. With 0 scenes and 1 name it stays; with more scenes than the limit it is
  // dropped, since no scene work copies were made.
  if (r == PASTE_DONE && (inLimit(scenes) || (scenes == 0 && inLimit(names)))) undo.lastKind = uint8_t(kind);
  else ResetGlobalPasteUndo();
  return r;
}

// count returns the scenes whose file was replaced or, after a failed write, moved away; backUp
// tells whether work copies are made. Having no groups selected or no stored scene in range is not
// an error.
int CGlobalPaste::PasteToScenes(int kind, int first, int last, int& count, bool& backUp) {
  count = 0;
  backUp = false;
  if ((kind == PASTE_INPUT || kind == PASTE_OUTPUT) && !HasPasteSceneGroups(kind)) return PASTE_DONE;
  const int n = CollectStoredScenes(first, last, true);
  if (n == 0) {
    PasteResultFlags() |= 1u << PASTE_RESULT_NOTHING;
    return PASTE_DONE;
  }
  GlobalPasteUndoState& undo = GlobalPasteUndo();
  backUp = n <= GLOBAL_PASTE_UNDO_LIMIT;
  for (int i = 0; i < std::min(n, GLOBAL_PASTE_SCENE_ENTRIES); ++i) {
    const GlobalPasteSceneEntry& entry = undo.scenes[size_t(i)];
    const std::string name = SceneFileName(entry.fileNumber);
    if (!m_Files.ReadDataFile(m_PasteWork.data(), SCENE_IMAGE_SIZE, name)) return PASTE_READ_FAILED;
    if (backUp) {
      const std::string work = NumberedName(kSceneWorkFormat, entry.fileNumber);
      if (!RemoveIfPresent(Path(work))) return PASTE_DELETE_FAILED;
      if (!Rename(Path(name), Path(work))) return PASTE_MOVE_FAILED;
    }
    PasteSceneGroups(kind, entry.slot, m_PasteWork.data(), m_PasteSourceScene.data(), &m_GlobalPasteLog);
    uint16_t sums[kSumCount];
    // Must follow the paste and precede the write: the file has to carry checksums of the changed
    // image, and the same values go into the directory below.
    UpdateSceneSums(m_PasteWork.data(), sums);
    if (!m_Files.WriteDataFile(m_PasteWork.data(), SCENE_IMAGE_SIZE, name)) {
      // The file's former content now lives only in its work copy: the put-back takes it too.
      if (backUp) count += 1;
      return PASTE_WRITE_FAILED;
    }
    uint8_t* record = m_Files.SceneDirectoryRecord(entry.slot);
    char time[kTimeTextSize + 1];
    FormatFileTime(Path(name), time);
    std::copy_n(time, kTimeTextSize + 1, reinterpret_cast<char*>(record + kSceneDirTimeAt));
    for (int s = 0; s < kSumCount; ++s) WriteLe(record + kSceneDirSumsAt + 2 * s, sums[s]);
    ++count;
  }
  return PASTE_DONE;
}

int CGlobalPaste::PasteToLibrary(int libraryKind, int pasteKind, int first, int last, int& count) {
  count = 0;
  const bool unit = libraryKind == kLibraryKindUnit;
  // A unit paste without ports is refused, while a missing name selection is normal, since names
  // are an optional second step after the scenes.
  if (unit && !HasPortSelection()) return PASTE_SELECTION_REFUSED;
  if (!unit && !IsPasteNameSelected(pasteKind)) return PASTE_DONE;
  const int n = CollectLinkedLibraryEntries(libraryKind, first, last, true);
  if (n == 0) {
    PasteResultFlags() |= 1u << (unit ? PASTE_RESULT_NOTHING : PASTE_RESULT_NO_NAME);
    return PASTE_DONE;
  }
  GlobalPasteUndoState& undo = GlobalPasteUndo();
  const size_t size = RecordSize(libraryKind);
  uint32_t masks[10];
  for (int u = 0; u < 10; ++u) masks[u] = PastePortMask(u);
  for (int i = 0; i < std::min(n, GLOBAL_PASTE_LIBRARY_ENTRIES); ++i) {
    const int e = undo.libraryNumbers[size_t(i)];
    uint8_t* stored = DataRegionOf(libraryKind).Record(m_Files.LibraryMemory(), size_t(e));
    // Edits go to a copy, so library memory keeps the old record until the new file is written.
    // Unlike the scene path, a work copy is made whatever the number of entries.
    std::copy_n(stored, size, m_PasteWork.begin());
    const std::string name = NumberedName(LibraryDataFileFormat(libraryKind), e);
    const std::string work = NumberedName(WorkFormat(libraryKind), e);
    if (!RemoveIfPresent(Path(work))) return PASTE_DELETE_FAILED;
    if (!Rename(Path(name), Path(work))) return PASTE_MOVE_FAILED;
    if (unit) PasteUnitPorts(e, masks, m_PasteWork.data(), m_PasteSourceUnit.data(), &m_GlobalPasteLog);
    else PasteNameGroups(pasteKind, e, m_PasteWork.data(), m_PasteSourceName.data());
    if (!m_Files.WriteDataFile(m_PasteWork.data(), size, name)) {
      count += 1;   // its work copy goes back with the others
      return PASTE_WRITE_FAILED;
    }
    std::copy_n(m_PasteWork.begin(), size, stored);
    ++count;
  }
  return PASTE_DONE;
}

// Counts stored scenes in first..last, clipped to existing slots, and with record set lists them
// in the undo state. Counting goes on after the list is full, so the caller can tell that the undo
// limit is exceeded; loops over the list have to cap the count themselves.
int CGlobalPaste::CollectStoredScenes(int first, int last, bool record) const {
  GlobalPasteUndoState& undo = GlobalPasteUndo();
  int count = 0;
  for (int s = std::max(first, 0); s <= last && s < int(kSceneSlotCount); ++s) {
    const uint8_t* r = m_Files.SceneDirectoryRecord(s);
    const int file = ReadLe(r + kSceneDirFileNumberAt);
    if (r[kSceneDirStatusAt] != kStatusStored || unsigned(file) >= kSceneFileNumberLimit) continue;
    if (record && count < GLOBAL_PASTE_SCENE_ENTRIES) {
      GlobalPasteSceneEntry& entry = undo.scenes[size_t(count)];
      entry.slot = uint16_t(s);
      entry.fileNumber = uint16_t(file);
      std::copy_n(reinterpret_cast<const char*>(r + kSceneDirTimeAt), kTimeTextSize, entry.time.begin());
      entry.time[kTimeTextSize] = 0;
    }
    ++count;
  }
  if (record) undo.sceneCount = uint16_t(count);
  return count;
}

// Finds the library entries that stored scenes in range link to. The bit set removes duplicates,
// so an entry shared by five scenes is pasted once, and the list comes out in ascending order.
int CGlobalPaste::CollectLinkedLibraryEntries(int libraryKind, int first, int last, bool record) const {
  std::bitset<128> linked;
  const uint8_t* lib = m_Files.LibraryMemory();
  const auto linkOf = [&](int s) { return m_Files.SceneDirectoryRecord(s)[kSceneDirUnitLinkAt + size_t(libraryKind)]; };
  for (int s = std::max(first, 0); s <= last && s < int(kSceneSlotCount); ++s) {
    if (m_Files.SceneDirectoryRecord(s)[kSceneDirStatusAt] != kStatusStored) continue;
    const uint8_t link = linkOf(s);
    const int e = link & kLibraryLinkNumberMask;
    if (link & kLibraryLinkOff || e >= kLibraryEntries) continue;
    if (IndexRegionOf(libraryKind).Record(lib, size_t(e))[kLibraryStatusAt] == kStatusStored) linked.set(size_t(e));
  }
  // With protection on, the whole directory is searched, not just first..last: an entry that a
  // protected scene links to is dropped even if a stored scene in range uses it too. A null common
  // setup image counts as protection off.
  if (m_Files.Images().commonSetup && m_Files.Images().commonSetup[CM_LIBRARY_PROTECTION] != 0) {
    for (int s = 0; s < int(kSceneSlotCount); ++s)
      if (m_Files.SceneDirectoryRecord(s)[kSceneDirStatusAt] == kStatusProtected) linked.reset(linkOf(s) & kLibraryLinkNumberMask);
  }
  GlobalPasteUndoState& undo = GlobalPasteUndo();
  int count = 0;
  for (int e = kFirstPastedEntry; e < kLibraryEntries; ++e) {
    if (!linked.test(size_t(e))) continue;
    if (record && count < GLOBAL_PASTE_LIBRARY_ENTRIES) undo.libraryNumbers[size_t(count)] = uint8_t(e);
    ++count;
  }
  if (record) undo.libraryCount = uint16_t(count);
  return count;
}

// Puts the first sceneCount listed files back, so callers must set that count to scenes that have
// a work copy. The first failure ends it, leaving later scenes as they are. Directory changes stay
// in memory until the caller saves them.
int CGlobalPaste::RestoreScenesFromPasteBackup() {
  const GlobalPasteUndoState& undo = GlobalPasteUndo();
  for (int i = 0; i < std::min<int>(undo.sceneCount, GLOBAL_PASTE_SCENE_ENTRIES); ++i) {
    const GlobalPasteSceneEntry& entry = undo.scenes[size_t(i)];
    const std::string name = SceneFileName(entry.fileNumber);
    if (!RemoveIfPresent(Path(name))) return PASTE_DELETE_FAILED;
    if (!Rename(Path(NumberedName(kSceneWorkFormat, entry.fileNumber)), Path(name))) return PASTE_MOVE_FAILED;
    // The image is read back to recover the old checksums: the undo state keeps the old time but
    // not the sums.
    if (!m_Files.ReadDataFile(m_PasteWork.data(), SCENE_IMAGE_SIZE, name)) return PASTE_READ_FAILED;
    uint8_t* record = m_Files.SceneDirectoryRecord(entry.slot);
    std::copy_n(entry.time.begin(), kTimeTextSize, reinterpret_cast<char*>(record + kSceneDirTimeAt));
    record[kSceneDirTimeAt + kTimeTextSize] = 0;
    // Bytes 0x12, 0x34 in the image form 0x1234 and are stored in the record as 0x34, 0x12.
    for (int s = 0; s < kSumCount; ++s)
      WriteLe(record + kSceneDirSumsAt + 2 * s, uint16_t(m_PasteWork[size_t(kSceneSumAt[s])] << 8 | m_PasteWork[size_t(kSceneSumAt[s]) + 1]));
  }
  return PASTE_DONE;
}

int CGlobalPaste::RestoreLibrariesFromPasteBackup(int libraryKind) {
  const GlobalPasteUndoState& undo = GlobalPasteUndo();
  const size_t size = RecordSize(libraryKind);
  for (int i = 0; i < std::min<int>(undo.libraryCount, GLOBAL_PASTE_LIBRARY_ENTRIES); ++i) {
    const int e = undo.libraryNumbers[size_t(i)];
    const std::string name = NumberedName(LibraryDataFileFormat(libraryKind), e);
    if (!RemoveIfPresent(Path(name))) return PASTE_DELETE_FAILED;
    if (!Rename(Path(NumberedName(WorkFormat(libraryKind), e)), Path(name))) return PASTE_MOVE_FAILED;
    if (!m_Files.ReadDataFile(m_PasteWork.data(), size, name)) return PASTE_READ_FAILED;
    std::copy_n(m_PasteWork.begin(), size, DataRegionOf(libraryKind).Record(m_Files.LibraryMemory(), size_t(e)));
  }
  return PASTE_DONE;
}

// Whatever the outcome, the undo state is reset, so an undo can be tried once per paste.
int CGlobalPaste::UndoGlobalPaste() {
  ClearPasteResult();
  const int v = ValidateGlobalPasteUndo();
  if (v != 0) {
    ResetGlobalPasteUndo();
    return v == 1 ? PASTE_NOTHING_TO_UNDO : PASTE_SELECTION_REFUSED;
  }
  int r;
  if (GlobalPasteUndo().lastKind == PASTE_UNIT) {
    r = RestoreLibrariesFromPasteBackup(kLibraryKindUnit);
  } else {
    r = RestoreScenesFromPasteBackup();
    m_Files.SaveSceneDirectory();
    if (r == PASTE_DONE) r = RestoreLibrariesFromPasteBackup(kLibraryKindName);
  }
  ResetGlobalPasteUndo();
  return r;
}

// Returns 0 when the undo may run, 1 when it lists no target and 2 when it is unavailable or no
// longer matches the stored data. A listed scene must still be stored in its slot under the same
// file number, because a slot reused since the paste would otherwise get the old file's time and
// checksums.
int CGlobalPaste::ValidateGlobalPasteUndo() const {
  if (!IsGlobalPasteUndoAvailable()) return 2;
  const GlobalPasteUndoState& undo = GlobalPasteUndo();
  const uint8_t* lib = m_Files.LibraryMemory();
  const int libraryKind = undo.lastKind == PASTE_UNIT ? kLibraryKindUnit : kLibraryKindName;
  const int libraries = undo.libraryCount, scenes = undo.lastKind == PASTE_UNIT ? 0 : undo.sceneCount;
  if (libraries == 0 && scenes == 0) return 1;
  if (scenes > GLOBAL_PASTE_UNDO_LIMIT || libraries > GLOBAL_PASTE_LIBRARY_ENTRIES) return 2;
  for (int i = 0; i < scenes; ++i) {
    const GlobalPasteSceneEntry& entry = undo.scenes[size_t(i)];
    if (entry.slot < kFirstUndoSlot || entry.slot >= kSceneSlotCount || entry.fileNumber < kFirstUndoSlot ||
        entry.fileNumber >= kSceneFileNumberLimit)
      return 2;
    const uint8_t* r = m_Files.SceneDirectoryRecord(entry.slot);
    if (r[kSceneDirStatusAt] != kStatusStored || ReadLe(r + kSceneDirFileNumberAt) != entry.fileNumber) return 2;
  }
  for (int i = 0; i < libraries; ++i) {
    const int e = undo.libraryNumbers[size_t(i)];
    if (e < kFirstPastedEntry || e >= kLibraryEntries) return 2;
    if (IndexRegionOf(libraryKind).Record(lib, size_t(e))[kLibraryStatusAt] != kStatusStored) return 2;
  }
  return 0;
}

// Returns 1 to refuse and 0 to accept. Members of a pair linked in the source scene must be
// selected together: if channels 0 and 1 are paired and only 0 is chosen, the paste is refused.
// Both or neither passes, as does a mixed choice on an unlinked pair.
int CGlobalPaste::CheckPasteSelection(int kind) const {
  using namespace paste;
  const uint8_t* scene = m_PasteSourceScene.data();
  const auto oneSided = [](bool a, bool b) { return a != b; };
  switch (kind) {
    case PASTE_UNIT:
      return HasPortSelection() ? 0 : 1;
    case PASTE_INPUT:
      if (!HasValidInputSelection()) return 1;
      for (int c = 0; c < kStereoFirst; c += 2)
        if (IsInputPairedIn(c, scene) && oneSided(IsPasteInputSelected(c), IsPasteInputSelected(c + 1))) return 1;
      for (int m = 0; m < kMixes; m += 2)
        if (IsMixPairedIn(m, scene) && oneSided(IsPasteMixSendSelected(m), IsPasteMixSendSelected(m + 1))) return 1;
      return 0;
    case PASTE_OUTPUT:
      if (!HasValidOutputSelection()) return 1;
      for (int m = 0; m < kMixes; m += 2)
        if (IsMixPairedIn(m, scene) && oneSided(IsPasteOutputSelected(m), IsPasteOutputSelected(m + 1))) return 1;
      // Matrix outputs are selected from number 48 on: pair k = 2 checks outputs 50 and 51, and
      // its sends 2 and 3 separately.
      for (int k = 0; k < kMatrices; k += 2)
        if (IsMatrixPairedIn(k, scene) && (oneSided(IsPasteOutputSelected(48 + k), IsPasteOutputSelected(49 + k)) ||
                                           oneSided(IsPasteMatrixSendSelected(k), IsPasteMatrixSendSelected(k + 1))))
          return 1;
      return 0;
    case PASTE_MISC:
      if (!HasMiscSelection()) return 1;
      for (int g = 0; g < 24; g += 2)
        if (IsGeqLinkedIn(g, scene) && oneSided(IsPasteGeqSelected(g), IsPasteGeqSelected(g + 1))) return 1;
      return 0;
    default:
      return 0;
  }
}

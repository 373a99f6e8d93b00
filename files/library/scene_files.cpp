// The scene data files: one 20480-byte file per stored scene, named by the file number its
// directory record holds, the map of used numbers, and the store with its one-step undo.
#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/records/record_bytes.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/defaults/default_contents.h"
#include "platform/sys/text_case.h"

namespace fs = std::filesystem;

namespace {

// Stores each scene in a numbered file and keeps a bit map of the numbers in use, from which a new
// scene gets a free one. StoreSceneFile moves the file it replaces to the undo file;
// UndoSceneStore swaps the two files and the two directory records, so a second undo brings the
// newer scene back. Both rely on m_abyUndoDirectoryRecord, and the undo also on m_wUndoSceneSlot,
// being set beforehand. The map can be rebuilt at any time from the directory, the unlisted files
// and the held number.
constexpr const char* kUndoFile = "DATA\\UNDO\\SCMUNDO.TMP";
constexpr const char* kUndoSwapFile = "DATA\\UNDO\\SCMUNDO2.TMP";

// StoreSceneFile codes.
constexpr int kStoreWriteFailed = 1;
constexpr int kStoreDirectoryFailed = 2;
constexpr int kStoreUndoDeleteFailed = 6;
constexpr int kStoreUndoMoveFailed = 7;

// UndoSceneStore codes, one per step.
constexpr int kUndoDeleteSwapFailed = 1;
constexpr int kUndoMoveSceneFailed = 2;
constexpr int kUndoDeleteSceneFailed = 3;
constexpr int kUndoMoveUndoFailed = 4;
constexpr int kUndoDeleteUndoFailed = 5;
constexpr int kUndoMoveSwapFailed = 6;
constexpr int kUndoDirectoryFailed = 7;

// The bytes a comparison with the stored copy leaves out: title, comment, the preset bytes
// 52-55 and the three trailers.
struct ByteRange {
  size_t first;
  // One past the last byte: {4, 56} covers bytes 4 to 55, which is 52 bytes.
  size_t end;
};
constexpr ByteRange kCompareIgnored[] = {{4, 56}, {2684, 2688}, {10044, 10048}, {20476, 20480}};
// The byte left out, 20479, lies in the last ignored range, so it could not change the answer.
constexpr size_t kComparedBytes = SCENE_IMAGE_SIZE - 1;

// "Scene." and the file number in three digits.
constexpr size_t kSceneFileStemLength = 6;
constexpr size_t kSceneFileDigits = 3;

bool ValidFileNumber(int fileNumber) { return fileNumber >= 0 && unsigned(fileNumber) < kSceneFileNumberLimit; }

// Number 13 sets bit 5 of byte 1. The number is not tested here, so callers pass it through
// ValidFileNumber first or take it from a loop within the limit.
void MarkUsed(std::array<uint8_t, kSceneFileMapBytes>& map, int fileNumber) {
  map[size_t(fileNumber) / 8] |= uint8_t(1u << (fileNumber % 8));
}

// Deletes a file; a missing file is no failure.
bool RemoveIfPresent(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  // remove returns false for a missing file as well as for a failure, so the error code is what
  // tells them apart.
  return !error;
}

bool Rename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
}

}  // namespace

// Gives the lowest free number and marks it at once, so the next call gets another: with 0, 1 and
// 3 in use it returns 2. When all are taken it returns -1, which ValidFileNumber rejects.
int CDataFiles::AllocSceneFileNumber() {
  for (unsigned n = 0; n < kSceneFileNumberLimit; ++n) {
    if (!IsSceneFileNumberUsed(int(n))) {
      MarkUsed(m_abySceneFileMap, int(n));
      return int(n);
    }
  }
  return -1;
}

void CDataFiles::FreeSceneFileNumber(int fileNumber) {
  if (ValidFileNumber(fileNumber)) m_abySceneFileMap[size_t(fileNumber) / 8] &= uint8_t(~(1u << (fileNumber % 8)));
}

bool CDataFiles::IsSceneFileNumberUsed(int fileNumber) const {
  return ValidFileNumber(fileNumber) && (m_abySceneFileMap[size_t(fileNumber) / 8] >> (fileNumber % 8) & 1) != 0;
}

void CDataFiles::RebuildSceneFileMap() {
  m_abySceneFileMap.fill(0);
  for (size_t slot = 0; slot < kSceneSlotCount; ++slot) {
    if (GetSceneStatus(int(slot)) == kStatusEmpty) continue;
    const int fileNumber = SceneFileNumberOf(int(slot));
    if (ValidFileNumber(fileNumber)) {
      MarkUsed(m_abySceneFileMap, fileNumber);
    } else {
      m_Env.LogDataFileProblem("scene slot " + std::to_string(slot) + " names file number " +
                               std::to_string(fileNumber) + "; ignored");
    }
  }
  // These marks come from files found on disk while the directory could not be read in full. The
  // fill above cleared them from the map, so each rebuild has to add them again.
  for (size_t i = 0; i < kSceneFileMapBytes; ++i) m_abySceneFileMap[i] |= m_abyUnlistedSceneFiles[i];
  if (ValidFileNumber(m_nHeldSceneFile)) MarkUsed(m_abySceneFileMap, m_nHeldSceneFile);
}

// An invalid number ends the hold. The bit of the number held before stays set until the map is
// next rebuilt.
void CDataFiles::HoldSceneFileNumber(int fileNumber) {
  m_nHeldSceneFile = ValidFileNumber(fileNumber) ? fileNumber : -1;
  if (m_nHeldSceneFile >= 0) MarkUsed(m_abySceneFileMap, m_nHeldSceneFile);
}

void CDataFiles::MarkExistingSceneFiles() {
  // The folder is listed once; a scene file is named as SceneFileName names it, in any case.
  const fs::path model = DataFilePath(m_szAppDir, SceneFileName(0));
  const std::string stem = model.filename().string().substr(0, kSceneFileStemLength);
  std::error_code error;
  // If the folder cannot be listed, the error ends the loop and nothing more is marked.
  for (fs::directory_iterator it(model.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != kSceneFileStemLength + kSceneFileDigits ||
        !plat::EqualsIgnoreCase(std::string_view(name).substr(0, kSceneFileStemLength), stem)) {
      continue;
    }
    const std::string digits = name.substr(kSceneFileStemLength);
    // The length test alone would let a name like Scene.dat through. With exactly three digits
    // left, stoi can neither fail nor overflow: Scene.042 gives 42.
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const int fileNumber = std::stoi(digits);
    if (ValidFileNumber(fileNumber)) MarkUsed(m_abyUnlistedSceneFiles, fileNumber);
  }
}

void CDataFiles::ClearSceneUndo() {
  m_dwUndoKind = kUndoNothing;
  m_wUndoSceneSlot = kNoUndoSlot;
}

// A non-empty undo record means the slot held a scene before this store, and fileNumber must then
// be that scene's number, since its file is the one moved to undo. The slot's directory record is
// saved as it stands in memory, so the caller sets it first. Undo is offered only if every step
// succeeded and there was an old scene; otherwise it is cleared.
int CDataFiles::StoreSceneFile(int slot, int fileNumber, const uint8_t* scene) {
  int code = 0;
  const bool heldScene = m_abyUndoDirectoryRecord[kSceneDirStatusAt] != kStatusEmpty;
  try {
    if (slot < 0 || size_t(slot) >= kSceneSlotCount || !ValidFileNumber(fileNumber)) throw kStoreWriteFailed;
    const std::string name = SceneFileName(fileNumber);
    if (heldScene) {
      const fs::path undo = DataFilePath(m_szAppDir, kUndoFile);
      if (!RemoveIfPresent(undo)) throw kStoreUndoDeleteFailed;
      // The old file must be moved before the new one is written, because both use the same name.
      if (!Rename(DataFilePath(m_szAppDir, name), undo)) throw kStoreUndoMoveFailed;
    }
    if (!WriteDataFile(scene, SCENE_IMAGE_SIZE, name)) throw kStoreWriteFailed;
    if (SaveSceneDirectoryEntry(slot) != 0) throw kStoreDirectoryFailed;
  } catch (int raised) {
    code = raised;
  }
  if (code == 0 && heldScene) {
    m_dwUndoKind = kUndoSceneStore;
  } else {
    ClearSceneUndo();
  }
  return code;
}

int CDataFiles::UndoSceneStore() {
  try {
    // A bad slot or file number has no code of its own; it gives the code of the first step,
    // before any file or record has changed.
    if (m_wUndoSceneSlot >= kSceneSlotCount) throw kUndoDeleteSwapFailed;
    uint8_t* record = SceneDirectoryRecord(m_wUndoSceneSlot);
    const int fileNumber = SceneFileNumberOf(m_wUndoSceneSlot);
    if (!ValidFileNumber(fileNumber)) throw kUndoDeleteSwapFailed;
    const fs::path scene = DataFilePath(m_szAppDir, SceneFileName(fileNumber));
    const fs::path undo = DataFilePath(m_szAppDir, kUndoFile);
    const fs::path swap = DataFilePath(m_szAppDir, kUndoSwapFile);

    uint8_t kept[kSceneDirRecordSize];
    std::memcpy(kept, record, kSceneDirRecordSize);
    if (!RemoveIfPresent(swap)) throw kUndoDeleteSwapFailed;
    // The two files trade places through a third name: scene to swap, undo to scene, swap to undo.
    // The directory records are exchanged alongside, with kept holding the current one.
    if (!Rename(scene, swap)) throw kUndoMoveSceneFailed;
    std::memcpy(record, m_abyUndoDirectoryRecord, kSceneDirRecordSize);
    if (!RemoveIfPresent(scene)) throw kUndoDeleteSceneFailed;
    if (!Rename(undo, scene)) throw kUndoMoveUndoFailed;
    std::memcpy(m_abyUndoDirectoryRecord, kept, kSceneDirRecordSize);
    if (!RemoveIfPresent(undo)) throw kUndoDeleteUndoFailed;
    if (!Rename(swap, undo)) throw kUndoMoveSwapFailed;
    if (SaveSceneDirectoryEntry(m_wUndoSceneSlot) != 0) throw kUndoDirectoryFailed;
  } catch (int code) {
    return code;
  }
  return 0;
}

// Every stored slot with a valid file number needs a readable backup. The first one that cannot be
// read or written back ends the run with 0, with the slots before it already restored.
int CDataFiles::RestoreSceneFileBackups() {
  for (size_t slot = 0; slot < kSceneSlotCount; ++slot) {
    if (!IsStoredStatus(GetSceneStatus(int(slot)))) continue;
    const int fileNumber = SceneFileNumberOf(int(slot));
    if (!ValidFileNumber(fileNumber)) continue;
    // Copied through the work buffer so that the scene file is replaced whole.
    const std::string backup = SceneBackupName(fileNumber);
    if (!ReadDataFile(m_abySceneWork, SCENE_IMAGE_SIZE, backup) ||
        !WriteDataFile(m_abySceneWork, SCENE_IMAGE_SIZE, SceneFileName(fileNumber))) {
      return 0;
    }
    // Reached only after the scene file has been written, so a failure keeps the backup.
    DeleteDataFile(m_szAppDir, backup);
  }
  return 1;
}

// The request is also the reply: the answer goes into the first slot byte, so the slot must be
// filled in again before the request is reused.
void CDataFiles::CompareSceneWithStored(SceneCompareRequest& request) {
  const int slot = GetWordBigEndian(request.slot);
  uintptr_t address = 0;
  // The request carries the address of the image, high byte first, and not the image itself.
  // Leading zeros followed by 0x12 and 0x34 give 0x1234. The image must still be in memory at that
  // address during the call.
  for (uint8_t byte : request.image) address = address << 8 | byte;
  const auto* image = reinterpret_cast<const uint8_t*>(address);

  uint8_t answer = kCompareUnreadable;
  if (slot < int(kBuiltInSceneCount)) {
    // Built-in slots are compared with a freshly built default scene, so they need no file, and
    // none of their bytes except the last are left out.
    BuildDefaultScene(m_abySceneWork, unsigned(slot));
    answer = kCompareEqual;
  } else if (size_t(slot) < kSceneSlotCount) {
    const int fileNumber = SceneFileNumberOf(slot);
    if (ValidFileNumber(fileNumber) && ReadDataFile(m_abySceneWork, SCENE_IMAGE_SIZE, SceneFileName(fileNumber))) {
      // The ignored ranges are copied from the image into the stored copy, so they match in the
      // single comparison below.
      for (const ByteRange& r : kCompareIgnored) std::memcpy(m_abySceneWork + r.first, image + r.first, r.end - r.first);
      answer = kCompareEqual;
    }
  }
  if (answer == kCompareEqual && std::memcmp(image, m_abySceneWork, kComparedBytes) != 0) answer = kCompareDifferent;
  request.slot[0] = answer;
}

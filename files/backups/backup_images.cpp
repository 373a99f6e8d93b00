// The backup images: every console image written to its file under "Data\Backup" and read
// back at start-up, with default contents for whatever is missing, short or unreadable.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/records/record_bytes.h"
#include "files/backups/backup_image_table.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "platform/sys/paths.h"

namespace {

constexpr size_t kDirectRecallKeys = 12;
constexpr uint16_t kNoDirectRecall = 0xFFFF;
constexpr size_t kLastLibraryNumbersAt = 96;
constexpr size_t kLastLibraryNumbersEnd = 120;
constexpr uint8_t kNoLibraryNumber = 0xFF;
constexpr const char* kKeptAsideText =
    "These backup files could not be read and were kept aside; default contents are used instead:";

}  // namespace

int CDataFiles::SaveBackupImages() {
  // Written together: the exit waits for the disk about once, not once per file.
  std::vector<plat::FileWrite> writes;
  for (const BackupImageRow& row : BackupImageRows()) {
    uint8_t* image = row.image(m_Images);
    if (row.trailers) RefreshTrailerChecksums(image, *row.trailers, ChecksumOrder::LowFirst);
    writes.push_back({DataFilePath(m_szAppDir, row.file), image, row.size});
  }
  const std::vector<plat::AtomicWrite> results = plat::WriteFilesAtomically(writes);
  return std::all_of(results.begin(), results.end(), [](plat::AtomicWrite r) { return r == plat::AtomicWrite::Written; }) ? 1 : 0;
}

void CDataFiles::LoadBackupImages(int all) {
  std::string keptAside;
  for (const BackupImageRow* row : BackupLoadOrder()) {
    if (row->allOnly && all == 0) continue;
    uint8_t* image = row->image(m_Images);
    // The trailers are not checked: the range checks repair what a damaged block holds.
    if (ReadDataFile(image, row->size, row->file)) continue;
    row->defaults(image);
    // A missing file is an ordinary first start; one that is there but cannot be used is
    // the user's data, moved out of the way before the exit saves the defaults over it.
    if (!DataFileExists(m_szAppDir, row->file)) continue;
    const std::string aside = KeepDataFileAside(m_szAppDir, row->file);
    m_Env.LogDataFileProblem(std::string(row->file) + " is short or unreadable; default contents used, the file " +
                             (aside.empty() ? "could not be moved" : "kept as " + aside));
    keptAside += "\n" + std::string(row->file) + (aside.empty() ? " (could not be kept)" : " -> " + aside);
  }
  if (!keptAside.empty()) m_Env.ShowDataFileMessage(kKeptAsideText + keptAside);
}

int CDataFiles::DeleteBackupImages(int all) {
  int result = 0;
  for (const BackupImageRow& row : BackupImageRows()) {
    if (row.allOnly && all == 0) continue;
    if (!DeleteDataFile(m_szAppDir, row.file)) result = 1;
  }
  return result;
}

int CDataFiles::RestoreSetupBackups(int /*reason*/) {
  // A direct recall key must name a scene that exists.
  for (size_t k = 0; k < kDirectRecallKeys; ++k) {
    uint8_t* key = m_Images.commonSetup + 2 * k;
    const uint16_t scene = GetWordBigEndian(key);
    const uint8_t status = GetSceneStatus(scene);
    if (scene >= kSceneSlotCount || !(IsStoredStatus(status) || status == kStatusBuiltIn)) {
      PutWordBigEndian(key, kNoDirectRecall);
    }
  }
  ClearLastLibraryNumbers();
  return 1;
}

void CDataFiles::ClearLastLibraryNumbers() {
  std::memset(m_Images.consoleSetup[0] + kLastLibraryNumbersAt, kNoLibraryNumber,
              kLastLibraryNumbersEnd - kLastLibraryNumbersAt);
}

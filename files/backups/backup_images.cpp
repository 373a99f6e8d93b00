// The backup images: every console image written to its file under "Data\Backup" and read
// back at start-up, with default contents for whatever is missing, short or damaged.
#include <cstring>

#include "files/backups/backup_image_table.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/library/record_bytes.h"

namespace {

constexpr size_t kDirectRecallKeys = 12;
constexpr uint16_t kNoDirectRecall = 0xFFFF;
constexpr size_t kLastLibraryNumbersAt = 96;
constexpr size_t kLastLibraryNumbersEnd = 120;
constexpr uint8_t kNoLibraryNumber = 0xFF;

}  // namespace

int CDataFiles::SaveBackupImages() {
  int allWritten = 1;
  for (const BackupImageRow& row : BackupImageRows()) {
    uint8_t* image = row.image(m_Images);
    if (row.trailers) RefreshTrailerChecksums(image, *row.trailers, ChecksumOrder::LowFirst);
    if (!WriteDataFile(image, row.size, row.file)) allWritten = 0;
  }
  return allWritten;
}

void CDataFiles::LoadBackupImages(int all) {
  for (const BackupImageRow* row : BackupLoadOrder()) {
    if (row->allOnly && all == 0) continue;
    uint8_t* image = row->image(m_Images);
    if (ReadDataFile(image, row->size, row->file) && (!row->trailers || HasValidTrailers(image, *row->trailers))) {
      continue;
    }
    m_Env.LogDataFileProblem(std::string(row->file) + " is missing, short or damaged; default contents used");
    row->defaults(image);
  }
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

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

// True when the save would write the image back with other checksums than it was read with:
// the file was changed or damaged since this program wrote it.
bool SaveWouldRewrite(const uint8_t* image, const BackupImageRow& row) {
  if (!row.trailers) return false;
  std::vector<uint8_t> saved(image, image + row.size);
  RefreshTrailerChecksums(saved.data(), *row.trailers, ChecksumOrder::LowFirst);
  return std::memcmp(saved.data(), image, row.size) != 0;
}

}  // namespace

int CDataFiles::SaveBackupImages(std::vector<std::string>* unsaved) {
  // The files are written from copies taken under the images' lock, which the disk's pace
  // must not hold.
  std::vector<std::vector<uint8_t>> copies;
  {
    const auto lock = LockImages(m_Images);
    for (const BackupImageRow& row : BackupImageRows()) {
      uint8_t* image = row.image(m_Images);
      std::unique_lock<plat::CriticalSection> meter;   // the meter image has a lock of its own
      if (image == m_Images.meter && m_Images.meterLock) meter = std::unique_lock(*m_Images.meterLock);
      if (row.trailers) RefreshTrailerChecksums(image, *row.trailers, ChecksumOrder::LowFirst);
      copies.emplace_back(image, image + row.size);
    }
  }
  // Written together: the exit waits for the disk about once, not once per file.
  std::vector<plat::FileWrite> writes;
  for (size_t i = 0; i < copies.size(); ++i)
    writes.push_back({DataFilePath(m_szAppDir, BackupImageRows()[i].file), copies[i].data(), copies[i].size()});
  const std::vector<plat::AtomicWrite> results = plat::WriteFilesAtomically(writes);
  int allWritten = 1;
  for (size_t i = 0; i < results.size(); ++i) {
    if (results[i] == plat::AtomicWrite::Written) continue;
    // On a nearly full disk the new files together may not fit beside the old ones, while
    // one at a time each frees its old file's room as it takes its name.
    if (plat::WriteFileAtomicallyTelling(writes[i].target, writes[i].data, writes[i].size) == plat::AtomicWrite::Written) continue;
    allWritten = 0;
    if (unsaved) unsaved->push_back(BackupImageRows()[i].file);
  }
  return allWritten;
}

void CDataFiles::LoadBackupImages(int all) {
  for (const BackupImageRow* row : BackupLoadOrder()) {
    if (!row->allOnly || all != 0) LoadBackupImage(*row);
  }
  ShowNotices();
}

void CDataFiles::LoadBackupImage(const BackupImageRow& row) {
  uint8_t* image = row.image(m_Images);
  // Read into a copy and handed over whole under the images' lock.
  std::vector<uint8_t> loaded;
  {
    const auto lock = LockImages(m_Images);
    loaded.assign(image, image + row.size);
  }
  const auto handOver = [&] {
    const auto lock = LockImages(m_Images);
    std::copy(loaded.begin(), loaded.end(), image);
  };
  // The trailers are not checked: a damaged block is used as read. Its original is copied
  // aside, because the first save replaces it with other checksums.
  if (ReadDataFile(loaded.data(), row.size, row.file)) {
    handOver();
    if (SaveWouldRewrite(loaded.data(), row)) {
      Tell(DataFileNotice::BackupDamaged, KeptAsideLine(row.file, CopyDataFileAside(m_szAppDir, row.file)));
    }
    return;
  }
  row.defaults(loaded.data());
  handOver();
  // A missing file is an ordinary first start; one that is there but cannot be used is
  // the user's data, moved out of the way before the exit saves the defaults over it.
  if (!DataFileExists(m_szAppDir, row.file)) return;
  Tell(DataFileNotice::BackupUnreadable, KeptAsideLine(row.file, KeepDataFileAside(m_szAppDir, row.file)));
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
  const auto lock = LockImages(m_Images);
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
  const auto lock = LockImages(m_Images);
  std::memset(m_Images.consoleSetup[0] + kLastLibraryNumbersAt, kNoLibraryNumber,
              kLastLibraryNumbersEnd - kLastLibraryNumbersAt);
}

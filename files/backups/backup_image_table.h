#pragma once
// The nineteen images kept as backup files under "Data\Backup", and the order in which the
// start-up reads them back with the default builder of each.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "data/records/block_trailer.h"
#include "files/backups/data_store_view.h"

using ImageOf = uint8_t* (*)(const DataStoreImages&);
using DefaultBuilder = void (*)(uint8_t*);

struct BackupImageRow {
  const char* file;
  size_t size;
  ImageOf image;
  // The trailers refreshed before writing; none for the status, name and meter images.
  std::optional<TrailerKind> trailers;
  // Read again at start-up with this builder when the read fails; none for the meter.
  DefaultBuilder defaults;
  // Read only when the load's all flag is set; also kept by the reloadable delete list.
  bool allOnly;
};

// In the order the files are written.
std::span<const BackupImageRow> BackupImageRows();
// The rows in the order they are read back (without the meter).
std::span<const BackupImageRow* const> BackupLoadOrder();

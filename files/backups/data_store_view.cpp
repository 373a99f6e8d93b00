#include "files/backups/data_store_view.h"

#include <cstring>

#include "files/library/block_trailer.h"

// Without the data store's reordering table the copy keeps the horizontal order.
void DataStoreEnvironment::DeriveVerticalPairNames(uint8_t* destination, const uint8_t* nameRecord) {
  std::memcpy(destination, nameRecord, NAME_IMAGE_SIZE);
  WriteTrailers(destination, TrailerKind::NameRecord, ChecksumOrder::HighFirst);
}

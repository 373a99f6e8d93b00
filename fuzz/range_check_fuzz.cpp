// Every range check over records of its kind's exact size: the first input byte picks the
// kind, the rest fills the record (zero-padded or cut). A check may read and write only its
// record, and its output must check clean a second time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/checks/record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto kind = static_cast<CheckedRecord>(1 + data[0] % (kCheckedRecordCount - 1));
  // The exact size on the heap, so the sanitizer sees a byte past the record.
  const size_t n = CheckedRecordSize(kind);
  std::vector<uint8_t> record(n);
  std::memcpy(record.data(), data + 1, std::min(n, size - 1));
  CheckRecord(kind, record.data(), 0, nullptr);
  if (CheckRecord(kind, record.data(), 0, nullptr) != 0) std::abort();
  return 0;
}

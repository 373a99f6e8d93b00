// Feeds arbitrary bytes to the whole-system file validator as a file on a real descriptor.
// Every input must end with a result code, read nothing outside the file and agree with the
// header check.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "files/system_file/system_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("vx4-fuzz", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 0) != 0) abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();

  sysfile::MainHeader header{};
  std::copy_n(data, std::min(size, header.size()), header.begin());
  const int headerResult = CSystemFileCheck::CheckHeader(header);
  sysfile::FileTypeText(header, size, headerResult);

  CSystemFileCheck check;
  const int result = check.Check(header, fd);
  if (result != sysfile::kResultDone && result != sysfile::kResultInvalid) abort();
  if (result == sysfile::kResultDone && (headerResult != sysfile::kHeaderValid || size < header.size() ||
                                         (size - header.size()) % sysfile::kSizeGranule != 0)) {
    abort();
  }
  return 0;
}

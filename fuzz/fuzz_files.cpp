/*
 * Writes and reads whole files through bare descriptors and reports no failure: a write that
 * cannot open its file does nothing, and a read gives back the bytes it got.
 */
#include "fuzz/fuzz_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
constexpr mode_t kFileMode = 0644;
constexpr size_t kReadChunk = 4096;

}  // namespace

void WriteWholeFile(const std::filesystem::path& path, const void* data, size_t size) {
  int fd = ::open(path.c_str(), kCreateFlags, kFileMode);
  if (fd < 0) {
    // The error code keeps create_directories from throwing; whether it worked shows only in the
    // second open.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    fd = ::open(path.c_str(), kCreateFlags, kFileMode);
  }
  if (fd < 0) return;
  const char* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t put = ::write(fd, bytes + done, size - done);
    // A short write goes on from `done`; an error or zero ends the loop with the file cut there.
    if (put <= 0) break;
    done += size_t(put);
  }
  ::close(fd);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[kReadChunk];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, size_t(got));
  ::close(fd);
  return bytes;
}

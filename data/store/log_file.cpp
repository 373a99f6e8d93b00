/*
 * Formats each log line in a stack buffer and hands it to a single write on a descriptor held in
 * an atomic, where -1 means closed. The enabled flag is tested before the descriptor, so a
 * disabled log refuses opening and the regular close as well as writing. Writes advance the file
 * position, which the regular close takes as the file's final length.
 */
#include "data/store/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kSeparator = " : ";
constexpr const char* kLineEnd = "\r\n";
constexpr mode_t kLogFileMode = 0644;
}  // namespace

CLogFile::~CLogFile() {
  if (IsOpen()) {
    LogOut("%s", LOG_CLOSE_TEXT);
    Close();
  }
  // Close does nothing while the log is disabled, so a descriptor opened earlier is released here
  // instead.
  int fd = m_hFile.exchange(-1);
  if (fd >= 0) ::close(fd);
}

int CLogFile::Open(const std::string& path) {
  if (!IsEnabled()) return 0;
  // An existing file is appended to; otherwise it is created and written from the start.
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    // The file is opened without O_APPEND, so without this seek new lines would overwrite the old
    // ones from the start.
    if (::lseek(fd, 0, SEEK_END) < 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kLogFileMode);
  if (fd < 0) return 0;
  m_hFile.store(fd);
  return 1;
}

int CLogFile::Close() {
  if (!IsEnabled() || !IsOpen()) return 0;
  int fd = m_hFile.exchange(-1);
  off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (end >= 0) {
    [[maybe_unused]] int cut = ::ftruncate(fd, end);   // a failed cut keeps the old length
  }
  ::close(fd);
  return 1;
}

int CLogFile::LogOut(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = LogOutV(format, args);
  va_end(args);
  return result;
}

int CLogFile::LogOutV(const char* format, va_list args) {
  if (!IsEnabled()) return LOG_DISABLED;
  int fd = m_hFile.load();
  if (fd < 0) return LOG_CLOSED;
  char line[LOG_LINE_MAX + 1];
  size_t length = BuildLine(line, plat::Now(), format, args);
  ssize_t written = ::write(fd, line, length);
  return written == static_cast<ssize_t>(length) ? LOG_WRITTEN : LOG_WRITE_FAILED;
}

int CLogFile::FormatTime(char* buffer) {
  FormatTime(buffer, plat::Now());
  return 1;
}

void CLogFile::FormatTime(char* buffer, const plat::LocalTime& t) {
  std::snprintf(buffer, LOG_TIME_LENGTH + 1, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day,
                t.year, t.hour, t.minute, t.second);
}

size_t CLogFile::BuildLine(char* line, const plat::LocalTime& time, const char* format,
                           va_list args) {
  FormatTime(line, time);
  size_t length = std::strlen(line);
  std::memcpy(line + length, kSeparator, std::strlen(kSeparator));
  length += std::strlen(kSeparator);
  int text = std::vsnprintf(line + length, LOG_TEXT_MAX + 1, format, args);
  // vsnprintf returns the uncut length: a 300-character text gives 300 although 256 were stored,
  // hence the cap. A negative result adds no text.
  if (text > 0) length += std::min(static_cast<size_t>(text), LOG_TEXT_MAX);
  std::memcpy(line + length, kLineEnd, std::strlen(kLineEnd) + 1);
  return length + std::strlen(kLineEnd);
}

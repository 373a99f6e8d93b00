#pragma once
// The program's text-log writer: appends time-stamped lines to one file and can be switched
// off as a whole. Each line goes out in one write call, so lines from several threads follow
// each other whole.
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys/local_time.h"

// "MM/DD/YYYY hh:mm:ss" is 19 characters; the caller's text is cut to 256.
constexpr size_t LOG_TIME_LENGTH = 19;
constexpr size_t LOG_TEXT_MAX = 256;
constexpr size_t LOG_LINE_MAX = LOG_TIME_LENGTH + 3 + LOG_TEXT_MAX + 2;   // " : " and CR LF

// LogOut results.
constexpr int LOG_WRITTEN = 0;
constexpr int LOG_WRITE_FAILED = 1;
constexpr int LOG_CLOSED = 2;
constexpr int LOG_DISABLED = -1;

class CLogFile {
 public:
  CLogFile() = default;
  virtual ~CLogFile();   // writes the closing line when open, then closes
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  void SetEnabled(int32_t flag) { m_bEnabled.store(flag != 0 ? 1 : 0); }
  bool IsEnabled() const { return m_bEnabled.load() != 0; }
  bool IsOpen() const { return m_hFile.load() >= 0; }

  // Disabled: 0, nothing done. Otherwise opens for appending (an existing file) or creates
  // it; 1 when a file is open afterwards.
  int Open(const std::string& path);
  // Disabled or closed: 0. Otherwise cuts the file at the write position, closes it: 1.
  int Close();
  // LOG_DISABLED, LOG_CLOSED, LOG_WRITTEN, or LOG_WRITE_FAILED for a failed or short write.
  int LogOut(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int LogOutV(const char* format, va_list args);

  // Writes the local date and time ("%02d/%02d/%04d %02d:%02d:%02d": month, day, year, hour,
  // minute, second) and a terminating zero into `buffer` (at least 20 bytes); returns 1.
  static int FormatTime(char* buffer);
  static void FormatTime(char* buffer, const plat::LocalTime& time);
  // Builds one whole line (time, " : ", text cut to 256 characters, CR LF) into `line` (at
  // least LOG_LINE_MAX + 1 bytes); returns its length without the terminating zero.
  static size_t BuildLine(char* line, const plat::LocalTime& time, const char* format,
                          va_list args);

 private:
  std::atomic<int32_t> m_bEnabled{0};
  std::atomic<int> m_hFile{-1};
};

// The first and last lines of the error log.
constexpr const char* LOG_START_TEXT = "*****LOG START*****";
constexpr const char* LOG_CLOSE_TEXT = "*****LOG CLOSE*****";

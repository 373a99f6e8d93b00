#pragma once
// The communication log of an interface library: what it sends and receives and its own
// notes, as lines in a text file beside the library. Callers on any thread append fixed-size
// records to a ring; the log thread turns them into lines and writes them, so the
// time-critical threads never wait for the disk.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <shared_mutex>
#include <string>

#include "iface/common/slot_queue.h"
#include "platform/sys/local_time.h"
#include "platform/sys/thread.h"

namespace iface {

enum class LogKind : int { Received = 0, Sent = 1, Local = 2 };

struct CommLogNames {
  const char* fixedFile;       // "COMMU.LOG"
  const char* stampedFormat;   // "COMMU_%02d%02d%02d%02d%02d%02d.LOG"
  const char* libraryName;     // "ZEP.DLL", used in the thread's end line
};

// The mode passed to InitInterface: 0 off, 1 the fixed name, anything else time-stamped.
constexpr int kLogModeOff = 0;
constexpr int kLogModeFixedName = 1;

class CommLog {
 public:
  static constexpr uint32_t kRecordCount = 512;
  static constexpr uint32_t kMaxDataBytes = 512;
  static constexpr uint32_t kMaxTextBytes = 515;
  static constexpr uint32_t kAppendWaitMs = 1000;

  explicit CommLog(const CommLogNames& names) : names_(names) {}
  ~CommLog();
  CommLog(const CommLog&) = delete;
  CommLog& operator=(const CommLog&) = delete;

  // File name for `logMode` with `nameTime` for the stamped form.
  std::string FileName(int logMode, const plat::LocalTime& nameTime) const;
  // Opens "<folder><file name>" and starts the log thread; true when a log is open (also
  // when one already was). A file that cannot be created leaves logging off.
  bool Open(int logMode, const std::string& folder, const plat::LocalTime& nameTime);
  // Appends the closing text, lets the log thread write everything, then closes the file.
  void Close(const char* closingText);
  bool IsOpen() const { return open_.load(); }
  std::string Path() const { return path_; }

  void Data(LogKind kind, const uint8_t* bytes, int length);
  void Text(const char* text) { AppendText(text, false); }
  // "------:E%02d ( Err ) %s"
  void Error(int code, const char* text);
  // Hands the file's buffered data to the disk.
  void Flush();

  // Diagnostics: called with each step the log thread passes.
  void SetStepHook(void (*hook)(uint32_t step)) { stepHook_ = hook; }

 private:
  struct Record;
  void AppendText(const char* text, bool closing);
  Record* BeginAppend();
  void EndAppend();
  void ThreadBody();
  bool WriteOne();   // one record to the file; false on time-out, sets closed_ on 'Z'
  void Step(uint32_t step) const {
    if (stepHook_) stepHook_(step);
  }

  CommLogNames names_;
  std::atomic<bool> open_{false};
  // Held shared by each append, exclusively by Close while it ends appending.
  std::shared_mutex closeLock_;
  std::FILE* file_ = nullptr;
  std::string path_;
  SlotQueue ring_;
  plat::Thread thread_;
  std::atomic<bool> closedRecordWritten_{false};
  uint32_t openTick_ = 0;
  std::atomic<uint32_t> lastTime_[3] = {0, 0, 0};
  void (*stepHook_)(uint32_t) = nullptr;
};

// Local time as "HH:MM:SS MM/DD/YYYY".
std::string LogTimeText(const plat::LocalTime& time);

}  // namespace iface

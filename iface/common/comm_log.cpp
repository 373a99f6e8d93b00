/*
 * Turns log calls from several threads into lines of one file, through a ring of fixed-size
 * records. Data and AppendText fill a slot while holding closeLock_ shared; a single thread takes
 * the slots in WriteOne, formats them and writes the file. Open sets up the file, the ring and the
 * flags before that thread starts. Close goes the other way: it queues the closing text, shuts out
 * appenders, joins the thread, and only then frees the ring and the file.
 */
#include "iface/common/comm_log.h"

#include <algorithm>
#include <cstring>

#include "iface/common/debug_output.h"
#include "platform/sys/tick.h"

namespace iface {

// The size is 1 + 64 + 515 = 580 bytes, then two 4-byte fields. The data has no terminating zero,
// so a reader must go by length.
struct CommLog::Record {
  char kind;
  char time[64];
  uint8_t data[kMaxTextBytes];
  uint32_t length;
  uint32_t milliseconds;
  static void CheckLayout() { static_assert(sizeof(Record) == 588, "a log record is 588 bytes"); }
};

namespace {

constexpr char kKindLetters[] = {'R', 'S', 'L'};
constexpr char kTextKind = 'E';
constexpr char kClosingKind = 'Z';
constexpr const char* kLogStartText = "**********LogStart**********";
constexpr size_t kMaxLineChars = 4096;
// The thread waits for records in short slices so that a stop is seen quickly.
constexpr uint32_t kReadSliceMs = 100;

enum LogStep : uint32_t {
  kStepWaited = 1,
  kStepTaken = 2,
  kStepClosing = 3,
  kStepText = 4,
  kStepPrefix = 5,
  kStepTimeWritten = 6,
  kStepByteLine = 7,
  kStepBeforeWrite = 8,
  kStepAfterWrite = 9,
  kStepPassEnd = 11,
};

}  // namespace

std::string LogTimeText(const plat::LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%04d", t.hour, t.minute, t.second,
                t.month, t.day, t.year);
  return text;
}

CommLog::~CommLog() { Close(nullptr); }

// Only mode 1 takes the fixed name; 0 is not treated as off here. The stamped format must take six
// ints, the year first and cut to two digits.
std::string CommLog::FileName(int logMode, const plat::LocalTime& t) const {
  if (logMode == kLogModeFixedName) return names_.fixedFile;
  char name[64];
  std::snprintf(name, sizeof name, names_.stampedFormat, t.year % 100, t.month, t.day, t.hour,
                t.minute, t.second);
  return name;
}

bool CommLog::Open(int logMode, const std::string& folder, const plat::LocalTime& nameTime) {
  if (open_.load()) return true;
  const std::string path = folder + FileName(logMode, nameTime);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  if (!SlotQueueCreate(&ring_, sizeof(Record), kRecordCount)) {
    std::fclose(file);
    return false;
  }
  file_ = file;
  path_ = path;
  openTick_ = plat::TickCount();
  for (auto& last : lastTime_) last.store(0);
  // Left set from an earlier log, this flag would end the new thread after its first pass.
  closedRecordWritten_.store(false);
  // AppendText drops its text while open_ is false, so this comes before the start line.
  open_.store(true);
  AppendText(kLogStartText, false);
  thread_.Start([this] { ThreadBody(); });
  return true;
}

void CommLog::Close(const char* closingText) {
  if (!open_.load()) return;
  // This must run before open_ is cleared, or the closing text would be dropped.
  if (closingText != nullptr) AppendText(closingText, true);
  {
    // Callers on other threads may still be appending: the ring stays until they are out.
    std::unique_lock appenders(closeLock_);
    open_.store(false);
  }
  thread_.RequestStop();
  // The thread ends once it has written the closing record, or once asked to stop with
  // nothing left to write; only then are the ring and the file taken away.
  thread_.Join(plat::kInfinite);
  SlotQueueDestroy(&ring_);
  std::fclose(file_);
  file_ = nullptr;
}

void CommLog::Flush() {
  if (open_.load()) std::fflush(file_);
}

// Waits up to a second for a slot; on null the record is lost and EndAppend must not be called.
// Slots are reused, so old content is cleared.
CommLog::Record* CommLog::BeginAppend() {
  uint32_t result = 0;
  auto* record = reinterpret_cast<Record*>(SlotQueueBeginWrite(&ring_, kAppendWaitMs, &result));
  if (record != nullptr) std::memset(record, 0, sizeof(Record));
  return record;
}

void CommLog::EndAppend() { SlotQueueEndWrite(&ring_); }

void CommLog::Data(LogKind kind, const uint8_t* bytes, int length) {
  if (!open_.load() || bytes == nullptr || length < 0 || length > static_cast<int>(kMaxDataBytes)) {
    return;
  }
  std::shared_lock appending(closeLock_);
  // Close may have cleared open_ between the first test and the lock; from here on the shared lock
  // keeps the ring in place.
  if (!open_.load()) return;
  Record* record = BeginAppend();
  const uint32_t now = plat::TickElapsed(plat::TickCount(), openTick_);
  auto& last = lastTime_[static_cast<int>(kind)];
  if (record != nullptr) {
    record->kind = kKindLetters[static_cast<int>(kind)];
    std::snprintf(record->time, sizeof record->time, "%s", LogTimeText(plat::Now()).c_str());
    std::memcpy(record->data, bytes, static_cast<size_t>(length));
    record->length = static_cast<uint32_t>(length);
    // The gap since the last call of the same kind: calls 120 and 150 ms after Open give 120 and
    // 30.
    record->milliseconds = now - last.load();
    EndAppend();
  }
  // Updated even when no slot came free, so the next gap counts from the lost record.
  last.store(now);
}

void CommLog::AppendText(const char* text, bool closing) {
  if (!open_.load() || text == nullptr) return;
  std::shared_lock appending(closeLock_);
  if (!open_.load()) return;
  Record* record = BeginAppend();
  if (record == nullptr) return;
  // Longer texts are cut to the record's text area.
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(kMaxTextBytes));
  record->kind = closing ? kClosingKind : kTextKind;
  std::memcpy(record->data, text, length);
  record->length = static_cast<uint32_t>(length);
  EndAppend();
}

void CommLog::Error(int code, const char* text) {
  if (text == nullptr) return;
  char line[kMaxTextBytes + 1];
  std::snprintf(line, sizeof line, "------:E%02d ( Err ) %s", code, text);
  AppendText(line, false);
}

bool CommLog::WriteOne() {
  uint32_t result = 0;
  auto* record = reinterpret_cast<Record*>(SlotQueueBeginRead(&ring_, kReadSliceMs, &result));
  Step(kStepWaited);
  if (record == nullptr) return false;
  Step(kStepTaken);
  char line[kMaxLineChars + 1];
  size_t n = 0;
  auto append = [&](const char* format, auto... values) {
    if (n < kMaxLineChars) {
      const int written = std::snprintf(line + n, kMaxLineChars - n + 1, format, values...);
      // snprintf returns the length it wanted, not what fitted, so n is clamped to stay inside the
      // line.
      if (written > 0) n = std::min(kMaxLineChars, n + static_cast<size_t>(written));
    }
  };
  if (record->kind == kClosingKind || record->kind == kTextKind) {
    Step(record->kind == kClosingKind ? kStepClosing : kStepText);
    append("%.*s\r\n", static_cast<int>(record->length), reinterpret_cast<const char*>(record->data));
    if (record->kind == kClosingKind) closedRecordWritten_.store(true);
  } else {
    append("%10u:%c", record->milliseconds, record->kind);
    Step(kStepPrefix);
    // The time goes to the file ahead of the buffered rest, so it opens the line; bytes 1f 02
    // received after a gap of 30 ms then follow as "        30:R1f 02 ".
    std::fputs(record->time, file_);
    Step(kStepTimeWritten);
    for (uint32_t i = 0; i < record->length; ++i) append("%02x ", record->data[i]);
    append("\r\n");
    Step(kStepByteLine);
  }
  // The slot may be refilled after this, so line must already hold all that is still to be
  // written.
  SlotQueueEndRead(&ring_);
  Step(kStepBeforeWrite);
  std::fwrite(line, 1, n, file_);
  Step(kStepAfterWrite);
  return true;
}

void CommLog::ThreadBody() {
  for (;;) {
    const bool wrote = WriteOne();
    Step(kStepPassEnd);
    if (closedRecordWritten_.load()) break;
    // A stop request counts only after a read that timed out, so queued records are written first.
    if (!wrote && thread_.StopRequested()) break;
  }
  std::fflush(file_);
  DebugOutput((std::string(names_.libraryName) + " - Log Write Thread End.\n").c_str());
}

}  // namespace iface

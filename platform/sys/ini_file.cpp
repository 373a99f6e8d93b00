#include "platform/sys/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <list>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/sys/paths.h"
#include "platform/sys/text_case.h"

namespace plat {

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kLf[] = "\n";
constexpr uint32_t kDecimalBase = 10;
constexpr size_t kReadChunk = 64 * 1024;
// Files kept parsed at once; the program has one settings file, tests a few at a time.
constexpr size_t kCachedFiles = 4;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::string> ReadRegularFile(int fd) {
  std::string all;
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return all;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    all.append(chunk, static_cast<size_t>(got));
  }
}

// What tells one state of a file from another without reading it: a replacement is another
// inode, an edit in place another size or change time. A missing file is a state too.
struct FileState {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileState Of(const struct stat& info) {
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
  }
  bool operator==(const FileState& other) const {
    const auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
  }
};

// File times advance in steps (a scheduler tick, or whole seconds on some file systems): an
// edit of the same size soon after a look may leave every time as it was. A state is trusted
// only once its times lie this far before the look that took it; until then the bytes decide.
constexpr int64_t kTimeStepSlackNs = 2'000'000'000;

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// A file as lines without their ends, and the line end it uses (LF for a new file).
struct IniText {
  std::vector<std::string> lines;
  std::string lineEnd = kLf;
  bool finalLineEnd = true;

  static IniText Parse(const std::string& all) {
    IniText text;
    if (all.find(kCrLf) != std::string::npos) text.lineEnd = kCrLf;
    std::string line;
    std::istringstream stream(all);
    while (std::getline(stream, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      text.lines.push_back(std::move(line));
    }
    text.finalLineEnd = all.empty() || all.back() == '\n';
    return text;
  }

  std::string Join() const {
    std::string all;
    for (size_t i = 0; i < lines.size(); ++i) {
      all += lines[i];
      if (i + 1 < lines.size() || finalLineEnd) all += lineEnd;
    }
    return all;
  }
};

// One file as last read or written, and the batch that holds it.
struct CachedFile {
  std::string path;
  FileState state;
  timespec lookedAt{};   // when `state` was taken
  std::string bytes;     // the file as read or written, to compare with while its times are recent
  IniText text;
  int batchDepth = 0;
  bool pending = false;   // the batch changed the text and the file is not written yet

  bool Settled() const {
    if (!state.exists) return true;
    const int64_t newest = std::max(Nanoseconds(state.modified), Nanoseconds(state.changed));
    return Nanoseconds(lookedAt) - newest > kTimeStepSlackNs;
  }
};

// The parsed files, most recently used first; every access to them is under g_lock, which
// also keeps one thread's read-modify-write from interleaving with another's.
std::mutex g_lock;
std::list<CachedFile> g_cache;

std::optional<FileState> StateOfPath(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) return FileState::Of(info);
  if (errno == ENOENT) return FileState{};
  return std::nullopt;
}

// Reads the file into the entry, parsing it only when its bytes differ from those the entry
// holds; false when it exists but cannot be read (a folder, a FIFO, no permission). The open
// does not block, so a FIFO in the file's place is refused at once instead of waiting for a
// writer that never comes.
bool Reload(CachedFile& entry) {
  const timespec lookedAt = Now();
  const int fd = ::open(entry.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return false;
    entry.state = FileState{};
    entry.lookedAt = lookedAt;
    entry.bytes.clear();
    entry.text = IniText{};
    return true;
  }
  struct stat info {};
  std::optional<std::string> contents;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) contents = ReadRegularFile(fd);
  ::close(fd);
  if (!contents) return false;
  const bool sameBytes = entry.state.exists && *contents == entry.bytes;
  entry.state = FileState::Of(info);
  entry.lookedAt = lookedAt;
  if (sameBytes) return true;
  entry.text = IniText::Parse(*contents);
  entry.bytes = std::move(*contents);
  return true;
}

// The file's current text, parsed again only when the file changed since it was last seen;
// nothing when it exists but cannot be read (a write must then not replace it). Under g_lock.
CachedFile* Current(const std::filesystem::path& file) {
  const std::string key = file.string();
  auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const CachedFile& entry) { return entry.path == key; });
  if (it == g_cache.end()) {
    g_cache.push_front(CachedFile{});
    g_cache.front().path = key;
    if (!Reload(g_cache.front())) {
      g_cache.pop_front();
      return nullptr;
    }
    // The least recently used entry outside a batch makes room.
    if (g_cache.size() > kCachedFiles) {
      for (auto last = std::prev(g_cache.end()); last != g_cache.begin(); --last) {
        if (last->batchDepth > 0) continue;
        g_cache.erase(last);
        break;
      }
    }
    return &g_cache.front();
  }
  g_cache.splice(g_cache.begin(), g_cache, it);
  CachedFile& entry = g_cache.front();
  if (entry.batchDepth > 0) return &entry;   // the batch's text is the file's until it is written
  const std::optional<FileState> now = StateOfPath(file);
  if (now && *now == entry.state && entry.Settled()) return &entry;
  if (!now || !Reload(entry)) {
    g_cache.pop_front();
    return nullptr;
  }
  return &entry;
}

void Forget(const CachedFile& entry) {
  g_cache.remove_if([&](const CachedFile& other) { return &other == &entry; });
}

// Writes the entry's text (at once, or at the end of its batch); false when the file could
// not be written, which also drops the text so the next read takes the file as it is.
bool Store(CachedFile& entry) {
  if (entry.batchDepth > 0) {
    entry.pending = true;
    return true;
  }
  const timespec lookedAt = Now();
  std::string bytes = entry.text.Join();
  if (!WriteFileAtomically(entry.path, bytes.data(), bytes.size())) {
    Forget(entry);
    return false;
  }
  const std::optional<FileState> written = StateOfPath(entry.path);
  if (!written) {
    Forget(entry);
    return true;
  }
  entry.state = *written;
  entry.lookedAt = lookedAt;
  entry.bytes = std::move(bytes);
  return true;
}

// "[name]" gives name; any other line gives nothing.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> KeyOf(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// Lines [begin, end) of the first section named `section`; begin is the header line.
struct SectionRange {
  size_t begin;
  size_t end;
};

std::optional<SectionRange> FindSection(const IniText& text, const std::string& section) {
  for (size_t i = 0; i < text.lines.size(); ++i) {
    const auto name = SectionOf(text.lines[i]);
    if (!name || !EqualsIgnoreCase(*name, section)) continue;
    size_t end = i + 1;
    while (end < text.lines.size() && !SectionOf(text.lines[end])) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const IniText& text, const SectionRange& range, const std::string& key) {
  for (size_t i = range.begin + 1; i < range.end; ++i) {
    const auto line = KeyOf(text.lines[i]);
    if (line && EqualsIgnoreCase(line->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ReadValue(const std::filesystem::path& file, const std::string& section,
                                     const std::string& key) {
  std::lock_guard lock(g_lock);
  const CachedFile* entry = Current(file);
  if (!entry) return std::nullopt;
  const IniText& text = entry->text;
  const auto range = FindSection(text, section);
  if (!range) return std::nullopt;
  const auto index = FindKey(text, *range, key);
  if (!index) return std::nullopt;
  auto value = KeyOf(text.lines[*index])->value;
  // A value may be quoted to keep its outer blanks; the quotes are not part of it.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (value.empty()) return std::nullopt;
  return std::string(value);
}

// A name or value that would split into other lines, or read back as something else, is refused.
bool IsWritableName(const std::string& text) {
  return !text.empty() && text.find_first_of("\r\n=[]") == std::string::npos && Trim(text) == text;
}

bool IsWritableValue(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

std::string IniReadString(const std::filesystem::path& file, const std::string& section,
                          const std::string& key, const std::string& defaultValue, size_t maxChars) {
  std::string value = ReadValue(file, section, key).value_or(defaultValue);
  if (value.size() > maxChars) value.resize(maxChars);
  return value;
}

bool IniIsSettingsText(const std::filesystem::path& file) {
  std::lock_guard lock(g_lock);
  const CachedFile* entry = Current(file);
  if (!entry) return true;
  if (entry->bytes.find('\0') != std::string::npos) return false;
  bool blank = true;
  for (const std::string& line : entry->text.lines) {
    if (SectionOf(line)) return true;
    blank = blank && Trim(line).empty();
  }
  return blank;
}

int IniReadInt(const std::filesystem::path& file, const std::string& section, const std::string& key,
               int defaultValue) {
  const auto value = ReadValue(file, section, key);
  if (!value) return defaultValue;
  size_t pos = 0;
  bool negative = false;
  if (pos < value->size() && ((*value)[pos] == '-' || (*value)[pos] == '+')) negative = (*value)[pos++] == '-';
  // Callers compare the result as an unsigned 32-bit number; more than that holds is no value
  // of any setting, and must not wrap round into one.
  uint64_t number = 0;
  for (; pos < value->size() && (*value)[pos] >= '0' && (*value)[pos] <= '9'; ++pos) {
    number = number * kDecimalBase + static_cast<uint64_t>((*value)[pos] - '0');
    if (number > UINT32_MAX) return defaultValue;
  }
  const auto low = static_cast<uint32_t>(number);
  return static_cast<int>(negative ? 0u - low : low);
}

bool IniWriteString(const std::filesystem::path& file, const std::string& section, const std::string& key,
                    const std::string& value) {
  if (!IsWritableName(section) || !IsWritableName(key) || !IsWritableValue(value)) return false;
  std::lock_guard lock(g_lock);
  CachedFile* entry = Current(file);
  if (!entry) return false;
  IniText& text = entry->text;
  const std::string keyLine = key + "=" + value;
  const auto range = FindSection(text, section);
  if (!range) {
    text.finalLineEnd = true;
    text.lines.push_back("[" + section + "]");
    text.lines.push_back(keyLine);
  } else if (const auto index = FindKey(text, *range, key)) {
    text.lines[*index] = std::string(KeyOf(text.lines[*index])->key) + "=" + value;
  } else {
    // After the section's last non-blank line, so the blank line before the next section stays.
    size_t insertAt = range->end;
    while (insertAt > range->begin + 1 && Trim(text.lines[insertAt - 1]).empty()) --insertAt;
    if (insertAt == text.lines.size()) text.finalLineEnd = true;
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyLine);
  }
  return Store(*entry);
}

bool IniDelete(const std::filesystem::path& file, const std::string& section, const std::string& key) {
  std::lock_guard lock(g_lock);
  CachedFile* entry = Current(file);
  if (!entry) return false;
  IniText& text = entry->text;
  const auto range = FindSection(text, section);
  if (!range) return true;
  auto first = text.lines.begin();
  if (key.empty()) {
    text.lines.erase(first + static_cast<std::ptrdiff_t>(range->begin), first + static_cast<std::ptrdiff_t>(range->end));
  } else if (const auto index = FindKey(text, *range, key)) {
    text.lines.erase(first + static_cast<std::ptrdiff_t>(*index));
  } else {
    return true;
  }
  return Store(*entry);
}

IniWriteBatch::IniWriteBatch(std::filesystem::path file) : file_(std::move(file)) {
  std::lock_guard lock(g_lock);
  CachedFile* entry = Current(file_);
  if (!entry) return;
  ++entry->batchDepth;
  open_ = true;
}

IniWriteBatch::~IniWriteBatch() { Commit(); }

bool IniWriteBatch::Commit() {
  if (!open_) return true;
  open_ = false;
  std::lock_guard lock(g_lock);
  const std::string key = file_.string();
  auto it = std::find_if(g_cache.begin(), g_cache.end(), [&](const CachedFile& entry) { return entry.path == key; });
  if (it == g_cache.end() || --it->batchDepth > 0 || !it->pending) return true;
  it->pending = false;
  return Store(*it);
}

}  // namespace plat

#include "platform/sys/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Read-modify-write of one file must not interleave with another thread's.
std::mutex g_writeLock;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::string> ReadRegularFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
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

// A file as lines without their ends, and the line end it uses (LF for a new file).
struct IniText {
  std::vector<std::string> lines;
  std::string lineEnd = kLf;
  bool finalLineEnd = true;

  // Nothing when the file exists but cannot be read: a write must then not replace it.
  static std::optional<IniText> Load(const std::filesystem::path& file) {
    IniText text;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional(text) : std::nullopt;
    const auto contents = ReadRegularFile(fd);
    ::close(fd);
    if (!contents) return std::nullopt;
    const std::string& all = *contents;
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

  bool Save(const std::filesystem::path& file) const {
    std::string all;
    for (size_t i = 0; i < lines.size(); ++i) {
      all += lines[i];
      if (i + 1 < lines.size() || finalLineEnd) all += lineEnd;
    }
    return WriteFileAtomically(file, all.data(), all.size());
  }
};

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
  const auto loaded = IniText::Load(file);
  if (!loaded) return std::nullopt;
  const IniText& text = *loaded;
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

int IniReadInt(const std::filesystem::path& file, const std::string& section, const std::string& key,
               int defaultValue) {
  const auto value = ReadValue(file, section, key);
  if (!value) return defaultValue;
  size_t pos = 0;
  bool negative = false;
  if (pos < value->size() && ((*value)[pos] == '-' || (*value)[pos] == '+')) negative = (*value)[pos++] == '-';
  // Digits accumulate modulo 2^32: callers compare the result as an unsigned 32-bit number.
  uint32_t number = 0;
  for (; pos < value->size() && (*value)[pos] >= '0' && (*value)[pos] <= '9'; ++pos)
    number = number * kDecimalBase + static_cast<uint32_t>((*value)[pos] - '0');
  return static_cast<int>(negative ? 0u - number : number);
}

bool IniWriteString(const std::filesystem::path& file, const std::string& section, const std::string& key,
                    const std::string& value) {
  if (!IsWritableName(section) || !IsWritableName(key) || !IsWritableValue(value)) return false;
  std::lock_guard lock(g_writeLock);
  auto loaded = IniText::Load(file);
  if (!loaded) return false;
  IniText& text = *loaded;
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
  return text.Save(file);
}

bool IniDelete(const std::filesystem::path& file, const std::string& section, const std::string& key) {
  std::lock_guard lock(g_writeLock);
  auto loaded = IniText::Load(file);
  if (!loaded) return false;
  IniText& text = *loaded;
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
  return text.Save(file);
}

}  // namespace plat

#pragma once
// Private-profile settings files: "[Section]" lines and "key=value" lines, sections and keys
// matched case-insensitively. Every write replaces the file atomically.
//
// A file is read and split into lines once and kept while it stays as it was (the same file,
// size and change time): later reads look it up in memory, so a large file costs one read,
// not one per key. A change by anyone else is seen at the next read.
#include <filesystem>
#include <string>

namespace plat {

// Missing file, section or key, or an empty value, gives `defaultValue`. Blanks around the
// value are dropped, and so is one pair of double quotes enclosing it.
std::string IniReadString(const std::filesystem::path& file, const std::string& section,
                          const std::string& key, const std::string& defaultValue,
                          size_t maxChars = 127);
// Reads the leading decimal number of the value (sign allowed) as a 32-bit number, so
// "4294967295" reads -1; a value that does not begin with one reads 0. Missing key, and digits
// beyond what 32 bits hold, give `defaultValue`.
int IniReadInt(const std::filesystem::path& file, const std::string& section,
               const std::string& key, int defaultValue);
// Creates file, section and key as needed; false when the file cannot be written.
bool IniWriteString(const std::filesystem::path& file, const std::string& section,
                    const std::string& key, const std::string& value);
// False when the file is there but holds no settings text: a NUL byte, or lines of which
// none is a "[Section]" line, so that no key of it could ever be read. A missing, empty or
// unreadable file is not judged: true.
bool IniIsSettingsText(const std::filesystem::path& file);
// Removes a key (or with an empty key the whole section).
bool IniDelete(const std::filesystem::path& file, const std::string& section, const std::string& key);

// While one of these is open for a file, writes and deletes of that file change it in memory
// only (reads see them) and Commit, or the end of the scope, writes the file once: a series of
// settings goes out as one atomic replacement instead of one per key. Batches of one file may
// nest; the outermost writes. A file that cannot be read takes no batch: its writes fail as
// they would without one.
class IniWriteBatch {
 public:
  explicit IniWriteBatch(std::filesystem::path file);
  ~IniWriteBatch();
  IniWriteBatch(const IniWriteBatch&) = delete;
  IniWriteBatch& operator=(const IniWriteBatch&) = delete;

  // Ends the batch; false when the file had changes and could not be written. Once only.
  bool Commit();

 private:
  std::filesystem::path file_;
  bool open_ = false;
};

}  // namespace plat

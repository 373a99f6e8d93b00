#pragma once
// Private-profile settings files: "[Section]" lines and "key=value" lines, sections and keys
// matched case-insensitively. Every write replaces the file atomically.
#include <filesystem>
#include <string>

namespace plat {

// Missing file, section or key, or an empty value, gives `defaultValue`. Blanks around the
// value are dropped, and so is one pair of double quotes enclosing it.
std::string IniReadString(const std::filesystem::path& file, const std::string& section,
                          const std::string& key, const std::string& defaultValue,
                          size_t maxChars = 127);
// Reads the leading decimal number of the value (sign allowed); a value that does not begin
// with one reads 0. Missing key gives `defaultValue`.
int IniReadInt(const std::filesystem::path& file, const std::string& section,
               const std::string& key, int defaultValue);
// Creates file, section and key as needed; false when the file cannot be written.
bool IniWriteString(const std::filesystem::path& file, const std::string& section,
                    const std::string& key, const std::string& value);
// Removes a key (or with an empty key the whole section).
bool IniDelete(const std::filesystem::path& file, const std::string& section, const std::string& key);

}  // namespace plat

#pragma once
// The expected-version file "VERSION.DAT" of the program folder.
#include <cstddef>
#include <string>

// The value of `key` (double quotes around it removed); empty when the file or key is missing.
std::string ReadVersionDataValue(const std::string& programFolder, const char* key);

// The key of the program version the settings file records.
constexpr const char* kManagerVersionKey = "MANAGER_VER_T";
// The program version is compared on this many characters of that value.
constexpr size_t kManagerVersionChars = 8;

#pragma once
// Whole-file writes and reads for the targets that feed the program's files: plain system
// calls, since a stream's buffer per file costs more than the small loads they feed.
#include <cstddef>
#include <filesystem>
#include <string>

// Replaces the file with `size` bytes, making its folders when they are missing.
void WriteWholeFile(const std::filesystem::path& path, const void* data, size_t size);
// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

#pragma once
// What the seed writers share: writing one seed file, and a byte stream cut into reads as
// the stream targets read it (each read behind its size byte).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace seeds {

using Bytes = std::vector<uint8_t>;

inline void Write(const std::filesystem::path& file, const Bytes& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes AsReads(const Bytes& stream, size_t readBytes) {
  Bytes out;
  for (size_t at = 0; at < stream.size(); at += readBytes) {
    const size_t n = std::min(readBytes, stream.size() - at);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + n));
  }
  return out;
}

}  // namespace seeds

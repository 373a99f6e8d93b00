#pragma once
// Free space of the file system that holds a path.
#include <cstdint>
#include <string>

namespace plat {

// Bytes an unprivileged user may still write there; false when the path cannot be examined.
bool FreeDiskBytes(const std::string& path, uint64_t& bytes);

}  // namespace plat

#pragma once
// The drives a user can keep files on: the mounted file systems with a real device behind
// them (disks, partitions, sticks, optical media), network file systems and the root, each
// with its kind and, for a fixed disk, its volume label. A drive is known by its mount path.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// What kind of medium a drive is; the numbers are the ones the pages store.
enum class DriveKind : uint8_t { Unknown = 0, NoRoot = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct Drive {
  std::string root;    // the mount path, ending with '/'
  std::string label;   // the volume label of a fixed drive, else empty
  DriveKind kind = DriveKind::Unknown;
};

// The drives mounted now, in the order the mount table lists them.
std::vector<Drive> ListDrives();
// Index of the drive that holds `path` (the longest root it starts with), -1 for none.
int DriveOfPath(const std::vector<Drive>& drives, const std::string& path);

// The system's own folders (process and device tables, run-time state), not for files.
bool IsSystemFolder(const std::string& path);

// Tests read the mounts from another table; an empty path restores the system's.
void SetMountTableForTesting(const std::filesystem::path& table);

}  // namespace plat

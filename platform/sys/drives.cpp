/*
 * Turns the mount table into a list of the drives a user would recognise, and finds which of them
 * holds a path. Each table line is split into fields, unescaped, filtered by device, type and
 * mount path, then classified. Removable flags come from sysfs; labels, looked up for fixed disks
 * only, come from the udev link folder. Nothing is cached, so each ListDrives call reads the table
 * afresh. The state shared between calls is the table's path, guarded by a mutex.
 */
#include "platform/sys/drives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

namespace plat {

namespace {

constexpr const char* kSystemMountTable = "/proc/self/mounts";
constexpr const char* kLabelFolder = "/dev/disk/by-label";
constexpr const char* kBlockClassFolder = "/sys/class/block";

// File systems on the network, on optical media and in memory; the rest with a device behind
// them are disks.
constexpr std::array<std::string_view, 8> kRemoteTypes = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "davfs", "9p"};
constexpr std::array<std::string_view, 2> kOpticalTypes = {"iso9660", "udf"};
// Images of packages, not places to keep files.
constexpr std::array<std::string_view, 1> kImageTypes = {"squashfs"};
// Where the system keeps its own mounts; media mounted by the desktop sit under /run/media.
constexpr std::array<std::string_view, 4> kSystemPrefixes = {"/proc", "/sys", "/dev", "/run"};
constexpr std::array<std::string_view, 2> kMediaPrefixes = {"/media/", "/run/media/"};

std::mutex gMountTableLock;
std::filesystem::path gMountTable;

bool OneOf(std::string_view value, const auto& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Matches whole path components: "/dev" covers "/dev" and "/dev/shm" but not "/devices". A prefix
// that ends in a slash covers only what lies below it, so "/media/" does not match "/media".
bool StartsWithAny(std::string_view text, const auto& prefixes) {
  for (std::string_view p : prefixes) {
    if (text.substr(0, p.size()) == p && (text.size() == p.size() || p.back() == '/' || text[p.size()] == '/')) return true;
  }
  return false;
}

// The mount table escapes blanks, tabs, newlines and backslashes as three octal digits.
std::string UnescapeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      // "\040" gives 4 << 3 = 32, a blank.
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// udev names labels with \xNN for the characters a file name cannot carry.
std::string UnescapeLabel(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() && std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      // "\x20" becomes a blank; a sequence without two hex digits is copied as it stands.
      out += static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// Follows the device's links to its real node, then the class entry's link into the device tree,
// where a partition's folder lies inside its disk's. A device that does not resolve counts as not
// removable.
bool IsRemovableDevice(const std::string& device) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(device, error);
  if (error) return false;
  std::filesystem::path entry = std::filesystem::path(kBlockClassFolder) / real.filename();
  entry = std::filesystem::canonical(entry, error);
  if (error) return false;
  // A partition's flag is its disk's.
  for (const auto& folder : {entry, entry.parent_path()}) {
    std::ifstream flag(folder / "removable");
    int value = 0;
    if (flag >> value) return value == 1;
  }
  return false;
}

std::string VolumeLabel(const std::string& device) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(device, error);
  if (error) return {};
  for (const auto& entry : std::filesystem::directory_iterator(kLabelFolder, error)) {
    std::error_code linkError;
    // A label entry is a link, so both sides are compared as resolved device nodes; a dangling
    // link is passed over.
    if (std::filesystem::canonical(entry.path(), linkError) == real && !linkError) {
      return UnescapeLabel(entry.path().filename().string());
    }
  }
  return {};
}

// The type decides before the mount path, so a disc under /run/media is still CdRom and a network
// share under /media still Remote.
DriveKind KindOf(const std::string& device, const std::string& type, const std::string& mountPath) {
  if (OneOf(type, kOpticalTypes)) return DriveKind::CdRom;
  if (OneOf(type, kRemoteTypes)) return DriveKind::Remote;
  if (type == "tmpfs" || type == "ramfs") return DriveKind::RamDisk;
  if (StartsWithAny(mountPath, kMediaPrefixes) || IsRemovableDevice(device)) return DriveKind::Removable;
  return DriveKind::Fixed;
}

bool IsUsersDrive(const std::string& device, const std::string& type, const std::string& mountPath) {
  // The root is kept whatever backs it, even an overlay with no device under /dev/.
  if (mountPath == "/") return true;
  if (OneOf(type, kImageTypes)) return false;
  if (IsSystemFolder(mountPath)) return false;
  const bool deviceBacked = device.rfind("/dev/", 0) == 0;
  return deviceBacked || OneOf(type, kRemoteTypes);
}

}  // namespace

std::vector<Drive> ListDrives() {
  std::filesystem::path table;
  {
    // The path is copied under the lock, so the table is read without holding it.
    std::lock_guard<std::mutex> hold(gMountTableLock);
    table = gMountTable.empty() ? std::filesystem::path(kSystemMountTable) : gMountTable;
  }
  std::ifstream in(table);
  std::vector<Drive> drives;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, mountPath, type;
    if (!(fields >> device >> mountPath >> type)) continue;
    // Unescaping has to follow the split, or a blank inside a mount path would cut the field in
    // two.
    mountPath = UnescapeMountField(mountPath);
    device = UnescapeMountField(device);
    if (!IsUsersDrive(device, type, mountPath)) continue;
    std::error_code error;
    if (!std::filesystem::is_directory(mountPath, error)) continue;   // a file bound over a file
    Drive drive;
    // The closing slash lets DriveOfPath compare prefixes without taking "/homework" for part of
    // "/home/".
    drive.root = mountPath.back() == '/' ? mountPath : mountPath + "/";
    drive.kind = KindOf(device, type, mountPath);
    if (drive.kind == DriveKind::Fixed) drive.label = VolumeLabel(device);
    // A path mounted over again shows the last mount only.
    drives.erase(std::remove_if(drives.begin(), drives.end(), [&](const Drive& d) { return d.root == drive.root; }),
                 drives.end());
    drives.push_back(std::move(drive));
  }
  return drives;
}

// The longest matching root wins: with "/" and "/home/", the path "/home/a" belongs to "/home/".
// "/home" itself matches through the added slash. Returns an index into `drives`, or -1 when no
// root holds the path.
int DriveOfPath(const std::vector<Drive>& drives, const std::string& path) {
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < drives.size(); ++i) {
    const std::string& root = drives[i].root;
    const bool holds = path.compare(0, root.size(), root) == 0 || path + "/" == root;
    if (holds && root.size() >= bestLength) {
      best = static_cast<int>(i);
      bestLength = root.size();
    }
  }
  return best;
}

// "/run/media/disk" is not a system folder, though "/run" and "/run/media" themselves are.
bool IsSystemFolder(const std::string& path) {
  return StartsWithAny(path, kSystemPrefixes) && !StartsWithAny(path, kMediaPrefixes);
}

// An empty path brings back the system's own table.
void SetMountTableForTesting(const std::filesystem::path& table) {
  std::lock_guard<std::mutex> hold(gMountTableLock);
  gMountTable = table;
}

}  // namespace plat

#pragma once
// The names in a folder by their case-folded spelling, for the path resolution that matches
// components without regard to case. A folder is listed once and then kept up to date from
// the kernel's change notices (inotify) for it, so resolving many names in one folder costs
// one listing, not one per name, and a file anyone adds, removes or renames there is seen at
// the next lookup. Without notices (none left, or none on this file system) every lookup
// lists the folder afresh.
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

// The entries of `folder` whose names equal `name` ignoring case: the first in name order, or
// nothing when there is none (or `folder` is no folder). Safe from any thread.
std::optional<std::string> FirstCaseVariant(const std::filesystem::path& folder, const std::string& name);

}  // namespace plat

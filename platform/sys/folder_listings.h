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
#include <vector>

namespace plat {

// The entry of `folder` that `name` stands for: the one of that exact spelling when there is
// one, else the first in name order that equals it ignoring case; nothing when none does (or
// `folder` is no folder). Safe from any thread.
std::optional<std::string> MatchInFolder(const std::filesystem::path& folder, const std::string& name);
// The entries `names` stand for one below the other from `folder`: the first matched in
// `folder`, the next in the folder the first matched, and so on, each as MatchInFolder
// matches it. Ends at the first name that matches nothing, so the answer may be shorter.
std::vector<std::string> MatchInFolders(const std::filesystem::path& folder, const std::vector<std::string>& names);

}  // namespace plat

#pragma once
// The session's runtime folder (XDG_RUNTIME_DIR), where the toolkit and the single-instance
// lock keep their per-user files. A start without a session (a virtual display, a remote
// shell) has none, and the toolkit warns on every start that it falls back to a folder of its
// own choosing.
#include <filesystem>

namespace plat {

// The folder XDG_RUNTIME_DIR names when it is set. Otherwise this user's private folder
// "vx4e-runtime-<uid>" in `parent` (the temporary folder when empty): made with mode 0700, or
// taken when it already is a folder of this user's (not a link; its mode set back to 0700),
// and set as XDG_RUNTIME_DIR for this process. Empty when it cannot be had: made or owned by
// another user, or a link; the variable then stays unset.
std::filesystem::path EnsureRuntimeFolder(const std::filesystem::path& parent = {});

}  // namespace plat

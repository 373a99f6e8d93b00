#pragma once
// The built program copied into a test's own folder and started there on a private display.
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/child_process.h"

namespace e2e {

// Copies the program, the interface libraries and the version file built beside it into
// `folder`; the program's path there.
std::filesystem::path InstallBuiltProgram(const std::filesystem::path& folder);
// Starts `program` in its folder on X display `display`, its runtime files in `runtime`.
std::unique_ptr<ChildProcess> StartProgram(const std::filesystem::path& program, const std::string& display,
                                           const std::filesystem::path& runtime);

}  // namespace e2e

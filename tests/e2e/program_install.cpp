/*
 * Sets up a runnable copy of the built program in a folder of the test's own, and starts it from
 * there as a child process.
 */
#include "tests/e2e/program_install.h"

#include <map>
#include <vector>

namespace e2e {

std::filesystem::path InstallBuiltProgram(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(VX4E_PROGRAM).parent_path();
  const fs::path program = folder / "VX4E";
  fs::copy_file(VX4E_PROGRAM, program);
  // Only files directly beside the program are looked at, and the extension must be exactly ".so".
  // An existing target makes copy_file throw, so the folder must not hold these files yet.
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().extension() == ".so" || entry.path().filename() == "VERSION.DAT")
      fs::copy_file(entry.path(), folder / entry.path().filename());
  return program;
}

std::unique_ptr<ChildProcess> StartProgram(const std::filesystem::path& program, const std::string& display,
                                           const std::filesystem::path& runtime) {
  // Qt is held to the X display given: the empty WAYLAND_DISPLAY removes that variable from the
  // child's environment.
  return std::make_unique<ChildProcess>(std::vector<std::string>{program.string()}, program.parent_path().string(),
                                        std::map<std::string, std::string>{{"DISPLAY", display},
                                                                           {"XDG_RUNTIME_DIR", runtime.string()},
                                                                           {"QT_QPA_PLATFORM", "xcb"},
                                                                           {"WAYLAND_DISPLAY", ""}});
}

}  // namespace e2e

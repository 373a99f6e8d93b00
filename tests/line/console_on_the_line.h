#pragma once
// The console double on a free serial device link, and a program folder whose serial library,
// version file and settings point the program at that link.
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/support/console_double/serial_console_double.h"
#include "tests/support/temp_program_folder.h"

namespace testsupport {

// Null when no device link can be made in /dev: the test then skips.
inline std::unique_ptr<SerialConsoleDouble> ConsoleOnTheLine(const TempProgramFolder& folder, int waitTimeMs) {
  auto console = std::make_unique<SerialConsoleDouble>(SerialConsoleDouble::Options{
      .versionFile = std::filesystem::path(VX4E_BIN_DIR) / "VERSION.DAT", .link = SerialConsoleDouble::FreeUsbSerialPath()});
  if (console->PortPath().empty()) return nullptr;
  for (const char* file : {"libzep.so", "VERSION.DAT"}) {
    std::filesystem::copy_file(std::filesystem::path(VX4E_BIN_DIR) / file, folder / file);
  }
  std::ofstream(folder / "VX4E.ini") << "[HOST]\nDEVICE=" << console->PortPath() << "\nWAITTIME=" << waitTimeMs << "\n";
  return console;
}

}  // namespace testsupport

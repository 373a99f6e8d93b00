/*
 * Creates a uniquely named temporary folder, points the program folder at it, and undoes both on
 * destruction.
 */
#include "tests/support/temp_program_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/sys/paths.h"

namespace testsupport {

TempProgramFolder::TempProgramFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vx4e-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary program folder");
  path_ = pattern;
  plat::SetProgramFolderForTesting(path_.string());
}

TempProgramFolder::~TempProgramFolder() {
  plat::SetProgramFolderForTesting("");
  std::error_code error;
  // The error_code overload reports a failed removal without throwing from the destructor.
  std::filesystem::remove_all(path_, error);
}

}  // namespace testsupport

#pragma once
#include <filesystem>

namespace testsupport {

// A fresh empty folder that stands in for the program folder for the life of the object
// (plat::ProgramFolder() points at it); removed afterwards.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport

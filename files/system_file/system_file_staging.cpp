#include "files/system_file/system_file_staging.h"

#include "files/backups/data_folder.h"

namespace {

constexpr char kStagingSuffix[] = ".new";

}  // namespace

bool CSystemFileStaging::Write(const std::string& relative, const void* data, size_t size) {
  const std::filesystem::path target = DataFilePath(m_szAppDir, relative);
  std::filesystem::path staging = target;
  staging += kStagingSuffix;
  return m_Batch.Stage(staging, target, data, size);
}

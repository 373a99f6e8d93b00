/*
 * Turns a load's relative file names into full paths and hands each file's bytes to the batch with
 * a staging path and a target; Write goes through Resolve, which remembers the folders it has
 * found.
 */
#include "files/system_file/system_file_staging.h"

#include "files/backups/data_folder.h"
#include "platform/sys/file_io.h"
#include "platform/sys/folder_listings.h"

namespace {

constexpr char kStagingSuffix[] = ".new";

}  // namespace

std::filesystem::path CSystemFileStaging::Resolve(const std::string& relative) {
  const size_t cut = relative.find_last_of("\\/");
  if (cut == std::string::npos || cut + 1 == relative.size()) return DataFilePath(m_szAppDir, relative);
  // "Data\Scene\Scene.005" has its last separator at 10, giving folder "Data\Scene" and name
  // "Scene.005".
  const std::string folderName = relative.substr(0, cut), name = relative.substr(cut + 1);
  auto folder = m_Folders.find(folderName);
  if (folder == m_Folders.end()) {
    std::filesystem::path found = DataFilePath(m_szAppDir, folderName);
    // A folder not there yet is looked for again next time.
    if (!plat::IsFolder(found)) return DataFilePath(m_szAppDir, relative);
    folder = m_Folders.emplace(folderName, std::move(found)).first;
  }
  // With no match in the folder the name is used as given, so a new file still gets a path.
  return folder->second / plat::MatchInFolder(folder->second, name).value_or(name);
}

bool CSystemFileStaging::Write(const std::string& relative, const void* data, size_t size) {
  const std::filesystem::path target = Resolve(relative);
  std::filesystem::path staging = target;
  // Appending to the path text adds no separator, so "Scene.005" becomes "Scene.005.new" in the
  // same folder.
  staging += kStagingSuffix;
  return m_Batch.Stage(staging, target, data, size);
}

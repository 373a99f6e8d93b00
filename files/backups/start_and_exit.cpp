// The data files' first step of a start-up and their save at exit, and the one message in which
// the start-up tells the user what it could not use or keep.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "data/store/settings_keys.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "platform/sys/file_io.h"
#include "platform/sys/ini_file.h"

namespace fs = std::filesystem;

namespace {

// The names of the files the last exit could not save, one a line, for the next start: beside
// the backups, or beside the program when the backups' disk has no room even for the record.
constexpr const char* kUnsavedRecords[] = {"Data\\Backup\\Unsaved.txt", "Unsaved.txt"};
constexpr long long kUnsavedRecordLimit = 64 * 1024;
constexpr const char* kDataRoot = "Data";

}  // namespace

void CDataFiles::Tell(DataFileNotice kind, const std::string& line) {
  m_Env.LogDataFileProblem(std::string(DataFileNotices::Heading(kind)) + " " + line);
  m_Notices.Add(kind, line);
}

void CDataFiles::ShowNotices() {
  if (m_bStarting || m_Notices.Empty()) return;
  m_Env.ShowDataFileMessage(m_Notices.Text());
  m_Notices.Clear();
}

void CDataFiles::BeginStart() {
  m_bStarting = true;
  RemoveStaleTemporaries();
  TellUnsavedAtLastExit();
}

void CDataFiles::EndStart() {
  m_bStarting = false;
  ShowNotices();
}

void CDataFiles::RemoveStaleTemporaries() {
  std::vector<fs::path> folders{m_szAppDir.empty() ? fs::path(".") : fs::path(m_szAppDir)};
  // Whole shows are saved in the folder the LOAD / SAVE page was last on.
  const std::string shows = plat::IniReadString(SettingsPath(), INI_CARD, INI_KEY_DRIVE, "", INI_DRIVE_CHARS);
  if (!shows.empty() && plat::IsFolder(shows)) folders.push_back(shows);
  std::error_code error;
  const fs::path data = DataFilePath(m_szAppDir, kDataRoot);
  if (fs::is_directory(fs::symlink_status(data, error))) {
    folders.push_back(data);
    for (fs::recursive_directory_iterator it(data, error), end; !error && it != end; it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error)) folders.push_back(it->path());
    }
  }
  for (const fs::path& folder : folders) {
    for (const std::string& name : plat::RemoveStaleWriteTemporaries(folder)) {
      m_Env.LogDataFileProblem("removed " + (folder / name).string() + ", left by a save that was cut off");
    }
  }
}

void CDataFiles::TellUnsavedAtLastExit() {
  for (const char* record : kUnsavedRecords) {
    const long long size = DataFileSize(m_szAppDir, record);
    if (size < 0) continue;
    std::string text(size_t(std::min(size, kUnsavedRecordLimit)), '\0');
    const long long read = plat::ReadRegularFile(DataFilePath(m_szAppDir, record), text.data(), text.size());
    text.resize(size_t(std::max(read, 0LL)));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) Tell(DataFileNotice::NotSavedAtExit, line);
    }
    DeleteDataFile(m_szAppDir, record);
  }
}

ExitSaveOutcome CDataFiles::SaveBackupsAtExit() {
  ExitSaveOutcome outcome;
  // A record of an earlier failure is replaced by this save's, or has nothing left to tell.
  for (const char* record : kUnsavedRecords) DeleteDataFile(m_szAppDir, record);
  if (SaveBackupImages(&outcome.unsaved) == 1) return outcome;
  std::string text;
  for (const std::string& name : outcome.unsaved) text += name + "\n";
  outcome.recorded = std::any_of(std::begin(kUnsavedRecords), std::end(kUnsavedRecords), [&](const char* record) {
    return WriteDataFile(text.data(), text.size(), record) == 1;
  });
  if (!outcome.recorded) {
    std::fprintf(stderr, "VX4E Manager: the next start cannot tell of it: no record of these files could be written\n");
  }
  return outcome;
}

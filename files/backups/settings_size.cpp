// The program's settings are a few hundred bytes. A file far larger than that is damage or
// someone else's file, and reading it would hold up every start.
#include "data/store/settings_keys.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"

namespace {

constexpr long long kSettingsSizeLimit = 1024 * 1024;
constexpr const char* kKeptAsideText =
    "The settings file is larger than 1 MB and was kept aside; default settings are used instead:\n";

}  // namespace

void CDataFiles::KeepOversizedSettingsAside() {
  if (DataFileSize(m_szAppDir, SETTINGS_FILE_NAME) <= kSettingsSizeLimit) return;
  const std::string aside = KeepDataFileAside(m_szAppDir, SETTINGS_FILE_NAME);
  m_Env.LogDataFileProblem(std::string(SETTINGS_FILE_NAME) + " is larger than 1 MB; default settings used, the file " +
                           (aside.empty() ? "could not be moved" : "kept as " + aside));
  m_Env.ShowDataFileMessage(kKeptAsideText + std::string(SETTINGS_FILE_NAME) +
                            (aside.empty() ? " (could not be kept)" : " -> " + aside));
}

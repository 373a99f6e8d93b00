// The program's settings are a few hundred bytes of text. A file far larger than that, or one
// that is no settings text at all, is damage or someone else's file: reading a huge one would
// hold up every start, and the program's own sections written into garbage would be lost in it.
#include "data/store/settings_keys.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "platform/sys/ini_file.h"

namespace {

constexpr long long kSettingsSizeLimit = 1024 * 1024;
// What the user is told of each kind of unusable file: the reason, then the file's new name.
constexpr const char* kTooLargeReason = "is larger than 1 MB";
constexpr const char* kNoTextReason = "holds no settings (binary data or no [section] line)";

}  // namespace

void CDataFiles::KeepUnusableSettingsAside() {
  const long long size = DataFileSize(m_szAppDir, SETTINGS_FILE_NAME);
  if (size < 0) return;
  const char* reason = size > kSettingsSizeLimit                    ? kTooLargeReason
                       : !plat::IniIsSettingsText(SettingsPath()) ? kNoTextReason
                                                                    : nullptr;
  if (!reason) return;
  const std::string aside = KeepDataFileAside(m_szAppDir, SETTINGS_FILE_NAME);
  m_Env.LogDataFileProblem(std::string(SETTINGS_FILE_NAME) + " " + reason + "; default settings used, the file " +
                           (aside.empty() ? "could not be moved" : "kept as " + aside));
  m_Env.ShowDataFileMessage("The settings file " + std::string(reason) +
                            " and was kept aside; default settings are used instead:\n" + SETTINGS_FILE_NAME +
                            (aside.empty() ? " (could not be kept)" : " -> " + aside));
}

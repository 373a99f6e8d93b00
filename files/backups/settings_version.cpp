// The data of one program version is not carried over to another: a start with a different
// version than the settings recorded begins afresh from default contents. Only a version that
// was plainly recorded counts: a settings file that is missing, damaged or written by hand
// costs the user no show.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/store/settings_keys.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "platform/sys/ini_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPathKey = "PATH";
constexpr const char* kSerialSection = "ZEP";
constexpr const char* kUsbMidiSection = "QUILLON";
constexpr int kSerialInterface = 1;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr int kAllBackups = 1;
constexpr int kKeepLibraryMemory = 1;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// 1 to 8 printable characters, as a program version is recorded.
bool IsVersionText(const std::string& text) {
  if (text.empty() || text.size() > SETTINGS_VERSION_MAX_CHARS) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= kFirstPrintable && c <= kLastPrintable; });
}

}  // namespace

std::string CDataFiles::SettingsPath() const { return DataFilePath(m_szAppDir, SETTINGS_FILE_NAME).string(); }

int CDataFiles::CheckSettingsVersion() {
  KeepOversizedSettingsAside();
  const std::string expected = Trimmed(m_Env.ExpectedProgramVersion());
  const std::string recorded = plat::IniReadString(SettingsPath(), INI_SYSTEM, INI_KEY_VERSION, "", SETTINGS_VERSION_CHARS);
  if (recorded == expected) return 1;
  if (!IsVersionText(expected)) {
    m_Env.LogDataFileProblem("no program version to compare the settings with; the data files are kept");
    return 1;
  }
  if (!IsVersionText(recorded)) {
    m_Env.LogDataFileProblem("the settings file records no program version; the data files are kept");
    plat::IniWriteString(SettingsPath(), INI_SYSTEM, INI_KEY_VERSION, expected);
    return 1;
  }

  DeleteLibraryFiles(kKeepLibraryMemory);
  DeleteBackupImages(kAllBackups);
  const fs::path settings = SettingsPath();
  std::error_code error;
  if (fs::exists(settings, error) && !fs::is_directory(settings, error)) {
    fs::permissions(settings, fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(settings, error);
  }
  if (error) m_Env.LogDataFileProblem("the settings file could not be deleted: " + error.message());
  plat::IniWriteString(settings, INI_SYSTEM, INI_KEY_VERSION, expected);
  return 0;
}

int CDataFiles::WriteInterfaceInfo() {
  const char* section = m_Env.InterfaceType() == kSerialInterface ? kSerialSection : kUsbMidiSection;
  plat::IniWriteString(SettingsPath(), section, INI_KEY_VERSION, m_Env.InterfaceLibraryVersion());
  plat::IniWriteString(SettingsPath(), section, kPathKey, m_Env.InterfaceLibraryPath());
  return 1;
}

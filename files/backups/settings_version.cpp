// The data of one program version is not carried over to another: a start with a different
// version than the settings recorded begins afresh from default contents, the old version's
// data folder and settings moved into a folder of their own first. Only a version that was
// plainly recorded counts: a settings file that is missing, damaged or written by hand costs
// the user no show.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "data/store/settings_keys.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "platform/sys/file_io.h"
#include "platform/sys/ini_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPathKey = "PATH";
constexpr const char* kSerialSection = "ZEP";
constexpr const char* kUsbMidiSection = "QUILLON";
constexpr int kSerialInterface = 1;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr const char* kDataRoot = "DATA";
constexpr int kVersionFolderLimit = 999;
constexpr const char* kFolderNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";
constexpr char kFolderNameStandIn = '_';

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

// A folder name of the version text: what a name may not hold becomes '_'.
std::string VersionFolderName(const std::string& version) {
  std::string name = version;
  for (char& c : name) {
    if (std::string_view(kFolderNameCharacters).find(c) == std::string_view::npos) c = kFolderNameStandIn;
  }
  return kVersionFolderLead + name;
}

// Neither a plain file nor a folder: a FIFO, a socket or a device, which no read or write of
// the settings can use.
bool IsSpecialFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

fs::path FreeFolderName(const fs::path& base) {
  std::error_code error;
  for (int n = 1; n <= kVersionFolderLimit; ++n) {
    fs::path folder = base;
    if (n > 1) folder += "-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(folder, error))) return folder;
  }
  return {};
}

}  // namespace

std::string CDataFiles::SettingsPath() const { return DataFilePath(m_szAppDir, SETTINGS_FILE_NAME).string(); }

int CDataFiles::CheckSettingsVersion() {
  const int result = CompareSettingsVersion();
  ShowNotices();
  return result;
}

int CDataFiles::CompareSettingsVersion() {
  KeepUnusableSettingsAside();
  // Every settings write fails on a folder, silently: the user hears of it here, once a start.
  if (plat::IsFolder(SettingsPath())) Tell(DataFileNotice::SettingsFolder, SettingsPath());
  // Anything else that is no plain file goes aside, so that this start's settings can be saved.
  if (IsSpecialFile(SettingsPath())) {
    Tell(DataFileNotice::SettingsKeptAside,
         KeptAsideLine(SETTINGS_FILE_NAME, KeepDataFileAside(m_szAppDir, SETTINGS_FILE_NAME)));
  }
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

  KeepVersionFilesAside(recorded);
  plat::IniWriteString(SettingsPath(), INI_SYSTEM, INI_KEY_VERSION, expected);
  return 0;
}

void CDataFiles::KeepVersionFilesAside(const std::string& version) {
  const fs::path programFolder = m_szAppDir.empty() ? fs::path(".") : fs::path(m_szAppDir);
  const fs::path folder = FreeFolderName(programFolder / VersionFolderName(version));
  std::error_code error;
  if (folder.empty() || !fs::create_directory(folder, error)) {
    // Nothing is deleted that could not be kept: this start goes on with the old files.
    Tell(DataFileNotice::VersionKept, "version " + version + ": no folder could be made for its files; they were left in place");
    return;
  }
  // The whole data tree goes, so no file of the old version is left to be taken for this one's.
  for (const char* name : {kDataRoot, SETTINGS_FILE_NAME}) {
    const fs::path from = DataFilePath(m_szAppDir, name);
    if (!fs::exists(fs::symlink_status(from, error))) continue;
    fs::rename(from, folder / from.filename(), error);
    if (error) m_Env.LogDataFileProblem(from.string() + " could not be moved into " + folder.string() + ": " + error.message());
  }
  Tell(DataFileNotice::VersionKept, "version " + version + " -> " + folder.string());
}

int CDataFiles::WriteInterfaceInfo() {
  const char* section = m_Env.InterfaceType() == kSerialInterface ? kSerialSection : kUsbMidiSection;
  plat::IniWriteString(SettingsPath(), section, INI_KEY_VERSION, m_Env.InterfaceLibraryVersion());
  plat::IniWriteString(SettingsPath(), section, kPathKey, m_Env.InterfaceLibraryPath());
  return 1;
}

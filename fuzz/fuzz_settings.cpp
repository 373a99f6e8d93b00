// The two text files the start-up reads beside the program: a 16-bit length, that many bytes
// of "VERSION.DAT" (read into the store's version record), and the rest as "VX4E.ini", which
// then goes through the settings-version check and the settings reader. The check may delete
// the data files only when the settings record a valid version (1-8 printable characters)
// that differs from the program's; the reader leaves every number inside its key's range
// (or at its default) and every channel assignment at most its largest value.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/store/data_file_hooks.h"
#include "data/store/settings_keys.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_store.h"
#include "platform/sys/ini_file.h"

namespace {

namespace fs = std::filesystem;

struct NumberSetting {
  const NumberKey* key;
  int32_t CSystemData::*member;
};
constexpr NumberSetting kNumberSettings[] = {
    {&KEY_SYSTEM_HOST, &CSystemData::m_nHostKind},     {&KEY_BAUDRATE, &CSystemData::m_nBaudRate},
    {&KEY_INTERVAL, &CSystemData::m_nRecvInterval},    {&KEY_DEBUG, &CSystemData::m_nDebugLevel},
    {&KEY_UPLOAD, &CSystemData::m_nUploadWait},        {&KEY_WAITTIME, &CSystemData::m_nWaitTime},
    {&KEY_METER_INTERVAL, &CSystemData::m_nMeterInterval},
    {&KEY_ASGNMIX, &CSystemData::m_nRemoteMixAssign},  {&KEY_ASGNMTRX, &CSystemData::m_nRemoteMatrixAssign},
    {&KEY_ASGNST, &CSystemData::m_nRemoteStereoAssign}, {&KEY_ASGNATT, &CSystemData::m_nRemoteAttAssign},
    {&KEY_ASGNIEQ, &CSystemData::m_nRemoteInEqAssign}, {&KEY_ASGNOEQ, &CSystemData::m_nRemoteOutEqAssign},
    {&KEY_ASGNSCENE, &CSystemData::m_nRemoteSceneAssign}, {&KEY_ASGNRMCN, &CSystemData::m_nRemoteMachine},
};

bool InRange(const NumberKey& key, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return value == key.defaultValue || (v >= key.lowest && v <= key.highest);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsVersionText(const std::string& text) {
  return !text.empty() && text.size() <= SETTINGS_VERSION_MAX_CHARS &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

using Tree = std::map<fs::path, std::string>;

// How many files the folder holds: whether the check deleted any needs no file's bytes.
size_t CountFiles(const fs::path& folder) {
  size_t count = 0;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) count += entry.is_regular_file();
  return count;
}

Tree ReadTree(const fs::path& folder) {
  Tree tree;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file()) tree[entry.path()] = ReadWholeFile(entry.path());
  }
  return tree;
}

// Puts back what a version change moved into a "DATA-<version>" folder and removes those
// folders, so that every input starts from the same program folder: left in place, they
// pile up one per input and each later change searches longer for a free folder name.
void TakeBackKeptAside(const fs::path& programFolder, const fs::path& dataFolder) {
  std::error_code error;
  std::vector<fs::path> keptAside;
  for (const auto& entry : fs::directory_iterator(programFolder, error)) {
    if (entry.path().filename().string().rfind(kVersionFolderLead, 0) == 0) keptAside.push_back(entry.path());
  }
  for (const fs::path& folder : keptAside) {
    if (!fs::exists(dataFolder, error)) fs::rename(folder / dataFolder.filename(), dataFolder, error);
    fs::remove_all(folder, error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore& f = FuzzStore::Get();
  CSystemData& sd = f.Store();
  const fs::path dataFolder = f.Folder() / "Data";
  // The data files as the program's writers left them at the first input: the backups.
  static const Tree kept = [&] {
    DataFileSlot::Get().SaveBackupImages(sd);
    return ReadTree(dataFolder);
  }();
  if (size < 2) return 0;
  const size_t versionBytes = std::min<size_t>(size_t{data[0]} << 8 | data[1], size - 2);
  WriteWholeFile(f.Folder() / "VERSION.DAT", data + 2, versionBytes);
  const fs::path settings = f.Folder() / SETTINGS_FILE_NAME;
  WriteWholeFile(settings, data + 2 + versionBytes, size - 2 - versionBytes);

  sd.m_VersionData = CVersionData();
  sd.m_VersionData.Load(f.Folder().string());
  const std::string expected = Trimmed(sd.m_VersionData.ManagerVersion());
  const std::string recorded = plat::IniReadString(settings, INI_SYSTEM, INI_KEY_VERSION, "", SETTINGS_VERSION_CHARS);
  const bool versionChange = IsVersionText(recorded) && IsVersionText(expected) && recorded != expected;
  // The start-up's own check, without the clean-up of the data tree before it, which reads
  // neither file.
  CDataFiles* files = CurrentDataFiles();
  if (!files) abort();
  files->CheckSettingsVersion();
  const bool keptAside = CountFiles(dataFolder) < kept.size();
  if (keptAside && !versionChange) abort();
  if (versionChange) TakeBackKeptAside(f.Folder(), dataFolder);
  if (keptAside && CountFiles(dataFolder) < kept.size()) {
    for (const auto& [path, bytes] : kept) WriteWholeFile(path, bytes.data(), bytes.size());
  }

  for (const NumberSetting& s : kNumberSettings) sd.*s.member = s.key->defaultValue;
  sd.ReadSettings();
  for (const NumberSetting& s : kNumberSettings) {
    if (!InRange(*s.key, sd.*s.member)) abort();
  }
  if (!InRange(KEY_METER_SW, sd.m_bMeterRequest.load())) abort();
  for (int32_t assign : sd.m_nRemoteChAssign) {
    if (assign < 0 || static_cast<uint32_t>(assign) > REMOTE_CH_ASSIGN_MAX) abort();
  }
  if (sd.m_szDevice.size() > DEVICE_NAME_MAX) abort();
  return 0;
}
